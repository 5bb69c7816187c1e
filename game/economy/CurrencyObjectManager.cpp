#include "game/economy/CurrencyObjectManager.h"

#include "game/economy/CurrencyObject.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace br {

void CurrencyObjectManager::AddCurrencyObject(CurrencyType currencyType, Vec3 position, SceneObject* targetPosition,
                                              bool randomPosition) {
    if (!currencyObjectPrefab.Valid()) return;
    SceneObject& copy = currencyObjectPrefab.Instantiate(GetScene(), &Object(), position, math::kIdentity);
    if (CurrencyObject* currency = copy.GetComponent<CurrencyObject>())
        currency->Init(currencyType, targetPosition, randomPosition);
}

void CurrencyObjectManager::AddCurrencyObjects(CurrencyType currencyType, Vec3 position, SceneObject* targetPosition,
                                               int numberOfCurrency) {
    for (int i = 0; i < numberOfCurrency; ++i) AddCurrencyObject(currencyType, position, targetPosition, true);
}

Vec3 CurrencyObjectManager::WorldToInterfacePoint(const Vec3& world) const {
    const Camera* camera = Camera::Main(GetScene());
    if (!camera) return world;
    const Vec3 screen = camera->WorldToScreenPoint(world);
    const Canvas* canvas = Canvas::Of(Object());
    if (!canvas) return Vec3(screen.x, screen.y, 0.0f);
    // The camera's pixels are those of the window the canvas is scaled to.
    const Vec2 point = canvas->ScreenToCanvas(Vec2(screen.x, screen.y));
    return Vec3(point.x, point.y, 0.0f);
}

Vec3 CurrencyObjectManager::InterfacePointOf(const SceneObject& object) const {
    if (Canvas::Of(object)) return object.Position();
    return WorldToInterfacePoint(object.Position());
}

}   // namespace br
