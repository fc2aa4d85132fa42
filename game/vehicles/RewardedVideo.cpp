/*
 * Counts every request, then passes `done` to the provider or calls it before returning, so
 * callers must accept an immediate answer.
 */
#include "game/vehicles/RewardedVideo.h"

namespace game {

bool RewardedVideo::succeed = true;
int RewardedVideo::requests = 0;
std::function<void(std::function<void(bool)>)> RewardedVideo::provider;

void RewardedVideo::Show(const std::function<void(bool)>& done) {
    ++requests;
    if (provider) return provider(done);
    if (done) done(succeed);
}

}  // namespace game
