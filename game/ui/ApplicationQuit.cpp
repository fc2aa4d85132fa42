/*
 * Logs the menu quit, then asks the world to end the game.
 */
#include "game/ui/ApplicationQuit.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"

namespace game {

void ApplicationQuit::Quit() {
    engine::Log::Info("quit from the menu");
    engine::World::Get().RequestQuit();
}

}  // namespace game
