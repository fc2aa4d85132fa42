#pragma once
// Connects the service stations to the city (current car, walking player, fuel), the garage,
// shops and the fuel display's refuel button to the ads manager, and every failed payment to
// the money shop. Called once by the game at start-up; Remove undoes it at shut-down.
namespace game {

void InstallEconomyHooks();
void RemoveEconomyHooks();

}  // namespace game
