/*
 * Puts back bodies and walkers that have left the world. Update accumulates game time and calls
 * CheckNow once per interval; CheckNow tests each active thing with IsOutside and asks
 * NearestRoadPoint for the place to return it to. Bodies are placed through their transform and
 * stopped, while walkers go through their motor's Teleport.
 */
#include "game/core/WorldBounds.h"

#include <cmath>
#include <limits>

#include "engine/character/CharacterMotor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

using engine::Vector3;

namespace {
Vector3 ClosestOnSegment(const RoadSegment& s, Vector3 p) {
    Vector3 d = s.to - s.from;
    float len2 = Vector3::Dot(d, d);
    // A segment whose ends coincide has zero length; t = 0 then gives its single point instead of
    // dividing by zero.
    float t = len2 > 0 ? engine::Mathf::Clamp01(Vector3::Dot(p - s.from, d) / len2) : 0.0f;
    return s.from + d * t;
}

float Heading(const engine::Transform* t) {
    // Degrees about the vertical axis, measured from +z towards +x: a forward of (1, 0, 0) gives
    // 90.
    Vector3 f = t->rotation() * Vector3::forward();
    if (std::fabs(f.x) < 1e-6f && std::fabs(f.z) < 1e-6f) return 0.0f;  // nose straight down or up
    return std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
}

bool Finite(Vector3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
}  // namespace

bool WorldBounds::IsOutside(Vector3 p) const {
    // Comparisons with NaN are false, so without this test a NaN position would count as inside.
    if (!Finite(p)) return true;
    return p.y < floorHeight || p.x < areaMin.x || p.x > areaMax.x || p.z < areaMin.y ||
           p.z > areaMax.y;
}

Vector3 WorldBounds::NearestRoadPoint(Vector3 p) const {
    // A broken position has no nearest road, so the search starts from the origin; otherwise no
    // distance would compare as smaller and the NaN would be returned.
    if (!Finite(p)) p = Vector3::zero();
    Vector3 best = p;
    float bestDistance = std::numeric_limits<float>::infinity();
    // Measured in the ground plane: a thing far below a road still belongs to it.
    const Vector3 flat{p.x, 0, p.z};
    for (const RoadSegment& s : roads) {
        RoadSegment level{{s.from.x, 0, s.from.z}, {s.to.x, 0, s.to.z}};
        Vector3 c = ClosestOnSegment(level, flat);
        float d = (c - flat).sqrMagnitude();
        // The strict comparison keeps the earlier road in the list when two are equally near.
        if (d < bestDistance) {
            bestDistance = d;
            Vector3 onRoad = ClosestOnSegment(s, {c.x, p.y, c.z});
            best = {c.x, onRoad.y, c.z};
        }
    }
    // Without roads x and z stay as they were and only the height is set: a floorHeight of -3
    // gives 0, one of 5 gives 5.
    if (roads.empty()) best.y = std::max(floorHeight, 0.0f);
    return best;
}

int WorldBounds::CheckNow() {
    int moved = 0;
    auto report = [&](engine::GameObject* go, Vector3 to) {
        ++moved;
        engine::Log::Info("WorldBounds: '" + go->name() +
                          "' left the city; put back on the road at (" +
                          std::to_string(static_cast<int>(to.x)) + ", " +
                          std::to_string(static_cast<int>(to.z)) + ")");
    };
    // Copies: putting a thing back may wake others that join or leave the lists.
    const auto& allBodies = engine::PhysicsWorld::Get().bodies();
    bodies_.assign(allBodies.begin(), allBodies.end());
    for (engine::Rigidbody* body : bodies_) {
        // Kinematic bodies are moved by code rather than by forces, so they are left alone. The
        // active test is made inside the loop because putting back an earlier body may have
        // disabled this one.
        if (body->isKinematic || !body->isActiveAndEnabled()) continue;
        engine::Transform* t = body->transform();
        if (!IsOutside(t->position())) continue;
        Vector3 to = NearestRoadPoint(t->position()) + Vector3::up() * liftHeight;
        // Only the turn about the vertical axis is kept; pitch and roll become zero, so an
        // overturned car lands on its wheels.
        t->SetPositionAndRotation(to, engine::Quaternion::Euler(0, Heading(t), 0));
        // Without this the speed gained while falling would carry on from the new place.
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
        report(body->gameObject(), to);
    }
    const auto& allWalkers = engine::CharacterMotor::Enabled();
    walkers_.assign(allWalkers.begin(), allWalkers.end());
    for (engine::CharacterMotor* walker : walkers_) {
        if (!walker->isActiveAndEnabled()) continue;
        engine::Transform* t = walker->transform();
        if (!IsOutside(t->position())) continue;
        // Walkers get a small fixed lift in place of liftHeight, which is meant for bodies whose
        // root is at their centre.
        Vector3 to = NearestRoadPoint(t->position()) + Vector3::up() * 0.05f;
        walker->Teleport(to, walker->yaw());
        report(walker->gameObject(), to);
    }
    return moved;
}

void WorldBounds::Update() {
    sinceCheck_ += engine::Time::deltaTime();
    if (sinceCheck_ < checkInterval) return;
    // The excess is dropped, not carried over: with frames of 0.1 s and an interval of 0.25 s the
    // check runs on every third frame.
    sinceCheck_ = 0;
    CheckNow();
}

CD_REGISTER_RECORD(RoadSegment) {
    type.Field("from", &RoadSegment::from).Field("to", &RoadSegment::to);
}

CD_REGISTER_COMPONENT(WorldBounds) {
    type.Field("areaMin", &WorldBounds::areaMin)
        .Field("areaMax", &WorldBounds::areaMax)
        .Field("floorHeight", &WorldBounds::floorHeight)
        .Field("liftHeight", &WorldBounds::liftHeight)
        .Field("checkInterval", &WorldBounds::checkInterval)
        .Field("roads", &WorldBounds::roads);
}

}  // namespace game
