/*
 * Starts a sign-in on enable, treating each unset hook as a no, so nothing happens without them.
 */
#include "game/core/GameServicesPrefs.h"

namespace game {

GameServicesPrefs::Services GameServicesPrefs::services;

void GameServicesPrefs::OnEnable() {
    if (services.isSignedIn && services.isSignedIn()) return;
    if (services.autoConnect && services.autoConnect() && services.connect) services.connect();
}

}  // namespace game
