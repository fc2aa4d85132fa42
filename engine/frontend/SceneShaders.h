#pragma once
// GLSL sources of the scene drawer.
namespace engine::frontend::shaders {

// Sun and ambient light per vertex (exact on flat faces, which most of a city is); the lamps
// that reach an object per pixel, so their pools of light stay round on big faces and the street.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
layout(location = 8) in vec4 iLights;
uniform mat4 uViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vSunAmbient;
out vec4 vColor;
out vec3 vEmission;
flat out vec4 vLights;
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
    vSunAmbient = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);
    vWorld = world.xyz;
    vColor = iColor;
    vEmission = iEmission.rgb;
    vLights = iLights;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
#define MAX_OBJECT_LIGHTS 4
#define MAX_LIGHTS 8
in vec3 vWorld;
in vec3 vNormal;
in vec3 vSunAmbient;
in vec4 vColor;
in vec3 vEmission;
flat in vec4 vLights;      // indices of the lamps reaching this object, -1 after the last
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
// Fog of every mode in one branch-free form:
// clamp(uFogLinear.x + uFogLinear.y * d) * exp2(-(uFogExp.x * d + uFogExp.y * d * d)).
uniform vec2 uFogLinear;
uniform vec2 uFogExp;
uniform vec4 uLightPositionRange[MAX_LIGHTS];
uniform vec4 uLightColor[MAX_LIGHTS];
uniform vec4 uLightDirectionCos[MAX_LIGHTS];  // spot direction, cos of the half angle (-1: point)
out vec4 fragColor;

void main() {
    vec3 light = vSunAmbient;
    if (vLights.x >= 0.0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        for (int k = 0; k < MAX_OBJECT_LIGHTS; ++k) {
            int i = int(vLights[k]);
            if (i < 0) break;
            vec3 toLight = uLightPositionRange[i].xyz - vWorld;
            float d = length(toLight);
            float range = uLightPositionRange[i].w;
            vec3 l = toLight / max(d, 1e-4);
            float falloff = max(1.0 - d / range, 0.0);
            float a = falloff * falloff * max(dot(n, l), 0.0);
            float cosHalf = uLightDirectionCos[i].w;
            if (cosHalf > -1.0) {
                float c = dot(-l, uLightDirectionCos[i].xyz);
                a *= smoothstep(cosHalf, mix(cosHalf, 1.0, 0.2), c);
            }
            light += uLightColor[i].rgb * a;
        }
    }
    vec3 color = vColor.rgb * light + vEmission;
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
