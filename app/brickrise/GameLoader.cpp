/*
 * Builds a GameSession in steps spread over Advance calls and reports through a progress object
 * shared with the caller of LoadAsync. Until LoadAsync has been called, Advance does nothing.
 */
#include "app/brickrise/GameLoader.h"

#include <string>

#include "game/scene/GameSession.h"
#include "platform/core/Log.h"

namespace br {

GameLoader::GameLoader(GameSceneOptions options) : _options(std::move(options)) {}
GameLoader::~GameLoader() = default;

std::shared_ptr<const SceneLoadProgress> GameLoader::LoadAsync(std::string_view name) {
    if (name != "Game") Log::Warning("Scene loading: no scene \"" + std::string(name) + "\"; loading the game scene");
    // A repeated request gets the same progress object and does not restart the load.
    if (!_progress) _progress = std::make_shared<SceneLoadProgress>();
    return _progress;
}

void GameLoader::Advance() {
    if (!_progress || _progress->done) return;
    switch (_part++) {
    case 0:
        _session = std::make_unique<GameSession>(_options);   // may throw ConfigError: the app reports it
        _progress->progress = 0.45f;
        break;
    case 1:
        _session->Start();
        _progress->progress = 0.9f;
        break;
    default:
        _progress->progress = 1.0f;
        _progress->done = true;
        break;
    }
}

// Moving empties _session, so a second call gives null although Done() stays true.
std::unique_ptr<GameSession> GameLoader::Take() { return Done() ? std::move(_session) : nullptr; }

}   // namespace br
