/*
 * Fills the garage platform with one model per catalogue car and keeps the screen in step with the
 * car on show. The manager owns two indices, the car being looked at and the player's default car,
 * and calls UpdateUI after changing either. Toggles call back into SelectCar, so data runs from
 * toggle to manager to screen. A routine that steps once a second redraws the countdown of a
 * time-locked car and refreshes the buttons when it unlocks. Catalogue index, platform child index
 * and toggle index must all agree.
 */
#include "game/monetization/MainMenu.h"

#include <cmath>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/GameState.h"
#include "game/core/GameTimer.h"
#include "game/service/TuningController.h"
#include "game/vehicles/CarState.h"

namespace game {

// --- car manager

int MenuCarManager::CarCount() const {
    return static_cast<int>(CarSettings::Instance().cars.size());
}

// Returns null for an index outside the catalogue, so callers either test the result or bound the
// index by CarCount first.
const CarState* MenuCarManager::Car(int index) const {
    const auto& cars = CarSettings::Instance().cars;
    return index >= 0 && index < static_cast<int>(cars.size()) ? &cars[static_cast<size_t>(index)]
                                                               : nullptr;
}

// Settles the stored default car first, because the loop below compares each id with it to find
// the starting selection. An empty catalogue leaves both indices at 0 and builds no models.
void MenuCarManager::Start() {
    const auto& cars = CarSettings::Instance().cars;
    if (!cars.empty()) {
        // A stored car that left the catalogue falls back to the first one, as spawning does.
        if (GameState::DefaultCar().empty() ||
            !CarSettings::Instance().FindCarById(GameState::DefaultCar())) {
            if (!GameState::DefaultCar().empty())
                engine::Log::Warning("MenuCarManager: stored car '" + GameState::DefaultCar() +
                                     "' is not in the catalogue; using '" + cars.front().id + "'");
            GameState::SetDefaultCar(cars.front().id);
        }
    }
    // Models are added under carPlace in catalogue order, and SelectCar later uses the child index
    // as the car index. Anything already parented to carPlace would shift that mapping.
    for (size_t i = 0; i < cars.size(); ++i) {
        const CarState& car = cars[i];
        if (car.id == GameState::DefaultCar()) selectedCar_ = playerCar_ = static_cast<int>(i);
        engine::GameObject* model = nullptr;
        if (carPlace)
            model = car.InstantiateGarageModel(carPlace->position(), carPlace->rotation(),
                                               carPlace.Get());
        if (!model) {
            // Keep child i = car i even when a model is missing.
            model = engine::GameObject::Create(car.id + " (missing model)",
                                               carPlace ? carPlace.Get() : transform());
        }
        // The tuning is set up and loaded for every car here, before the model is switched off, so
        // a later selection only has to activate it.
        if (auto* tuning = model->GetComponentInChildren<TuningController>(true)) {
            tuning->Initialize();
            tuning->Load();
        }
        model->SetActive(false);
    }
    // The index equals selectedCar_ here, so this activates the model and refreshes the screen but
    // skips the repositioning and engine stop.
    SelectCar(selectedCar_);
}

// Leaves exactly one child of carPlace active. An index without a model, or a missing carPlace,
// changes nothing, not even the screen.
void MenuCarManager::SelectCar(int index) {
    if (!carPlace || index < 0 || index >= carPlace->childCount()) return;
    for (int i = 0; i < carPlace->childCount(); ++i)
        carPlace->GetChild(i)->gameObject()->SetActive(i == index);
    // Must run before selectedCar_ is overwritten, since the comparison detects a real change of
    // car. The newly shown car goes back to the platform's position with its engine stopped.
    if (index != selectedCar_) {
        engine::Transform* shown = carPlace->GetChild(index);
        shown->SetPosition(carPlace->position());
        if (auto* vc = shown->GetComponentInChildren<engine::VehicleController>(true))
            vc->StopEngine();
    }
    selectedCar_ = index;
    if (ui) ui->UpdateUI();
}

// Makes the car on show the player's own and stores its id rather than its index, so a reordered
// catalogue still finds it.
void MenuCarManager::MarkCarAsDefault() {
    const CarState* car = Car(selectedCar_);
    if (!car) return;
    playerCar_ = selectedCar_;
    GameState::SetDefaultCar(car->id);
    if (ui) ui->UpdateUI();
}

// --- screen

std::string MainMenuUI::LockTimeText(double r) {
    auto whole = [](double v) { return static_cast<int64_t>(std::trunc(v)); };
    // For example, 90061 seconds leave 3661 after the whole day and give "1 days 1:01:01". Exactly
    // 86400 is not above a day and gives "24:00:00".
    if (r > 86400) {
        double day = std::fmod(r, 86400.0);
        return engine::Format("{0} days {1}:{2:00}:{3:00}", whole(r / 86400), whole(day / 3600),
                              whole(std::fmod(day, 3600.0) / 60), whole(std::fmod(r, 60.0)));
    }
    return engine::Format("{0}:{1:00}:{2:00}", whole(r / 3600), whole(std::fmod(r, 3600.0) / 60),
                          whole(std::fmod(r, 60.0)));
}

// Collects the toggles in the order the search returns them and ties toggle i to car i. With no
// menu the count is 0, so the toggles are switched off and get no listener.
void MainMenuUI::Awake() {
    if (!menu)
        menu = engine::Ref<MenuCarManager>(engine::FindFirstObjectOfType<MenuCarManager>(true));
    engine::Transform* root = carToggleGroup ? carToggleGroup.Get() : transform();
    for (auto* holder : root->gameObject()->GetComponentsInChildren<CarToggleHolder>(true))
        carToggles_.emplace_back(holder);
    int count = menu ? menu->CarCount() : 0;
    for (int i = 0; i < static_cast<int>(carToggles_.size()); ++i) {
        CarToggleHolder* holder = carToggles_[static_cast<size_t>(i)].Get();
        engine::Toggle* toggle = holder->toggle();
        if (!toggle) continue;
        // Cleared before the listener is added and without notifying, so setting up the screen
        // selects no car.
        toggle->SetIsOnWithoutNotify(false);
        if (i >= count) continue;
        toggle->onValueChanged.AddListener(this, [this, i](bool on) {
            if (on && menu) menu->SelectCar(i);
        });
        const CarState* car = menu->Car(i);
        if (holder->background) holder->background->sprite = car->icon;
        if (holder->label) holder->label->SetText(car->name);
    }
    // These stay inactive until there is a selected car; UpdateUI then sets their visibility from
    // its state.
    for (auto* panel : {selectCarButton.Get(), buyCarLabel.Get(), tuningButton.Get()})
        if (panel) panel->gameObject()->SetActive(false);
    // A missing key reads as 0, so the panel shows until acceptance has been stored.
    if (privacyPolicy) privacyPolicy->SetVisible(engine::PlayerPrefs::GetInt(PRIVACY_KEY, 0) == 0);
}

void MainMenuUI::OnEnable() {
    StartRoutine(LockTimer());
}

void MainMenuUI::OnPrivacyPolicyAccepted() {
    if (privacyPolicy) privacyPolicy->Hide();
    engine::PlayerPrefs::SetInt(PRIVACY_KEY, 1);
}

// Redraws everything from the manager's two indices and the catalogue. It changes no selection, so
// it can be called at any time; without a menu it does nothing.
void MainMenuUI::UpdateUI() {
    if (!menu) return;
    int count = menu->CarCount();
    for (int i = 0; i < static_cast<int>(carToggles_.size()); ++i) {
        CarToggleHolder* holder = carToggles_[static_cast<size_t>(i)].Get();
        if (!holder) continue;
        // Toggles beyond the catalogue are hidden: with 5 toggles and 3 cars, toggles 3 and 4 go.
        holder->gameObject()->SetActive(i < count);
        if (i >= count) continue;
        if (holder->background)
            holder->background->color.a = menu->Car(i)->Available() ? 1.0f : 0.3f;
        // Notifying here would call SelectCar, which calls UpdateUI again.
        if (auto* toggle = holder->toggle()) toggle->SetIsOnWithoutNotify(i == menu->SelectedCar());
        if (holder->defaultCarCheckmark)
            holder->defaultCarCheckmark->SetVisible(i == menu->PlayerCar());
    }
    const CarState* c = menu->Car(menu->SelectedCar());
    if (!c) return;
    bool a = c->Available();
    bool mine = menu->SelectedCar() == menu->PlayerCar();
    auto show = [](const engine::Ref<GUIGroup>& panel, bool visible) {
        if (panel) panel->SetVisible(visible);
    };
    // With car 0 as default, looking at an unlocked car 2 shows select and tuning, a locked car 2
    // shows buy, and car 0 itself, if unlocked, shows tuning and start.
    show(selectCarButton, a && !mine);
    show(buyCarLabel, !a && !mine);
    show(tuningButton, a);
    show(startButton, a && mine);
    // Clears a countdown left by the previously selected car; ShowLockTime at the end writes the
    // text for a car still locked by time.
    if (lockTimerText && (a || !c->unlockByTime)) lockTimerText->SetText("");
    if (engineTypeText) engineTypeText->SetText(c->engineType);
    if (powerText) powerText->SetText(std::to_string(c->enginePower));
    if (maxSpeedText) maxSpeedText->SetText(std::to_string(c->maxSpeed));
    ShowLockTime(*c);
}

// TimeSinceFirstLaunch counts ticks of 100 ns, hence the ten million per second. A lock of 2 hours
// with 36,000,000,000 ticks elapsed gives 7200 - 3600 = 3600 seconds. The result turns negative
// once the time has passed.
double MainMenuUI::SecondsUntilUnlock(const CarState& c) {
    return static_cast<double>(c.lockHours) * 3600.0 -
           static_cast<double>(GameTimer::TimeSinceFirstLaunch()) / 10'000'000.0;
}

// Clamped at zero so that the text shows no negative time while the car still reports itself
// locked.
void MainMenuUI::ShowLockTime(const CarState& c) {
    if (lockTimerText && c.unlockByTime && !c.Available())
        lockTimerText->SetText(LockTimeText(std::max(SecondsUntilUnlock(c), 0.0)));
}

// Compares the selected car's state with the one seen at the last step. Cars not locked by time
// are left alone.
void MainMenuUI::UpdateLockTimer() {
    const CarState* c = menu ? menu->Car(menu->SelectedCar()) : nullptr;
    if (!c || !c->unlockByTime) return;
    double r = SecondsUntilUnlock(*c);
    // The moment of unlocking refreshes the buttons (the clock may also jump past it).
    if (c->Available() && (r > -2 && r < 0 ? true : lockShown_)) {
        lockShown_ = false;
        return UpdateUI();
    }
    // Remembered for the next step, so a change from locked to available is noticed even when r
    // has jumped far below -2.
    lockShown_ = !c->Available();
    ShowLockTime(*c);
}

// Takes a step at once, so the countdown is current as soon as the routine starts, then waits a
// second between steps.
engine::Routine MainMenuUI::LockTimer() {
    for (;;) {
        UpdateLockTimer();
        co_await engine::Wait(1);
    }
}

}  // namespace game
