#pragma once
#include <string>

#include "game/flow/DelayAction.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/persistence/GameData.h"
#include "game/scene/GameSceneBuilder.h"
#include "platform/scene/Scene.h"
#include "tests/support/GameSceneFixture.h"

namespace br::test {

// The real game scene (GameSceneFixture) without its store and service managers, at a saved
// level number: a test adds the service component it checks after the assembly, as the
// scene's later components come, and before Start. Declare it after RecordingServices, so
// the scene goes first.
class ServiceTestScene : public GameSceneFixture {
public:
    explicit ServiceTestScene(int levelNumber = 1) {
        GameData data;
        data.levelNumber = std::to_string(levelNumber);
        Save(data);
        options.services = false;
        const GameSceneRefs& refs = Assemble().Refs();
        lm = refs.levelManager;
    }

    // Creation handlers, then the first frame (the starts run).
    void Start() {
        GameSceneFixture::Start();
        Step();
    }

    LevelManager* lm = nullptr;
};

}   // namespace br::test
