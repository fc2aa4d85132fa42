#pragma once
// The garage of the main menu: every catalogue car stands in turn on the platform, the car
// toggles choose which, and the screen shows the car's engine, power and top speed with the
// select / buy / tuning / start controls and the countdown of a car locked by play time.
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "game/ui/GUIGroup.h"

namespace game {

struct CarState;
class MainMenuUI;

class MenuCarManager : public engine::Component {
public:
    std::string TypeName() const override { return "MenuCarManager"; }

    engine::Ref<engine::Transform> carPlace;
    engine::Ref<MainMenuUI> ui;

    int SelectedCar() const { return selectedCar_; }
    int PlayerCar() const { return playerCar_; }
    int CarCount() const;
    const CarState* Car(int index) const;

    void Start() override;
    void SelectCar(int index);
    void MarkCarAsDefault();

private:
    int selectedCar_ = 0;
    int playerCar_ = 0;
};

class CarToggleHolder : public engine::Component {
public:
    std::string TypeName() const override { return "CarToggleHolder"; }

    engine::Ref<GUIGroup> defaultCarCheckmark;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Text> label;
    engine::Toggle* toggle() const { return GetComponent<engine::Toggle>(); }
};

class MainMenuUI : public engine::Component {
public:
    std::string TypeName() const override { return "MainMenuUI"; }

    static constexpr const char* PRIVACY_KEY = "privacy_policy";

    engine::Ref<engine::Transform> carToggleGroup;
    engine::Ref<GUIGroup> selectCarButton;
    engine::Ref<GUIGroup> buyCarLabel;
    engine::Ref<GUIGroup> tuningButton;
    engine::Ref<GUIGroup> startButton;
    engine::Ref<engine::Text> lockTimerText;
    engine::Ref<GUIGroup> privacyPolicy;
    engine::Ref<engine::Text> engineTypeText, powerText, maxSpeedText;
    engine::Ref<MenuCarManager> menu;

    // "{0} days {1}:{2:00}:{3:00}" above a day, else "{0}:{1:00}:{2:00}"; parts truncated.
    static std::string LockTimeText(double remainingSeconds);

    void Awake() override;
    void OnEnable() override;
    void UpdateUI();
    void OnPrivacyPolicyAccepted();
    // One step of the once-a-second lock timer.
    void UpdateLockTimer();

private:
    engine::Routine LockTimer();
    static double SecondsUntilUnlock(const CarState& car);
    void ShowLockTime(const CarState& car);
    bool lockShown_ = false;  // the selected car was shown locked at the last step
    std::vector<engine::Ref<CarToggleHolder>> carToggles_;
};

}  // namespace game
