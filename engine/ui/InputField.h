#pragma once
// A single-line text entry. characterLimit (0 = none) counts UTF-16 code units and never cuts a
// character in half. While focused it takes the frame's typed text; Backspace deletes the last
// character; Return or Escape ends the edit, as does pressing elsewhere.
#include <string>

#include "engine/ui/Selectable.h"

namespace engine {

class InputField : public Selectable {
public:
    std::string TypeName() const override { return "InputField"; }

    std::string text;
    int characterLimit = 0;
    Notification<std::string> onValueChanged;
    Notification<std::string> onEndEdit;

    void SetText(const std::string& value) { Set(value, true); }
    void SetTextWithoutNotify(const std::string& value) { Set(value, false); }

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    // Ends the edit (raising onEndEdit once) when focused.
    void DeactivateInputField();
    // Typed text: control characters are dropped; the limit applies.
    void Append(const std::string& typed);
    void Backspace();

    void OnPointerClick() override { ActivateInputField(); }
    void OnDisable() override { DeactivateInputField(); }

    // The longest prefix of s within `limit` UTF-16 code units (0 = no limit).
    static std::string LimitText(const std::string& s, int limit);

private:
    void Set(const std::string& value, bool notify);
    bool focused_ = false;
};

}  // namespace engine
