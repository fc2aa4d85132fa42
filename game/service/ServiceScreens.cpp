/*
 * Fills the option panels of a service screen from the shown car and passes clicks on to the
 * tuning setters. The per-category update methods gather options and state and hand them to
 * PlainList or LevelList; a click there runs the setter, rebuilds the same list and ends in
 * AfterSelection. Show has to set the car first, as the update methods return early without one.
 * The city screen reads its price anew in LateUpdate, while the garage screen refreshes its apply
 * button after a selection.
 */
#include "game/service/ServiceScreens.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/service/TuningController.h"

namespace game {
namespace {

// The pointers lead into the config's own list, so they are used during one rebuild and not kept
// by the click handlers, which capture just the index.
template <typename T>
std::vector<const BaseConfig*> Options(const std::vector<T>& list) {
    std::vector<const BaseConfig*> out;
    for (const T& o : list) out.push_back(&o);
    return out;
}

// Touches the object only when its state differs, so a rebuild does not switch marks that stay the
// same. An empty reference is skipped.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go && go->activeSelf() != active) go->SetActive(active);
}

void Interactable(CarServiceCategory* c, bool value) {
    if (c && c->ui && c->ui->button) c->ui->button->SetInteractable(value);
}

// Maps a fraction onto the slider's own range: with a range of -1 to 3, a fraction of 0.25 puts
// the slider at 0.
void SetSlider(const engine::Ref<engine::Slider>& s, float fraction) {
    if (s) s->SetValueWithoutNotify(s->minValue + (s->maxValue - s->minValue) * fraction);
}

}  // namespace

engine::Button* ServiceApplyButton::Control() {
    // A failed lookup is not remembered, so the next call tries again; callers have to expect
    // null.
    if (!button_) button_ = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    return button_.Get();
}

// Needs Station() to be known already, which is why the subclasses find their service before
// calling this.
void ServiceScreen::Awake() {
    if (!Station()) return;
    SetPassBehaviour(Station());
    // A screen already assigned to the station keeps its place.
    if (!Station()->screen) Station()->screen = engine::Ref<ServiceScreen>(this);
    auto under = [](const engine::Ref<CarServiceCategory>& c) -> engine::GameObject* {
        return c && c->ui && c->ui->main ? c->ui->main->gameObject() : nullptr;
    };
    if (auto* main = under(clirrens)) {
        auto sliders = main->GetComponentsInChildren<engine::Slider>(true);
        // Controls that are already assigned win. Otherwise the first slider found under the panel
        // becomes the front one and the second the rear one, so their order in the hierarchy
        // matters.
        if (!frontClirrens && !sliders.empty())
            frontClirrens = engine::Ref<engine::Slider>(sliders[0]);
        if (!rearClirrens && sliders.size() > 1)
            rearClirrens = engine::Ref<engine::Slider>(sliders[1]);
    }
    if (auto* main = under(glassTint); main && !glassTintSlider)
        glassTintSlider =
            engine::Ref<engine::Slider>(main->GetComponentInChildren<engine::Slider>(true));
    if (auto* main = under(number); main && !numberField)
        numberField =
            engine::Ref<engine::InputField>(main->GetComponentInChildren<engine::InputField>(true));
}

// Switches the categories on or off by what the car's config offers, then sets the controls to the
// car's state. With no car or no config the categories stay as they were.
void ServiceScreen::Show(TuningController* tuned) {
    if (baseUI) baseUI->Hide();
    car_ = engine::Ref<TuningController>(tuned);
    if (const TuningConfig* cfg = tuned ? tuned->config() : nullptr) {
        auto show = [](const engine::Ref<CarServiceCategory>& c, bool on) {
            if (c && c->gameObject()->activeSelf() != on) c->gameObject()->SetActive(on);
        };
        show(chasisColor, cfg->chasisColor);
        show(wheels, cfg->wheels);
        show(wheelsColor, cfg->wheelColor);
        show(clirrens, cfg->clirrens);
        show(glassTint, cfg->glassTint);
        show(number, cfg->number);
        show(engine, cfg->engine);
        show(suspension, cfg->suspension);
        show(brakes, cfg->brakes);
        // Doors are offered in the garage only; the city screen leaves that category untouched.
        if (IsGarage()) show(doors, cfg->doors);
        RefreshCategories();
        // In the garage RefreshCategories has already done this, so only the city screen needs the
        // extra call.
        if (!IsGarage()) MirrorControls();
    }
    // Runs without a car too, so no unlock listener from an earlier visit survives a new showing.
    DropLevelListeners();
}

void ServiceScreen::Hide() {
    if (baseUI) baseUI->Show();
    DropLevelListeners();
}

void ServiceScreen::DropLevelListeners() {
    // Only the listeners this screen added; what the scene binds to onChangesApplied stays.
    for (auto& list : levels_) list.DropListeners();
}

// The station calls this after it has reverted the preview and switched the panels. The apply
// button is looked up first because AfterSelection may write to it.
void ServiceScreen::UpdateCategory() {
    applyButton = engine::Ref<ServiceApplyButton>(GetComponentInChildren<ServiceApplyButton>());
    RefreshCategories();
    AfterSelection();
}

// Tells whether the wheel colour can be chosen for the previewed wheel, not the saved one. A car
// that offers no wheels depends on wheelColor alone; a car that offers wheels but has an empty
// wheel list gets false.
bool ServiceScreen::WheelColorable() const {
    const TuningConfig* cfg = car() ? car()->config() : nullptr;
    if (!cfg || !cfg->wheels || cfg->wheelConfigs.empty())
        return cfg && cfg->wheelColor && !cfg->wheels;
    // The index comes from the car's state and may lie outside the list, for example -1; that
    // counts as not colorable.
    int wheel = car()->currentState().Wheel;
    return wheel >= 0 && wheel < static_cast<int>(cfg->wheelConfigs.size()) &&
           cfg->wheelConfigs[static_cast<size_t>(wheel)].colorable;
}

void ServiceScreen::RefreshCategories() {
    if (!car()) return;
    if (IsGarage()) {
        if (repair && repair->ui && repair->ui->button)
            repair->ui->button->gameObject()->SetActive(false);
        MirrorControls();
    } else {
        // A station that is null or of another type makes the cast give null, and the car then
        // counts as needing no repair.
        auto* city = dynamic_cast<CarService*>(Station());
        bool r = city && city->CarNeedsRepair();
        // A car that needs repair has these categories locked and the repair button shown; once
        // repaired, it is the other way round.
        for (auto* c :
             {chasisColor.Get(), wheels.Get(), wheelsColor.Get(), clirrens.Get(), glassTint.Get(),
              number.Get(), engine.Get(), suspension.Get(), brakes.Get()})
            Interactable(c, !r);
        if (repair && repair->ui && repair->ui->button)
            repair->ui->button->gameObject()->SetActive(r);
    }
    Interactable(wheelsColor.Get(), WheelColorable());
}

// Copies the previewed state into the sliders and the number field. Values of categories the car
// does not offer are left alone.
void ServiceScreen::MirrorControls() {
    const TuningConfig* cfg = car() ? car()->config() : nullptr;
    if (!cfg) return;
    const TuningState& s = car()->currentState();
    if (cfg->clirrens)
        SetSlider(frontClirrens, s.ClirrensFront), SetSlider(rearClirrens, s.ClirrensRear);
    if (cfg->glassTint) SetSlider(glassTintSlider, s.GlassTint);
    if (cfg->number && numberField) numberField->SetTextWithoutNotify(s.Number);
}

void ServiceScreen::OnExitPressed() {
    if (Station()) Station()->ExitService();
}
void ServiceScreen::OnApplyPressed() {
    if (Station()) Station()->ApplyChanges();
}
void ServiceScreen::OnExitCategoryPressed() {
    // The pending unlocks go before the station is told, so a level pressed in this category
    // cannot be unlocked by a later apply elsewhere.
    DropLevelListeners();
    if (Station()) Station()->OnExitCategory();
}
void ServiceScreen::OnCarRepairPressed() {
    if (Station()) Station()->OnCarRepairPressed();
}

// Pairs the buttons under the panel with the options by position: button k stands for option k.
// With 8 buttons and 5 options the last three are hidden, while options beyond the last button are
// not shown. It may be run again at will, since each run sets marks, colours and click handlers
// afresh.
void ServiceScreen::PlainList(CarServiceCategory* category, bool offered,
                              const std::vector<const BaseConfig*>& options, int current, int saved,
                              Handler handler, std::function<void()> rebuild) {
    if (!category || !offered || !category->ui || !category->ui->main) return;
    auto buttons = category->ui->main->gameObject()->GetComponentsInChildren<ServiceButton>(true);
    for (size_t k = 0; k < buttons.size(); ++k) {
        ServiceButton* b = buttons[k];
        int i = static_cast<int>(k);
        bool has = k < options.size();
        if (b->gameObject()->activeSelf() != has) b->gameObject()->SetActive(has);
        if (!has) continue;
        const BaseConfig& o = *options[k];
        // The garage goes by lock type, and an option already unlocked shows the free mark
        // whatever its type. The city goes by price alone and never shows the ad mark.
        if (IsGarage()) {
            bool u = o.Unlocked();
            SetActive(b->money.ui, !u && o.lockType == LockType::MONEY);
            SetActive(b->ad.ui, !u && o.lockType == LockType::AD);
            SetActive(b->free.ui, u || o.lockType == LockType::NONE);
        } else {
            SetActive(b->money.ui, o.price > 0);
            SetActive(b->free.ui, o.price == 0);
            SetActive(b->ad.ui, false);
        }
        if (b->image) b->image->sprite = o.icon, b->image->color = o.iconColor;
        if (b->money.text) b->money.text->SetText(std::to_string(o.price));
        engine::Button* control = b->Control();
        if (!control) continue;
        // The previewed option is tested first, so an option that is both previewed and saved gets
        // the preview colour.
        if (auto* back = control->GetComponent<engine::Image>())
            back->color = i == current ? currentButttonColor
                          : i == saved ? selectedButtonColor
                                       : defaultButtonColor;
        control->SetInteractable(true);
        // The buttons outlive a rebuild, so without this every rebuild would add one more handler
        // and a single click would run the setter several times.
        control->onClick.RemoveAllListeners();
        // The order counts: the setter changes the car's state, the rebuild then colours the
        // buttons from that new state, and AfterSelection comes last so that it sees the finished
        // selection.
        control->onClick.AddListener(this, [this, i, handler, rebuild] {
            handler(i);
            rebuild();
            AfterSelection();
        });
    }
}

// Lets PlainList do the common work and then overrides what differs for levels: garage marks,
// dimming, which buttons react, and the click handler. The button search is the same as in
// PlainList, so index k means the same button in both.
void ServiceScreen::LevelList(CarServiceCategory* category, bool offered,
                              const std::vector<const BaseConfig*>& options, LevelKind kind,
                              int current, int saved, Handler handler,
                              std::function<void()> rebuild) {
    if (!category || !offered || !category->ui || !category->ui->main || !Station() || !car())
        return;
    auto buttons = category->ui->main->gameObject()->GetComponentsInChildren<ServiceButton>(true);
    ServiceLevelList& list = levels_[static_cast<size_t>(kind)];
    // Reads the stored unlock again, so a level gained by applying shows up at the next rebuild.
    // It has to come before the loop below, which reads the entries.
    list.Build(Station()->onChangesApplied, car()->carId, kind, static_cast<int>(options.size()),
               static_cast<int>(buttons.size()));
    PlainList(category, offered, options, current, saved, handler, rebuild);
    for (size_t k = 0; k < buttons.size() && k < options.size(); ++k) {
        ServiceButton* b = buttons[k];
        const BaseConfig& o = *options[k];
        const ServiceLevelList::Entry& e = list.entries()[k];
        if (IsGarage()) {  // by lock kind alone: levels are bought one by one
            SetActive(b->money.ui, o.lockType == LockType::MONEY);
            SetActive(b->ad.ui, o.lockType == LockType::AD);
            SetActive(b->free.ui, o.lockType == LockType::NONE);
        }
        // PlainList has just restored the option's own icon colour, so only dimmed levels need a
        // change and open ones keep the alpha from their config.
        if (b->image && e.iconAlpha < 1) b->image->color.a = e.iconAlpha;
        engine::Button* control = b->Control();
        if (!control) continue;
        control->SetInteractable(e.interactable);
        int i = static_cast<int>(k);
        // Takes out the handler PlainList added; with both in place one click would select the
        // level twice.
        control->onClick.RemoveAllListeners();
        control->onClick.AddListener(this, [this, i, kind, handler, rebuild] {
            // Press comes first because the rebuild calls Build, which clears the registrations. A
            // second click on the same level may thus add a second listener, which does no harm:
            // with level 1 as the highest, the first listener stores 2 and the second finds 2
            // above 1 and stops.
            levels_[static_cast<size_t>(kind)].Press(i);
            handler(i);
            rebuild();
            AfterSelection();
        });
    }
}

// The rebuild callback is this method itself, so after a click the options and both states are
// read from the car again. The other update methods follow the same pattern.
void ServiceScreen::UpdateColorsUI() {
    const TuningConfig* cfg = car() ? car()->config() : nullptr;
    if (!cfg) return;
    PlainList(
        chasisColor.Get(), cfg->chasisColor, Options(cfg->chasisColors),
        car()->currentState().ChasisColor, car()->savedState().ChasisColor,
        [this](int i) { SetChasisColor(i); }, [this] { UpdateColorsUI(); });
}
// The handler also refreshes the categories, because the chosen wheel decides whether the wheel
// colour category can be used.
void ServiceScreen::UpdateWheelsUI() {
    const TuningConfig* cfg = car() ? car()->config() : nullptr;
    if (!cfg) return;
    PlainList(
        wheels.Get(), cfg->wheels, Options(cfg->wheelConfigs), car()->currentState().Wheel,
        car()->savedState().Wheel, [this](int i) { SetWheel(i), RefreshCategories(); },
        [this] { UpdateWheelsUI(); });
}
void ServiceScreen::UpdateWheelsColorUI() {
    const TuningConfig* cfg = car() ? car()->config() : nullptr;
    if (!cfg) return;
    PlainList(
        wheelsColor.Get(), cfg->wheelColor, Options(cfg->wheelColors),
        car()->currentState().WheelColor, car()->savedState().WheelColor,
        [this](int i) { SetWheelColor(i); }, [this] { UpdateWheelsColorUI(); });
}
void ServiceScreen::UpdateDoorsUI() {
    const TuningConfig* cfg = car() ? car()->config() : nullptr;
    if (!cfg) return;
    PlainList(
        doors.Get(), cfg->doors, Options(cfg->doorConfigs), car()->currentState().Door,
        car()->savedState().Door, [this](int i) { SetDoors(i); }, [this] { UpdateDoorsUI(); });
}
// Goes through LevelList, so a click here can also prepare an unlock, which becomes real only when
// the changes are applied.
void ServiceScreen::UpdateEngineUI() {
    const TuningConfig* cfg = car() ? car()->config() : nullptr;
    if (!cfg) return;
    LevelList(
        engine.Get(), cfg->engine, Options(cfg->engineConfigs), LevelKind::Engine,
        car()->currentState().EngineTear, car()->savedState().EngineTear,
        [this](int i) { SetEngine(i); }, [this] { UpdateEngineUI(); });
}
void ServiceScreen::UpdateSuspensionUI() {
    const TuningConfig* cfg = car() ? car()->config() : nullptr;
    if (!cfg) return;
    LevelList(
        suspension.Get(), cfg->suspension, Options(cfg->suspensionConfigs), LevelKind::Suspension,
        car()->currentState().SuspensionTear, car()->savedState().SuspensionTear,
        [this](int i) { SetSuspension(i); }, [this] { UpdateSuspensionUI(); });
}
void ServiceScreen::UpdateBrakesUI() {
    const TuningConfig* cfg = car() ? car()->config() : nullptr;
    if (!cfg) return;
    LevelList(
        brakes.Get(), cfg->brakes, Options(cfg->brakesConfigs), LevelKind::Brakes,
        car()->currentState().BrakesTear, car()->savedState().BrakesTear,
        [this](int i) { SetBrakes(i); }, [this] { UpdateBrakesUI(); });
}

// --- city

void CarServiceUI::Awake() {
    // Must come before the base Awake, which returns at once while Station() is null.
    if (!service)
        service = engine::Ref<CarService>(engine::FindFirstObjectOfType<CarService>(true));
    ServiceScreen::Awake();
}

// Polls the cost each frame, so selections need no refresh of their own. A cost of 0 hides the
// price mark but leaves the button usable, and a negative cost disables it.
void CarServiceUI::LateUpdate() {
    if (!applyButton || !service) return;
    int cost = service->ApplyCost();
    SetActive(applyButton->price, cost > 0);
    if (engine::Button* b = applyButton->Control()) b->SetInteractable(cost >= 0);
    if (applyButton->text) applyButton->text->SetText(std::to_string(cost));
}

// --- garage

void CarServiceMenuUI::Awake() {
    // As in the city screen, the service has to be known before the base Awake runs.
    if (!service)
        service = engine::Ref<MenuService>(engine::FindFirstObjectOfType<MenuService>(true));
    ServiceScreen::Awake();
}

void CarServiceMenuUI::OnChangedApplied() {
    UpdateServiceButton();
    UpdateCategory();
}

// With nothing selected the button is disabled, both marks are hidden and the text is emptied. A
// selected option that is already unlocked keeps the button usable without a mark.
void CarServiceMenuUI::UpdateServiceButton() {
    if (!applyButton || !service) return;
    const auto& selected = service->selectedConfig();
    if (engine::Button* b = applyButton->Control()) b->SetInteractable(selected.has_value());
    bool locked = selected && !selected->Unlocked();
    SetActive(applyButton->ad, locked && selected->lockType == LockType::AD);
    SetActive(applyButton->price, locked && selected->lockType == LockType::MONEY);
    if (applyButton->text)
        applyButton->text->SetText(selected ? std::to_string(selected->price) : std::string());
}

// Sliders and the number field do not pass through a list's click handler, so these overrides
// refresh the apply button themselves once the base setter has run.
void CarServiceMenuUI::SetFrontClirrens(float fraction) {
    ServiceScreen::SetFrontClirrens(fraction), UpdateServiceButton();
}
void CarServiceMenuUI::SetRearClirrens(float fraction) {
    ServiceScreen::SetRearClirrens(fraction), UpdateServiceButton();
}
void CarServiceMenuUI::SetGlassTint(float fraction) {
    ServiceScreen::SetGlassTint(fraction), UpdateServiceButton();
}
void CarServiceMenuUI::SetCarNumber(const std::string& text) {
    ServiceScreen::SetCarNumber(text), UpdateServiceButton();
}

}  // namespace game
