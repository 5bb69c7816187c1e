#pragma once
#include <array>

#include "game/economy/UpgradeConfig.h"

namespace br {

class AudioLibrary;
class Scene;
class SceneObject;
class UpgradeButton;
class UpgradeManager;
class UiButton;
struct GameSceneOptions;

// What the upgrades' part of the assembly made.
struct UpgradeRefs {
    UpgradeManager* upgradeManager = nullptr;
    SceneObject* buttonRow = nullptr;
    std::array<UpgradeButton*, 3> buttons{};   // Amount, Speed, Push
    std::array<UiButton*, 3> uiButtons{};
};

// The upgrades' part of the game scene, in two steps: the manager with its three tables and
// sound (made with the other single-instance managers, before the game manager, so its
// start-up announcement reaches the racers before the first level is set up), and later the
// row of three buttons as state-only widgets under an interface parent.
class UpgradeBuilder {
public:
    UpgradeBuilder(Scene& scene, const UpgradeConfig& config, const AudioLibrary& sounds);

    UpgradeManager& BuildManager();
    // The buttons, wired into the manager's data.
    void BuildButtons(UpgradeManager& manager, SceneObject& parent, UpgradeRefs& refs);

    // The game scene's first step: reads upgrades.json from the options' asset folder (or the
    // platform's) and builds the manager. Throws ConfigError for a setting that cannot be used.
    static UpgradeManager& BuildGameUpgradeManager(Scene& scene, const AudioLibrary& sounds,
                                                   const GameSceneOptions& options);
    // The game scene's interface step.
    static UpgradeRefs BuildGameUpgradeButtons(Scene& scene, UpgradeManager& manager, SceneObject& parent);

private:
    UpgradeButton& BuildButton(SceneObject& row, UpgradeType type, float x, UiButton*& uiButton);

    Scene& _scene;
    const UpgradeConfig& _config;
    const AudioLibrary& _sounds;
};

}   // namespace br
