#pragma once
#include <cstdint>
#include <functional>

#include "platform/scene/Component.h"

namespace br {

class SceneObject;

// A magnet pad (its collider tagged "Magnet"): the player standing on it is granted a magnet,
// free in the first three levels, for a rewarded ad later; then the pad goes.
class MagnetController : public Component {
public:
    static constexpr int kLastFreeLevel = 3;

    SceneObject* freeObject = nullptr;      // set by the assembly and the level builder: the free badge
    SceneObject* loadingObject = nullptr;   // set by the level builder: shown while no rewarded ad is ready
    SceneObject* adObject = nullptr;        // set by the assembly and the level builder: shown while one is ready

    // The level number is below 4.
    bool itsFree() const;
    // Grants through `start` (when set) and hides the pad, at once when free, else only
    // after a completed rewarded ad.
    void Magnet(std::function<void()> start);

    void OnStart() override;
    void OnFrame(float dt) override;

private:
    void Grant(const std::function<void()>& start);
    bool RewardedAdLoaded() const;

    std::function<void()> _pendingStart;   // the grant of the ad on screen
    bool _asked = false;
    std::uint64_t _lastCallStep = 0;   // the physics step of the last Magnet call
};

}   // namespace br
