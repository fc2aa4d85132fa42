/*
 * Gives UTC time in ticks from one process-wide state guarded by a mutex. A fixed time wins over
 * an injected source, and the source over the system clock. FromDate is plain arithmetic and does
 * not touch that state.
 */
#include "engine/runtime/Clock.h"

#include <chrono>
#include <mutex>

namespace engine {
namespace {

struct ClockState {
    std::mutex mutex;
    std::function<int64_t()> source;
    bool fixed = false;
    int64_t fixedTicks = 0;
};

ClockState& State() {
    // Built on first use, so it is ready even for calls made during static initialisation.
    static ClockState s;
    return s;
}

int64_t RealNow() {
    using namespace std::chrono;
    auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return Clock::UnixEpochTicks + ns / 100;
}

}  // namespace

int64_t Clock::UtcNowTicks() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.fixed) return s.fixedTicks;
    // The source runs with the mutex held, so it must not call back into the methods here that
    // lock it.
    if (s.source) return s.source();
    return RealNow();
}

void Clock::SetSource(std::function<int64_t()> source) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.fixed = false;
    s.source = std::move(source);
}

void Clock::SetFixed(int64_t ticks) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.fixed = true;
    s.fixedTicks = ticks;
}

void Clock::Advance(int64_t ticks) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    // Ignored unless the clock is fixed; a negative step moves it back.
    if (s.fixed) s.fixedTicks += ticks;
}

void Clock::UseRealClock() {
    SetSource({});
}

bool Clock::IsFixed() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    return s.fixed;
}

int64_t Clock::FromDate(int year, int month, int day, int hour, int minute, int second) {
    // Days since 1970-01-01 by the civil-from-days inverse, then shifted to year 1.
    int64_t y = year;
    unsigned m = static_cast<unsigned>(month), d = static_cast<unsigned>(day);
    // January and February count to the year before, which puts the leap day at the year's end.
    // For 2000-03-01, era is 5 and doe 0, so the result is 5 * 146097 - 719468 = 11017 days.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t daysSinceUnix = era * 146097 + static_cast<int64_t>(doe) - 719468;
    return UnixEpochTicks + daysSinceUnix * TicksPerDay + hour * TicksPerHour +
           minute * TicksPerMinute + static_cast<int64_t>(second) * TicksPerSecond;
}

}  // namespace engine
