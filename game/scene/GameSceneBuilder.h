#pragma once
#include "game/scene/EconomyBuilder.h"
#include "game/scene/EnvironmentBuilder.h"
#include "game/scene/FlowBuilder.h"
#include "game/scene/GameConfig.h"
#include "game/scene/GameSceneOptions.h"
#include "game/scene/RacerFactory.h"
#include "game/scene/ServicesBuilder.h"
#include "game/scene/SkinShopBuilder.h"
#include "game/scene/UpgradeBuilder.h"

namespace br {

class AudioLibrary;
class AutoplayBot;
class AutoplayShopper;
class AudioPlayer;
class ButtonSound;
class Canvas;
class DataPersistenceManager;
class DelayAction;
class GameManager;
class LevelManager;
class LoopSoundPlayer;
class Scene;
class SceneObject;
class Settings;
class SoundsManager;
class UiButton;
class VibrationManager;

// What the assembly made, for the session, tests and the inspector.
struct GameSceneRefs {
    DataPersistenceManager* dataPersistenceManager = nullptr;
    GameManager* gameManager = nullptr;
    DelayAction* delayAction = nullptr;
    SoundsManager* soundsManager = nullptr;
    AudioPlayer* soundPlayer = nullptr;
    VibrationManager* vibrationManager = nullptr;
    Canvas* canvas = nullptr;
    Settings* settings = nullptr;
    UiButton* soundButton = nullptr;
    UiButton* vibrationButton = nullptr;
    SceneObject* soundOn = nullptr;
    SceneObject* vibrationOn = nullptr;
    AudioPlayer* musicPlayer = nullptr;
    LoopSoundPlayer* music = nullptr;
    LevelManager* levelManager = nullptr;
    FlowRefs flow;
    EconomyRefs economy;
    ServiceRefs services;
    UpgradeRefs upgrades;
    SkinShopRefs shop;
    EnvironmentRefs environment;
    RacerSceneParts racers;
    AutoplayBot* autoplayBot = nullptr;           // with the autoplay option only
    AutoplayShopper* autoplayShopper = nullptr;   // with the autoplay option only
};

// Plays the scene editor's part: creates the game scene's objects and components and sets
// their editor fields from the config, in a fixed creation order. DataPersistenceManager
// comes first (its creation hands the save to everyone), then Settings (starts run in
// creation order, and its start announces the switches before the game manager's loads the
// first level), then every other single-instance manager, then the ordinary components. A subsystem adds one Build step here and calls it
// in Build() at its place in that order; Wire() sets references between objects once they
// all exist.
class GameSceneBuilder {
public:
    GameSceneBuilder(Scene& scene, const GameConfig& config, const AudioLibrary& sounds,
                     const GameSceneOptions& options);

    // Creates everything; the caller then finishes the assembly (creation handlers run).
    GameSceneRefs Build();

private:
    void BuildPersistence();
    void BuildSettings();
    void BuildUpgrades();
    void BuildManagers();
    void BuildAppearance();
    void BuildInterface();
    void BuildSettingsButtons(SceneObject& home);
    void BuildMusic();
    void BuildLevel();
    void BuildProgressInterface();
    void BuildAutoplay();
    void BuildAutoplayShopper();
    void Wire();

    UiButton& MakeSwitchButton(SceneObject& parent, const char* name, float x, SceneObject*& onMark);

    Scene& _scene;
    const GameConfig& _config;
    const AudioLibrary& _sounds;
    const GameSceneOptions& _options;
    GameSceneRefs _refs;
};

}   // namespace br
