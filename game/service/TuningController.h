#pragma once
// Sits on every drivable car model: finds the car's tuning options in the catalogue, keeps the
// saved and the current (shown) tuning state, and turns each setting into changes of materials,
// wheel models, vehicle physics, the number plate and the door-opening poses. It ends the
// tuning-behaviour chain, so every selection is applied at once as a preview.
//
// Spawners call PrepareSpawnedCar (or Initialize, then Load or ApplyState) on every new car.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Object.h"
#include "game/service/TuningBehaviour.h"
#include "game/service/TuningConfig.h"
#include "game/service/TuningMarkers.h"
#include "game/service/TuningState.h"
#include "game/service/TuningTargets.h"

namespace game {

class TuningController : public TuningBehaviour {
public:
    std::string TypeName() const override { return "TuningController"; }

    std::string carId;  // the catalogue entry of this car model

    // The catalogue: the tuning options of a car id, or null for an id it does not hold. Set by
    // the car catalogue at start-up; without one no car offers any tuning.
    using ConfigLookup = std::function<const TuningConfig*(const std::string& carId)>;
    static void SetConfigLookup(ConfigLookup lookup);

    // The entry point for spawners: Initialize, then apply `state` when given (other players'
    // cars, race opponents) or Load the car's saved tuning (cars the player owns). Finds the
    // controller anywhere in the car (inactive included); null when the car has none.
    static TuningController* PrepareSpawnedCar(engine::GameObject& car,
                                               const TuningState* state = nullptr);

    void Awake() override { Initialize(); }

    // Finds the car's options and its tuned parts, and makes both states defaults.
    void Initialize();
    // The saved state (the default, stored at once, for a car never tuned), then applies it.
    void Load();
    void Save();
    void Revert();
    void ApplyCurrentState();
    // Applies every category the car offers, copying those values into the current state.
    void ApplyState(TuningState state);

    void SetEngine(int level) override;
    void SetSuspension(int level) override;
    void SetBrakes(int level) override;
    void SetChasisColor(int index) override;
    void SetGlassTint(float fraction) override;
    void SetWheel(int index) override;
    void SetWheelColor(int index) override;
    void SetFrontClirrens(float fraction) override;
    void SetRearClirrens(float fraction) override;
    void SetCarNumber(const std::string& text) override;
    void SetSpoiler(int index) override;
    void SetHood(int index) override;
    void SetWheelCamber(float fraction) override;
    void SetDoors(int index) override;

    // A random look for a race opponent; tear levels are min(level, last option).
    TuningState CreateRandomState(int level) const;

    // The stored state of a car: the default for a car never tuned or unreadable text.
    static TuningState GetTuningState(const std::string& carId);
    template <typename Car>  // a catalogue entry (anything with an `id`)
    requires requires(const Car& c) { c.id; }
    static TuningState GetTuningState(const Car& car) { return GetTuningState(car.id); }

    const TuningState& savedState() const { return savedState_; }
    const TuningState& currentState() const { return currentState_; }
    const TuningConfig* config() const { return config_ ? &*config_ : nullptr; }
    std::string PrefsTag() const;

    std::vector<CarWheel*> wheels() const;
    VehicleTuningTarget* carController() const { return carController_.Get(); }

private:
    // An interface implemented by a component of the car; reads as null once that is destroyed.
    template <typename I>
    struct Linked {
        engine::Ref<engine::Component> owner;
        I* target = nullptr;
        I* Get() const { return owner ? target : nullptr; }
    };

    // Clamps `index` into a list of `count` options; false (nothing to apply) for an empty list.
    bool ClampIndex(int& index, size_t count, const char* category) const;
    void ColorRims();
    void PaintRenderers(const std::vector<engine::Ref<RendererHolder>>& holders,
                        const PaintMaterial& paint);

    std::optional<TuningConfig> config_;
    TuningState savedState_;
    TuningState currentState_;
    std::vector<engine::Ref<CarWheel>> wheels_;
    std::vector<engine::Ref<RendererHolder>> chasisRenderers_;
    std::vector<engine::Ref<RendererHolder>> toneRenderers_;
    std::vector<Linked<TunableCarPart>> carParts_;
    engine::Ref<CarNumber> carNumber_;
    Linked<VehicleTuningTarget> carController_;
    std::unique_ptr<VehicleTuningTarget> ownedController_;  // adapter over the engine's controller
};

}  // namespace game
