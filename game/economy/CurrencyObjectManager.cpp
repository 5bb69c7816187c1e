/*
 * Keeps a stock of hidden pictures and lends them out one flight at a time. OnStart fills the
 * stock, AddCurrencyObject moves a picture from it onto this manager's object and starts the
 * flight, and the callback planted by MakePicture brings it back through TakeBack on arrival. The
 * stock serves one template at a time: every copy's callback carries the generation number it was
 * made under, which tells current copies from outdated ones.
 */
#include "game/economy/CurrencyObjectManager.h"

#include <algorithm>

#include "game/economy/CurrencyObject.h"
#include "platform/core/MathUtil.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace br {

void CurrencyObjectManager::OnStart() {
    if (!currencyObjectPrefab.Valid()) return;
    // DropSpares also records the template and raises the generation, so it has to run before the
    // first copy is made and stamped with that number.
    if (!_sparePrefab.SameAs(currencyObjectPrefab)) DropSpares();
    SceneObject& parent = SpareParent();
    // Counts what is waiting rather than what was made, so a second start only tops the stock up
    // to 66.
    while (_spares.size() < kSparePictures) {
        SceneObject* picture = MakePicture(parent);
        CurrencyObject* currency = picture->GetComponent<CurrencyObject>();
        // A template without the component can never enter the stock, so without the break this
        // loop would not end.
        if (!currency) {
            GetScene().Destroy(*picture);
            break;
        }
        // Filed as if it had just landed: hidden, moved under the spare parent and listed.
        TakeBack(*currency, _generation);
    }
    // Room for every picture made to fly at once, so handing one out never grows the list.
    Object().ReserveChildren(kSparePictures);
}

void CurrencyObjectManager::OnDestroy() {
    // The waiting pictures hang under this separate object, not under the manager's own. It
    // resolves to null if no picture ever needed it.
    if (SceneObject* parent = GetScene().Resolve(_spareParent)) GetScene().Destroy(*parent);
    _spares.clear();
}

void CurrencyObjectManager::AddCurrencyObject(CurrencyType currencyType, Vec3 position, SceneObject* targetPosition,
                                              bool randomPosition) {
    if (!currencyObjectPrefab.Valid()) return;
    // A new template in the field (the editor's, or a test's) is honoured from the next copy.
    if (!_sparePrefab.SameAs(currencyObjectPrefab)) DropSpares();
    // Null when the stock has run dry. The copy then made below joins the stock on landing, so the
    // stock can grow past its starting size.
    SceneObject* copy = TakeSpare();
    if (copy) {
        copy->SetParent(&Object(), false);
        copy->SetPositionAndRotation(position, math::kIdentity);
        copy->SetActive(true);
    } else {
        copy = MakePicture(Object());
        copy->SetPositionAndRotation(position, math::kIdentity);
    }
    if (CurrencyObject* currency = copy->GetComponent<CurrencyObject>())
        currency->Init(currencyType, targetPosition, randomPosition);
}

// A new copy under `parent`; this manager takes it back when it arrives.
SceneObject* CurrencyObjectManager::MakePicture(SceneObject& parent) {
    SceneObject& copy = currencyObjectPrefab.Instantiate(GetScene(), &parent, Vec3(0.0f), math::kIdentity);
    if (CurrencyObject* currency = copy.GetComponent<CurrencyObject>()) {
        // Captured by value, so a picture keeps the number of its making. One made at 1 and
        // landing after a template change to 2 is destroyed instead of stocked.
        const std::uint32_t generation = _generation;
        // The base class is named because CurrencyObject has an Init of its own, which hides this
        // one.
        currency->PooledObject<CurrencyObject>::Init(
            [this, generation](CurrencyObject& c) { TakeBack(c, generation); });
    }
    return &copy;
}

SceneObject& CurrencyObjectManager::SpareParent() {
    Scene& scene = GetScene();
    // Looked up by id each time, so the parent is made at first need and made again if it has been
    // destroyed.
    if (SceneObject* parent = scene.Resolve(_spareParent)) return *parent;
    // Off the canvas and inactive: a waiting picture is neither drawn nor enabled.
    SceneObject& parent = scene.CreateObject("CurrencyObjectSpares");
    parent.SetActive(false);
    parent.ReserveChildren(kSparePictures);
    _spareParent = parent.Id();
    return parent;
}

SceneObject* CurrencyObjectManager::TakeSpare() {
    Scene& scene = GetScene();
    while (!_spares.empty()) {
        const Spare s = _spares.back();
        _spares.pop_back();
        // The stored pointer is used only once the id resolves. An entry whose object is gone is
        // dropped and the next one tried.
        if (scene.Resolve(s.id)) return &s.picture->Object();
    }
    return nullptr;
}

void CurrencyObjectManager::TakeBack(CurrencyObject& picture, std::uint32_t generation) {
    SceneObject& object = picture.Object();
    if (generation != _generation) {   // a copy of a template no longer in the field
        GetScene().Destroy(object);
        return;
    }
    picture.HideCurrency();
    SceneObject& parent = SpareParent();
    object.SetParent(&parent, false);
    // Room is made before the push for both lists together: at least 66 places at first, then 132
    // once 66 are waiting.
    if (_spares.size() == _spares.capacity()) {
        const std::size_t room = std::max(kSparePictures, _spares.size() * 2);
        _spares.reserve(room);
        parent.ReserveChildren(room);
    }
    _spares.push_back({&picture, object.Id()});
}

void CurrencyObjectManager::DropSpares() {
    Scene& scene = GetScene();
    // Only waiting pictures are destroyed here. Those in flight finish, and TakeBack then turns
    // them away by their older generation.
    for (const Spare& s : _spares)
        if (SceneObject* o = scene.Resolve(s.id)) scene.Destroy(*o);
    _spares.clear();
    _sparePrefab = currencyObjectPrefab;
    ++_generation;
}

void CurrencyObjectManager::AddCurrencyObjects(CurrencyType currencyType, Vec3 position, SceneObject* targetPosition,
                                               int numberOfCurrency) {
    // A count of zero or less sends nothing.
    for (int i = 0; i < numberOfCurrency; ++i) AddCurrencyObject(currencyType, position, targetPosition, true);
}

Vec3 CurrencyObjectManager::WorldToInterfacePoint(const Vec3& world) const {
    const Camera* camera = Camera::Main(GetScene());
    if (!camera) return world;
    const Vec3 screen = camera->WorldToScreenPoint(world);
    // The canvas is the one this manager's object lies on, so the result is in the units its
    // pictures fly in.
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
