#pragma once
#include <functional>
#include <optional>

#include "platform/core/EventList.h"

namespace br {

enum class AdType { Rewarded, Interstitial, Banner };

// A full-screen ad the app has to draw itself, as it stands this frame.
struct AdScreen {
    AdType type = AdType::Interstitial;
    float remainingSeconds = 0.0f;
    bool canClose = false;   // the network offers its close button now
};

// "Rewarded", "Interstitial", "Banner".
const char* AdTypeName(AdType type);

// An ad network with one ad of each type at a time: rewarded and interstitial ads cover the
// app while they show, the banner stays on screen once shown. Loads are asynchronous; their
// results and the end of a shown ad arrive as events from Update, never inside a call.
class AdService {
public:
    virtual ~AdService();

    // Sets the network up; onInitialised runs once it is ready to load. Errors are the
    // network's own concern.
    virtual void Init(std::function<void()> onInitialised) = 0;
    // Asks for an ad of the type; onLoaded reports it once it has arrived. Asking while one is
    // loading or loaded changes nothing.
    virtual void Load(AdType type) = 0;
    virtual bool IsReady(AdType type) const = 0;
    // Shows the loaded ad of the type and uses it up (the banner stays loaded and visible).
    // False when none was ready or another full-screen ad is showing.
    virtual bool Show(AdType type) = 0;
    // A rewarded or interstitial ad covers the app.
    virtual bool IsShowing() const = 0;
    // Advances loads and a shown ad by real (unscaled) seconds: the game's clock stands still
    // while an ad covers it, the ad's own does not.
    virtual void Update(float realSeconds) = 0;

    // A network whose ads cover the app in views of their own (a phone's) leaves these as they
    // are: the app draws nothing. One that leaves the drawing to the app (the desktop's
    // simulated network) says what is on screen, and takes the close button's press.
    virtual std::optional<AdScreen> ScreenToDraw() const { return std::nullopt; }
    virtual bool BannerToDraw() const { return false; }
    // The player closed the shown ad before its end (its close button, offered while
    // ScreenToDraw says canClose): onClosed without onCompleted. Nothing when none shows.
    virtual void CloseShownAd() {}

    EventList<AdType> onLoaded;
    // A shown ad was watched to the end (for a rewarded ad: the reward is earned).
    EventList<AdType> onCompleted;
    // A full-screen ad left the screen, watched to the end or not; after onCompleted.
    EventList<AdType> onClosed;
};

}   // namespace br
