#pragma once
#include <functional>
#include <memory>

#include "game/flow/Singleton.h"
#include "platform/core/EventList.h"

namespace br {

class AdService;
class SceneObject;
enum class AdType;

// Keeps one rewarded and one interstitial ad requested, shows the banner, and hands out
// rewards only for rewarded ads watched to the end. While a rewarded or interstitial ad
// covers the game, the game's clock stands still (time scale 0) and the ad counts down in
// real frame time.
class AdManager : public Singleton<AdManager> {
public:
    SceneObject* LoadingPanel = nullptr;        // set by the assembly: shown while a rewarded ad is being started
    SceneObject* adNotReadyMessage = nullptr;   // set by the assembly: shown when no rewarded ad was ready

    // Whether a rewarded ad is loaded (the magnet pad shows its ad or loading icon by it).
    bool adLoaded() const { return _adLoaded; }

    // `adReward` runs when the player has watched the ad to the end, and never otherwise.
    // With no ad ready the loading panel stays 2 seconds and the not-ready message follows.
    void ShowRewardedAd(std::function<void()> adReward);
    // Shows an interstitial ad if one is ready; otherwise asks for one and shows nothing.
    void ShowInterstitialAd();

    // Whether this manager has stopped the game's clock for an ad on screen.
    bool ClockStopped() const { return _clockStopped; }

    void OnStart() override;
    void OnFrame(float dt) override;

private:
    // The package's manager as set up, while it is still the installed ad service.
    AdService* Manager() const;
    void RequestRewardedAd();
    void RequestInterstitialAd();
    void ShowBannerAd();
    void ShowAdNotReadyMessage();
    void Reward();
    void OnAdLoaded(AdType type);
    void OnAdClosed(AdType type);
    void StopGameClock();
    void ResumeGameClock();

    AdService* manager = nullptr;
    std::function<void()> adReward;
    bool _adLoaded = false;
    bool _clockStopped = false;
    float _timeScaleBeforeAd = 1.0f;
    Subscription _loadedId, _completedId, _closedId;
    // Listeners left on a service that outlives this manager check it before touching it.
};

}   // namespace br
