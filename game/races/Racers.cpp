#include "game/races/Racers.h"

#include "engine/runtime/Random.h"
#include "game/core/GameState.h"

namespace game {

PlayerRacer::PlayerRacer() : name_(GameState::Nickname()) {}

// The local game services have no pictures.
std::string PlayerRacer::GetAvatar() const {
    return {};
}

AIRacer::AIRacer() : name_(RANDOM_NAMES[engine::Random::Range(0, 10)]) {}

}  // namespace game
