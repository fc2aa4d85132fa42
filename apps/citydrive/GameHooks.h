#pragma once
// Connects the game's subsystems where one needs a service of another that it cannot include:
// every such hook the game uses is set here, in one place.
namespace app {

void InstallGameHooks();
void RemoveGameHooks();

}  // namespace app
