#pragma once
// Online play wired into the game: the room server to use (--server or the settings), car
// events on the current car's network view, and for --online MISSION the start of that mission
// once the city is there, with its progress echoed on standard output and, headless, frames
// paced to the wall clock so several scripted games can meet in real time.
namespace app {

void InstallOnlineHooks();
void RemoveOnlineHooks();

}  // namespace app
