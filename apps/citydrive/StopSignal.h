#pragma once
// Ctrl-C (SIGINT) and SIGTERM end any run of the game the same way its own Quit does: the
// handler only sets a flag; the next frame turns it into a quit request, and the run loops
// (window, headless, scripted) then leave and shut down, which commits the save.
namespace app {

class StopSignal {
public:
    // Installs the handlers (again, after a library such as SDL installed its own).
    static void Install();
    static bool Requested();
    // Called once per frame: a pending stop becomes the World's quit request.
    static void Poll();
};

}  // namespace app
