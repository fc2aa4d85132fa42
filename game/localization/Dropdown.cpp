/*
 * Keeps the index, the caption and the listeners in step. Setters and clicks share Set, which
 * limits the index, and each change of the list made here refreshes the caption.
 */
#include "game/localization/Dropdown.h"

#include <algorithm>

namespace game {

void Dropdown::AddOptions(const std::vector<DropdownOption>& added) {
    options.insert(options.end(), added.begin(), added.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
    RefreshShownValue();
}

void Dropdown::Set(int index, bool notify) {
    int clamped = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    bool changed = clamped != value;
    value = clamped;
    RefreshShownValue();
    // Raised last, so listeners already see the new value and caption.
    if (changed && notify) onValueChanged.Invoke(value);
}

void Dropdown::RefreshShownValue() {
    bool any = value >= 0 && value < static_cast<int>(options.size());
    if (captionText) captionText->SetText(any ? options[static_cast<size_t>(value)].text : "");
    if (captionImage) captionImage->sprite = any ? options[static_cast<size_t>(value)].image : "";
}

void Dropdown::OnPointerClick() {
    if (options.empty() || !isActiveAndEnabled() || !IsInteractable()) return;
    // With three options, 2 wraps to 0; with a single option the index stays 0 and nobody is
    // notified.
    SetValue((value + 1) % static_cast<int>(options.size()));
}

}  // namespace game
