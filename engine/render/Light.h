#pragma once
// Light sources and their lens flares (what the front end draws as glare around a lamp).
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/scene/LayerMask.h"

namespace engine {

enum class LightType : int { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows : int { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
public:
    std::string TypeName() const override { return "Light"; }

    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;      // metres, point and spot lights
    float spotAngle = 30.0f;  // degrees, full cone
    LightShadows shadows = LightShadows::None;
    float bounceIntensity = 1.0f;
    LayerMask cullingMask{-1};
};

// Glare around a light, drawn by the front end while the component is enabled on an active
// object: a glow facing the camera at the object's position (for a directional light, far
// away against its direction), of `color` times `brightness` (0 draws nothing), hidden by
// whatever stands in front of the light.
class LensFlare : public Component {
public:
    std::string TypeName() const override { return "LensFlare"; }

    std::string flare;  // the flare's look, by name
    float brightness = 1.0f;
    Color color = Color::white();
    float fadeSpeed = 3.0f;

    void OnEnable() override;
    void OnDisable() override;
    // The enabled flares, in no particular order (the drawer looks among these, not through
    // the scene).
    static const std::vector<Ref<LensFlare>>& enabledFlares();

private:
    static void Sweep();
    size_t listed_ = static_cast<size_t>(-1);  // place in that list (leaving costs no search)
};

}  // namespace engine
