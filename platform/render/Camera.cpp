/*
 * Maps between world space and viewport pixels, and picks the scene's main camera.
 * WorldToScreenPoint goes from world to pixels; ScreenToWorldPoint and ScreenPointToRay go back,
 * both through LocalDirection. These three work from the object's pose, field of view and viewport
 * directly, without the matrices, so a change of projection has to be made in both places.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace br {

float Camera::Aspect() const { return viewportSize.y > 0.0f ? viewportSize.x / viewportSize.y : 1.0f; }

Mat4 Camera::ViewMatrix() const {
    // Built from position and rotation alone, so the object's scale does not affect the view.
    const Mat4 world = glm::translate(Mat4(1.0f), Object().Position()) * glm::mat4_cast(Object().Rotation());
    return glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 local = glm::inverse(Object().Rotation()) * (world - Object().Position());
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point in the camera's plane has no projection; push it a hair forward instead of
    // dividing by zero.
    float z = local.z;
    if (std::abs(z) < 1e-6f) z = 1e-6f;
    const float ndcX = local.x / (z * tanHalf * Aspect());
    const float ndcY = local.y / (z * tanHalf);
    // Returns the true depth, not the nudged one. With the default viewport, a point straight
    // ahead at depth 5 gives (540, 960, 5).
    return {(ndcX + 1.0f) * 0.5f * viewportSize.x, (ndcY + 1.0f) * 0.5f * viewportSize.y, local.z};
}

Vec3 Camera::LocalDirection(const Vec2& screen) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float ndcX = screen.x / viewportSize.x * 2.0f - 1.0f;
    const float ndcY = screen.y / viewportSize.y * 2.0f - 1.0f;
    // Left unnormalised so that z stays 1 and callers can scale by depth. At the default settings
    // pixel (1080, 960) has ndc (1, 0) and gives about (0.325, 0, 1).
    return {ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1.0f};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return Object().Position() + Object().Rotation() * (LocalDirection(Vec2(screen)) * screen.z);
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Vec3 local = LocalDirection(screen);
    const Quat rot = Object().Rotation();
    return Ray{Object().Position() + rot * (local * nearClipPlane), glm::normalize(rot * local)};
}

namespace {
// Walks the tree rather than listing every camera first: a flying picture asks for the main
// camera in the middle of a race, where nothing may allocate.
Camera* FindMain(const SceneObject& object, Camera*& first) {
    // An inactive object hides its whole subtree. Otherwise the walk is depth first, parent before
    // children, and `first` carries the fallback across all roots.
    if (!object.ActiveInHierarchy()) return nullptr;
    for (const auto& c : object.Components()) {
        Camera* camera = dynamic_cast<Camera*>(c.get());
        if (!camera || !camera->IsActiveAndEnabled()) continue;
        if (object.CompareTag("MainCamera")) return camera;
        if (!first) first = camera;
    }
    for (const SceneObject* child : object.Children())
        if (Camera* main = FindMain(*child, first)) return main;
    return nullptr;
}
}   // namespace

Camera* Camera::Main(const Scene& scene) {
    Camera* first = nullptr;
    for (const SceneObject* root : scene.Roots())
        if (Camera* main = FindMain(*root, first)) return main;
    return first;
}

}   // namespace br
