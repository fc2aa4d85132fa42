#include "game/vehicles/CarLights.h"

#include <cmath>

#include "engine/runtime/World.h"
#include "engine/vehicle/VehicleSettings.h"

namespace game {

namespace {
using engine::Indicators;

// On in the first half of every second since the scene loaded, so all lamps of a scene agree.
float Blink() {
    return engine::Mathf::Repeat(engine::Time::timeSinceLevelLoad(), 1.0f) < 0.5f ? 1.0f : 0.0f;
}
}  // namespace

void CarLightBase::Awake() {
    carController.Reset(GetComponentInParent<engine::VehicleController>(true));
    LightIntencity = 0;
    if (isOnline && lightType == CarLightType::BrakeLight) {
        for (engine::Transform* t = transform(); t && !lightsManager; t = t->parent())
            for (auto& c : t->gameObject()->components())
                if (!c->IsDestroyed() && dynamic_cast<BrakeLightSender*>(c.get())) {
                    lightsManager.Reset(c.get());
                    break;
                }
    }
}

float CarLightBase::LocalX() const {
    if (!carController) return transform()->localPosition().x;
    return carController->transform()->InverseTransformPoint(transform()->position()).x;
}

float CarLightBase::TargetIntensity() {
    engine::VehicleController* car = carController.Get();
    if (!car) return 0;
    switch (lightType) {
        case CarLightType::HeadLight:
            return car->signals().lowBeamHeadlightsOn || car->signals().highBeamHeadlightsOn ? 1.0f
                                                                                             : 0.0f;
        case CarLightType::BrakeLight: {
            const bool on = car->brakeInput() >= 0.1f;
            // One message per change, never one per frame.
            if (auto* sender = dynamic_cast<BrakeLightSender*>(lightsManager.Get());
                sender && on != prevBrake) {
                prevBrake = on;
                sender->SendBrakeLight(on);
            }
            return on ? 1.0f : 0.0f;
        }
        case CarLightType::ReverseLight:
            return car->direction() == -1 ? 1.0f : 0.0f;
        case CarLightType::Indicator:
            switch (car->indicators()) {
                case Indicators::Off:
                    return 0;
                // Lamps within a millimetre of the centre line count for both sides.
                case Indicators::Right:
                    return LocalX() < -1e-3f ? 0.0f : Blink();
                case Indicators::Left:
                    return LocalX() > 1e-3f ? 0.0f : Blink();
                case Indicators::All:
                    return Blink();
            }
            return 0;
        case CarLightType::RunningLight:
            return car->engineRunning() ? 0.95f : 0.0f;
    }
    return 0;
}

void CarLightBase::Update() {
    const float target = TargetIntensity();
    const float rate = overrideInertia ? newInertia : INERTIA;
    LightIntencity = engine::Mathf::Lerp(LightIntencity, target, engine::Time::deltaTime() * rate);
    // The ease would creep toward its target for ever, and the lamp's look be redone each
    // frame: close enough, it is there.
    if (std::fabs(LightIntencity - target) < 1e-4f) LightIntencity = target;
    Lighting(LightIntencity);
}

void CarLightGeneric::Awake() {
    CarLightBase::Awake();
    for (auto* f : GetComponentsInChildren<engine::LensFlare>(true)) flares.emplace_back(f);
    for (auto* l : GetComponentsInChildren<engine::Light>(true)) lights.emplace_back(l);
}

void CarLightGeneric::Start() {
    if (lightType != CarLightType::Indicator || !carController) return;
    if (carController->audio().indicatorSource()) {
        useControllerTick_ = true;
        return;
    }
    const auto& settings = engine::VehicleSettings::Get();
    auto* source = carController->gameObject()->AddComponent<engine::AudioSource>();
    source->minDistance = 1.0f;
    source->maxDistance = 3.0f;
    source->volume = 1.0f;
    source->loop = false;
    source->playOnAwake = false;
    source->Stop();
    // Content may not carry a clip of that name; a click still tells the driver the lamp is on.
    source->clip = engine::AudioClip::Find(settings.indicatorClip);
    if (!source->clip) source->clip = engine::AudioClip::Find("click");
    indicatorSound.Reset(source);
}

void CarLightGeneric::Lighting(float intensity) {
    if (intensity != settledAt_) {
        // Ease flares and lamps toward the target; once all are there, a lamp that stays on
        // (or off) costs nothing per frame.
        const float k = engine::Time::deltaTime() * inertia;
        bool settled = true;
        auto ease = [&](float& value, float target) {
            value = engine::Mathf::Lerp(value, target, k);
            if (std::fabs(value - target) > 1e-4f)
                settled = false;
            else
                value = target;
        };
        for (auto& f : flares)
            if (f) ease(f->brightness, maxFlareBrightness * intensity);
        for (auto& l : lights)
            if (l) ease(l->intensity, maxLightIntencity * intensity);
        settledAt_ = settled ? intensity : -1;
    }
    if (intensity != emissionShown_) {
        emissionShown_ = intensity;
        for (auto& e : emitRenderers) {
            if (!e.renderer) continue;
            const auto& materials = e.renderer->materials();
            if (e.material >= 0 && e.material < static_cast<int>(materials.size()) &&
                materials[e.material])
                materials[e.material]->SetColor("_EmissionColor", e.color.Evaluate(intensity));
        }
    }
    if (lightType == CarLightType::Indicator) TickIndicator();
}

void CarLightGeneric::TickIndicator() {
    engine::VehicleController* car = carController.Get();
    if (!car) return;
    const Indicators state = car->indicators();
    // A timer below the frame time has just wrapped: a new blink cycle starts.
    if (state == Indicators::Off || car->indicatorTimer() >= engine::Time::deltaTime()) return;
    const float x = LocalX();
    if (!((x > 0 && state == Indicators::Right) || (x < 0 && state == Indicators::Left) ||
          state == Indicators::All))
        return;
    if (useControllerTick_)
        car->audio().PlayIndicatorTick();
    else if (indicatorSound && indicatorSound->clip)
        indicatorSound->PlayOneShot(indicatorSound->clip);
}

}  // namespace game
