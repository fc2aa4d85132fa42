#pragma once
// The rewarded video the fuel display asks for: the ads manager's (provider) in the game, else
// a stand-in that answers at once, with success unless a test told it to fail. Records how
// often it was asked.
#include <functional>

namespace game {

struct RewardedVideo {
    static bool succeed;  // the answer of the next requests
    static int requests;
    // The game's ads manager when it is linked: `done` runs with true once a video was watched
    // to the end, with false when none could be shown, and never for a skipped one.
    static std::function<void(std::function<void(bool success)> done)> provider;
    static void Show(const std::function<void(bool success)>& done);
    static void Reset() {
        succeed = true;
        requests = 0;
    }
};

}  // namespace game
