#include "game/services/AdManager.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/AdService.h"
#include "platform/services/Services.h"

namespace br {
namespace {
void SetActive(SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}
}   // namespace

AdService* AdManager::Manager() const { return manager && &Services::Ads() == manager ? manager : nullptr; }

void AdManager::OnStart() {
    manager = &Services::Ads();
    manager->Init([] {});   // initialisation errors are the package's concern
    // Held here: they go with this manager, and a service that goes first leaves them empty.
    _loadedId = manager->onLoaded.Subscribe([this](AdType type) { OnAdLoaded(type); });
    _completedId = manager->onCompleted.Subscribe([this](AdType type) {
        if (type == AdType::Rewarded) Reward();
    });
    _closedId = manager->onClosed.Subscribe([this](AdType type) { OnAdClosed(type); });
    RequestRewardedAd();
    RequestInterstitialAd();
    ShowBannerAd();
}

void AdManager::OnFrame(float) {
    AdService* m = Manager();
    if (m) m->Update(GetScene().UnscaledDeltaTime());
    // Also covers a service swapped or gone while its ad was on screen.
    if (_clockStopped && !(m && m->IsShowing())) ResumeGameClock();
}

void AdManager::OnAdLoaded(AdType type) {
    if (type == AdType::Rewarded)
        _adLoaded = true;
    else if (type == AdType::Banner) {
        if (AdService* m = Manager()) m->Show(AdType::Banner);
    }
}

void AdManager::OnAdClosed(AdType type) {
    // A rewarded ad closed before its end gives nothing, now or later.
    if (type == AdType::Rewarded) adReward = nullptr;
    AdService* m = Manager();
    if (!(m && m->IsShowing())) ResumeGameClock();
}

void AdManager::RequestRewardedAd() {
    _adLoaded = false;
    AdService* m = Manager();
    if (!m) return;
    m->Load(AdType::Rewarded);
    // A network asked again for an ad it holds changes nothing and says nothing: the ad is
    // loaded all the same.
    if (m->IsReady(AdType::Rewarded)) _adLoaded = true;
}

void AdManager::RequestInterstitialAd() {
    if (AdService* m = Manager()) m->Load(AdType::Interstitial);
}

void AdManager::ShowBannerAd() {
    AdService* m = Manager();
    if (!m) return;
    if (m->IsReady(AdType::Banner))
        m->Show(AdType::Banner);
    else
        m->Load(AdType::Banner);
}

void AdManager::ShowRewardedAd(std::function<void()> reward) {
    SetActive(LoadingPanel, true);
    AdService* m = Manager();
    if (m && m->IsReady(AdType::Rewarded)) {
        adReward = std::move(reward);
        _adLoaded = false;
        if (m->Show(AdType::Rewarded)) {
            StopGameClock();
            SetActive(LoadingPanel, false);
            return;
        }
        // Refused while another ad covers the game: the rewarded ad is still there for the
        // next ask, so it is no "no video" case and nothing needs loading; this ask gives
        // nothing.
        adReward = nullptr;
        _adLoaded = m->IsReady(AdType::Rewarded);
        SetActive(LoadingPanel, false);
        return;
    }
    CallLater(2.0f, [this] { ShowAdNotReadyMessage(); });
    RequestRewardedAd();
}

void AdManager::ShowAdNotReadyMessage() {
    SetActive(LoadingPanel, false);
    if (!_adLoaded) SetActive(adNotReadyMessage, true);
}

void AdManager::Reward() {
    SetActive(LoadingPanel, false);
    _adLoaded = false;
    // The ad is over: the clock runs again before the reward, so a reward that sets the
    // clock itself (a paused race going on) is not undone when the ad then closes.
    ResumeGameClock();
    // One ad, one reward: taken out before it runs, so a repeated event gives nothing.
    std::function<void()> reward = std::move(adReward);
    adReward = nullptr;
    if (reward) reward();
}

void AdManager::ShowInterstitialAd() {
    AdService* m = Manager();
    if (!m) return;
    if (m->IsReady(AdType::Interstitial)) {
        if (m->Show(AdType::Interstitial)) StopGameClock();
    } else {
        RequestInterstitialAd();
    }
}

void AdManager::StopGameClock() {
    Scene& scene = GetScene();
    if (!_clockStopped) {
        _timeScaleBeforeAd = scene.TimeScale();
        _clockStopped = true;
    }
    scene.SetTimeScale(0.0f);
}

void AdManager::ResumeGameClock() {
    if (!_clockStopped) return;
    _clockStopped = false;
    GetScene().SetTimeScale(_timeScaleBeforeAd);
}

}   // namespace br
