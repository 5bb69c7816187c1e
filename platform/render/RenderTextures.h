#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/SceneSystem.h"

namespace br {

struct RenderTextureDesc {
    std::uint32_t id = 0;
    int width = 0;
    int height = 0;
    int depthBits = 0;
};

// The scene's render textures: cameras draw into them (Camera::targetTexture) and raw images
// show them (UiRawImage::renderTexture), both by id. The renderer makes the GPU side for each
// description it finds here. Reach it with scene.GetOrAddSystem<RenderTextures>().
class RenderTextures : public SceneSystem {
public:
    // Returns the new texture's id (never 0). Sizes below 1 become 1.
    std::uint32_t Create(int width, int height, int depthBits = 24);
    // nullptr for an unknown or released id.
    const RenderTextureDesc* Find(std::uint32_t id) const;
    void Release(std::uint32_t id);
    const std::vector<RenderTextureDesc>& All() const { return _textures; }

private:
    std::vector<RenderTextureDesc> _textures;
    std::uint32_t _lastId = 0;
};

}   // namespace br
