/*
 * Holds the camera at an offset from its target and eases it there on each physics step. A
 * LoadLevel event raises two flags, one used up by the next frame and one by the next physics
 * step; each places the camera outright, so the snap does not depend on which comes first.
 */
#include "game/characters/CameraController.h"

#include <algorithm>

#include "game/flow/GameManager.h"
#include "platform/scene/SceneObject.h"

namespace br {

Vec3 CameraController::targetPosition() const {
    const Vec3 base = target ? target->Position() : Vec3(0.0f);
    // Height raises and backs off the camera equally: with the default distance and a height of 3
    // the offset is (0, 13, -11).
    return base + distance + Vec3(0.0f, _hight, -_hight);
}

void CameraController::OnCreate() {
    if (GameManager* gm = GameManager::Instance())
        _loadLevelSubscription = gm->SubscribeEvent(GameEventType::LoadLevel, [this] {
            _reset = true;
            _placeBeforeDrawing = true;
        });
}

// The camera normally lives as long as the bus; a camera removed earlier must not be called.
void CameraController::OnDestroy() { _loadLevelSubscription.Release(); }

void CameraController::OnPhysicsStep(float dt) { Move(dt); }

void CameraController::OnFrame(float) {
    if (!_placeBeforeDrawing) return;
    _placeBeforeDrawing = false;
    Place();
}

void CameraController::Place() {
    SceneObject& self = Object();
    self.SetPosition(targetPosition());
    const Vec3 targetPoint = target ? target->Position() : Vec3(0.0f);
    const Vec3 look = targetPoint - self.Position() + Vec3(0.0f, 2.0f, 0.0f);
    if (glm::dot(look, look) > 1e-12f) self.SetRotation(math::LookRotation(look));
}

void CameraController::Move(float dt) {
    SceneObject& self = Object();
    const Vec3 t = targetPosition();
    if (_reset) {
        // In place and already looking at the target, so no drawn frame shows it turning.
        _reset = false;
        Place();
        return;
    }
    // A 0.02 s step gives 0.2, closing a fifth of the gap; the clamp keeps a long step from
    // overshooting.
    const float k = std::clamp(_speed * dt, 0.0f, 1.0f);
    const Vec3 p = self.Position();
    self.SetPosition(Vec3(t.x, p.y + (t.y - p.y) * k, p.z + (t.z - p.z) * k));
    const Vec3 targetPoint = target ? target->Position() : Vec3(0.0f);
    const Vec3 look = targetPoint - self.Position() + Vec3(0.0f, 2.0f, 0.0f);
    self.SetRotation(math::Slerp(self.Rotation(), math::LookRotation(look), std::clamp(_speed, 0.0f, 1.0f)));
}

}   // namespace br
