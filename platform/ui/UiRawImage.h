#pragma once
#include <cstdint>
#include <string>

#include "platform/render/Color.h"
#include "platform/scene/Component.h"

namespace br {

// Shows a texture in its object's UiRect: a render texture by its id when set (the
// RenderTextures of the scene issue the ids), else the named texture asset.
class UiRawImage : public Component {
public:
    std::uint32_t renderTexture = 0;   // 0: none
    std::string texture;               // asset name, shown while renderTexture is 0
    Color color = Color::White();
};

}   // namespace br
