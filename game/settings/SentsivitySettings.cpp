/*
 * Moves two sensitivities between the preferences, their sliders and the controls. Only the
 * normalised position is stored; it is stretched to the slider's scale for display and to each
 * control's own range when applied. Awake applies the stored values and places the sliders before
 * OnEnable starts listening, and from then on each slider change is applied and stored at once.
 */
#include "game/settings/SentsivitySettings.h"

#include <cmath>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "game/core/PrefsKeys.h"

#if CD_SETTINGS_HAVE_CHARACTER
#include "engine/character/CharacterMotor.h"
#endif
#if CD_SETTINGS_HAVE_VEHICLE
#include "engine/vehicle/VehicleSettings.h"
#endif

namespace game {
namespace {
// The middle position gives the default sensitivities: 1.6 for looking (halfway from 1 to 2.2) and
// 1.0 for the car (halfway from 0.4 to 1.6).
constexpr float kDefaultNormalised = 0.5f;
// The scale the sliders show; the default 0.5 sits at 5.5. Saved values do not depend on it.
constexpr float kSliderMin = 1, kSliderMax = 10;

float ReadNormalised(std::string_view key) {
    const float v = engine::PlayerPrefs::GetFloat(key, kDefaultNormalised);
    // Finite values outside the range are pulled in, so 1.7 reads as 1; NaN and infinities go on
    // to the default.
    if (std::isfinite(v)) return engine::Mathf::Clamp01(v);
    // A damaged or hand-edited save: the default sensitivity, said once per key and value.
    static std::string reported;
    // Compared as text, because a NaN never equals itself as a number.
    std::string what = std::string(key) + "=" + engine::FloatToString(v);
    if (reported != what) {
        engine::Log::Warning("Stored sensitivity '" + std::string(key) +
                             "' is not a finite number; using the default " +
                             engine::FloatToString(kDefaultNormalised));
        reported = what;
    }
    return kDefaultNormalised;
}
}  // namespace

float SentsivitySettings::FpsSentsivity() {
    return ReadNormalised(PrefsKeys::PlayerLookSensitivity);
}
void SentsivitySettings::SetFpsSentsivity(float v) {
    engine::PlayerPrefs::SetFloat(PrefsKeys::PlayerLookSensitivity, v);
}
float SentsivitySettings::CarSentsivity() {
    return ReadNormalised(PrefsKeys::PlayerCarSensitivity);
}
void SentsivitySettings::SetCarSentsivity(float v) {
    engine::PlayerPrefs::SetFloat(PrefsKeys::PlayerCarSensitivity, v);
}

// A position of 0.25 gives 1.3.
float SentsivitySettings::LookSensitivity(float t) {
    return engine::Mathf::Lerp(FPS_SENTS_MIN, FPS_SENTS_MAX, t);
}
float SentsivitySettings::CarSensitivity(float t) {
    return engine::Mathf::Lerp(CAR_SENTS_MIN, CAR_SENTS_MAX, t);
}

void SentsivitySettings::ApplyLook(float t) {
#if CD_SETTINGS_HAVE_CHARACTER
    // The walking player may be put away while he drives: reach him inactive too.
    for (engine::CharacterMotor* motor : engine::FindObjectsOfType<engine::CharacterMotor>(true))
        motor->AimSenstivity = LookSensitivity(t);
#else
    (void)t;
#endif
}

void SentsivitySettings::ApplyCar(float t) {
#if CD_SETTINGS_HAVE_VEHICLE
    // A pointer that is already set is kept.
    if (!settings) settings = &engine::VehicleSettings::Get();
    // One slider drives both tilt and buttons, so they share one value.
    settings->tiltSensitivity = CarSensitivity(t);
    settings->buttonSensitivity = CarSensitivity(t);
#else
    (void)t;
#endif
}

void SentsivitySettings::ApplySettings() {
    ApplyLook(FpsSentsivity());
    ApplyCar(CarSentsivity());
}

void SentsivitySettings::Awake() {
    ApplySettings();
    for (auto [slider, t] : {std::pair{fpsLook.Get(), FpsSentsivity()},
                             std::pair{carControls.Get(), CarSentsivity()}}) {
        if (!slider) continue;
        slider->SetMinValue(kSliderMin);
        slider->SetMaxValue(kSliderMax);
        // Set without notifying, since this only displays the stored value and is not a player's
        // choice.
        slider->SetValueWithoutNotify(engine::Mathf::Lerp(kSliderMin, kSliderMax, t));
    }
}

void SentsivitySettings::OnEnable() {
    if (fpsLook)
        lookListener_ = fpsLook->onValueChanged.AddListener(this, [this](float) {
            // The callback's own argument is on the 1 to 10 scale, so the normalised position is
            // read instead: 7.75 gives 0.75.
            const float t = fpsLook->normalizedValue();
            ApplyLook(t);
            SetFpsSentsivity(t);
        });
    if (carControls)
        carListener_ = carControls->onValueChanged.AddListener(this, [this](float) {
            const float t = carControls->normalizedValue();
            ApplyCar(t);
            SetCarSentsivity(t);
        });
}

void SentsivitySettings::OnDisable() {
    if (fpsLook) fpsLook->onValueChanged.RemoveListener(lookListener_);
    if (carControls) carControls->onValueChanged.RemoveListener(carListener_);
    lookListener_ = carListener_ = 0;
}

}  // namespace game
