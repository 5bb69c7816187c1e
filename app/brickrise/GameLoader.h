#pragma once
#include <memory>
#include <string_view>

#include "game/scene/GameSceneOptions.h"
#include "platform/scene/SceneLoader.h"

namespace br {

class GameSession;

// Loads the game scene for the loading screen, one part per frame so the screen keeps
// drawing: first the config and the synthesised sounds, then the scene's assembly. Progress
// 0.45 after the first part, 0.9 once assembled, done on the frame after.
class GameLoader : public SceneLoader {
public:
    explicit GameLoader(GameSceneOptions options);
    ~GameLoader() override;

    std::shared_ptr<const SceneLoadProgress> LoadAsync(std::string_view name) override;
    // Does the next part of a requested load; call once a frame.
    void Advance();
    bool Done() const { return _progress && _progress->done; }
    // The loaded session, once Done(); the caller takes it over.
    std::unique_ptr<GameSession> Take();

private:
    GameSceneOptions _options;
    std::shared_ptr<SceneLoadProgress> _progress;
    std::unique_ptr<GameSession> _session;
    int _part = 0;
};

}   // namespace br
