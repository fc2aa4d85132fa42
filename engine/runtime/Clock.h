#pragma once
// The UTC wall clock, injectable so tests and scripted runs can move it. Time is counted in
// ticks of 100 ns since 1 January of year 1 (UTC).
#include <cstdint>
#include <functional>

namespace engine {

class Clock {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;
    // Ticks between 0001-01-01 and the Unix epoch 1970-01-01.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // Current UTC time in ticks: the real clock unless a source was injected.
    static int64_t UtcNowTicks();

    // Replace the clock (tests, scripts). Passing an empty function restores the real clock.
    static void SetSource(std::function<int64_t()> source);
    // Convenience: a fixed clock that reads `ticks` until moved with Advance or Set.
    static void SetFixed(int64_t ticks);
    static void Advance(int64_t ticks);  // only meaningful with a fixed clock
    static void UseRealClock();
    static bool IsFixed();

    static int64_t FromUnixSeconds(double seconds) {
        return UnixEpochTicks + static_cast<int64_t>(seconds * TicksPerSecond);
    }
    static double ToUnixSeconds(int64_t ticks) {
        return static_cast<double>(ticks - UnixEpochTicks) / TicksPerSecond;
    }
    // Ticks for a calendar date and time (UTC), proleptic Gregorian calendar.
    static int64_t FromDate(int year, int month, int day, int hour = 0, int minute = 0,
                            int second = 0);
};

}  // namespace engine
