#pragma once
// The player's profile values, read and written straight through the preference store (no
// caching), plus a snapshot record of the four with a JSON form.
#include <optional>
#include <string>
#include <string_view>

namespace game {

class GameState {
public:
    // --- the stored properties
    static std::string DefaultCar();  // "player_car", "" when absent
    static void SetDefaultCar(std::string_view carId);
    static std::string Nickname();  // "player_nickname", "Player" when absent
    static void SetNickname(std::string_view nickname);
    static float CharityBonus();  // hashed "charity_bonus", 0 when absent
    static void SetCharityBonus(float percent);
    static std::optional<std::string> CameraMode();  // hashed "camera_mode", none when absent
    static void SetCameraMode(std::string_view mode);

    // --- the snapshot: filled from the properties when created
    GameState();
    void Save() const;  // writes the four fields back through the properties
    // {"defaultCar":...,"nickname":...,"camera":...,"charityBonus":...} of a fresh snapshot.
    static std::string Serialize();
    // Unreadable text logs an error and gives a record with empty fields.
    static GameState Deserialize(std::string_view json);

    std::string defaultCar;
    std::string nickname;
    std::optional<std::string> camera;
    float charityBonus = 0;

private:
    struct Empty {};
    explicit GameState(Empty) {}
};

}  // namespace game
