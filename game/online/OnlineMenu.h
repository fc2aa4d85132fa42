#pragma once
// The way into online play from the main menu: pick a mission to play online (free ride, the
// money hunt), on the server the settings name, or host a game for the local network with
// the room server inside this game, whose address the menu then shows.
#include <string>

#include "engine/runtime/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

namespace game {

class OnlineMenu : public engine::Component {
public:
    std::string TypeName() const override { return "OnlineMenu"; }

    static constexpr const char* SERVER_KEY = "online_server";    // "HOST:PORT" in the save
    static constexpr const char* MISSION_TAG = "online_mission";  // hand-off to the city
    static constexpr uint16_t LOCAL_PORT = 5055;

    engine::Ref<engine::Text> addressText;  // the server in use, or the hosted game's address
    engine::Ref<engine::InputField> serverField;
    std::string cityScene = "city";  // the city's scene name in the build list

    // Build index of a scene by name ("city", "mainmenu"); -1 when the build has none.
    static int SceneIndex(const std::string& name);

    // Splits "HOST:PORT"; false when it is not a host name or IPv4 address and a port.
    static bool ParseAddress(const std::string& text, std::string& host, uint16_t& port);
    // The server the game connects to: `commandLine` when given, else the saved one, else the
    // default (this machine).
    static void ConfigureServer(const std::string& commandLine);

    // Bound to the mission buttons: goes to the city and starts that mission online.
    void PlayOnline(const std::string& missionId);
    // Bound to the host button: runs the room server for the local network in this game.
    void HostLocalGame();
    // Bound to the server field: keeps a valid address in the save and uses it.
    void SetServer(const std::string& address);

    void Awake() override;

private:
    void ShowAddress(const std::string& text);
};

}  // namespace game
