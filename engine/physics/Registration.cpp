// Scene-data names of the physics components and their fields.
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// Binds each scene-data key to a member pointer, so a member can be renamed in C++ as long as its
// string stays the same. The constraints and the centre of mass have no entry here: unless code
// sets them, they keep their defaults, no frozen axes and the object's origin.
CD_REGISTER_COMPONENT(Rigidbody) {
    type.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic);
}

// The isTrigger value decides where the shape ends up: a solid box joins its rigid body's
// compound, or a static cell when it has no body, while a trigger goes into neither.
CD_REGISTER_COMPONENT(BoxCollider) {
    type.Field("isTrigger", &BoxCollider::isTrigger)
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
}

CD_REGISTER_COMPONENT(SphereCollider) {
    type.Field("isTrigger", &SphereCollider::isTrigger)
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
}

CD_REGISTER_COMPONENT(CapsuleCollider) {
    type.Field("isTrigger", &CapsuleCollider::isTrigger)
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

// The geometry itself is bound as data. The two arrays belong together, because the indices refer
// to positions in vertices, so neither can be edited alone.
CD_REGISTER_COMPONENT(MeshCollider) {
    type.Field("isTrigger", &MeshCollider::isTrigger)
        .Field("center", &MeshCollider::center)
        .Field("vertices", &MeshCollider::vertices)
        .Field("indices", &MeshCollider::indices);
}

// Registered as a record rather than a component, since a curve is a plain value and not something
// attached to an object.
CD_REGISTER_RECORD(WheelFrictionCurve) {
    type.Field("extremumSlip", &WheelFrictionCurve::extremumSlip)
        .Field("extremumValue", &WheelFrictionCurve::extremumValue)
        .Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
        .Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
        .Field("stiffness", &WheelFrictionCurve::stiffness);
}

// The spring, damper and targetPosition values are members of the wheel itself, so their keys sit
// flat beside suspensionDistance and not in a nested group.
CD_REGISTER_COMPONENT(WheelCollider) {
    type.Field("center", &WheelCollider::center)
        .Field("radius", &WheelCollider::radius)
        .Field("mass", &WheelCollider::mass)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance)
        .Field("spring", &WheelCollider::spring)
        .Field("damper", &WheelCollider::damper)
        .Field("targetPosition", &WheelCollider::targetPosition)
        .Field("rollInfluence", &WheelCollider::rollInfluence)
        .Field("forwardFriction", &WheelCollider::forwardFriction)
        .Field("sidewaysFriction", &WheelCollider::sidewaysFriction);
}

// This constant exists only to make the lambda run during static initialisation, so the names get
// registered without an explicit setup call. Its value is not read.
static const bool jointMotionNames = [] {
    // The numbers are written by hand and must follow the enum if its values change; "Limited" in
    // scene data stands for 1.
    RegisterEnum<ConfigurableJointMotion>("ConfigurableJointMotion",
                                          {{"Locked", 0}, {"Limited", 1}, {"Free", 2}});
    return true;
}();

// Angular x has separate low and high limits, so its range can be lopsided, while angular y and z
// take one limit each.
CD_REGISTER_COMPONENT(ConfigurableJoint) {
    type.Field("connectedBody", &ConfigurableJoint::connectedBody)
        .Field("anchor", &ConfigurableJoint::anchor)
        .Field("connectedAnchor", &ConfigurableJoint::connectedAnchor)
        .Field("autoConfigureConnectedAnchor", &ConfigurableJoint::autoConfigureConnectedAnchor)
        .Field("axis", &ConfigurableJoint::axis)
        .Field("secondaryAxis", &ConfigurableJoint::secondaryAxis)
        .Field("xMotion", &ConfigurableJoint::xMotion)
        .Field("yMotion", &ConfigurableJoint::yMotion)
        .Field("zMotion", &ConfigurableJoint::zMotion)
        .Field("angularXMotion", &ConfigurableJoint::angularXMotion)
        .Field("angularYMotion", &ConfigurableJoint::angularYMotion)
        .Field("angularZMotion", &ConfigurableJoint::angularZMotion)
        .Field("linearLimit", &ConfigurableJoint::linearLimit)
        .Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit)
        .Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit)
        .Field("angularYLimit", &ConfigurableJoint::angularYLimit)
        .Field("angularZLimit", &ConfigurableJoint::angularZLimit)
        .Field("enableCollision", &ConfigurableJoint::enableCollision)
        .Field("breakForce", &ConfigurableJoint::breakForce);
}

}  // namespace engine
