#pragma once
// GLSL sources of the scene drawer.
namespace engine::frontend::shaders {

// Sun and ambient light per vertex (exact on flat faces, which most of a city is). The lamps
// that reach an object per pixel on big things (the street, the ground), so their pools of
// light stay round there, and per vertex on everything else: a pixel's lamp costs as much as
// the rest of its shading on a software renderer.
// Each draw holds objects reached by the same lamps, set as uniforms; indexing them per object
// would cost a gather per pixel on a software renderer.
// The lamps reaching an object, as uniforms (the drawer puts "#define LIGHTS n" and
// "#define SPOTS s" in front; without spot lights among them the cone test is left out).
inline constexpr const char* kLamps = R"(
#if LIGHTS > 0
uniform vec4 uLightPositionRange[LIGHTS];  // position, 1 / range
uniform vec4 uLightColor[LIGHTS];
uniform vec4 uLightSpot[LIGHTS];  // the way a spot light's cone points
// The cone's soft edge over the cosine c to the axis: clamp((c - x) * y); point lights: 1.
uniform vec2 uLightSpotEdge[LIGHTS];
vec3 Lamps(vec3 world, vec3 n) {
    vec3 lamps = vec3(0.0);
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 toLight = uLightPositionRange[i].xyz - world;
        float inverse = inversesqrt(max(dot(toLight, toLight), 1e-8));
        float falloff = max(1.0 - dot(toLight, toLight) * inverse * uLightPositionRange[i].w, 0.0);
        vec3 l = toLight * inverse;
        float a = falloff * falloff * max(dot(n, l), 0.0);
#if SPOTS
        float t = clamp((dot(-l, uLightSpot[i].xyz) - uLightSpotEdge[i].x) * uLightSpotEdge[i].y,
                        0.0, 1.0);
        a *= t * t * (3.0 - 2.0 * t);
#endif
        lamps += uLightColor[i].rgb * a;
    }
    return lamps;
}
#endif
)";

// The drawer puts "#version", "#define LIGHTS n" (lamps lit per vertex) and kLamps in front.
inline constexpr const char* kMeshVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;  // w: the surface pattern (the drawer's runs split by it)
uniform mat4 uViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLight;           // sun + ambient
out float vFog;            // small things: the fog factor, worked out per vertex
uniform vec3 uCameraPosition;
uniform vec2 uFogLinear;
uniform vec2 uFogExp;
out vec3 vLocal;           // object space in metres (scale applied, centred)
flat out vec3 vLocalNormal;
flat out vec3 vScale;
flat out vec4 vColor;
flat out vec3 vEmission;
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
    vLight = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);
#if LIGHTS > 0
    vLight += Lamps(world.xyz, n);
#endif
    vScale = sqrt(s2);
    vLocal = aPosition * vScale;
    vLocalNormal = aNormal;
    vWorld = world.xyz;
    float d = distance(world.xyz, uCameraPosition);
    vFog = clamp(uFogLinear.x + uFogLinear.y * d, 0.0, 1.0) * exp2(-(uFogExp.x * d + uFogExp.y * d * d));
    vColor = iColor;
    vEmission = iEmission.rgb;
    gl_Position = uViewProjection * world;
}
)";

// Compiled once per lamp count (0 … 4) and surface pattern (0 … 4): a software renderer runs
// every instruction of a loop or branch for a whole block of pixels, so objects with no lamps
// near or no pattern must not pay for any. The drawer puts "#version", "#define LIGHTS n"
// (lamps lit per pixel), "#define PATTERN p", "#define PIXEL_FOG f" (big things, whose
// triangles are too long for fog from their corners) and kLamps in front.
inline constexpr const char* kMeshFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLight;
in float vFog;
in vec3 vLocal;
flat in vec3 vLocalNormal;
flat in vec3 vScale;
flat in vec4 vColor;
flat in vec3 vEmission;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uNight;  // 0 by day, 1 at night: lit windows
// Fog of every mode in one branch-free form:
// clamp(uFogLinear.x + uFogLinear.y * d) * exp2(-(uFogExp.x * d + uFogExp.y * d * d)).
uniform vec2 uFogLinear;
uniform vec2 uFogExp;
out vec4 fragColor;

// A cheap scatter over cells (a trigonometric hash costs a polynomial per pixel here).
float Hash(vec2 p) { return fract(p.x * 0.754877 + p.y * 0.569840 + p.x * p.y * 0.1031); }

#if PATTERN == 1
// Facades: rows of windows from the first floor up, a door and shop windows at street level,
// a darker roof.
vec3 Facade(vec3 albedo, inout vec3 glow) {
    if (vLocalNormal.y > 0.5) return albedo * 0.55;
    bool alongZ = abs(vLocalNormal.x) > 0.5;
    float u = alongZ ? vLocal.z : vLocal.x;
    float width = alongZ ? vScale.z : vScale.x;
    float h = vLocal.y + vScale.y * 0.5;
    vec3 glass = vec3(0.16, 0.2, 0.27);
    if (h < 3.4) {
        if (abs(u) < 0.8 && h < 2.4) return vec3(0.24, 0.15, 0.09);   // door
        if (abs(u) < 1.0 && h < 2.6) return albedo * 0.5;             // door frame
        float shop = fract(u / 4.0 + 0.5);
        if (h > 0.7 && h < 2.7 && shop > 0.12 && shop < 0.88 && abs(u) < width * 0.5 - 0.8)
            return glass * 1.3;
        return albedo * (h < 0.5 ? 0.6 : 0.85);
    }
    if (h > vScale.y - 0.8) return albedo * 0.8;                     // parapet
    float column = fract(u / 3.0 + 0.5);
    float floorLevel = fract((h - 3.4) / 3.4);
    if (abs(u) < width * 0.5 - 0.9 && column > 0.22 && column < 0.78 && floorLevel > 0.28 &&
        floorLevel < 0.86) {
        vec2 cell = floor(vec2(u / 3.0 + 0.5, (h - 3.4) / 3.4)) + vWorld.xz * 0.01;
        float lit = step(0.55, Hash(cell));
        glow += vec3(1.0, 0.82, 0.5) * lit * uNight * 0.8;
        return glass * (0.85 + 0.3 * Hash(cell + 7.0));
    }
    return floorLevel < 0.06 ? albedo * 0.8 : albedo;
}
#endif

#if PATTERN == 2
// Streets: the longer horizontal side runs along the street. A dashed centre line, solid edge
// lines and a zebra crossing at each end.
vec3 Road(vec3 albedo) {
    if (vLocalNormal.y < 0.5) return albedo;
    bool alongZ = vScale.z > vScale.x;
    float along = alongZ ? vLocal.z : vLocal.x;
    float across = alongZ ? vLocal.x : vLocal.z;
    float halfLength = (alongZ ? vScale.z : vScale.x) * 0.5;
    float halfWidth = (alongZ ? vScale.x : vScale.z) * 0.5;
    vec3 paint = vec3(0.86, 0.86, 0.82);
    float end = halfLength - abs(along);
    if (end < 3.6) {
        bool stripe = end > 0.4 && fract(across / 1.2) < 0.5 && abs(across) < halfWidth - 0.6;
        return stripe ? paint : albedo;
    }
    if (end < 4.0 && across * sign(along) < 0.0 && abs(across) < halfWidth - 0.6) return paint;
    if (abs(across) < 0.08 && fract(along / 6.0) < 0.5) return paint;
    if (abs(abs(across) - (halfWidth - 0.6)) < 0.07) return paint;
    return albedo;
}
#endif

#if PATTERN == 3
// Pavements: a pale kerb along every edge and the joints of the paving slabs.
vec3 Pavement(vec3 albedo) {
    vec3 kerb = min(albedo * 1.3, vec3(1.0));
    if (vLocalNormal.y < 0.5) return kerb;
    float edge = min(vScale.x * 0.5 - abs(vLocal.x), vScale.z * 0.5 - abs(vLocal.z));
    if (edge < 0.3) return kerb;
    vec2 joint = fract(vLocal.xz / 1.5);
    return (joint.x < 0.03 || joint.y < 0.03) ? albedo * 0.85 : albedo;
}
#endif

void main() {
    vec3 albedo = vColor.rgb;
    vec3 glow = vEmission;
    float alpha = vColor.a;
#if PATTERN == 1
    albedo = Facade(albedo, glow);
#elif PATTERN == 2
    albedo = Road(albedo);
#elif PATTERN == 3
    albedo = Pavement(albedo);
#elif PATTERN == 4
    // A soft shadow: dark in the middle, gone at the edge.
    vec2 r = vLocal.xz / max(vScale.xz * 0.5, vec2(1e-3));
    alpha *= 1.0 - smoothstep(0.3, 1.0, length(r));
#endif
    vec3 color = albedo * vLight + glow;
#if LIGHTS > 0
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    color += albedo * Lamps(vWorld, n);
#endif
#if PIXEL_FOG
    float d = distance(vWorld, uCameraPosition);
    float fog = clamp(uFogLinear.x + uFogLinear.y * d, 0.0, 1.0) *
                exp2(-(uFogExp.x * d + uFogExp.y * d * d));
#else
    float fog = vFog;  // exact enough over a small thing's triangles
#endif
    fragColor = vec4(mix(uFogColor, color, fog), alpha);
}
)";

// The sky: drawn after the opaque scene at the far plane, so only the pixels nothing covers pay
// for it. A gradient from the horizon up, and the sun's disc with its glow.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uToSun;      // unit vector toward the sun
uniform vec3 uSunColor;   // zero when there is no sun
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDirection);
    float up = clamp(d.y * 2.5, 0.0, 1.0);
    vec3 sky = mix(uHorizon, uTop, sqrt(up));
    float c = max(dot(d, uToSun), 0.0);
    float disc = smoothstep(0.99955, 0.9998, c);
    // c^8 and c^64 by squaring: a software renderer's pow is a logarithm and an exponential.
    float c8 = c * c;
    c8 *= c8;
    c8 *= c8;
    float c64 = c8 * c8;  // c^16
    c64 *= c64;           // c^32
    c64 *= c64;
    float glow = c64 * 0.35 + c8 * 0.12;
    fragColor = vec4(sky + uSunColor * (disc * 2.0 + glow), 1.0);
}
)";

}  // namespace engine::frontend::shaders
