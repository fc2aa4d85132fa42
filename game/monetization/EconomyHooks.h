#pragma once
// Connects the service stations to the city (current car, walking player, fuel) and the
// garage and shops to the ads manager. Called once by the game at start-up.
namespace game {

void InstallEconomyHooks();

}  // namespace game
