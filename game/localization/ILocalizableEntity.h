#pragma once
// A component that shows the value of one key (ID) from a localisation manager: when enabled
// it applies the value (if the manager has data) and again on every onLanguageUpdated of that
// manager. Without a manager set it uses the first enabled compatible manager of the scene.
#include <optional>
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "game/localization/ILocalizationManager.h"

namespace game {

class ILocalizableEntity : public engine::Component {
public:
    engine::Ref<ILocalizationManager> manager;  // optional in scene data
    std::string ID;

    virtual bool IsManagerCompatible(const ILocalizationManager* candidate) const = 0;
    virtual void Apply(const std::string& id) = 0;
    void Apply() { Apply(ID); }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // `manager`, or else the first compatible manager (remembered in `manager`); null if none.
    ILocalizationManager* FindManager();
    void LogNotAvailable() const;

private:
    engine::Ref<ILocalizationManager> listenedTo_;
    engine::ListenerId listener_ = 0;
};

// Entities of one value type T shown from managers of kind M.
template <typename T, typename M>
class LocalizableEntity : public ILocalizableEntity {
public:
    using ILocalizableEntity::Apply;

    bool IsManagerCompatible(const ILocalizationManager* candidate) const override {
        return dynamic_cast<const M*>(candidate) != nullptr;
    }
    // A key without an entry applies the empty value (an empty text, no clip, no texture).
    void Apply(const std::string& id) override {
        auto* typed = dynamic_cast<M*>(FindManager());
        if (!typed || !typed->IsAvailable()) {
            LogNotAvailable();
            return;
        }
        ApplyValue(GetItem(id).value_or(T{}));
    }
    std::optional<T> GetItem(const std::string& id) const {
        auto* typed = dynamic_cast<M*>(manager.Get());
        if (!typed || !typed->IsAvailable()) return std::nullopt;
        return typed->GetValue(id);
    }
    virtual void ApplyValue(const T& value) = 0;
};

}  // namespace game
