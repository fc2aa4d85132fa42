// Lifecycle, storage and random looks of the tuning controller; the setters are in
// TuningControllerSetters.cpp.
#include "game/service/TuningController.h"

#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/HashedPrefsTag.h"
#include "game/service/VehicleControllerTuning.h"

namespace game {

namespace {
// A local static is built on first use, so the lookup can be set from another file's static
// initialiser whatever the initialisation order.
TuningController::ConfigLookup& Lookup() {
    static TuningController::ConfigLookup lookup;
    return lookup;
}

// A random option of a list of `count`: every option can come up.
int RandomIndex(size_t count) {
    return engine::Random::Range(0, static_cast<int>(count));
}

// Level 5 with three options gives 2. With no options the inner min gives -1, which the outer max
// lifts to 0, as it does a negative level.
int TearLevel(int level, size_t count) {
    return std::max(0, std::min(level, static_cast<int>(count) - 1));
}
}  // namespace

// Controllers copy their options in Initialize, so a new lookup reaches an existing car only when
// that runs again.
void TuningController::SetConfigLookup(ConfigLookup lookup) {
    Lookup() = std::move(lookup);
}

// Initialize must come before the state is applied, because it fills config_ and the part lists
// and resets both states. With a given state nothing is stored and savedState_ stays the default;
// only the Load path touches the preferences.
TuningController* TuningController::PrepareSpawnedCar(engine::GameObject& car,
                                                      const TuningState* state) {
    auto* controller = car.GetComponentInChildren<TuningController>(true);
    if (!controller) return nullptr;
    controller->Initialize();
    if (state)
        controller->ApplyState(*state);
    else
        controller->Load();
    return controller;
}

void TuningController::Initialize() {
    // Cleared first, so an id the catalogue does not hold leaves no options from an earlier run.
    // The options are copied, not pointed to, so they do not depend on the catalogue's storage.
    config_.reset();
    if (Lookup())
        if (const TuningConfig* found = Lookup()(carId)) config_ = *found;

    wheels_.clear();
    for (CarWheel* w : GetComponentsInChildren<CarWheel>(false)) wheels_.emplace_back(w);
    chasisRenderers_.clear();
    for (auto* r : GetComponentsInChildren<CarChasisRenderer>(true))
        chasisRenderers_.emplace_back(r);
    toneRenderers_.clear();
    for (auto* r : GetComponentsInChildren<CarToneRenderer>(true)) toneRenderers_.emplace_back(r);
    carParts_.clear();
    // TunableCarPart is an interface, so the cast finds the component behind it. The Ref to that
    // component tells Linked::Get when the part is destroyed and the raw pointer must not be used.
    for (TunableCarPart* p : GetComponentsInChildren<TunableCarPart>(false))
        carParts_.push_back(
            {engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(p)), p});
    carNumber_.Reset(GetComponentInChildren<CarNumber>(true));

    // The link is dropped before the adapter it may point to is destroyed.
    carController_ = {};
    ownedController_.reset();
    // A tuning target found in the car wins; only without one is an adapter made over the engine's
    // vehicle controller. That link watches the vehicle, while ownedController_ keeps the adapter
    // itself alive.
    if (auto* target = GetComponentInChildren<VehicleTuningTarget>(false)) {
        carController_ = {engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(target)),
                          target};
    }
#ifdef CD_HAVE_ENGINE_VEHICLE
    else if (auto* vehicle = GetComponentInChildren<engine::VehicleController>(false)) {
        ownedController_ = std::make_unique<VehicleControllerTuning>(vehicle);
        carController_ = {engine::Ref<engine::Component>(vehicle), ownedController_.get()};
    }
#endif

    savedState_ = TuningState{};
    currentState_ = TuningState{};
}

std::string TuningController::PrefsTag() const {
    return HashedPrefsTag(carId);
}

TuningState TuningController::GetTuningState(const std::string& carId) {
    const std::string tag = HashedPrefsTag(carId);
    if (!engine::PlayerPrefs::HasKey(tag)) return TuningState{};
    return TuningState::CreateOrWarn(engine::PlayerPrefs::GetString(tag),
                                     "the stored state of '" + carId + "'");
}

// Cloning keeps previews out of savedState_, which Revert needs unchanged. A car with no stored
// text gets the default written at once, so its key exists from then on.
void TuningController::Load() {
    if (engine::PlayerPrefs::HasKey(PrefsTag())) {
        savedState_ = GetTuningState(carId);
        currentState_ = savedState_.Clone();
    } else {
        savedState_ = TuningState{};
        currentState_ = TuningState{};
        Save();
    }
    ApplyState(currentState_);
}

void TuningController::Save() {
    engine::PlayerPrefs::SetString(PrefsTag(), currentState_.Serialize());
    savedState_ = currentState_.Clone();
}

void TuningController::Revert() {
    currentState_ = savedState_.Clone();
    ApplyState(currentState_);
}

void TuningController::ApplyCurrentState() {
    ApplyState(currentState_);
}

// Taken by value because callers pass currentState_, which the setters rewrite as they go. If
// wheel 7 is stored and the car has four options, currentState_ ends up with 3 while savedState_
// keeps 7 until Save. Categories the car does not offer are not touched.
void TuningController::ApplyState(TuningState state) {
    if (!config_) return;
    const TuningConfig& c = *config_;
    if (c.chasisColor) SetChasisColor(state.ChasisColor);
    // SetWheel may colour the new rims with the previous WheelColor; the next line then puts the
    // requested one on.
    if (c.wheels) SetWheel(state.Wheel);
    if (c.wheelColor) SetWheelColor(state.WheelColor);
    if (c.clirrens) {
        SetFrontClirrens(state.ClirrensFront);
        SetRearClirrens(state.ClirrensRear);
    }
    if (c.glassTint) SetGlassTint(state.GlassTint);
    if (c.engine) SetEngine(state.EngineTear);
    if (c.suspension) SetSuspension(state.SuspensionTear);
    if (c.brakes) SetBrakes(state.BrakesTear);
    if (c.number) SetCarNumber(state.Number);
    if (c.doors) SetDoors(state.Door);
}

// Only builds and returns a state; the caller has to apply it. Without options the result is the
// default state.
TuningState TuningController::CreateRandomState(int level) const {
    TuningState s;
    if (!config_) return s;
    const TuningConfig& c = *config_;
    s.BrakesTear = TearLevel(level, c.brakesConfigs.size());
    s.EngineTear = TearLevel(level, c.engineConfigs.size());
    s.NitroTear = TearLevel(level, c.nitroConfigs.size());
    s.SuspensionTear = TearLevel(level, c.suspensionConfigs.size());
    s.ChasisColor = RandomIndex(c.chasisColors.size());
    s.WheelColor = RandomIndex(c.wheelColors.size());
    s.Wheel = RandomIndex(c.wheelConfigs.size());
    s.GlassTint = engine::Random::Range(0.0f, 1.0f);
    float r = engine::Random::Range(0.0f, 1.0f);
    float h = engine::Random::Range(c.clirrensConfig.min, c.clirrensConfig.max);
    // About half the time front and rear are drawn separately; otherwise both get the same value
    // and the car sits level.
    if (r >= 0.5f) {
        s.ClirrensRear = h;
        s.ClirrensFront = engine::Random::Range(c.clirrensConfig.min, c.clirrensConfig.max);
    } else {
        s.ClirrensFront = s.ClirrensRear = h;
    }
    return s;
}

std::vector<CarWheel*> TuningController::wheels() const {
    std::vector<CarWheel*> out;
    // Mounts destroyed since Initialize are left out, so the result may be shorter than wheels_.
    for (const auto& w : wheels_)
        if (w) out.push_back(w.Get());
    return out;
}

CD_REGISTER_COMPONENT(TuningController) {
    type.Base<TuningBehaviour>()
        .Field("carId", &TuningController::carId)
        .Operation("Save", &TuningController::Save)
        .Operation("Revert", &TuningController::Revert)
        .Operation("ApplyCurrentState", &TuningController::ApplyCurrentState);
}

}  // namespace game
