#pragma once
#include <cstdint>

#include "platform/core/MathUtil.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"

namespace br {

class Scene;

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};   // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective camera at its object's position, looking along the object's forward (+Z).
// The view keeps the engine's +Z-forward convention: the object's +X is screen right and +Y
// screen up, so a camera behind a racer sees world +X on the right, as the joystick expects.
// That view is mirror-imaged against OpenGL's usual one; a renderer using ViewMatrix() and
// ProjectionMatrix() as given must treat clockwise triangles as front faces.
// Screen points are pixels of viewportSize from the bottom-left, y up.
class Camera : public Component {
public:
    static constexpr bool kListedInScene = true;   // the window fits and draws every camera each frame
    float fieldOfView = 60.0f;                     // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Vec2 viewportSize{1080.0f, 1920.0f};       // pixels: the window's, or the target texture's
    std::uint32_t targetTexture = 0;           // a RenderTextures id; 0 draws to the window
    std::uint32_t cullingMask = 0xFFFFFFFFu;   // bit n set: objects of layer n are drawn
    Color backgroundColor{0.55f, 0.75f, 0.95f, 1.0f};
    int depth = 0;   // cameras draw in increasing depth

    float Aspect() const;
    // World to camera space: x right, y up, z forward.
    Mat4 ViewMatrix() const;
    // Camera space to clip space, depth -1 at the near plane and 1 at the far plane.
    Mat4 ProjectionMatrix() const;

    // x and y in screen pixels; z the distance in front of the camera along its forward,
    // negative for a point behind it (whose x and y are then mirrored and meaningless).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The world point at screen (x, y) and z units in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // The ray from the near plane through a screen point.
    Ray ScreenPointToRay(const Vec2& screen) const;

    // The enabled camera of an active object tagged "MainCamera", else the first enabled one;
    // nullptr when the scene has none.
    static Camera* Main(const Scene& scene);

private:
    Vec3 LocalDirection(const Vec2& screen) const;   // through the pixel, z = 1
};

}   // namespace br
