#pragma once
// Every key the game persists, with its kind, the default read when it is absent and the code
// that owns its meaning. Keys marked hashed are stored under HashedPrefsTag(name); patterns
// take the object's id for {0}. docs/save-format.md shows the same index.
#include <array>
#include <string_view>

namespace game::PrefsKeys {

// Plain and hashed names used by the profile, clock and money.
inline constexpr std::string_view PlayerInCar = "player_in_car";
inline constexpr std::string_view PlayerCar = "player_car";
inline constexpr std::string_view PlayerNickname = "player_nickname";
inline constexpr std::string_view CharityBonus = "charity_bonus";         // hashed
inline constexpr std::string_view CameraMode = "camera_mode";             // hashed
inline constexpr std::string_view FirstLaunchDate = "first_launch_date";  // hashed
inline constexpr std::string_view PlayerMoney = "player_money";           // hashed

// Patterns and names used by the other subsystems.
inline constexpr std::string_view CarAvailable = "car_available_{0}";      // hashed
inline constexpr std::string_view CarBought = "car_bought_{0}";            // hashed
inline constexpr std::string_view Gasoline = "{0}_gasoline";               // hashed
inline constexpr std::string_view PassedDistance = "{0}_passed_distance";  // hashed
inline constexpr std::string_view EngineTear = "{0}_engine_tear";          // hashed
inline constexpr std::string_view SuspensionTear = "{0}_suspension_tear";  // hashed
inline constexpr std::string_view BrakesTear = "{0}_brakes_tear";          // hashed
inline constexpr std::string_view MissionFinished = "{0}_finished";
inline constexpr std::string_view MissionTutorial = "{0}_tutorial";
inline constexpr std::string_view PickedUp = "{0}_picked_up";
inline constexpr std::string_view Viewed = "{0}_viewed";
inline constexpr std::string_view TutorialTag = "tutorial";
inline constexpr std::string_view BestTime = "{0}_best_time";
inline constexpr std::string_view DailyBonus = "daily_bonus";  // hashed
inline constexpr std::string_view Stage = "{0}_stage";         // with "daily_bonus", hashed
inline constexpr std::string_view GdprAccepted = "gdpr_accepted";
inline constexpr std::string_view PrivacyPolicy = "privacy_policy";
inline constexpr std::string_view SettingsShown = "settings_shown";
inline constexpr std::string_view CarControlType = "car_control_type";
// The spelling is the stored one.
inline constexpr std::string_view PlayerLookSensitivity = "player_look_sentsivity";
inline constexpr std::string_view PlayerCarSensitivity = "player_car_sentsivity";
inline constexpr std::string_view ToggleTag = "toggle";
inline constexpr std::string_view ApplicationLanguage = "application_current_language";

// Tri-state flags (car owned, tutorial shown): 1 yes, -1 no; absent reads -1.
inline constexpr int TriStateYes = 1;
inline constexpr int TriStateNo = -1;

struct KeyInfo {
    std::string_view key;  // name or pattern; for hashed keys the name before hashing
    bool hashed;
    std::string_view kind;
    std::string_view defaultValue;
    std::string_view owner;
};

inline constexpr std::array<KeyInfo, 31> kIndex{{
    {"player_in_car", false, "int 1/0", "0", "GameController"},
    {"player_car", false, "string", "\"\"", "GameState"},
    {"player_nickname", false, "string", "\"Player\"", "GameState"},
    {"charity_bonus", true, "float", "0", "GameState"},
    {"camera_mode", true, "string", "none", "GameState"},
    {"first_launch_date", true, "long (ticks)", "-1", "GameTimer"},
    {"player_money", true, "string (base64 of int32)", "base64 of the default money",
     "PlayerMoney"},
    {"car_available_{0}", true, "int 1/-1", "-1", "CarManager"},
    {"car_bought_{0}", true, "long (ticks)", "-1", "CarManager"},
    {"{0}_gasoline", true, "float", "the car's default fuel", "Gasoline"},
    {"{0}_passed_distance", true, "float", "0", "Odometer"},
    {"{0} (car id)", true, "string (JSON)", "\"\"", "TuningState"},
    {"{0}_engine_tear", true, "int", "1", "CarService"},
    {"{0}_suspension_tear", true, "int", "1", "CarService"},
    {"{0}_brakes_tear", true, "int", "1", "CarService"},
    {"{0} (tuning option id)", false, "int 1/0", "0", "TuningState"},
    {"{0}_finished", false, "long (ticks)", "0", "Mission"},
    {"{0}_tutorial", false, "int 1/-1", "-1", "Mission"},
    {"{0}_picked_up", false, "int 1/0", "0", "WorldPickupItem"},
    {"{0}_viewed", false, "int 1/0", "0", "HelpIndicator"},
    {"{0} (tutorial step tag, default \"tutorial\")", false, "int 1/0", "0", "TutorialStep"},
    {"{0}_best_time", false, "float (seconds)", "0 single-player, -1 online", "races"},
    {"daily_bonus", true, "long (ticks)", "0", "TimedBonus"},
    {"daily_bonus_stage", true, "int", "0", "TimedBonus"},
    {"gdpr_accepted", false, "int 1/0", "0", "AdsManager"},
    {"privacy_policy", false, "int 1/0", "0", "MainMenu"},
    {"settings_shown", false, "int 1/0", "0", "Settings"},
    {"car_control_type", false, "int", "1", "Settings"},
    {"player_look_sentsivity", false, "float", "0.5", "Settings"},
    {"player_car_sentsivity", false, "float", "0.5", "Settings"},
    {"application_current_language", false, "string", "none", "Localization"},
}};
// Settings toggles and toggle groups store under their own tags (default tag "toggle"): int.

}  // namespace game::PrefsKeys
