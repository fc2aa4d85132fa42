#pragma once
// Stand-in for the ads manager's rewarded video until it is linked: answers at once, with
// success unless a test told it to fail. Records how often it was asked.
#include <functional>

namespace game {

struct RewardedVideo {
    static bool succeed;  // the answer of the next requests
    static int requests;
    static void Show(const std::function<void(bool success)>& done);
    static void Reset() {
        succeed = true;
        requests = 0;
    }
};

}  // namespace game
