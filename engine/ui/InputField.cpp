/*
 * Edits UTF-8 text by whole characters and tracks focus. Typing and deleting both build a new
 * string and pass it through SetText to Set, which applies the limit and notifies only when the
 * stored text really changes.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/UI.h"

namespace engine {
namespace {

// Length in bytes of the UTF-8 sequence starting with `lead`; 1 for a stray byte.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC2 && lead < 0xE0) return 2;
    return 1;
}

}  // namespace

std::string InputField::LimitText(const std::string& s, int limit) {
    if (limit <= 0) return s;
    size_t units = 0, i = 0;
    while (i < s.size()) {
        // The min keeps a sequence cut short by the end of the string from pushing i past it.
        size_t len = std::min(SequenceLength(static_cast<unsigned char>(s[i])), s.size() - i);
        size_t cost = len == 4 ? 2 : 1;  // characters beyond the BMP take two code units
        // With a limit of 3, one ASCII letter and one four-byte character fit (1 + 2); a second
        // four-byte character would make 5 and is left out whole.
        if (units + cost > static_cast<size_t>(limit)) break;
        units += cost;
        i += len;
    }
    return s.substr(0, i);
}

void InputField::Set(const std::string& value, bool notify) {
    std::string limited = LimitText(value, characterLimit);
    if (limited == text) return;
    // Stored before notifying, so a listener that reads the field sees the new text.
    text = std::move(limited);
    if (notify) onValueChanged.Invoke(text);
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    UI::Focus(this);
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared first, so a nested call made during the focus change or by a listener returns at the
    // guard.
    focused_ = false;
    UI::Focus(nullptr);
    onEndEdit.Invoke(text);
}

void InputField::Append(const std::string& typed) {
    std::string clean;
    // The cast matters where char is signed: bytes of multi-byte characters would compare as
    // negative and be dropped.
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
    if (!clean.empty()) SetText(text + clean);
}

void InputField::Backspace() {
    if (text.empty()) return;
    // Steps back over continuation bytes (binary 10xxxxxx) to the lead byte, so one code point
    // goes at a time.
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    SetText(text.substr(0, i));
}

}  // namespace engine
