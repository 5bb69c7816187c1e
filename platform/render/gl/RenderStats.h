#pragma once
#include <cstddef>
#include <cstdint>

namespace br {

// What one frame cost the GPU side, counted where the draws are issued.
struct RenderStats {
    std::uint32_t drawCalls = 0;
    std::uint64_t triangles = 0;
    std::uint32_t instances = 0;
    std::uint32_t renderers = 0;   // mesh renderers the main camera drew
    std::uint32_t shadowCasters = 0;
    std::uint32_t cameras = 0;   // cameras drawn, render textures included

    void Add(const RenderStats& o) {
        drawCalls += o.drawCalls;
        triangles += o.triangles;
        instances += o.instances;
        renderers += o.renderers;
        shadowCasters += o.shadowCasters;
        cameras += o.cameras;
    }
};

// A rectangle of the window's framebuffer, in pixels from the bottom-left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}   // namespace br
