/*
 * Keeps the first-launch tick in a static cache backed by the preference store, and derives
 * elapsed time from it. Whichever caller asks first, Awake or a time query, loads the stored date
 * or records the current one.
 */
#include "game/core/GameTimer.h"

#include "engine/runtime/Clock.h"
#include "game/core/ExtendedPrefs.h"
#include "game/core/HashedPrefsTag.h"
#include "game/core/PrefsKeys.h"

namespace game {

int64_t GameTimer::mFirstlaunchDate = -1;

void GameTimer::Awake() {
    FirstLaunchDate();
}

int64_t GameTimer::Now() {
    return engine::Clock::UtcNowTicks();
}

const std::string& GameTimer::PrefsTag() {
    static const std::string tag = HashedPrefsTag(PrefsKeys::FirstLaunchDate);
    return tag;
}

int64_t GameTimer::FirstLaunchDate() {
    // -1 means "not known yet" both in the cache and as the default for an absent key, so one test
    // covers both.
    if (mFirstlaunchDate != -1) return mFirstlaunchDate;
    mFirstlaunchDate = ExtendedPrefs::GetLong(PrefsTag(), -1);
    if (mFirstlaunchDate == -1) {
        mFirstlaunchDate = Now();
        ExtendedPrefs::SetLong(PrefsTag(), mFirstlaunchDate);
    }
    return mFirstlaunchDate;
}

int64_t GameTimer::TimeSinceFirstLaunch() {
    return Now() - FirstLaunchDate();
}

double GameTimer::HoursSinceFirstLaunch() {
    return ToHours(TimeSinceFirstLaunch());
}

void GameTimer::ResetCache() {
    mFirstlaunchDate = -1;
}

}  // namespace game
