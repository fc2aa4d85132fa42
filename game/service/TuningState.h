#pragma once
// A car's chosen tuning options: stored per car in the preferences and sent to other players as
// text. The text form is one JSON object, no whitespace, the fifteen keys in field order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

struct TuningState {
    int32_t ChasisColor = 0;
    int32_t Wheel = 0;
    int32_t WheelColor = 0;
    int32_t EngineTear = 0;
    int32_t SuspensionTear = 0;
    int32_t BrakesTear = 0;
    int32_t NitroTear = 0;
    float ClirrensFront = 0.35f;
    float ClirrensRear = 0.35f;
    float GlassTint = 0.5f;
    std::string Number = "PLAYER";
    float WheelCamber = 0.0f;
    int32_t Spoiler = 0;
    int32_t Hood = 0;
    int32_t Door = 0;

    // Text from other players is read through a size cap; longer text is unreadable.
    static constexpr size_t kMaxTextSize = 4096;
    // Plate text is kept to this many UTF-16 code units (and to valid UTF-8), so that every
    // state written stays within the cap above and reads back the same.
    static constexpr size_t kMaxNumberLength = 256;
    static std::string LimitNumber(std::string_view text);

    // Reads the text form. Text that cannot be read (empty, broken, too long, a known key of the
    // wrong type, an integer outside 32 bits) yields a new default state. Never fails.
    static TuningState Create(std::string_view text);
    // The same, telling whether the text was readable and, when not, why.
    static bool TryRead(std::string_view text, TuningState& out, std::string& error);
    // Create, with a logged warning naming `what` when the text is unreadable (the game and
    // citydrive-tool say the same).
    static TuningState CreateOrWarn(std::string_view text, const std::string& what);

    std::string Serialize() const;
    std::string ToString() const { return Serialize(); }
    TuningState Clone() const { return Create(Serialize()); }

    bool operator==(const TuningState&) const = default;
};

}  // namespace game
