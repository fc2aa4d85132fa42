/*
 * Moves an upright capsule through a Bullet world with its own sweeps and overlap tests. Move and
 * Aim store the wanted direction and view angles, and Update passes the frame time to Step, which
 * pushes the capsule out of overlaps, lifts it, slides it across and sets it down. MoveTo and
 * Slide both rest on Sweep, and sweeps and overlap tests share CharacterSweepFilter to decide what
 * is solid. Positions are handled as feet points and turned into capsule centres just before each
 * query. grounded_ and verticalSpeed_ carry the state from one step to the next.
 */
#include "engine/character/CharacterMotor.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/runtime/World.h"

#if defined(CD_HAVE_ENGINE_PHYSICS)
#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#endif

namespace engine {

namespace {

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

}  // namespace

// Which Bullet objects stop the capsule: solid ones, not triggers, not the player himself.
struct CharacterSweepFilter {
    // Coarse test made before shapes are compared, when no part is known yet, hence the -1. An
    // object that resolves to no collider still blocks.
    static bool Blocks(const CharacterMotor& motor, const btCollisionObject* o) {
        if (!o || o->hasContactResponse() == false) return false;
        if (motor.Ignored(o)) return false;
#if defined(CD_HAVE_ENGINE_PHYSICS)
        if (Collider* c = PhysicsWorld::Resolve(o, -1)) return BlocksCollider(motor, c);
#endif
        return true;
    }
    // One part of an object that holds several colliders (static colliders share compounds).
    static bool BlocksPart(const CharacterMotor& motor, const btCollisionObject* o, int part) {
#if defined(CD_HAVE_ENGINE_PHYSICS)
        if (Collider* c = PhysicsWorld::Resolve(o, part)) return BlocksCollider(motor, c);
#else
        (void)motor, (void)o, (void)part;
#endif
        // Without a collider to ask, the part counts as solid, as in the coarse test.
        return true;
    }
#if defined(CD_HAVE_ENGINE_PHYSICS)
    static bool BlocksCollider(const CharacterMotor& motor, const Collider* c) {
        if (c->isTrigger) return false;
        const Transform* t = c->transform();
        // Colliders on the character's own transform or below it are skipped, or the capsule would
        // be stopped by its own body.
        return !(t && (t == motor.transform() || t->IsChildOf(motor.transform())));
    }
#endif
};

namespace {

class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const CharacterMotor& motor, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), motor_(motor) {
        // Collision groups shut nothing out here; needsCollision makes the choice.
        m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return CharacterSweepFilter::Blocks(
            motor_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // Returning the current closest fraction leaves the best hit unchanged, so a trigger
        // inside a compound cannot hide a solid part behind it.
        if (!CharacterSweepFilter::BlocksPart(motor_, r.m_hitCollisionObject, part))
            return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }

private:
    const CharacterMotor& motor_;
};

class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const CharacterMotor& motor, const btCollisionObject* self)
        : motor_(motor), self_(self) {
        m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self_ && CharacterSweepFilter::Blocks(motor_, o);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int,
                             int indexA, const btCollisionObjectWrapper* b, int,
                             int indexB) override {
        // Bullet may pass the probe as either object, so the other object, its part index and the
        // direction of the normal all depend on this test.
        bool selfIsA = a->getCollisionObject() == self_;
        if (!CharacterSweepFilter::BlocksPart(
                motor_, selfIsA ? b->getCollisionObject() : a->getCollisionObject(),
                selfIsA ? indexB : indexA))
            return 0;
        // Bullet's distance is negative when shapes overlap: -0.03 means 0.03 deep.
        float depth = -cp.getDistance();
        if (depth <= 0) return 0;
        // The normal points from B toward A; push the capsule away from the other object.
        btVector3 n = a->getCollisionObject() == self_ ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        // Only the deepest contact sets the push; with 0.02 and 0.05 the capsule moves by 0.05,
        // and Depenetrate tests again for what remains.
        if (depth > deepest) {
            deepest = depth;
            push = n * depth;
        }
        return 0;
    }
    float deepest = 0;
    btVector3 push{0, 0, 0};

private:
    const CharacterMotor& motor_;
    const btCollisionObject* self_;
};

}  // namespace

CharacterMotor::CharacterMotor() = default;
CharacterMotor::~CharacterMotor() = default;

bool CharacterMotor::Ignored(const btCollisionObject* o) const {
    return std::find(ignored_.begin(), ignored_.end(), o) != ignored_.end();
}

// A world set on the motor wins over the engine's shared one. The result can be null, in which
// case Step does nothing.
btCollisionWorld* CharacterMotor::world() const {
    if (world_) return world_;
#if defined(CD_HAVE_ENGINE_PHYSICS)
    return PhysicsWorld::Get().bulletWorld();
#else
    return nullptr;
#endif
}

namespace {
std::vector<CharacterMotor*>& EnabledMotors() {
    // A function-local static is built on first use, so the list exists before the first motor
    // joins it.
    static std::vector<CharacterMotor*> motors;
    return motors;
}
}  // namespace

// This is the live list, so enabling or disabling a motor while looping over it invalidates the
// loop's iterators.
const std::vector<CharacterMotor*>& CharacterMotor::Enabled() {
    return EnabledMotors();
}

void CharacterMotor::OnEnable() {
    EnabledMotors().push_back(this);
}

void CharacterMotor::OnDisable() {
    std::erase(EnabledMotors(), this);
}

void CharacterMotor::Awake() {
    // Starts from the placed orientation; otherwise the first Aim would snap the character to yaw
    // 0.
    yaw_ = transform()->eulerAngles().y;
    if (Transform* view = FPSmain.Get()) {
        float p = view->localEulerAngles().x;
        // Maps 350 to -10, so that the symmetric clamp in Aim treats it as a small tilt and not as
        // one past the limit.
        pitch_ = p > 180 ? p - 360 : p;
    }
}

void CharacterMotor::Move(Vector3 direction, Space space) {
    // Keeps diagonals from being faster: (1, 0, 1) shrinks to length 1, while shorter input keeps
    // its length. The direction persists between steps, so stopping takes a call with zero.
    move_ = Vector3::ClampMagnitude(direction, 1.0f);
    moveSpace_ = space;
}

void CharacterMotor::Aim(Vector2 delta) {
    // Yaw wraps, so 359 plus 3 becomes 2, while pitch stops at its limit. The body takes only the
    // yaw and the view only the pitch.
    yaw_ = Mathf::Repeat(yaw_ + delta.x * AimSenstivity, 360.0f);
    pitch_ = Mathf::Clamp(pitch_ - delta.y * AimSenstivity, -pitchLimit, pitchLimit);
    transform()->SetRotation(Quaternion::Euler(0, yaw_, 0));
    if (Transform* view = FPSmain.Get()) view->SetLocalRotation(Quaternion::Euler(pitch_, 0, 0));
}

void CharacterMotor::Teleport(Vector3 position) {
    transform()->SetPosition(position);
    // Clearing the fall speed and the ground flag keeps the next Step from continuing an old fall
    // or snapping down by the step height. The target is not tested for overlap here; the next
    // Step pushes the capsule out if needed.
    verticalSpeed_ = 0;
    velocity_ = Vector3::zero();
    grounded_ = false;
}

void CharacterMotor::Teleport(Vector3 position, float yaw) {
    Teleport(position);
    // yaw_ has to change with the transform, or the next Aim would turn back to the old heading.
    // Pitch is left alone.
    yaw_ = Mathf::Repeat(yaw, 360.0f);
    transform()->SetRotation(Quaternion::Euler(0, yaw_, 0));
}

// Rebuilds the capsule only when its size changes, and must run before any sweep or overlap test.
// The lower limits keep the radius positive and the total height above two radii.
void CharacterMotor::EnsureShape() {
    float r = std::max(radius, 0.05f);
    float h = std::max(height, r * 2.0f + 0.01f);
    if (shape_ && r == shapeRadius_ && h == shapeHeight_) return;
    // Bullet's capsule height leaves out the round ends: height 1.8 with radius 0.3 gives 1.2.
    shape_ = std::make_unique<btCapsuleShape>(r, h - 2.0f * r);
    probe_ = std::make_unique<btCollisionObject>();
    // The probe only borrows the shape, so the two are replaced together.
    probe_->setCollisionShape(shape_.get());
    shapeRadius_ = r;
    shapeHeight_ = h;
}

bool CharacterMotor::Walkable(Vector3 normal) const {
    // The y of a unit normal is the cosine of the slope, about 0.707 at 45 degrees. The small
    // margin lets a slope exactly at the limit count as walkable.
    return normal.y >= std::cos(slopeLimit * Mathf::Deg2Rad) - 1e-4f;
}

// Needs a world and a built shape, which Step ensures. `hit` is reset first, so callers never see
// an earlier result, and a negligible move reports no hit.
bool CharacterMotor::Sweep(Vector3 fromFeet, Vector3 toFeet, Hit& hit) const {
    hit = {};
    if ((toFeet - fromFeet).sqrMagnitude() < 1e-12f) return false;
    btTransform from(btQuaternion::getIdentity(), ToBt(CapsuleCentre(fromFeet)));
    btTransform to(btQuaternion::getIdentity(), ToBt(CapsuleCentre(toFeet)));
    SweepCallback cb(*this, from.getOrigin(), to.getOrigin());
    world()->convexSweepTest(shape_.get(), from, to, cb, 0);
    if (!cb.hasHit()) return false;
    hit.fraction = cb.m_closestHitFraction;
    hit.normal = FromBt(cb.m_hitNormalWorld).normalized();
    return true;
}

// Moves as far toward `toFeet` as the world allows, stopping skinWidth short of a hit.
Vector3 CharacterMotor::MoveTo(Vector3 fromFeet, Vector3 toFeet, Hit* hitOut) const {
    Hit hit;
    bool blocked = Sweep(fromFeet, toFeet, hit);
    if (hitOut) *hitOut = hit;
    if (!blocked) return toFeet;
    Vector3 motion = toFeet - fromFeet;
    float length = motion.magnitude();
    // A 0.5 move hit at fraction 0.4 with a skin of 0.02 travels 0.18. The floor at zero keeps a
    // hit closer than the skin from pushing the capsule backwards.
    float travel = std::max(0.0f, length * hit.fraction - skinWidth);
    return fromFeet + motion / length * travel;
}

Vector3 CharacterMotor::Slide(Vector3 feet, Vector3 motion) const {
    // Each pass moves up to an obstacle and turns what is left along its surface. The cap of four
    // passes ends the back and forth in a tight corner, dropping any motion still left.
    for (int i = 0; i < 4 && motion.sqrMagnitude() > 1e-10f; ++i) {
        Hit hit;
        Vector3 target = feet + motion;
        Vector3 reached = MoveTo(feet, target, &hit);
        if (hit.fraction >= 1) return reached;
        Vector3 left = target - reached;
        feet = reached;
        Vector3 n = hit.normal;
        // A wall or a too-steep slope stops the climb: slide along it horizontally only.
        if (!Walkable(n)) {
            n.y = 0;
            n = n.normalized();
            left.y = 0;
        }
        // Removes the part of the motion that points into the surface, so a head-on hit leaves
        // nothing and a glancing one keeps most of its length. A flat ceiling has no horizontal
        // normal, and the motion ends there.
        motion = n.sqrMagnitude() > 0 ? left - n * Vector3::Dot(left, n) : Vector3::zero();
    }
    return feet;
}

// Something moved into the capsule (a car): push out along the deepest contact.
Vector3 CharacterMotor::Depenetrate(Vector3 feet) const {
    // Leaving one object can press the capsule into another, so the test is repeated a few times.
    for (int i = 0; i < 4; ++i) {
        probe_->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), ToBt(CapsuleCentre(feet))));
        OverlapCallback cb(*this, probe_.get());
        world()->contactTest(probe_.get(), cb);
        if (cb.deepest <= 1e-4f) break;
        // Goes half a skin beyond the contact, so depth 0.05 with skin 0.02 moves 0.06 and the
        // following sweep does not start in touch.
        feet += FromBt(cb.push) + FromBt(cb.push).normalized() * (skinWidth * 0.5f);
    }
    return feet;
}

void CharacterMotor::Update() {
    Step(Time::deltaTime());
}

void CharacterMotor::Step(float dt) {
    // A zero time step would also divide by zero when velocity_ is computed.
    if (dt <= 0 || !world()) return;
#if defined(CD_HAVE_ENGINE_PHYSICS)
    // Only what moved since the last sync: the player walking never costs a full one.
    if (!world_) PhysicsWorld::Get().SyncChanged();
#endif
    EnsureShape();
    // Taken before the push-out, so velocity_ includes being shoved by a moving object.
    const Vector3 start = transform()->position();
    Vector3 feet = Depenetrate(start);

    // Local directions turn with the yaw alone, so looking up or down does not change walking
    // speed.
    Vector3 dir = moveSpace_ == Space::Local ? Quaternion::Euler(0, yaw_, 0) * move_ : move_;
    dir.y = 0;
    Vector3 horizontal = dir * (speed * speedBoostMultiplier * dt);

    // Fall speed restarts at zero on the ground, then gains one step of gravity, so standing still
    // does not build up speed.
    if (grounded_ && verticalSpeed_ < 0) verticalSpeed_ = 0;
    verticalSpeed_ += gravity * dt;
    const float fall = verticalSpeed_ < 0 ? -verticalSpeed_ * dt : 0;

    // Up by the step height (only from the ground), across, then down onto what is below.
    const float lift = grounded_ && horizontal.sqrMagnitude() > 0 ? stepOffset : 0;
    // A low ceiling can cut the lift short, which is why the height gained is measured below
    // instead of assumed.
    Vector3 raised = lift > 0 ? MoveTo(feet, feet + Vector3{0, lift, 0}, nullptr) : feet;
    if (verticalSpeed_ > 0)
        raised = MoveTo(raised, raised + Vector3{0, verticalSpeed_ * dt, 0}, nullptr);
    const float climbed = raised.y - feet.y;
    Vector3 moved = Slide(raised, horizontal);

    const float snap = grounded_ ? stepOffset : 0;
    // Gives back the climb and searches at least a step height further, which keeps the feet on
    // descending stairs. Climb 0.3, step 0.3, a smaller fall and skin 0.02 give 0.64. While
    // rising, the climb is kept. The two skins make up for the gap that MoveTo leaves above the
    // ground.
    const float down = (verticalSpeed_ > 0 ? 0 : climbed) + std::max(snap, fall) + skinWidth * 2;
    Hit ground;
    Vector3 landed = MoveTo(moved, moved - Vector3{0, down, 0}, &ground);
    bool onGround = ground.fraction < 1 && Walkable(ground.normal);
    if (ground.fraction < 1 && !onGround) {
        // Too steep to stand on: slide down it instead of climbing.
        landed = Slide(moved, Vector3{0, -down, 0});
    }
    // The long downward search would otherwise drop the character a whole step height at once when
    // walking off a ledge. This also replaces the result of the steep slide above.
    if (!onGround && grounded_ && lift > 0 && verticalSpeed_ <= 0) {
        // Stepped off into the air: not a step, so undo the lift before falling.
        landed = MoveTo(moved, moved - Vector3{0, climbed + fall, 0}, nullptr);
    }
    if (onGround && verticalSpeed_ <= 0) verticalSpeed_ = 0;
    // A rising character is not grounded even when the floor is within reach, so the next step
    // does not snap it back down.
    grounded_ = onGround && verticalSpeed_ <= 0;
    // Measured from the distance really covered, so walking into a wall reads as almost no speed
    // whatever direction was asked for.
    velocity_ = (landed - start) / dt;
    transform()->SetPosition(landed);
}

}  // namespace engine
