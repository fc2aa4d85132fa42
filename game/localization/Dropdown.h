#pragma once
// A drop-down choice control: a list of options (text and picture), the chosen index and the
// caption that shows it. On the desktop a click steps to the next option; scripts and tests
// choose with SetValue. (The engine's UI has no drop-down yet; this one is what the language
// selector needs.)
#include <string>
#include <vector>

#include "engine/runtime/Events.h"
#include "engine/runtime/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace game {

struct DropdownOption {
    std::string text;
    std::string image;  // sprite name; empty for none
};

class Dropdown : public engine::Selectable {
public:
    std::string TypeName() const override { return "Dropdown"; }

    std::vector<DropdownOption> options;
    int value = 0;
    engine::Ref<engine::Text> captionText;
    engine::Ref<engine::Image> captionImage;
    engine::Notification<int> onValueChanged;

    void AddOptions(const std::vector<DropdownOption>& added);
    void ClearOptions();
    // Limited to the options; listeners hear only real changes.
    void SetValue(int index) { Set(index, true); }
    void SetValueWithoutNotify(int index) { Set(index, false); }
    // Shows the chosen option in the caption (empty when there are no options).
    void RefreshShownValue();

    void OnPointerClick() override;

private:
    void Set(int index, bool notify);
};

}  // namespace game
