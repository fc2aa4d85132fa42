#pragma once
// Values of the humans' integer animation parameter "stage", shared by missions and city life.
namespace game {

struct AnimationUtil {
    static constexpr const char* STAGE_TAG = "stage";
    static constexpr int STAGE_IDLE = 0;
    static constexpr int STAGE_WALK = 1;
    static constexpr int STAGE_SIT = 2;
    static constexpr int STAGE_ENGRY = 3;
    static constexpr int STAGE_HELLO = 5;
    static constexpr int STAGE_DEAD = -1;
};

}  // namespace game
