#include "game/vehicles/RewardedVideo.h"

namespace game {

bool RewardedVideo::succeed = true;
int RewardedVideo::requests = 0;

void RewardedVideo::Show(const std::function<void(bool)>& done) {
    ++requests;
    if (done) done(succeed);
}

}  // namespace game
