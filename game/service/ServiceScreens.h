/*
 * Declares a common screen base and its city and garage variants, with the button components they
 * fill. The base does the drawing and asks its subclass two things: which station to talk to and
 * whether it is the garage. Calls run both ways: the station shows, hides and updates the screen,
 * and the screen hands exit, apply and repair presses back to the station.
 */
#pragma once
// The screens of the two service stations: one panel per category, option buttons filled from
// the car's tuning options with the previewed and the saved option marked, price and lock
// marks, level lists that dim the levels not yet bought, and the apply button. Controls are set
// from the car's state with the no-notify setters, so showing the screen never counts as a
// selection (and never replaces the pending price).
#include <array>
#include <functional>

#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "game/service/CarService.h"
#include "game/service/MenuService.h"
#include "game/service/ServiceLevelList.h"

namespace game {

// The object in ui is switched on or off as a whole; the option lists write a price only into the
// text of the money mark.
struct PriceMark {
    engine::Ref<engine::GameObject> ui;
    engine::Ref<engine::Text> text;
};

class ServiceButton : public engine::Component {
public:
    std::string TypeName() const override { return "ServiceButton"; }
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> image;
    PriceMark money, free, ad;
    // An assigned button wins over one on the same object. The result can be null, and the lists
    // then skip the click setup.
    engine::Button* Control() const {
        return button ? button.Get() : GetComponent<engine::Button>();
    }
};

class ServiceApplyButton : public engine::Component {
public:
    std::string TypeName() const override { return "ServiceApplyButton"; }
    // The price and ad objects are marks that get switched on and off; either may be left empty.
    engine::Ref<engine::GameObject> price;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::GameObject> ad;
    engine::Button* Control();

private:
    engine::Ref<engine::Button> button_;  // looked up once
};

class ServiceScreen : public TuningBehaviour {
public:
    engine::Ref<GUIGroup> baseUI;
    // The member called engine does not get in the way of engine::Color below, because name lookup
    // before :: ignores variables.
    engine::Ref<CarServiceCategory> repair, categories, chasisColor, wheels, wheelsColor, glassTint,
        clirrens, doors, engine, suspension, brakes, number;
    engine::Color selectedButtonColor = engine::Color::green();
    engine::Color currentButttonColor = engine::Color::red();
    engine::Color defaultButtonColor = engine::Color::white();
    // Replaced by each UpdateCategory and possibly empty, so it is checked before use.
    engine::Ref<ServiceApplyButton> applyButton;
    engine::Ref<engine::Slider> frontClirrens, rearClirrens, glassTintSlider;
    engine::Ref<engine::InputField> numberField;

    TuningController* car() const { return car_.Get(); }

    void Show(TuningController* tuned);
    void Hide();
    void UpdateCategory();

    void OnExitPressed();
    void OnApplyPressed();
    void OnExitCategoryPressed();
    void OnCarRepairPressed();

    void UpdateColorsUI();
    void UpdateWheelsUI();
    void UpdateWheelsColorUI();
    void UpdateDoorsUI();
    void UpdateEngineUI();
    void UpdateSuspensionUI();
    void UpdateBrakesUI();

    void Awake() override;
    // A disabled screen must not leave unlock listeners waiting on the station's event.
    void OnDisable() override { DropLevelListeners(); }

protected:
    // May return null while no service has been found; the callers check for that.
    virtual ServiceStation* Station() const = 0;
    virtual bool IsGarage() const = 0;
    // Runs after a list click and at the end of UpdateCategory. The city screen leaves it empty
    // because it polls the price.
    virtual void AfterSelection() {}
    void RefreshCategories();
    void MirrorControls();
    bool WheelColorable() const;
    void DropLevelListeners();

    using Handler = std::function<void(int)>;
    void PlainList(CarServiceCategory* category, bool offered,
                   const std::vector<const BaseConfig*>& options, int current, int saved,
                   Handler handler, std::function<void()> rebuild);
    void LevelList(CarServiceCategory* category, bool offered,
                   const std::vector<const BaseConfig*>& options, LevelKind kind, int current,
                   int saved, Handler handler, std::function<void()> rebuild);

    // Set by Show and not cleared by Hide, so car() can still return the last car after the screen
    // is hidden.
    engine::Ref<TuningController> car_;
    // Indexed by the numeric value of LevelKind, so the size has to grow with that enum.
    std::array<ServiceLevelList, 3> levels_;
};

class CarServiceUI : public ServiceScreen {
public:
    std::string TypeName() const override { return "CarServiceUI"; }
    engine::Ref<CarService> service;
    void Awake() override;
    void LateUpdate() override;  // the apply button follows ApplyCost

protected:
    ServiceStation* Station() const override { return service.Get(); }
    bool IsGarage() const override { return false; }
};

// The garage variant works from the service's selected option, which may be absent, and not from a
// running cost.
class CarServiceMenuUI : public ServiceScreen {
public:
    std::string TypeName() const override { return "CarServiceMenuUI"; }
    engine::Ref<MenuService> service;
    engine::Ref<GUIGroup> adVideoDialog;
    void Awake() override;

    void OnChangedApplied();
    void UpdateServiceButton();
    void SetFrontClirrens(float fraction) override;
    void SetRearClirrens(float fraction) override;
    void SetGlassTint(float fraction) override;
    void SetCarNumber(const std::string& text) override;

protected:
    ServiceStation* Station() const override { return service.Get(); }
    bool IsGarage() const override { return true; }
    void AfterSelection() override { UpdateServiceButton(); }
};

}  // namespace game
