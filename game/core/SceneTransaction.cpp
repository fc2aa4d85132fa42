/*
 * Holds two process-wide singletons, a keyed value map and the record of the next scene to load;
 * the map's modifying calls return the map so they can be chained.
 */
#include "game/core/SceneTransaction.h"

namespace game {

SceneTransaction& SceneTransaction::Instance() {
    static SceneTransaction instance;
    return instance;
}

SceneTransaction& SceneTransaction::Put(const std::string& key, Value value) {
    data_[key] = std::move(value);
    return *this;
}

SceneTransaction& SceneTransaction::Remove(const std::string& key) {
    data_.erase(key);
    return *this;
}

SceneTransaction& SceneTransaction::Clear() {
    data_.clear();
    return *this;
}

Storage& Storage::Instance() {
    static Storage storage;
    return storage;
}

}  // namespace game
