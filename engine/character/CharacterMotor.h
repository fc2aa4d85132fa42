#pragma once
// The walking player's first-person motor: a kinematic capsule moved by sweeps through the
// Bullet world every frame, so it never tunnels through walls or cars at walking speed. It
// climbs steps up to stepOffset, walks slopes up to slopeLimit, falls under gravity and is
// pushed out when something (a car) drives into it. The object's position is the capsule's
// feet; yaw turns the object, pitch turns the view transform (FPSmain).
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Hierarchy.h"

class btCollisionWorld;
class btCollisionObject;
class btCapsuleShape;

namespace engine {

class CharacterMotor : public Component {
public:
    enum class Space { Local, World };

    CharacterMotor();
    ~CharacterMotor() override;
    std::string TypeName() const override { return "CharacterMotor"; }

    // Shape and movement tuning.
    float radius = 0.4f;
    float height = 1.8f;
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;  // degrees
    float skinWidth = 0.02f;
    float speed = 4.0f;                 // m/s at full stick
    float speedBoostMultiplier = 1.0f;  // sprint
    float gravity = -9.81f;
    float AimSenstivity = 1.0f;  // degrees per unit of aim delta
    float pitchLimit = 85.0f;
    Ref<Transform> FPSmain;  // the view (camera) transform, pitched by Aim

    // The direction to walk in from now on (magnitude above 1 is clamped); local directions
    // follow the body's yaw. A zero direction stops.
    void Move(Vector3 direction, Space space = Space::Local);
    // Turns the view: x yaws the body, y pitches the view (positive looks up).
    void Aim(Vector2 delta);
    // Puts the feet at `position` at once (no sweep) and forgets any fall.
    void Teleport(Vector3 position);
    void Teleport(Vector3 position, float yaw);

    bool isGrounded() const { return grounded_; }
    Vector3 velocity() const { return velocity_; }  // actual motion of the last frame
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }

    // The world swept against. Unset, the engine's physics world is used (when linked).
    void SetCollisionWorld(btCollisionWorld* world) { world_ = world; }
    // Bullet objects the sweeps ignore (the player's own body, for instance).
    void IgnoreObject(const btCollisionObject* object) { ignored_.push_back(object); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The motors enabled on active objects, so systems that look at every walker need no
    // scene walk.
    static const std::vector<CharacterMotor*>& Enabled();

    // One motion step of dt seconds (Update calls it with the frame time).
    void Step(float dt);

private:
    struct Hit {
        float fraction = 1;
        Vector3 normal;
    };
    btCollisionWorld* world() const;
    void EnsureShape();
    bool Sweep(Vector3 fromFeet, Vector3 toFeet, Hit& hit) const;
    Vector3 MoveTo(Vector3 fromFeet, Vector3 toFeet, Hit* hitOut) const;
    Vector3 Slide(Vector3 feet, Vector3 motion) const;
    Vector3 Depenetrate(Vector3 feet) const;
    bool Walkable(Vector3 normal) const;
    Vector3 CapsuleCentre(Vector3 feet) const { return feet + Vector3{0, height * 0.5f, 0}; }
    bool Ignored(const btCollisionObject* o) const;

    btCollisionWorld* world_ = nullptr;
    std::unique_ptr<btCapsuleShape> shape_;
    std::unique_ptr<btCollisionObject> probe_;  // for overlap tests; never added to the world
    float shapeRadius_ = 0, shapeHeight_ = 0;
    std::vector<const btCollisionObject*> ignored_;
    Vector3 move_;
    Space moveSpace_ = Space::Local;
    Vector3 velocity_;
    float verticalSpeed_ = 0;
    float yaw_ = 0, pitch_ = 0;
    bool grounded_ = false;

    friend struct CharacterSweepFilter;
};

}  // namespace engine
