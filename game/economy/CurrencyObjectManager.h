#pragma once
#include "game/economy/CurrencyType.h"
#include "game/flow/Singleton.h"
#include "platform/core/MathUtil.h"
#include "platform/scene/Template.h"

namespace br {

class SceneObject;

// Makes the small coin and key pictures that fly across the interface to their counters.
// They are decoration: the balance has changed before they start. The manager's object lies
// on the interface canvas, and every flying picture is made under it.
class CurrencyObjectManager : public Singleton<CurrencyObjectManager> {
public:
    Template currencyObjectPrefab;   // set by the assembly: a CurrencyObject under this manager's object

    void AddCurrencyObject(CurrencyType currencyType, Vec3 position, SceneObject* targetPosition, bool randomPosition);
    void AddCurrencyObjects(CurrencyType currencyType, Vec3 position, SceneObject* targetPosition,
                            int numberOfCurrency);

    // Where a world point shows on the interface: projected by the main camera and scaled to
    // canvas units (the camera's screen pixels as they are when there is no canvas; the point
    // itself when there is no camera).
    Vec3 WorldToInterfacePoint(const Vec3& world) const;
    // Where a start object shows on the interface: an interface element's own position, or a
    // scene object's position projected as above.
    Vec3 InterfacePointOf(const SceneObject& object) const;
};

}   // namespace br
