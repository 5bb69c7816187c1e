#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace br {

class UiImage;

// The loading scene's one component: fills the progress bar while the game scene loads.
// Before its first frame it empties the bar, waits `delayTimeToStart` seconds, asks for the
// scene named `sceneName`, and each frame until the load is done sets the bar's fill to the
// load's progress over 0.9 (0.9 is loaded), limited to 0..1.
class SceneLoadingManager : public Component {
public:
    std::string sceneName = "Game";       // set by the assembly
    float delayTimeToStart = 1.0f;        // set by the assembly
    UiImage* loadingBarValue = nullptr;   // set by the assembly

    void OnStart() override;

private:
    Routine LoadSceneIE();
    void SetFill(float amount);
};

}   // namespace br
