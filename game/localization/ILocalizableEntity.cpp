#include "game/localization/ILocalizableEntity.h"

#include "engine/runtime/Format.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"

namespace game {

ILocalizationManager* ILocalizableEntity::FindManager() {
    if (manager) return manager.Get();
    // Enabled on an active object is enough: a manager later in the same scene is awoken in
    // this same pass, so the order of objects in scene data does not matter.
    for (ILocalizationManager* candidate : engine::FindObjectsOfType<ILocalizationManager>()) {
        if (!candidate->enabled() || !candidate->gameObject()->activeInHierarchy()) continue;
        if (!IsManagerCompatible(candidate)) continue;
        manager.Reset(candidate);
        return candidate;
    }
    return nullptr;
}

void ILocalizableEntity::OnEnable() {
    ILocalizationManager* found = FindManager();
    if (!found) {
        engine::Log::Error(engine::Format(
            "LocalizableEntity - {0} : LocalizationManager is not assigned!", name()));
        return;
    }
    if (found->IsAvailable()) Apply(ID);
    listenedTo_.Reset(found);
    listener_ = found->onLanguageUpdated.AddListener(this, [this](SystemLanguage) { Apply(ID); });
}

void ILocalizableEntity::OnDisable() {
    if (listenedTo_ && listener_ != 0) listenedTo_->onLanguageUpdated.RemoveListener(listener_);
    listenedTo_.Reset();
    listener_ = 0;
}

void ILocalizableEntity::LogNotAvailable() const {
    engine::Log::Error(engine::Format(
        "LocalizableEntity - {0} : LocalizationManager is not assigned or not available.", name()));
}

}  // namespace game
