#pragma once
// Stands for a cloud-backed profile: the profile lives only in the local store. When enabled
// and the player is not signed in, it asks the game-services wrapper to connect if the wrapper
// exists and connects automatically.
#include <functional>

#include "engine/runtime/Component.h"

namespace game {

class GameServicesPrefs : public engine::Component {
public:
    // Set by the game-services wrapper while it exists; empty functions mean "no wrapper".
    struct Services {
        std::function<bool()> isSignedIn;
        std::function<bool()> autoConnect;  // the wrapper's auto-connect option
        std::function<void()> connect;
    };
    static Services services;

    void OnEnable() override;
    bool LoadUserData() { return true; }  // nothing to load: the local store is the profile
};

}  // namespace game
