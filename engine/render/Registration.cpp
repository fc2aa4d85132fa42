// Scene data names for the render components and their fields.
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {
// Initialising this constant runs the registrations during static initialisation, with no explicit
// call; the value itself carries nothing. Each name is paired with the number its enum declares,
// so the two lists have to change together.
const bool cdRenderEnumsRegistered = [] {
    RegisterEnum<PrimitiveType>(
        "PrimitiveType",
        {{"Sphere", 0}, {"Capsule", 1}, {"Cylinder", 2}, {"Cube", 3}, {"Plane", 4}, {"Quad", 5}});
    RegisterEnum<LightType>("LightType", {{"Spot", 0}, {"Directional", 1}, {"Point", 2}});
    RegisterEnum<LightShadows>("LightShadows", {{"None", 0}, {"Hard", 1}, {"Soft", 2}});
    return true;
}();
}  // namespace

CD_REGISTER_COMPONENT(MeshFilter) {
    type.Field("primitive", &MeshFilter::primitive);
}

CD_REGISTER_COMPONENT(Renderer) {
    // The string is the name used in scene data and the pointer says which member it stands for. A
    // member can be renamed without touching the data, but a changed string no longer matches it.
    type.Field("castShadows", &Renderer::castShadows)
        .Field("receiveShadows", &Renderer::receiveShadows)
        .Field("sortingOrder", &Renderer::sortingOrder);
}

CD_REGISTER_COMPONENT(MeshRenderer) {
    // Names Renderer as the base, so its shadow and sorting fields are not listed again.
    type.Base<Renderer>()
        .Field("shader", &MeshRenderer::shader)
        .Field("color", &MeshRenderer::color)
        .Field("renderQueue", &MeshRenderer::renderQueue);
}

CD_REGISTER_COMPONENT(Light) {
    type.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows)
        .Field("bounceIntensity", &Light::bounceIntensity)
        .Field("cullingMask", &Light::cullingMask);
}

CD_REGISTER_COMPONENT(LensFlare) {
    // listed_ is left out: it is a place in the running list of enabled flares, assigned by
    // OnEnable.
    type.Field("flare", &LensFlare::flare)
        .Field("brightness", &LensFlare::brightness)
        .Field("color", &LensFlare::color)
        .Field("fadeSpeed", &LensFlare::fadeSpeed);
}

CD_REGISTER_COMPONENT(Camera) {
    // The pixel size is not a field here: it is private and follows the screen until SetPixelSize
    // is called.
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("layerCullSpherical", &Camera::layerCullSpherical);
}

}  // namespace engine
