#pragma once
// GLSL sources of the scene drawer.
namespace engine::frontend::shaders {

// Sun and ambient light per vertex (exact on flat faces, which most of a city is); the lamps
// that reach an object per pixel, so their pools of light stay round on big faces and the street.
// Each draw holds objects reached by the same lamps, set as uniforms; indexing them per object
// would cost a gather per pixel on a software renderer.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
uniform mat4 uViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vBase;            // colour × (sun + ambient) + emission
flat out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Model matrices are translate-rotate-scale: the inverse transpose is the matrix with each
    // column divided by its squared length, which saves an inverse per vertex.
    mat3 m = mat3(model);
    vec3 s2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
    vec3 n = m * (aNormal / s2);
    vNormal = n;
    n = normalize(n);
    vec3 sunAmbient = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);
    vBase = iColor.rgb * sunAmbient + iEmission.rgb;
    vWorld = world.xyz;
    vColor = iColor;
    gl_Position = uViewProjection * world;
}
)";

// Compiled once per lamp count (0 … 4): a software renderer runs every instruction of a loop or
// branch for a whole block of pixels, so objects with no lamps near must not pay for any.
// The drawer puts "#version" and "#define OBJECT_LIGHTS n" in front.
inline constexpr const char* kMeshFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vBase;
flat in vec4 vColor;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
// Fog of every mode in one branch-free form:
// clamp(uFogLinear.x + uFogLinear.y * d) * exp2(-(uFogExp.x * d + uFogExp.y * d * d)).
uniform vec2 uFogLinear;
uniform vec2 uFogExp;
#if OBJECT_LIGHTS > 0
uniform vec4 uLightPositionRange[OBJECT_LIGHTS];  // position, 1 / range
uniform vec4 uLightColor[OBJECT_LIGHTS];
uniform vec4 uLightSpot[OBJECT_LIGHTS];  // the way a spot light's cone points
// The cone's soft edge over the cosine c to the axis: clamp((c - x) * y); point lights: 1.
uniform vec2 uLightSpotEdge[OBJECT_LIGHTS];
#endif
out vec4 fragColor;

void main() {
    vec3 color = vBase;
#if OBJECT_LIGHTS > 0
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 lamps = vec3(0.0);
    for (int i = 0; i < OBJECT_LIGHTS; ++i) {
        vec3 toLight = uLightPositionRange[i].xyz - vWorld;
        float inverse = inversesqrt(max(dot(toLight, toLight), 1e-8));
        float falloff = max(1.0 - dot(toLight, toLight) * inverse * uLightPositionRange[i].w, 0.0);
        vec3 l = toLight * inverse;
        float a = falloff * falloff * max(dot(n, l), 0.0);
        float t = clamp((dot(-l, uLightSpot[i].xyz) - uLightSpotEdge[i].x) * uLightSpotEdge[i].y,
                        0.0, 1.0);
        a *= t * t * (3.0 - 2.0 * t);
        lamps += uLightColor[i].rgb * a;
    }
    color += vColor.rgb * lamps;
#endif
    float d = distance(vWorld, uCameraPosition);
    float fog = clamp(uFogLinear.x + uFogLinear.y * d, 0.0, 1.0) *
                exp2(-(uFogExp.x * d + uFogExp.y * d * d));
    fragColor = vec4(mix(uFogColor, color, fog), vColor.a);
}
)";

inline constexpr const char* kSkyVertex = R"(#version 330 core
out float vHeight;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in float vHeight;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uHorizon, uTop, clamp(vHeight, 0.0, 1.0)), 1.0); }
)";

}  // namespace engine::frontend::shaders
