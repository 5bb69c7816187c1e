#pragma once

namespace br {

class Scene;
class SceneLoadingManager;
class UiImage;

// The loading scene shown at start-up in the window: the game's name, a progress bar and its
// SceneLoadingManager, which asks for the game scene ("Game") after its delay.
struct LoadingSceneRefs {
    SceneLoadingManager* manager = nullptr;
    UiImage* bar = nullptr;
};

class LoadingSceneBuilder {
public:
    static LoadingSceneRefs Build(Scene& scene, float delayTimeToStart = 1.0f);
};

}   // namespace br
