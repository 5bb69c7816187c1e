#include "game/boosters/MagnetController.h"

#include "game/flow/GameManager.h"
#include "platform/scene/SceneObject.h"

namespace br {

bool MagnetController::itsFree() const {
    const GameManager* gm = GameManager::Instance();
    return (gm ? gm->levelNumber() : 1) <= kLastFreeLevel;
}

void MagnetController::OnStart() {
    if (freeObject) freeObject->SetActive(itsFree());
}

// The ad service of the game is not part of this build yet; until it is, no rewarded ad is
// ever ready, so a paid pad shows its loading badge and grants nothing.
bool MagnetController::RewardedAdLoaded() const { return false; }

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
    // Paid pads wait for a completed rewarded ad (see RewardedAdLoaded).
}

} // namespace br
