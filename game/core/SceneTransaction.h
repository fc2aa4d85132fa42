#pragma once
// The process-wide hand-off map: values that must survive a scene switch ("online" for the
// chosen level). A typed Get whose stored value is of another type returns the default.
#include <map>
#include <string>
#include <variant>

#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"

namespace game {

class SceneTransaction {
public:
    using Value = std::variant<bool, int, float, std::string, engine::Vector3, engine::Quaternion,
                               engine::Ref<engine::Object>>;
    static constexpr const char* ONLINE_TAG = "online";

    static SceneTransaction& Instance();

    SceneTransaction& Put(const std::string& key, Value value);
    template <typename T>
    T Get(const std::string& key, T defaultValue) const {
        auto it = data_.find(key);
        if (it == data_.end()) return defaultValue;
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        return defaultValue;
    }
    template <typename T>
    T Pop(const std::string& key, T defaultValue) {
        auto it = data_.find(key);
        if (it == data_.end()) return defaultValue;
        T result = Get<T>(key, defaultValue);
        data_.erase(it);
        return result;
    }
    bool Get(const std::string& key, bool d) const { return Get<bool>(key, d); }
    int GetInt(const std::string& key, int d) const { return Get<int>(key, d); }
    float GetFloat(const std::string& key, float d) const { return Get<float>(key, d); }
    std::string GetString(const std::string& key, const std::string& d) const {
        return Get<std::string>(key, d);
    }
    bool HasKey(const std::string& key) const { return data_.count(key) != 0; }
    SceneTransaction& Remove(const std::string& key);
    SceneTransaction& Clear();
    size_t Count() const { return data_.size(); }

private:
    std::map<std::string, Value> data_;
};

// What the loading scene must load next (process-wide; reset once the load has started).
struct Storage {
    int sceneIndex = 0;
    bool loadScene = false;
    static Storage& Instance();
    void clear() { *this = Storage{}; }
};

}  // namespace game
