#pragma once
// A building's (or a car's) alarm that missions switch on:
//   AlarmSystem — its looping sound plays while on, and it blinks: `emit` flips every `maxTime`.
//   AlarmRenderer — paints a lamp's emission from its gradient at 1 while lit, 0 while dark; a
//     lamp lit when the alarm is switched off is painted dark once (else it would glow on).
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Component.h"
#include "game/ui/ColorGradient.h"

namespace game {

class AlarmSystem : public engine::Component {
public:
    std::string TypeName() const override { return "AlarmSystem"; }

    bool IsOn = false;
    float maxTime = 0.2f;  // half a blink
    engine::Ref<engine::AudioSource> audio;
    float timer = 0;
    bool emit = false;

    float EmissionValue() const { return emit ? 1.0f : 0.0f; }
    void SetOn(bool on) { IsOn = on; }

    void Awake() override;
    void LateUpdate() override;
};

class AlarmRenderer : public engine::Component {
public:
    std::string TypeName() const override { return "AlarmRenderer"; }

    ColorGradient emissionGradient;
    int materialIndex = 0;
    std::string colorName = "_EmissionColor";
    engine::Ref<AlarmSystem> alarm;   // the alarm above it, found when not set
    engine::Ref<engine::Renderer> r;  // the renderer on this object, found when not set

    void Awake() override;
    void Update() override;

private:
    void Paint(float value);
    bool lit_ = false;  // last painted at a value above 0
};

}  // namespace game
