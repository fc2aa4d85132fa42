/*
 * Turns one flag, IsOn, into a looping sound and a blinking lamp. AlarmSystem applies the flag in
 * LateUpdate, so writing the field directly works as well as SetOn, and it flips emit on a timer.
 * AlarmRenderer polls its alarm in Update, so a lamp shows a flip on the following frame.
 */
#include "game/vehicles/CarAlarm.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void AlarmSystem::Awake() {
    if (!audio) audio.Reset(GetComponentInChildren<engine::AudioSource>(true));
    if (!audio) return;
    // Nothing here calls Play: with playOnAwake set, enabling the source starts the loop and
    // disabling it stops it.
    audio->playOnAwake = true;
    audio->loop = true;
    audio->SetEnabled(IsOn);
}

void AlarmSystem::LateUpdate() {
    if (audio && audio->enabled() != IsOn) audio->SetEnabled(IsOn);
    if (!IsOn) return;
    timer += engine::Time::deltaTime();
    if (timer > maxTime) {
        // The excess is dropped, so a flip waits for a whole frame: with 0.15 s frames and a
        // maxTime of 0.2, it comes every 0.3 s.
        timer = 0;
        emit = !emit;
    }
}

void AlarmRenderer::Awake() {
    if (!alarm) alarm.Reset(GetComponentInParent<AlarmSystem>(true));
    if (!r) r.Reset(GetComponent<engine::Renderer>());
}

void AlarmRenderer::Update() {
    if (!r || !alarm) return;
    if (!alarm->IsOn) {
        // Silenced in a lit phase, the lamp goes dark (seen or not); otherwise it is left alone.
        if (lit_) Paint(0);
        return;
    }
    if (r->isVisible()) Paint(alarm->EmissionValue());
}

void AlarmRenderer::Paint(float value) {
    const auto& materials = r->materials();
    if (materialIndex < 0 || materialIndex >= static_cast<int>(materials.size())) return;
    if (auto& m = materials[materialIndex])
        m->SetColor(colorName, emissionGradient.Evaluate(value));
    // Painting 0 clears the flag, which is why a silenced lamp is darkened once and not every
    // frame.
    lit_ = value > 0;
}

CD_REGISTER_COMPONENT(AlarmSystem) {
    type.Field("IsOn", &AlarmSystem::IsOn)
        .Field("maxTime", &AlarmSystem::maxTime)
        .Field("audio", &AlarmSystem::audio)
        .Field("timer", &AlarmSystem::timer)
        .Field("emit", &AlarmSystem::emit)
        .Operation("SetOn", &AlarmSystem::SetOn);
}

CD_REGISTER_COMPONENT(AlarmRenderer) {
    type.Field("emissionGradient", &AlarmRenderer::emissionGradient)
        .Field("materialIndex", &AlarmRenderer::materialIndex)
        .Field("colorName", &AlarmRenderer::colorName)
        .Field("alarm", &AlarmRenderer::alarm)
        .Field("r", &AlarmRenderer::r);
}

}  // namespace game
