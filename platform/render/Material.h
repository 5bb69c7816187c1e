#pragma once
#include <string>
#include <utility>

#include "platform/core/MathUtil.h"
#include "platform/render/Color.h"

namespace br {

// What a surface looks like: a main colour, optionally a texture with an offset and scale.
// Materials loaded from resources are shared (std::shared_ptr) by every renderer that shows
// them; a renderer that changes its look gets its own copy (MeshRenderer::GetMaterial).
class Material {
public:
    std::string name;
    Color mainColor = Color::White();
    std::string texture;        // asset name of the main texture; empty for plain colour
    Vec2 textureOffset{0.0f};   // the main texture's offset, for scrolling surfaces
    Vec2 textureScale{1.0f};

    Material() = default;
    explicit Material(std::string materialName, const Color& color = Color::White())
        : name(std::move(materialName)), mainColor(color) {}
};

}   // namespace br
