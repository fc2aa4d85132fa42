#pragma once
// The game's wall clock (UTC ticks of 100 ns since 1 January of year 1, from engine::Clock)
// and the date of the first launch, from which time-based unlocks are measured. Creating a
// GameTimer records the first launch if it was never recorded.
#include <cstdint>
#include <string>

#include "engine/runtime/Component.h"

namespace game {

class GameTimer : public engine::Component {
public:
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;

    std::string TypeName() const override { return "GameTimer"; }

    // Records the first launch as soon as a scene holding the timer loads.
    void Awake() override;

    static int64_t Now();
    // Stored once per installation under the hashed "first_launch_date" (a long).
    static int64_t FirstLaunchDate();
    static int64_t TimeSinceFirstLaunch();  // ticks
    // Real numbers, so "more than 2 hours" is not met after 2 h 59 min by truncation.
    static double HoursSinceFirstLaunch();
    static double ToHours(int64_t ticks) { return static_cast<double>(ticks) / TicksPerHour; }
    static double ToMinutes(int64_t ticks) { return static_cast<double>(ticks) / TicksPerMinute; }
    static const std::string& PrefsTag();

    // Forgets the cached first-launch date (a new process, for tests).
    static void ResetCache();

private:
    static int64_t mFirstlaunchDate;
};

}  // namespace game
