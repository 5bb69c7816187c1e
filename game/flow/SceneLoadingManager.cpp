/*
 * Runs the loading as a routine started by OnStart, which gives up control between steps so that
 * frames go on meanwhile.
 */
#include "game/flow/SceneLoadingManager.h"

#include <algorithm>

#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiImage.h"

namespace br {

void SceneLoadingManager::OnStart() { StartRoutine(LoadSceneIE()); }

void SceneLoadingManager::SetFill(float amount) {
    if (loadingBarValue) loadingBarValue->SetFillAmount(amount);
}

Routine SceneLoadingManager::LoadSceneIE() {
    SetFill(0.0f);
    co_await WaitSeconds{delayTimeToStart};
    const auto load = SceneLoader::Load(sceneName);
    while (!load->done) {
        // Progress 0.45 fills half the bar; 0.95 is held at 1.
        SetFill(std::clamp(load->progress / 0.9f, 0.0f, 1.0f));
        co_await NextFrame{};
    }
}

}   // namespace br
