#pragma once
#include <cmath>

#include "game/flow/DelayAction.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/persistence/GameData.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "tests/support/RecordingServices.h"

namespace br::test {

// The game frame the services hang on: GameManager, DelayAction and a LevelManager at a
// chosen level number, created before the components under test as the game scene does.
// Declare it after RecordingServices so the scene goes first.
class ServiceTestScene {
public:
    explicit ServiceTestScene(int levelNumber = 1) {
        gm = &scene.CreateObject("GameManager").AddComponent<GameManager>();
        delay = &scene.CreateObject("DelayAction").AddComponent<DelayAction>();
        lm = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
        gm->levelManager = lm;
        GameData data;
        data.levelNumber = std::to_string(levelNumber);
        lm->LoadData(data);
    }

    // Creation handlers, then the first frame (the starts run).
    void Start() {
        scene.FinishAssembly();
        scene.Tick(Time::kHeadlessFrame);
    }
    // Frames of the headless length covering `seconds` of real time.
    void Run(double seconds) {
        const int frames = static_cast<int>(std::ceil(seconds / Time::kHeadlessFrame - 1e-4));
        for (int i = 0; i < frames; ++i) scene.Tick(Time::kHeadlessFrame);
    }

    Scene scene;
    GameManager* gm = nullptr;
    DelayAction* delay = nullptr;
    LevelManager* lm = nullptr;
};

}   // namespace br::test
