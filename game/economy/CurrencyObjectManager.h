#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/economy/CurrencyType.h"
#include "game/flow/Singleton.h"
#include "platform/core/MathUtil.h"
#include "platform/scene/ObjectId.h"
#include "platform/scene/Template.h"

namespace br {

class CurrencyObject;
class SceneObject;

// Makes the small coin and key pictures that fly across the interface to their counters.
// They are decoration: the balance has changed before they start. The manager's object lies
// on the interface canvas, and every flying picture is under it while it flies. A picture
// that arrived waits hidden, off the canvas, to be handed out again: copying the template
// allocates, and a key is picked up in the middle of a race.
class CurrencyObjectManager : public Singleton<CurrencyObjectManager> {
public:
    Template currencyObjectPrefab;   // set by the assembly: a CurrencyObject under this manager's object

    // Made before the first frame: AddCoin always sends 21 coins, the three chests a set of
    // keys opens pay a burst each within about a second, and FullKey sends 3 keys; a key
    // picked up or the coin booster mid-race fly within that.
    static constexpr std::size_t kSparePictures = 3 * 21 + 3;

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

    std::size_t CountSpare() const { return _spares.size(); }

    void OnStart() override;
    void OnDestroy() override;

private:
    struct Spare {
        CurrencyObject* picture;
        ObjectId id;
    };

    SceneObject* MakePicture(SceneObject& parent);
    SceneObject& SpareParent();
    SceneObject* TakeSpare();
    void TakeBack(CurrencyObject& picture, std::uint32_t generation);
    void DropSpares();

    std::vector<Spare> _spares;
    ObjectId _spareParent;           // an inactive root object holding the waiting pictures
    Template _sparePrefab;           // what the waiting pictures are copies of
    std::uint32_t _generation = 0;   // counts template changes; older copies are not kept
};

}   // namespace br
