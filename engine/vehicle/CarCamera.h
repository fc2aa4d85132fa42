#pragma once
// The driving camera: follows a car in one of several modes, including the interior
// (first-person) view; dragging orbits it around the car for a while. Moves its own transform.
// The outside views cast from the car toward where the camera wants to be and pull in in front
// of whatever is in the way (buildings, the ground), so the view never passes through walls.
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"

namespace engine {

class VehicleController;

enum class CarCameraMode : int { Chase = 0, Far = 1, Hood = 2, Interior = 3 };
constexpr int kCarCameraModeCount = 4;
const char* CarCameraModeName(CarCameraMode mode);
// Parses a stored mode name; unknown text gives Chase.
CarCameraMode CarCameraModeFromName(const std::string& name);

class CarCamera : public Component {
public:
    std::string TypeName() const override { return "CarCamera"; }

    void SetTarget(VehicleController* car);
    VehicleController* target() const { return target_.Get(); }

    CarCameraMode mode() const { return mode_; }
    void SetMode(CarCameraMode mode);  // raises onModeChanged on a change
    void NextMode();
    bool isInterior() const { return mode_ == CarCameraMode::Interior; }

    // Screen drag in pixels: orbits around the car; the view swings back after orbitHoldTime.
    void OnDrag(Vector2 delta);
    float orbitYaw() const { return orbitYaw_; }
    float orbitPitch() const { return orbitPitch_; }

    // Settings
    float chaseDistance = 6.0f, chaseHeight = 2.0f;
    float farDistance = 10.0f, farHeight = 3.5f;
    Vector3 hoodOffset{0.0f, 1.2f, 1.0f};
    Vector3 interiorOffset{-0.35f, 1.05f, -0.1f};  // driver's eyes, car-local
    // A child of the car with this name, when there is one, is where the driver's eyes are.
    std::string driverEyeName = "Driver Eye";
    // What the outside views keep in front of: layer names (resolved on use).
    std::vector<std::string> obstacleLayers{"Building", "Ground"};
    float obstacleRadius = 0.3f;   // the camera's clearance from walls
    float followSharpness = 8.0f;  // 1/s
    float dragDegreesPerPixel = 0.25f;
    float orbitHoldTime = 2.0f;
    float orbitReturnSpeed = 120.0f;  // degrees per second

    Event<CarCameraMode> onModeChanged;

    void LateUpdate() override;
    // Jumps to the mode's pose at once (after a target or mode change).
    void Snap();
    // How far the outside view is pulled in now (0: not at all), for tests and the HUD.
    float pulledIn() const { return pulledIn_; }

private:
    void DesiredPose(Vector3& position, Quaternion& rotation) const;
    // `wanted` moved toward `pivot` so that nothing lies between them.
    Vector3 KeepClear(Vector3 pivot, Vector3 wanted);

    Ref<VehicleController> target_;
    CarCameraMode mode_ = CarCameraMode::Chase;
    float orbitYaw_ = 0.0f, orbitPitch_ = 0.0f, sinceDrag_ = 1e9f;
    bool snapNext_ = true;
    float pulledIn_ = 0.0f;
};

}  // namespace engine
