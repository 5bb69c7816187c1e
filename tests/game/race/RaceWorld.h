#pragma once
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "game/appearance/SkinManager.h"
#include "game/boosters/BoosterManager.h"
#include "game/boosters/RandomBoosterManager.h"
#include "game/bot/AutoplayBot.h"
#include "game/bricks/BrickHolder.h"
#include "game/bricks/NewBrick.h"
#include "game/bricks/NewBrickManager.h"
#include "game/characters/CharacterController.h"
#include "game/characters/NonPlayerCharacter.h"
#include "game/characters/Player.h"
#include "game/economy/ChestKeyManager.h"
#include "game/economy/CoinManager.h"
#include "game/economy/LevelCoinManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/DelayAction.h"
#include "game/flow/GameManager.h"
#include "game/flow/LeaderboardItem.h"
#include "game/flow/LeaderboardManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PanelManager.h"
#include "game/level/CoinGroundManager.h"
#include "game/level/LastStage.h"
#include "game/level/Level.h"
#include "game/level/LevelLayout.h"
#include "game/level/Stage.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/GameData.h"
#include "game/persistence/Settings.h"
#include "game/persistence/SoundsManager.h"
#include "game/persistence/VibrationManager.h"
#include "game/race/Race.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/services/AdManager.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/input/Joystick.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "tests/support/GameSceneFixture.h"

namespace br {

// Reaches LevelManager's private handlers, as the racers would through their callbacks.
class LevelManagerTestAccess {
public:
    static void EndLevel(LevelManager& lm, CharacterController& racer) { lm.EndLevel(racer); }
    static void DeathCharacter(LevelManager& lm, CharacterController& racer) { lm.DeathCharacter(racer); }
    static void SetActiveBricks(LevelManager& lm, CharacterController& racer) { lm.SetActiveBricks(racer); }
    static void SetPlaying(LevelManager& lm, bool value) { lm._raceRules->SetPlaying(value); }
    static void SetTopCharacters(LevelManager& lm) { lm.SetTopCharacters(); }
};

namespace test {

// The real game scene (GameSceneFixture) at a save in its own directory, with the recording
// services (ads the test answers), recording vibration and silent sound, around the real
// level layouts. The test presses buttons and steps frames.
class RaceWorld : public GameSceneFixture {
public:
    struct Options {
        // Tests fill these by position: {SaveAt(1, 1), 5} sets the save and testLevel. A new field
        // belongs at the end, or such calls would change meaning.
        GameData save;
        int testLevel = 0;
        std::uint64_t seed = 11;
        bool autoplay = false;   // the bot drives the player
    };

    explicit RaceWorld(Options raceOptions) {
        Save(raceOptions.save);
        options.testLevel = raceOptions.testLevel;
        options.seed = raceOptions.seed;
        options.autoplay = raceOptions.autoplay;
        const GameSceneRefs& refs = Assemble().Refs();
        dpm = refs.dataPersistenceManager;
        keys = refs.economy.chestKeyManager;
        adManager = refs.services.adManager;
        racers = refs.racers.racers;
        levelManager = refs.levelManager;
        flow = refs.flow;
        levelCoins = refs.economy.levelCoinManager;
        booster = refs.economy.randomBoosterManager;
        bot = refs.autoplayBot;
    }

    // Creation handlers only (the save is read).
    void Create() { GameSceneFixture::Start(); }
    // Creation handlers, the first frame (Reset and LoadLevel) and the next (racers set up);
    // a large layout's navigation mesh takes a few frames more.
    void Start() {
        Create();
        Step(2);
        for (int i = 0; i < kLoadFrames && !levelManager->charactersReady(); ++i) Step();
        ASSERT_TRUE(levelManager->charactersReady());
    }
    static constexpr int kLoadFrames = 30;

    CharacterController& Racer(int slot) { return *racers[static_cast<std::size_t>(slot)].character; }
    Level& CurrentLevel() { return *levelManager->currentLevel(); }

    // Puts a racer somewhere at once (object, body and agent).
    void Place(int slot, Vec3 position) { GameSceneFixture::Place(racers[static_cast<std::size_t>(slot)], position); }

    // Active loose bricks of a colour under the level in play, per stage (-1: elsewhere).
    int LooseBricks(int colour, int stage) {
        int n = 0;
        Level* level = levelManager->currentLevel();
        if (!level) return 0;
        SceneObject* stageObject = level->stages()[static_cast<std::size_t>(stage)]
            ? &level->stages()[static_cast<std::size_t>(stage)]->Object()
            : nullptr;
        for (NewBrick* b : GetScene().FindComponents<NewBrick>(true))
            if (b->Object().ActiveInHierarchy() && b->brickNumber() == colour && stageObject &&
                b->Object().IsChildOf(*stageObject))
                ++n;
        return n;
    }

    RecordingAds& ads = RecordServices().ads;
    DataPersistenceManager* dpm = nullptr;
    ChestKeyManager* keys = nullptr;
    AdManager* adManager = nullptr;
    std::array<RacerParts, 4> racers{};
    LevelManager* levelManager = nullptr;
    FlowRefs flow;
    LevelCoinManager* levelCoins = nullptr;
    RandomBoosterManager* booster = nullptr;
    AutoplayBot* bot = nullptr;
};

// A save at a given level and layout number.
inline GameData SaveAt(int level, int layout) {
    // GameData keeps both numbers as text, so SaveAt(3, 3) stores "3" twice. The other fields keep
    // their defaults.
    GameData d;
    d.levelNumber = std::to_string(level);
    d.currentLevelNumber = std::to_string(layout);
    return d;
}

}   // namespace test
}   // namespace br
