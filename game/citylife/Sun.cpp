#include "game/citylife/Sun.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/World.h"
#include "game/citylife/RandomLooks.h"

namespace game {

float FloatCurve::Evaluate(float t) const {
    if (keys.empty()) return 1;
    t = engine::Mathf::Clamp01(t);
    auto earlier = [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; };
    // Keys in order (as written) are read in place: the fog is evaluated every frame.
    std::vector<CurveKey> copy;
    if (!std::is_sorted(keys.begin(), keys.end(), earlier)) {
        copy = keys;
        std::sort(copy.begin(), copy.end(), earlier);
    }
    const std::vector<CurveKey>& sorted = copy.empty() ? keys : copy;
    if (t <= sorted.front().time) return sorted.front().value;
    for (size_t i = 1; i < sorted.size(); ++i) {
        if (t > sorted[i].time) continue;
        const CurveKey& a = sorted[i - 1];
        const CurveKey& b = sorted[i];
        float span = b.time - a.time;
        return span > 0 ? engine::Mathf::Lerp(a.value, b.value, (t - a.time) / span) : b.value;
    }
    return sorted.back().value;
}

engine::Vector3 Sun::RotateSpeed(float duration) {
    // A duration of zero or less would turn the sun infinitely fast: it stands still instead.
    return duration > 0 ? engine::Vector3{-180.0f / duration, 0, 0} : engine::Vector3{};
}

float Sun::Height() const {
    return engine::Vector3::Dot(transform()->forward(), engine::Vector3{0, -1, 0});
}

void Sun::Start() {
    mainLight.Reset(GetComponent<engine::Light>());
    lensFlare.Reset(GetComponent<engine::LensFlare>());
    if (mainLight) engine::RenderSettings::sun = mainLight;
    // A private sky: the shared one (or the camera's plain background) stays as it was.
    if (engine::RenderSettings::skybox) {
        skyMat = engine::Material::Instance(*engine::RenderSettings::skybox);
    } else {
        skyMat = engine::Material::Create("Skybox");
        engine::Camera* cam = engine::Camera::main();
        skyMat->SetColor("_SkyTint", cam ? cam->backgroundColor : engine::Color::white());
    }
    engine::RenderSettings::skybox = skyMat;
    dayRotateSpeed = RotateSpeed(dayDuration);
    nightRotateSpeed = RotateSpeed(nightDuration);
    emitMaterials.clear();
    for (EmitRenderer* e : engine::FindObjectsOfType<EmitRenderer>(true))
        if (engine::MaterialPtr m = e->material()) emitMaterials.push_back(std::move(m));
    IsLightsEnabled = false;
    onLightsStateChanged.Invoke(false);
}

void Sun::ApplyLook() {
    using engine::Mathf::Clamp01;
    const float d = Height();
    // minPoint and minAmbientPoint of 1 or more leave no range: the light is then either
    // fully on (at the very top) or off.
    const float hSpan = 1 - minPoint;
    const float h = hSpan > 0 ? Clamp01((d - minPoint) / hSpan) : (d >= 1 ? 1.0f : 0.0f);
    const float tSpan = 1 - minAmbientPoint;
    const float t = tSpan > 0 ? Clamp01((d - minAmbientPoint) / tSpan) : (d >= 1 ? 1.0f : 0.0f);
    dayFactor = t;

    const engine::Color colour = nightDayColor.Evaluate(t);
    if (mainLight) {
        mainLight->intensity = minIntensity + h * (maxIntensity - minIntensity);
        mainLight->color = colour;
    }
    if (applyToLensFlare && lensFlare) lensFlare->color = colour;
    engine::RenderSettings::ambientIntensity = minAmbient + t * (maxAmbient - minAmbient);
    engine::RenderSettings::ambientLight = colour;
    engine::RenderSettings::fogColor = nightDayFogColor.Evaluate(t);
    engine::RenderSettings::fogDensity = fogDensityCurve.Evaluate(t) * fogScale;
    engine::RenderSettings::reflectionIntensity =
        engine::Mathf::Lerp(nightReflectionIntensity, dayReflectionIntensity, t);
    if (skyMat) {
        // One string for the run, not one built each frame (too long for the short buffer).
        static const std::string kThickness = "_AtmosphereThickness";
        skyMat->SetFloat(kThickness, nightAtmosphereThickness +
                                         t * (dayAtmosphereThickness - nightAtmosphereThickness));
        const engine::Color tint = skyboxTint.Evaluate(t);
        skyMat->SetColor("_Tint", tint);
        skyMat->SetColor("_SkyTint", tint);  // what the window draws the sky with
    }
    // The glow is written only when it changes: a material write costs the drawer a re-read.
    const engine::Color glow = emissionGradient.Evaluate(t);
    if (!(glow == lastEmission_)) {
        lastEmission_ = glow;
        for (auto& m : emitMaterials)
            if (m) m->SetColor("_EmissionColor", glow);
    }

    const bool lightsWanted = t < lightTreshold;
    if (lightsWanted != IsLightsEnabled) {
        IsLightsEnabled = lightsWanted;
        onLightsStateChanged.Invoke(lightsWanted);
    }
}

void Sun::Update() {
    ApplyLook();
    float speed = skySpeed;
    if (developmentKeys) {
        if (engine::Input::GetKey("Q")) speed *= 0.2f;
        if (engine::Input::GetKey("E")) speed *= 5.0f;
    }
    const engine::Vector3 rate = dayFactor > 0 ? dayRotateSpeed : nightRotateSpeed;
    transform()->Rotate(rate * (speed * engine::Time::deltaTime()));
}

}  // namespace game
