#pragma once
#include <functional>

#include "game/boosters/BoosterType.h"
#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"

namespace br {

class AudioClip;
class Booster;
class FistBooster;
class MagnetBooster;
class NewBrick;
class SceneObject;

// The boosters of one racer: magnet, shield and fist that last until reset, and the instant
// brick and coin boosters.
class BoosterManager : public Component {
public:
    SceneObject* boostersObject = nullptr;           // set by the assembly: common parent of the looks
    const AudioClip* pickupBoosterSound = nullptr;   // set by the assembly
    MagnetBooster* magnetBooster = nullptr;          // set by the assembly
    Booster* shieldBooster = nullptr;                // set by the assembly
    FistBooster* fistBooster = nullptr;              // set by the assembly
    SceneObject* addCoinPoint = nullptr;             // set by the assembly

    void Init(std::function<void(int)> addBrick) { _addBrick = std::move(addBrick); }
    // The shield or the fist is on: the racer cannot be knocked down.
    bool activeShield() const;
    void ExecuteAllBoosters(const std::function<void(NewBrick&)>& getBrick, Vec3 position, int colorNumber);
    void SetBoostersObject(bool value);
    void SetBooster(BoosterType boosterType);
    void Reset();

    void OnFrame(float dt) override;

private:
    std::function<void(int)> _addBrick;
};

}   // namespace br
