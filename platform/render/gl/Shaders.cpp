/*
 * Holds the GLSL bodies of the drawing passes, without version or precision lines, which
 * GlShader::Source adds. Each pass is a vertex and fragment pair whose `out` and `in` names must
 * match. Mesh, depth and outline share the instanced inputs at locations 0 to 6, particles and
 * plain coloured geometry have their own, and the sky needs no vertex data. Pattern numbers and
 * the opacity limit are shared with RenderQueue, so they must change on both sides.
 */
#include "platform/render/gl/Shaders.h"

namespace br {
namespace {

// Shared by the passes that read the instance matrix.
#define BR_INSTANCE_INPUTS                                                                                             \
    "layout(location = 0) in vec3 aPosition;\n"                                                                        \
    "layout(location = 1) in vec3 aNormal;\n"                                                                          \
    "layout(location = 2) in vec4 aPaint;\n"                                                                           \
    "layout(location = 3) in vec4 aModel0;\n"                                                                          \
    "layout(location = 4) in vec4 aModel1;\n"                                                                          \
    "layout(location = 5) in vec4 aModel2;\n"                                                                          \
    "layout(location = 6) in vec4 aModel3;\n"

// The paint's alpha selects the tint: below 0.5 the vertex keeps its own colour, below 1.5 it
// takes slot 0, otherwise slot 1. Opacity comes from slot 0 alone. For a scale of (2, 1, 1) the
// cofactors are (1, 2, 2), the same direction as the inverse transpose (0.5, 1, 1). A mirrored
// model has a negative determinant, which would turn the normals inwards, so `side` turns them
// back. Normals leave here unnormalised and may be zero.
constexpr std::string_view kMeshVertex = BR_INSTANCE_INPUTS R"(
layout(location = 7) in vec4 aColor0;
layout(location = 8) in vec4 aColor1;
layout(location = 9) in vec4 aParams;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
out vec4 vLight;
out vec4 vParams;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The cofactor matrix turns normals like the inverse transpose, and stays defined for
    // a model squashed flat (a brick popping in from scale 0).
    mat3 m = mat3(model);
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float side = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
    vNormal = cof * aNormal * side;
    vec3 tint = aPaint.a < 0.5 ? vec3(1.0) : (aPaint.a < 1.5 ? aColor0.rgb : aColor1.rgb);
    vColor = vec4(aPaint.rgb * tint, aColor0.a);
    vWorld = world.xyz;
    vLight = uLightViewProj * world;
    vParams = aParams;
    gl_Position = uViewProj * world;
}
)";

// A zero normal from a flattened model falls back to straight up instead of dividing by zero.
// Points outside the shadow map count as lit. The depth bias grows from 0.0015 facing the light to
// 0.0055 edge-on, where a surface would otherwise shadow itself. Lava keeps 60 percent of its
// unlit colour, so it glows in the dark. Fog is squared to start gently: with a range of 70 to
// 220, a point at 145 is halfway and gets a quarter of the fog colour.
constexpr std::string_view kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
in vec4 vLight;
in vec4 vParams;
uniform vec3 uLightDirection;   // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowsOn;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uTime;
layout(location = 0) out vec4 fragColor;

float ShadowAt(vec3 n) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - max(dot(n, -uLightDirection), 0.0);
    float bias = 0.0015 + 0.004 * slope;
    // Four filtered taps (each already a 2 x 2 comparison) soften the edge at little cost.
    float lit = 0.0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            lit += texture(uShadowMap, vec3(p.xy + (vec2(float(x), float(y)) - 0.5) * 1.5 * uShadowTexel, p.z - bias));
    return lit * 0.25;
}

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

// Surfaces with a texture name get a pattern in world space that the texture offset scrolls.
vec3 Pattern(vec3 base, float kind, vec2 offset) {
    vec2 uv = vWorld.xz * 0.35 + offset * 4.0;
    if (kind < 1.5) {   // lava: glowing cracks between dark crust
        float n = Noise(uv) * 0.65 + Noise(uv * 2.7 + 3.1) * 0.35;
        float glow = smoothstep(0.42, 0.62, n);
        return mix(base * vec3(0.45, 0.12, 0.05), vec3(1.0, 0.78, 0.25), glow);
    }
    if (kind < 2.5) {   // water: soft bright ripples
        float n = Noise(uv * 1.5) * 0.6 + Noise(uv * 3.1 - 1.7) * 0.4;
        return mix(base * 0.8, vec3(0.85, 0.95, 1.0), smoothstep(0.55, 0.8, n));
    }
    float stripe = step(0.5, fract(uv.x + uv.y));
    return base * mix(0.8, 1.05, stripe);
}

// Floors: large tiles of two close shades with soft seams and a little mottling on top, and
// darker sides, so a pale floor still shows its shape and how far it runs.
vec3 Tiles(vec3 base, vec3 n) {
    if (n.y < 0.5) return base * 0.78;
    vec2 uv = vWorld.xz * 0.5;
    vec2 cell = floor(uv);
    vec2 f = fract(uv);
    float checker = mod(cell.x + cell.y, 2.0);
    float seam = min(min(f.x, 1.0 - f.x), min(f.y, 1.0 - f.y));
    float shade = mix(0.94, 1.0, checker) * mix(0.86, 1.0, smoothstep(0.0, 0.04, seam));
    shade *= 0.96 + 0.06 * Noise(vWorld.xz * 1.7);
    return base * shade;
}

void main() {
    float len = length(vNormal);
    vec3 n = len > 1e-8 ? vNormal / len : vec3(0.0, 1.0, 0.0);
    vec3 base = vColor.rgb;
    bool emissive = false;
    if (vParams.x > 3.5) {
        base = Tiles(base, n);
    } else if (vParams.x > 0.5) {
        base = Pattern(base, vParams.x, vParams.yz);
        emissive = vParams.x < 1.5;
    }
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    float shadow = (uShadowsOn > 0.5 && vParams.w > 0.5) ? ShadowAt(n) : 1.0;
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 color = base * (ambient + uLightColor * diffuse * shadow);
    if (emissive) color = mix(color, base, 0.6);
    float alpha = vColor.a;
    if (alpha < 0.99) {
        // See-through surfaces read as glass: a bright rim where they turn away from the eye
        // and a highlight of the light, so a faint bubble still shows its shape.
        vec3 toEye = normalize(uCameraPosition - vWorld);
        float facing = abs(dot(n, toEye));
        float rim = pow(1.0 - facing, 2.5);
        float highlight = pow(max(dot(reflect(uLightDirection, n), toEye), 0.0), 24.0);
        color += base * rim * 0.6 + uLightColor * highlight * 0.9;
        alpha = clamp(alpha + rim * 0.55 + highlight * 0.5, 0.0, 1.0);
    }
    float d = distance(vWorld, uCameraPosition);
    float fog = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    color = mix(color, uFogColor, fog * fog);
    fragColor = vec4(color, alpha);
}
)";

// Must place vertices just as kMeshVertex does for vLight, since the shadow test compares the two
// depths.
constexpr std::string_view kDepthVertex = BR_INSTANCE_INPUTS R"(
uniform mat4 uLightViewProj;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProj * (model * vec4(aPosition, 1.0));
}
)";

// The depth written by the rasteriser is the result that counts; the colour is a constant.
constexpr std::string_view kDepthFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

constexpr std::string_view kOutlineVertex = BR_INSTANCE_INPUTS R"(
layout(location = 7) in vec4 aColor;
layout(location = 9) in vec4 aParams;
uniform mat4 uViewProj;
uniform vec2 uViewport;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Out from the model's centre rather than along the faceted normals, so the hull stays
    // closed at the corners.
    vec3 away = world.xyz - model[3].xyz;
    vec4 clip = uViewProj * world;
    vec4 ahead = uViewProj * vec4(world.xyz + away * 0.01, 1.0);
    vec2 dir = ahead.xy / ahead.w - clip.xy / clip.w;
    float len = length(dir);
    if (len > 1e-6) clip.xy += dir / len * aParams.x * 2.0 / uViewport * clip.w;
    vColor = aColor;
    gl_Position = clip;
}
)";

constexpr std::string_view kOutlineFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Positions are taken as world space already; there is no model matrix.
constexpr std::string_view kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The colour is blended between vertices, so a strip can fade along its length through vertex
// alpha.
constexpr std::string_view kColorFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Builds a quad that faces the camera by spinning the corner and laying it along the camera's
// right and up axes. The inputs at locations 1 to 3 follow the field order of ParticleInstance.
// The fragment stage gets the corner before the spin, so its shape is cut in the quad's own frame.
constexpr std::string_view kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentre;   // xyz position, w size
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;    // x: 0 round, 1 square; y: spin angle
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec4 vColor;
out vec2 vCorner;
out float vSquare;
void main() {
    float c = cos(aShape.y);
    float s = sin(aShape.y);
    vec2 corner = vec2(aCorner.x * c - aCorner.y * s, aCorner.x * s + aCorner.y * c);
    vec3 world = aCentre.xyz + (uCameraRight * corner.x + uCameraUp * corner.y) * aCentre.w;
    vColor = aColor;
    vCorner = aCorner;
    vSquare = aShape.x;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// `r` reaches 1 at half a unit from the centre. Round particles are cut off there and fade from
// 0.6 outwards, with half the opacity left at 0.8; square ones fill the quad.
constexpr std::string_view kParticleFragment = R"(
in vec4 vColor;
in vec2 vCorner;
in float vSquare;
layout(location = 0) out vec4 fragColor;
void main() {
    float r = length(vCorner) * 2.0;
    if (vSquare < 0.5 && r > 1.0) discard;
    float soft = vSquare < 0.5 ? 1.0 - smoothstep(0.6, 1.0, r) : 1.0;
    fragColor = vec4(vColor.rgb, vColor.a * soft);
}
)";

// Vertex numbers 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one triangle larger than the
// screen. Its depth is the far plane, so against a depth buffer cleared to 1 the test must let
// equal values pass or be off.
constexpr std::string_view kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // Three corners that cover the screen, from the vertex number alone.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr std::string_view kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform float uStars;       // 0 none .. 1 a clear night
uniform vec3 uSunDirection; // towards the sun or moon
uniform float uSunSize;     // 0 hides the disc
uniform vec3 uSunColor;
layout(location = 0) out vec4 fragColor;
float Hash(vec3 p) { return fract(sin(dot(p, vec3(127.1, 311.7, 74.7))) * 43758.5453); }
void main() {
    vec4 near = uInverseViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 color = mix(uHorizon, uZenith, smoothstep(0.0, 0.7, up));
    if (uStars > 0.0) {
        // Stars fixed to the sky's directions: one chance per cell, small and round.
        vec3 cell = floor(dir * 90.0);
        float h = Hash(cell);
        vec3 centre = (cell + 0.2 + 0.6 * vec3(Hash(cell + 1.7), Hash(cell + 3.1), Hash(cell + 5.3))) / 90.0;
        float d = length(dir - normalize(centre)) * 90.0;
        float star = step(1.0 - 0.08 * uStars, h) * (1.0 - smoothstep(0.05, 0.22, d));
        color += vec3(star * smoothstep(0.02, 0.25, up) * (0.6 + 0.4 * Hash(cell + 9.0)));
    }
    if (uSunSize > 0.0) {
        float c = dot(dir, normalize(uSunDirection));
        float disc = smoothstep(cos(uSunSize), cos(uSunSize * 0.85), c);
        float glow = pow(max(c, 0.0), 64.0) * 0.35;
        color = mix(color, uSunColor, clamp(disc + glow, 0.0, 1.0));
    }
    fragColor = vec4(color, 1.0);
}
)";

#undef BR_INSTANCE_INPUTS

}   // namespace

// The views point at string literals, so they stay valid for the whole run and can be kept without
// copying.
std::string_view Shaders::MeshVertex() { return kMeshVertex; }
std::string_view Shaders::MeshFragment() { return kMeshFragment; }
std::string_view Shaders::DepthVertex() { return kDepthVertex; }
std::string_view Shaders::DepthFragment() { return kDepthFragment; }
std::string_view Shaders::OutlineVertex() { return kOutlineVertex; }
std::string_view Shaders::OutlineFragment() { return kOutlineFragment; }
std::string_view Shaders::ColorVertex() { return kColorVertex; }
std::string_view Shaders::ColorFragment() { return kColorFragment; }
std::string_view Shaders::SkyVertex() { return kSkyVertex; }
std::string_view Shaders::SkyFragment() { return kSkyFragment; }
std::string_view Shaders::ParticleVertex() { return kParticleVertex; }
std::string_view Shaders::ParticleFragment() { return kParticleFragment; }

}   // namespace br
