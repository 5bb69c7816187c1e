#include "game/economy/CurrencyObjectManager.h"

#include "game/economy/CurrencyObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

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

} // namespace br
