#pragma once
// Who goes first at a junction. A traffic car about to cross asks `MustYield` with what it knows
// of itself and of the cars round the same junction; the rule is plain data in, a decision out,
// so it is the same in the game and in tests.
//
// A car waits while a car that would cross its path
//   - is already crossing (and still moving, once the wait has grown long),
//   - comes from its right (right-hand traffic) and is at its own stop line, or
//   - comes the other way and does not turn left, while this one turns left.
// No deadlock: after `kPriorityWait` a waiting car stops yielding to cars that are themselves
// waiting and have waited less (the longest wait goes first; the lower serial on a tie), and after
// `kGiveUpWait` it only still yields to a car moving through the junction.
#include <span>

#include "engine/runtime/Math.h"

namespace game {

enum class JunctionTurn : int { Straight = 0, Right = 1, Left = 2 };

struct JunctionCar {
    engine::Vector3 entry;    // the stop line: the road point before the junction
    engine::Vector3 exit;     // the road point after it, where the car leaves
    engine::Vector3 heading;  // the direction it comes in (planar, unit)
    float toEntry = 0;        // metres left to the stop line (0 once crossing)
    float speed = 0;          // m/s
    float waited = 0;         // seconds waiting at the stop line
    bool crossing = false;    // past its stop line, not yet at its exit
    bool waiting = false;     // holding at its stop line for someone else
    bool knockedOut = false;
    int serial = 0;
};

namespace yield {

constexpr float kPresent = 7.0f;        // metres from the stop line that count as "at it"
constexpr float kArriving = 1.2f;       // seconds away from the stop line that count too
constexpr float kSameJunction = 26.0f;  // stop lines of one junction are closer than this
constexpr float kPathClearance = 2.6f;  // paths nearer than this cross (a car's width and some)
constexpr float kPriorityWait = 2.0f;
constexpr float kGiveUpWait = 8.0f;
constexpr float kMovingMs = 1.0f;

// Which way `heading` turns to leave through `exit` from `entry`.
JunctionTurn TurnOf(engine::Vector3 entry, engine::Vector3 exit, engine::Vector3 heading);
// Whether the two paths through a junction (straight from stop line to exit) come within
// kPathClearance of each other.
bool PathsCross(const JunctionCar& a, const JunctionCar& b);
// Whether `car` (not yet crossing) must hold at its stop line because of one of `others` (which
// may include `car` itself: it is skipped by serial).
bool MustYield(const JunctionCar& car, std::span<const JunctionCar> others);

}  // namespace yield
}  // namespace game
