/*
 * Keeps descriptions in a plain list and numbers them from a rising counter, so releasing a
 * texture does not free its id for the next one.
 */
#include "platform/render/RenderTextures.h"

#include <algorithm>

namespace br {

std::uint32_t RenderTextures::Create(int width, int height, int depthBits) {
    const std::uint32_t id = ++_lastId;
    _textures.push_back({id, std::max(width, 1), std::max(height, 1), std::max(depthBits, 0)});
    return id;
}

const RenderTextureDesc* RenderTextures::Find(std::uint32_t id) const {
    // The result points into the vector, so a later Create or Release can invalidate it.
    for (const auto& t : _textures)
        if (t.id == id) return &t;
    return nullptr;
}

void RenderTextures::Release(std::uint32_t id) {
    std::erase_if(_textures, [id](const RenderTextureDesc& t) { return t.id == id; });
}

}   // namespace br
