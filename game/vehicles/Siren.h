#pragma once
// The police siren of a car: a siren sound (a Horn below it) and the rotating blinker lights
// (a PoliceBlinker below it). It starts inactive whenever its object is enabled and is local to
// each device (never sent to other players). The police-blinker pickup switches the siren's
// object on for LIFE_TIME seconds and lends `hornClip` to the car's own horn.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Light.h"
#include "engine/runtime/Component.h"
#include "game/vehicles/Horn.h"

namespace game {

class PoliceBlinker : public engine::Component {
public:
    std::string TypeName() const override { return "PoliceBlinker"; }

    float interval = 0.5f;
    // Left empty: every lens flare below it, inactive ones included.
    std::vector<engine::Ref<engine::LensFlare>> blinkFlares;

    // Lights the flare at `index` alone (-1: none).
    void ShowOnly(int index);
    void SwitchAllOff() { ShowOnly(-1); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void CollectFlares();
    engine::Routine BlinkLoop();
};

class Siren : public engine::Component {
public:
    std::string TypeName() const override { return "Siren"; }

    static constexpr float LIFE_TIME = 300.0f;

    engine::AudioClipPtr hornClip;  // the police horn lent to the car's horn
    bool Active = false;
    engine::Ref<PoliceBlinker> bliner;
    engine::Ref<Horn> horn;  // the siren sound

    void SetActive(bool active);

    void Awake() override;
    void OnEnable() override;

private:
    void FindParts();
};

}  // namespace game
