/*
 * Keeps a multisampled colour and depth-stencil framebuffer matched to the requested size. Ensure
 * comes before drawing and is cheap to repeat, since it reuses the buffers or recalls a refusal
 * while the request is unchanged. ResolveInto then copies the finished colour to another
 * framebuffer.
 */
#include "platform/window/MultisampleTarget.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/gl/Gl.h"

namespace br {

MultisampleTarget::~MultisampleTarget() { Release(); }

int MultisampleTarget::SupportedSamples(int wanted) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    const int samples = std::min(wanted, static_cast<int>(most));
    // One sample per pixel is no multisampling, so a limit below 2 counts as none.
    return samples >= 2 ? samples : 0;
}

void MultisampleTarget::Release() {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_color) glDeleteRenderbuffers(1, &_color);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    _fbo = _color = _depth = 0;
    _width = _height = _samples = 0;
}

bool MultisampleTarget::Ensure(int width, int height, int samples) {
    if (width <= 0 || height <= 0 || samples < 2) return false;
    if (_fbo && width == _width && height == _height && samples == _samples) return true;
    if (_failed && width == _width && height == _height && samples == _samples) return false;
    // Release zeroes the stored size, so it has to run before the new one is saved.
    Release();
    _width = width;
    _height = height;
    _samples = samples;
    glGenRenderbuffers(1, &_color);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Ensure leaves framebuffer 0 bound when it builds; the caller must bind Framebuffer() itself
    // before drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // Empties GL's error flags, so that a refused allocation is not reported by some later check.
    while (glGetError() != GL_NO_ERROR) {}
    if (complete) {
        _failed = false;
        return true;
    }
    Log::Info("Anti-aliasing: the driver refuses a " + std::to_string(samples) + "x multisampled framebuffer of " +
              std::to_string(width) + " x " + std::to_string(height) + "; drawing without");
    Release();
    // Stored again after Release cleared them, because the refusal test above compares with these
    // values.
    _width = width;
    _height = height;
    _samples = samples;
    _failed = true;
    return false;
}

void MultisampleTarget::ResolveInto(unsigned target) const {
    if (!_fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Source and target rectangles are equal because a multisampled blit cannot scale. Depth is
    // not copied.
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}   // namespace br
