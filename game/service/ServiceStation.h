#pragma once
// What the city service and the garage share: the categories among the station's children,
// the active and default category, the camera that follows the active category's anchor, and
// onChangesApplied.
#include <vector>

#include "engine/runtime/Events.h"
#include "game/service/CarServiceCategory.h"
#include "game/service/TuningBehaviour.h"

namespace game {

class TuningController;
class ServiceScreen;

class ServiceStation : public TuningBehaviour {
public:
    engine::Ref<engine::Transform> camTransform;
    engine::Ref<GUIGroup> ui;           // the station's screen panel
    engine::Ref<ServiceScreen> screen;  // its logic: shown with the car, refreshed on changes
    engine::Notification<> onChangesApplied;
    // The orbit camera on camTransform (found when waking); a plain component reference so this
    // header needs no camera header.
    engine::Ref<engine::Component> rotatingCamera;

    // A drag on the screen: turns the orbit camera while the category allows it.
    void OnRotateCamera(engine::Vector2 delta);

    TuningController* car() const { return car_.Get(); }
    CarServiceCategory* activeCategory() const { return activeCategory_.Get(); }
    CarServiceCategory* defaultCategory() const { return defaultCategory_.Get(); }
    const std::vector<engine::Ref<CarServiceCategory>>& categories() const { return categories_; }
    bool InService() const { return inService_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual void OnServiceCategoryChanged(CarServiceCategory* category) = 0;
    virtual void OnExitCategory() = 0;
    virtual void ExitService() = 0;
    virtual void ApplyChanges() = 0;
    virtual void OnCarRepairPressed() {}

protected:
    void BeginService(TuningController* tuned);
    void EndService();
    // Shows the active panel only, drops the unapplied preview.
    void ShowCategory(CarServiceCategory* category);
    engine::Routine FollowCamera();
    // Enables the orbit camera exactly when `on`, and resets it.
    void SetOrbit(bool on);
    // Closes every opened door, hood or trunk of the car in service (each interacts once).
    void CloseOpenedParts();
    void SetOrbitAutoRotate(bool on);
    void TurnOrbitTo(engine::Vector3 euler);

    engine::Ref<TuningController> car_;
    engine::Ref<CarServiceCategory> activeCategory_;
    engine::Ref<CarServiceCategory> defaultCategory_;
    std::vector<engine::Ref<CarServiceCategory>> categories_;
    bool inService_ = false;

private:
    engine::ListenerId categoryListener_ = 0;
    engine::RoutineId follow_ = 0;
};

}  // namespace game
