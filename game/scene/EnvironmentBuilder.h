#pragma once
#include <vector>

#include "game/appearance/EnvironmentConfig.h"
#include "platform/scene/Template.h"

namespace br {

class AudioLibrary;
class EnvironmentManager;
class LevelIndicator;
class Scene;
class SceneObject;
class UiButton;
struct GameSceneOptions;

// What the environments' part of the assembly made.
struct EnvironmentRefs {
    EnvironmentManager* environmentManager = nullptr;
    SceneObject* levelIndicatorRow = nullptr;
    std::vector<LevelIndicator*> levelIndicators;
    SceneObject* newEnvironmentMessage = nullptr;
    UiButton* newEnvironmentOkButton = nullptr;
};

// The environments' part of the game scene: EnvironmentManager (with the single-instance
// managers, after the game manager whose events it follows) with the decorations each level
// gets (ground item selectors over one template per ground number, from environment.json),
// and later the row of level indicators and the new-environment message as state-only
// widgets, the message hidden until a new environment begins and hidden again by its button.
class EnvironmentBuilder {
public:
    EnvironmentBuilder(Scene& scene, const EnvironmentConfig& config, const AudioLibrary& sounds);

    EnvironmentManager& BuildManager();
    // The indicator row under `indicatorParent`, the message under `messageParent`.
    void BuildInterface(EnvironmentManager& manager, SceneObject& indicatorParent, SceneObject& messageParent,
                        EnvironmentRefs& refs);

    // A level's decorations: the current ground's and, when wanted, the next group's.
    Template DecorationsTemplate() const;
    // The decoration of one ground number: each prop at each place, all direct children.
    Template GroundItemTemplate(int groundNumber) const;

    // The game scene's steps. Read environment.json from the options' asset folder (or the
    // platform's); throw ConfigError for a setting that cannot be used.
    static EnvironmentManager& BuildGameEnvironmentManager(Scene& scene, const AudioLibrary& sounds,
                                                           const GameSceneOptions& options);
    static EnvironmentRefs BuildGameEnvironmentInterface(Scene& scene, EnvironmentManager& manager,
                                                         SceneObject& indicatorParent, SceneObject& messageParent,
                                                         const AudioLibrary& sounds, const GameSceneOptions& options);

private:
    Scene& _scene;
    const EnvironmentConfig& _config;
    const AudioLibrary& _sounds;
};

}   // namespace br
