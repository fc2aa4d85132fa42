#include "game/citylife/TrafficYield.h"

#include <algorithm>
#include <cmath>

namespace game::yield {
namespace {

using engine::Vector3;

struct P2 {
    float x, z;
};
P2 Flat(Vector3 v) {
    return {v.x, v.z};
}
float Dot(P2 a, P2 b) {
    return a.x * b.x + a.z * b.z;
}
P2 Sub(P2 a, P2 b) {
    return {a.x - b.x, a.z - b.z};
}
float Cross(P2 a, P2 b) {
    return a.x * b.z - a.z * b.x;
}

float PointSegment(P2 p, P2 a, P2 b) {
    P2 ab = Sub(b, a);
    float len2 = Dot(ab, ab);
    float t = len2 > 1e-9f ? std::clamp(Dot(Sub(p, a), ab) / len2, 0.0f, 1.0f) : 0.0f;
    P2 d = Sub(p, {a.x + ab.x * t, a.z + ab.z * t});
    return std::sqrt(Dot(d, d));
}

float SegmentDistance(P2 a, P2 b, P2 c, P2 d) {
    // Proper crossing: the end points of each lie on opposite sides of the other.
    float d1 = Cross(Sub(b, a), Sub(c, a)), d2 = Cross(Sub(b, a), Sub(d, a));
    float d3 = Cross(Sub(d, c), Sub(a, c)), d4 = Cross(Sub(d, c), Sub(b, c));
    if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0))) return 0;
    return std::min({PointSegment(a, c, d), PointSegment(b, c, d), PointSegment(c, a, b),
                     PointSegment(d, a, b)});
}

// The right of a planar heading (x right, z forward): +z turns to +x.
P2 RightOf(P2 h) {
    return {h.z, -h.x};
}

}  // namespace

JunctionTurn TurnOf(Vector3 entry, Vector3 exit, Vector3 heading) {
    P2 h = Flat(heading);
    float side = Dot(Sub(Flat(exit), Flat(entry)), RightOf(h));
    // Lanes of one street line up, so going straight on leaves the car within a lane's width.
    if (side > 2.5f) return JunctionTurn::Right;
    if (side < -2.5f) return JunctionTurn::Left;
    return JunctionTurn::Straight;
}

bool PathsCross(const JunctionCar& a, const JunctionCar& b) {
    return SegmentDistance(Flat(a.entry), Flat(a.exit), Flat(b.entry), Flat(b.exit)) <
           kPathClearance;
}

bool MustYield(const JunctionCar& car, std::span<const JunctionCar> others) {
    if (car.crossing || car.knockedOut) return false;
    const P2 h = Flat(car.heading);
    const JunctionTurn turn = TurnOf(car.entry, car.exit, car.heading);
    for (const JunctionCar& o : others) {
        if (o.serial == car.serial || o.knockedOut) continue;  // a wreck is the rays' business
        if (Vector3::Distance(o.entry, car.entry) >= kSameJunction) continue;
        const P2 oh = Flat(o.heading);
        if (Dot(oh, h) > 0.7f) continue;  // the same way: the one ahead in the lane
        if (!PathsCross(car, o)) continue;
        if (o.crossing) {
            if (car.waited >= kGiveUpWait && o.speed < kMovingMs) continue;
            return true;
        }
        if (o.toEntry > kPresent + o.speed * kArriving) continue;  // not there yet
        const bool fromRight = Dot(oh, RightOf(h)) < -0.7f;
        const bool oncoming = Dot(oh, h) < -0.7f;
        const bool ahead = fromRight || (oncoming && turn == JunctionTurn::Left &&
                                         TurnOf(o.entry, o.exit, o.heading) != JunctionTurn::Left);
        if (!ahead) continue;
        if (car.waited >= kGiveUpWait) continue;
        // Everyone waiting on everyone: the longest wait goes first.
        if (car.waited >= kPriorityWait && o.waiting &&
            (o.waited < car.waited || (o.waited == car.waited && car.serial < o.serial)))
            continue;
        return true;
    }
    return false;
}

}  // namespace game::yield
