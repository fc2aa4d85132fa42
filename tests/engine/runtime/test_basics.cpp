/*
 * Checks the runtime's value-level helpers on plain data, with no world or fixture: text
 * formatting, rotation conventions, seeded random ranges, the tick clock and two kinds of callback
 * list. The random and clock tests drive static state, so they seed or fix it before relying on
 * it, and the clock test switches back to the real clock at its end.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Clock.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Random.h"

using namespace engine;

TEST(Format, CompositeFormatsAndTolerance) {
    struct Case {
        std::string format;
        std::vector<FormatArg> args;
        std::string expected;
    };
    // A positive width pads on the left and a negative one on the right. The 0.1f row needs the
    // float's own precision: widened to double it is about 0.1000000015, yet "0.1" is expected.
    const std::vector<Case> cases = {
        {"{0}%", {57}, "57%"},
        {"{0}:{1:00}", {3, 7}, "3:07"},
        {"{0:0.0} km", {12.345}, "12.3 km"},
        {"{0:0.0} km", {0.05f}, "0.1 km"},
        {"{0}m", {199}, "199m"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:F2}", {2.5}, "2.50"},
        {"{{literal}} {0}", {"x"}, "{literal} x"},
        {"{0,4}|{1,-3}|", {7, "a"}, "   7|a  |"},
        {"{1}", {1}, "{1}"},    // missing argument: raw text back
        {"{0", {1}, "{0"},      // unclosed
        {"}{0}", {1}, "}{0}"},  // stray brace
        {"{x}", {1}, "{x}"},    // not an index
        {"{0:D3}", {5}, "005"},
        {"{0}", {true}, "True"},
        {"{0}", {0.1f}, "0.1"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatV(c.format, c.args), c.expected) << c.format;
}

TEST(Math, EulerConventions) {
    // +90 yaw turns forward toward right.
    Vector3 f = Quaternion::Euler(0, 90, 0) * Vector3::forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    // +90 pitch tilts forward down.
    Vector3 d = Quaternion::Euler(90, 0, 0) * Vector3::forward();
    EXPECT_NEAR(d.y, -1, 1e-5);
    // Angles survive the round trip here because the pitch of 10 is far from 90, where yaw and
    // roll can no longer be told apart.
    Vector3 e = Quaternion::Euler(10, 50, 20).eulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 50, 1e-3);
    EXPECT_NEAR(e.z, 20, 1e-3);
    Quaternion look = Quaternion::LookRotation({1, 0, 0});
    EXPECT_NEAR(look.eulerAngles().y, 90, 1e-3);
    // Unclamped, t = 2 would give 20.
    EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10) << "Lerp clamps t";
}

TEST(Random, RangesAndSeeding) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "int range excludes the upper bound";
        first.push_back(v);
    }
    // The same seed must replay all 200 draws, so nothing else may draw between this call and the
    // loop.
    Random::InitState(42);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(Random::Range(0, 3), first[static_cast<size_t>(i)]);
    // An empty range yields its bound instead of failing.
    EXPECT_EQ(Random::Range(5, 5), 5);
    float f = Random::Range(1.0f, 1.0f);
    EXPECT_EQ(f, 1.0f);
}

TEST(Clock, InjectedClockAndDates) {
    EXPECT_EQ(Clock::FromDate(1970, 1, 1), Clock::UnixEpochTicks);
    EXPECT_EQ(Clock::FromDate(1, 1, 1), 0);
    // The span crosses 29 February, hence two days rather than one.
    EXPECT_EQ(Clock::FromDate(2000, 3, 1) - Clock::FromDate(2000, 2, 28), 2 * Clock::TicksPerDay)
        << "2000 is a leap year";
    Clock::SetFixed(Clock::FromDate(2026, 12, 22, 12));
    int64_t t0 = Clock::UtcNowTicks();
    Clock::Advance(Clock::TicksPerMinute);
    // One minute is 600,000,000 ticks, so a tick is 100 ns. The fixed clock makes the difference
    // exact.
    EXPECT_EQ(Clock::UtcNowTicks() - t0, 600'000'000);
    // The clock is static; left fixed, it would stay frozen for later tests in the process.
    Clock::UseRealClock();
    EXPECT_GT(Clock::UtcNowTicks(), Clock::FromDate(2020, 1, 1));
}

namespace {
struct Listener {
    int hits = 0;
    void OnValue(int v) { hits += v; }
};
}  // namespace

TEST(Events, DelegateListRemovesByEqualPair) {
    DelegateList<int> list;
    Listener a, b;
    list.Add(&a, &Listener::OnValue);
    list.Add(&b, &Listener::OnValue);
    list.Add(&a, &Listener::OnValue);
    list.Invoke(1);
    EXPECT_EQ(a.hits, 2);
    // The pair for a was added twice and Remove drops one occurrence, so the next Invoke takes a
    // from 2 to 3. The second Remove takes the last one and the third finds nothing.
    EXPECT_TRUE(list.Remove(&a, &Listener::OnValue));
    list.Invoke(1);
    EXPECT_EQ(a.hits, 3);
    EXPECT_EQ(b.hits, 2);
    EXPECT_TRUE(list.Remove(&a, &Listener::OnValue));
    EXPECT_FALSE(list.Remove(&a, &Listener::OnValue));
}

TEST(Events, NotificationKeepsSceneBoundListeners) {
    Notification<> n;
    int bound = 0, runtime = 0;
    n.AddPersistentListener(nullptr, [&] { ++bound; });
    n.AddListener([&] { ++runtime; });
    n.RemoveAllListeners();
    n.Invoke();
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(runtime, 0);
}
