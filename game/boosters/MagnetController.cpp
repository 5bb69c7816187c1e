#include "game/boosters/MagnetController.h"

#include "game/flow/GameManager.h"
#include "game/services/AdManager.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace br {

bool MagnetController::itsFree() const {
    const GameManager* gm = GameManager::Instance();
    return (gm ? gm->levelNumber() : 1) <= kLastFreeLevel;
}

void MagnetController::OnStart() {
    if (freeObject) freeObject->SetActive(itsFree());
}

bool MagnetController::RewardedAdLoaded() const {
    const AdManager* ads = AdManager::Instance();
    return ads && ads->adLoaded();
}

void MagnetController::OnFrame(float dt) {
    (void)dt;
    if (itsFree()) return;
    const bool loaded = RewardedAdLoaded();
    if (loadingObject && loadingObject->ActiveSelf() == loaded) loadingObject->SetActive(!loaded);
    if (adObject && adObject->ActiveSelf() != loaded) adObject->SetActive(loaded);
}

void MagnetController::Grant(const std::function<void()>& start) {
    if (start) start();
    Object().SetActive(false);
}

void MagnetController::Magnet(std::function<void()> start) {
    if (itsFree()) {
        Grant(start);
        return;
    }
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    // The racer's probe calls every physics step it stands here: one stay on the pad is one
    // request. Stepping off and on again asks again.
    const std::uint64_t step = GetScene().PhysicsStepCount();
    const bool stillStanding = _asked && step <= _lastCallStep + 1;
    _lastCallStep = step;
    if (stillStanding) return;
    _asked = true;
    // The grant waits on the pad, so the ad's reward holds only a reference to it.
    _pendingStart = std::move(start);
    ads->ShowRewardedAd([ref = Ref<MagnetController>(this)] {
        MagnetController* self = ref.Get();
        // A pad already used (or gone with its level) grants nothing more.
        if (self && self->Object().ActiveSelf()) self->Grant(self->_pendingStart);
    });
}

}   // namespace br
