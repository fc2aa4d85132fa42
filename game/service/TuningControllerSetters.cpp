// The tuning controller's setters: each stores its (clamped) value in the current state and
// applies it to the car.
#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "game/service/MaterialPainter.h"
#include "game/service/TuningController.h"

namespace game {

namespace {
// NaN and infinities become 0, so they reach neither the stored state nor the physics and material
// values computed from it.
float ClampFraction(float f) {
    return std::isfinite(f) ? engine::Mathf::Clamp01(f) : 0.0f;
}
}  // namespace

// Changes index in place, so callers store and use the clamped value: with four options 9 becomes
// 3 and -2 becomes 0. The empty case must return before std::clamp, whose upper bound would be -1,
// below the lower one.
bool TuningController::ClampIndex(int& index, size_t count, const char* category) const {
    if (count == 0) {
        // Misauthored data: the category is offered with no options. Skip it rather than index.
        engine::Log::Warning("TuningController [" + carId + "] : no " + category +
                             " options; skipped");
        return false;
    }
    index = std::clamp(index, 0, static_cast<int>(count) - 1);
    return true;
}

void TuningController::PaintRenderers(const std::vector<engine::Ref<RendererHolder>>& holders,
                                      const PaintMaterial& paint) {
    for (const auto& h : holders)
        if (h) MaterialPainter::ApplyMaterial(paint, h->materialIndex, h->Renderer());
}

void TuningController::SetChasisColor(int index) {
    // The guard comes before the store, so without options the current state keeps its old index.
    // The other setters that pick from a list work the same way.
    if (!config_ || !ClampIndex(index, config_->chasisColors.size(), "body colour")) return;
    currentState_.ChasisColor = index;
    const ChasisColorConfig& option = config_->chasisColors[static_cast<size_t>(index)];
    // Paints a copy, so the material held in config_ stays as authored and each new choice starts
    // from it.
    MaterialPtr paint = MaterialPainter::ApplyColor(
        std::make_shared<PaintMaterial>(option.material), option.color, false);
    PaintRenderers(chasisRenderers_, *paint);
}

// The fraction is stored even when the car has no options, but painting needs them. Only alpha
// varies: with min 0.1 and max 1.0, fraction 0.5 gives 0.55.
void TuningController::SetGlassTint(float fraction) {
    fraction = ClampFraction(fraction);
    currentState_.GlassTint = fraction;
    if (!config_) return;
    const GlassTintConfig& tint = config_->glassTintConfig;
    engine::Color color = tint.material.color;
    color.a = engine::Mathf::Lerp(tint.min, tint.max, fraction);
    MaterialPtr window =
        MaterialPainter::ApplyColor(std::make_shared<PaintMaterial>(tint.material), color, false);
    PaintRenderers(toneRenderers_, *window);
}

// Swaps the model under every live wheel mount, then colours the new rims. The index is stored
// first because ColorRims reads it to learn whether the model is colourable.
void TuningController::SetWheel(int index) {
    if (!config_ || !ClampIndex(index, config_->wheelConfigs.size(), "wheel model")) return;
    currentState_.Wheel = index;
    const ModelConfig& model = config_->wheelConfigs[static_cast<size_t>(index)];
    for (const auto& mount : wheels_) {
        if (!mount) continue;
        engine::Transform* t = mount->transform();
        // At once rather than at the end of the frame, so the old rims are not coloured below.
        while (t->childCount() > 0)
            engine::DestroyImmediate(t->GetChild(t->childCount() - 1)->gameObject());
        // An option without a model leaves the mount empty, since the old children are already
        // gone.
        if (model.model.empty()) continue;
        std::string error;
        engine::GameObject* wheel = engine::SceneManager::Get().Instantiate(model.model, t, &error);
        // A failed model leaves only this mount empty; the remaining mounts are still tried.
        if (!wheel) {
            engine::Log::Warning("TuningController [" + carId + "] : wheel model '" +
                                 model.model.name + "' not made: " + error);
            continue;
        }
        // Offsets, rotation and scale are local, so they are relative to the mount the wheel hangs
        // on.
        wheel->transform()->SetLocalPosition(model.positionOffset);
        wheel->transform()->SetLocalRotation(engine::Quaternion::Euler(model.rotationOffset));
        wheel->transform()->SetLocalScale({model.scale, model.scale, model.scale});
    }
    // This call serves cars whose wheelColor flag is off. With the flag on, SetWheelColor also
    // clamps the stored colour index, writes it back and colours the rims again.
    ColorRims();
    if (config_->wheelColor) SetWheelColor(currentState_.WheelColor);
}

void TuningController::SetWheelColor(int index) {
    if (!config_ || !ClampIndex(index, config_->wheelColors.size(), "rim colour")) return;
    // Must be stored before ColorRims, which takes the colour from the current state and not from
    // a parameter.
    currentState_.WheelColor = index;
    ColorRims();
}

// Rims of a colourable wheel model take the chosen rim colour, others white. A car offering no
// rim colours keeps the colour its wheel model was authored with.
void TuningController::ColorRims() {
    // Dereferences config_ without a check, so callers must have made sure it is set, as SetWheel
    // and SetWheelColor do.
    const TuningConfig& c = *config_;
    bool colorable = true;
    // Clamped again here without writing back: Load and Revert copy a whole state into
    // currentState_, and an index in it may not have passed its setter yet. With no wheel options
    // the rims count as colourable.
    if (!c.wheelConfigs.empty()) {
        size_t wheel = static_cast<size_t>(
            std::clamp(currentState_.Wheel, 0, static_cast<int>(c.wheelConfigs.size()) - 1));
        colorable = c.wheelConfigs[wheel].colorable;
    }
    engine::Color color = engine::Color::white();
    if (colorable) {
        if (c.wheelColors.empty()) return;
        size_t i = static_cast<size_t>(
            std::clamp(currentState_.WheelColor, 0, static_cast<int>(c.wheelColors.size()) - 1));
        color = c.wheelColors[i].color;
    }
    // Searched afresh on each call, because SetWheel destroys the old rims and creates new ones.
    for (CarWheelRenderer* rim : GetComponentsInChildren<CarWheelRenderer>(false)) {
        MaterialSlots* renderer = rim->Renderer();
        if (!renderer) continue;
        PaintMaterial* own = renderer->material(rim->materialIndex);
        if (!own) continue;
        // Copies the material now in the slot, so the rim keeps its other properties and an object
        // shared with other renderers is not recoloured.
        MaterialPtr painted =
            MaterialPainter::ApplyColor(std::make_shared<PaintMaterial>(*own), color, true);
        MaterialPainter::ApplyMaterial(*painted, rim->materialIndex, renderer);
    }
}

// The state holds the fraction, and the distance is worked out from the car's own range: between
// 0.05 and 0.5, fraction 0.25 gives 0.1625. The same saved value thus fits cars with different
// ranges.
void TuningController::SetFrontClirrens(float fraction) {
    fraction = ClampFraction(fraction);
    currentState_.ClirrensFront = fraction;
    if (!config_) return;
    if (auto* car = carController_.Get())
        car->SetSuspensionDistance(WheelAxle::Front,
                                   engine::Mathf::Lerp(config_->clirrensConfig.min,
                                                       config_->clirrensConfig.max, fraction));
}

// Works as the front setter does and shares its range, but is stored separately, so the car can
// sit nose up or down.
void TuningController::SetRearClirrens(float fraction) {
    fraction = ClampFraction(fraction);
    currentState_.ClirrensRear = fraction;
    if (!config_) return;
    if (auto* car = carController_.Get())
        car->SetSuspensionDistance(WheelAxle::Rear,
                                   engine::Mathf::Lerp(config_->clirrensConfig.min,
                                                       config_->clirrensConfig.max, fraction));
}

void TuningController::SetEngine(int level) {
    if (!config_ || !ClampIndex(level, config_->engineConfigs.size(), "engine")) return;
    currentState_.EngineTear = level;
    const EngineConfig& e = config_->engineConfigs[static_cast<size_t>(level)];
    // The level is stored even when the car has no vehicle to tune; only the physics change is
    // skipped.
    if (auto* car = carController_.Get()) car->SetEngine(e.power, e.maxSpeed);
}

void TuningController::SetSuspension(int level) {
    if (!config_ || !ClampIndex(level, config_->suspensionConfigs.size(), "suspension")) return;
    currentState_.SuspensionTear = level;
    const SuspensionConfig& s = config_->suspensionConfigs[static_cast<size_t>(level)];
    // The stored level selects the whole set, so anti-roll, spring and damper values from
    // different levels are never mixed here.
    if (auto* car = carController_.Get()) {
        car->SetAntiRoll(s.front, s.rear, s.forward);
        car->SetSpringAndDamper(s.spring, s.damping);
    }
}

void TuningController::SetBrakes(int level) {
    if (!config_ || !ClampIndex(level, config_->brakesConfigs.size(), "brakes")) return;
    currentState_.BrakesTear = level;
    if (auto* car = carController_.Get())
        car->SetBrakeTorque(config_->brakesConfigs[static_cast<size_t>(level)].power);
}

// Needs no options, so it works on a car the catalogue does not know. The plate shows the limited
// text, the same one that Save will store.
void TuningController::SetCarNumber(const std::string& text) {
    currentState_.Number = TuningState::LimitNumber(text);
    if (auto* plate = carNumber_.Get()) plate->UpdateNumber(currentState_.Number);
}

void TuningController::SetSpoiler(int) {}
void TuningController::SetHood(int) {}

// Stores the fraction and sends the vehicle a value between the configured ends: from 0.05 to 0.5,
// fraction 1 gives 0.5.
void TuningController::SetWheelCamber(float fraction) {
    fraction = ClampFraction(fraction);
    currentState_.WheelCamber = fraction;
    if (!config_) return;
    if (auto* car = carController_.Get())
        car->SetCamber(engine::Mathf::Lerp(config_->wheelCamberConfig.min,
                                           config_->wheelCamberConfig.max, fraction));
}

// Sets how the front doors open by adding the style's offsets to each door's closed pose. Starting
// from the closed pose and not the last opening pose keeps offsets from adding up while the player
// tries several styles.
void TuningController::SetDoors(int index) {
    if (!config_ || !ClampIndex(index, config_->doorConfigs.size(), "door style")) return;
    currentState_.Door = index;
    const DoorsConfig& d = config_->doorConfigs[static_cast<size_t>(index)];
    for (const auto& link : carParts_) {
        TunableCarPart* part = link.Get();
        // A part destroyed since Initialize reads as null here.
        if (!part) continue;
        part->ResetPart();
        engine::Vector3 position = part->ClosedLocalPosition();
        engine::Vector3 euler = part->ClosedLocalEulerAngles();
        switch (part->TuningPartType()) {
            case TunablePartType::DOOR_FL:
                part->SetOpeningPose(d.move, d.rotate, position + d.position, euler + d.rotation);
                break;
            case TunablePartType::DOOR_FR:  // mirrored across the car's length
                // Mirroring sideways flips x of the position and the turns about y and z, while
                // the turn about x stays. An offset of (0.2, 0.1, 0) with rotation (10, 60, 5)
                // becomes (-0.2, 0.1, 0) with (10, -60, -5).
                part->SetOpeningPose(
                    d.move, d.rotate,
                    position + engine::Vector3(-d.position.x, d.position.y, d.position.z),
                    euler + engine::Vector3(d.rotation.x, -d.rotation.y, -d.rotation.z));
                break;
            // Other parts have been reset above but get no opening pose from the door style.
            case TunablePartType::OTHER:
                break;
        }
    }
}

}  // namespace game
