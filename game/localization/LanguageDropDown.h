#pragma once
// The language selector: one option (display name and icon) per offered language, showing the
// player's language; choosing another stores it and re-applies every localised component.
#include "engine/runtime/Object.h"
#include "game/localization/Dropdown.h"

namespace game {

class LanguageDropDown : public engine::Component {
public:
    std::string TypeName() const override { return "LanguageDropDown"; }

    engine::Ref<Dropdown> dropdown;  // the one on the same object when unset

    void OnValueChanged(int index);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ListenerId listener_ = 0;
};

}  // namespace game
