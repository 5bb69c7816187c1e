#pragma once
#include <string_view>

namespace br {

// The renderer's shader bodies, in the subset GLSL 3.30 core and GLSL ES 3.00 share (see
// GlShader::Source for the version lines).
struct Shaders {
    // Instanced lit meshes: locations 0-2 vertex (position, normal, paint), 3-6 the model
    // matrix, 7-8 the material colours, 9 the pattern/shadow parameters.
    static std::string_view MeshVertex();
    static std::string_view MeshFragment();
    // Depth only, for the shadow map.
    static std::string_view DepthVertex();
    static std::string_view DepthFragment();
    // Inverted hulls pushed out by a width in pixels.
    static std::string_view OutlineVertex();
    static std::string_view OutlineFragment();
    // Unlit coloured triangles in the world (trails).
    static std::string_view ColorVertex();
    static std::string_view ColorFragment();
    // The sky behind everything: one screen-filling triangle, lighter towards the horizon.
    static std::string_view SkyVertex();
    static std::string_view SkyFragment();
    // Camera-facing particle quads, instanced.
    static std::string_view ParticleVertex();
    static std::string_view ParticleFragment();
};

}   // namespace br
