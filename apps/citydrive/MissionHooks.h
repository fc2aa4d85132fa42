#pragma once
// What the missions need from outside their folder: the signed-in game-services user, whose id
// every mission start publishes with the player's network record, and the scene tutorials that
// explain a mission before its first start; and the police posts, which stand down while a race
// runs.
namespace app {

void InstallMissionHooks();
void RemoveMissionHooks();

}  // namespace app
