#pragma once
#include "game/economy/CurrencyType.h"
#include "game/flow/Singleton.h"
#include "platform/core/MathUtil.h"
#include "platform/scene/Template.h"

namespace br {

class SceneObject;

// Makes the small coin and key pictures that fly across the interface to their counters.
// They are decoration: the balance has changed before they start.
class CurrencyObjectManager : public Singleton<CurrencyObjectManager> {
public:
    Template currencyObjectPrefab;   // editor: a CurrencyObject under this manager's object

    void AddCurrencyObject(CurrencyType currencyType, Vec3 position, SceneObject* targetPosition, bool randomPosition);
    void AddCurrencyObjects(CurrencyType currencyType, Vec3 position, SceneObject* targetPosition,
                            int numberOfCurrency);
};

} // namespace br
