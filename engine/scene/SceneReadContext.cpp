/*
 * Words a load failure as one line, and runs queued work in order, restoring the location and path
 * scope each item was queued with.
 */
#include "engine/scene/SceneReadContext.h"

namespace engine {

std::string SceneError::ToString() const {
    std::string s = file.empty() ? "<scene>" : file;
    if (!objectPath.empty()) s += ": object '" + objectPath + "'";
    if (!field.empty()) s += ", " + field;
    return s + ": " + message;
}

void SceneReadContext::Defer(Fixup fixup) {
    deferred_.push_back({file, objectPath, field, resolver, std::move(fixup)});
}

bool SceneReadContext::RunDeferred(SceneError& error) {
    // Fixups may queue more (a binding's argument is itself never a reference, but stay general).
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Copied, not referenced, because a fixup that queues more can reallocate `deferred_`; the
        // index loop then reaches the new entries in this same run.
        Deferred d = deferred_[i];
        file = d.file;
        objectPath = d.objectPath;
        field = d.field;
        resolver = d.resolver;
        failedField.clear();
        std::string message;
        if (!d.fixup(*this, message)) {
            error = MakeError(message);
            deferred_.clear();
            return false;
        }
    }
    deferred_.clear();
    return true;
}

}  // namespace engine
