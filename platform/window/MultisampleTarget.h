#pragma once

namespace br {

// An offscreen framebuffer with several samples per pixel that the game view is drawn into
// and then resolved onto the window: anti-aliasing that does not depend on the display
// offering a multisampled window (many, Xvfb among them, do not, or do so in name only).
// Needs the GL context current.
class MultisampleTarget {
public:
    MultisampleTarget() = default;
    ~MultisampleTarget();
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;

    // Samples the driver allows, up to `wanted`; 0 when it allows none (then Ensure fails).
    static int SupportedSamples(int wanted);

    // Makes or remakes the buffers for a drawable of width x height; false, with nothing
    // made, when the driver refuses them (the caller then draws straight to the window).
    bool Ensure(int width, int height, int samples);
    unsigned Framebuffer() const { return _fbo; }
    int Samples() const { return _samples; }
    // Resolves the samples onto framebuffer `target` (0: the window), the whole drawable.
    void ResolveInto(unsigned target) const;
    void Release();

private:
    unsigned _fbo = 0, _color = 0, _depth = 0;
    int _width = 0, _height = 0, _samples = 0;
    bool _failed = false;   // refused once for this size and count: not asked again each frame
};

}   // namespace br
