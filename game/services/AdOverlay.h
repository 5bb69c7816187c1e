#pragma once
#include "platform/scene/Component.h"

namespace br {

class SceneObject;
class UiButton;
class UiText;

// Draws the ads of a network that leaves the drawing to the game (the desktop's simulated
// one): while a rewarded or interstitial ad shows, a full-screen modal screen with the ad's
// kind, its countdown and, once the network offers it, a close button; the banner at the
// bottom of the screen once it is shown. A phone's network draws its own, and this shows
// nothing.
class AdOverlay : public Component {
public:
    SceneObject* screen = nullptr;              // set by the assembly: the modal screen, hidden until an ad shows
    UiText* kindText = nullptr;                 // set by the assembly
    UiText* noteText = nullptr;                 // set by the assembly: what the ad brings
    UiText* countdownText = nullptr;            // set by the assembly: whole seconds left
    SceneObject* closeButtonObject = nullptr;   // set by the assembly
    UiButton* closeButton = nullptr;            // set by the assembly
    SceneObject* banner = nullptr;              // set by the assembly

    void OnCreate() override;
    void OnFrame(float dt) override;

private:
    int _shownSeconds = -1;
};

}   // namespace br
