#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/render/Color.h"

namespace br {

class AudioLibrary;
class ConfigFile;
class LeaderboardItem;
class LeaderboardManager;
class LevelManager;
class NavMeshSurface;
class PanelManager;
class Scene;
class SceneObject;
class UiButton;
class UiText;

// Names in assets/config/flow.json: the end-of-race sounds.
struct FlowConfig {
    std::string levelWonSound = "levelWon";
    std::string levelWonPanelSound = "levelWonPanel";
    std::string gameOverSound = "gameOver";

    // Throws ConfigError for a value of the wrong type.
    static FlowConfig From(const ConfigFile& file);
    // <configDir>/flow.json; the defaults when there is no such file.
    static FlowConfig Load(const std::string& configDir);
};

// What the game flow's part of the assembly made.
struct FlowRefs {
    SceneObject* levelParent = nullptr;
    NavMeshSurface* navMeshSurface = nullptr;
    PanelManager* panelManager = nullptr;
    SceneObject* homePanel = nullptr;
    SceneObject* gamePanel = nullptr;
    SceneObject* gameOverPanel = nullptr;
    SceneObject* levelWonPanel = nullptr;
    UiButton* playButton = nullptr;
    UiButton* adPlayButton = nullptr;
    UiButton* skipLevelButton = nullptr;
    UiButton* loadLevelButton = nullptr;
    std::vector<UiText*> levelNumberTexts;
    UiText* gameOverTitle = nullptr;
    UiText* levelWonTitle = nullptr;
    LeaderboardManager* leaderboardManager = nullptr;
    std::array<LeaderboardItem*, 4> leaderboardItems{};
};

// The game flow's part of the game scene: the parent of the level copies, the navigation
// surface, the four full-screen panels under the canvas with their buttons, level labels and
// the end panels' titles,
// the race leaderboard on the game panel and the PanelManager. The panels start hidden;
// the first Reset shows the home panel. Wire() hands the LevelManager what it refers to.
class FlowBuilder {
public:
    FlowBuilder(Scene& scene, const FlowConfig& config, const AudioLibrary& sounds);

    FlowRefs Build(SceneObject& canvas);
    // The level manager's editor fields that belong to this part.
    static void Wire(LevelManager& levelManager, const FlowRefs& refs);

private:
    SceneObject& MakePanel(SceneObject& canvas, const char* name);
    UiButton& MakeButton(SceneObject& parent, const char* name, const char* label, Vec2 at, Vec2 size, Color color);
    UiText& MakeLevelLabel(SceneObject& panel);
    UiText& MakeTitle(SceneObject& panel, const char* text, Color color);
    void BuildLeaderboard(SceneObject& panel, FlowRefs& r);

    Scene& _scene;
    const FlowConfig& _config;
    const AudioLibrary& _sounds;
};

}   // namespace br
