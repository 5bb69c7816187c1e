#include "game/scene/GameSession.h"

#include <cmath>
#include <limits>

#include "game/level/LevelLayout.h"
#include "game/resources/ConfigFile.h"
#include "game/resources/ResourcesManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"

namespace br {

GameSession::GameSession(GameSceneOptions options)
    : _options(std::move(options)), _sounds(std::make_unique<AudioLibrary>()), _scene(std::make_unique<Scene>()) {
    const std::filesystem::path assets = _options.assetDir.empty() ? Paths::AssetDirectory() : _options.assetDir;
    _config = GameConfig::Load(assets / "config");
    // Progression reaches every layout in turn: one that cannot be loaded would strand the
    // player when it comes, so the start stops now, naming the file.
    if (const std::string problems = ResourcesManager::CheckLevels(kLayoutCount); !problems.empty())
        throw ConfigError("a level layout cannot be loaded:\n" + problems);
    // A broken recipe is logged by the library and only that sound is missing.
    _sounds->Load(assets / "sounds.json");
}

GameSession::~GameSession() {
    // The scene goes first: its components may still reach the services while they go.
    _scene.reset();
    if (_setAudio) AudioBackend::Set(nullptr);
    if (_setVibration) Services::SetVibration(nullptr);
    if (_setDataDir) Paths::ResetDataDirectory();
}

void GameSession::Assemble() {
    if (_assembled) return;
    _assembled = true;
    if (!_options.dataDir.empty()) {
        Paths::SetDataDirectory(_options.dataDir);
        _setDataDir = true;
    }
    if (_options.vibration) {
        Services::SetVibration(_options.vibration);
        _setVibration = true;
    }
    if (_options.audio) {
        AudioBackend::Set(_options.audio);
        _setAudio = true;
    }
    Random::Seed(_options.seed);
    GameSceneBuilder builder(*_scene, _config, *_sounds, _options);
    _refs = builder.Build();
}

void GameSession::Start() {
    if (_started) return;
    _started = true;
    Assemble();
    _scene->FinishAssembly();
}

void GameSession::Step(float seconds) {
    // The first step starts the session, so calling Start() beforehand is optional.
    if (!_started) Start();
    _scene->Tick(seconds);
}

void GameSession::Step() { Step(Time::kHeadlessFrame); }

void GameSession::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

std::uint64_t GameSession::FramesFor(double seconds) {
    if (!(seconds > 0.0)) return 0;
    // The tolerance keeps 1 s from becoming 61 frames through rounding of 1/60.
    const double frames = std::ceil(seconds / Time::kHeadlessFrame - 1e-4);
    // Past what 64 bits count the conversion would be undefined: such a run never ends anyway.
    if (!(frames < 18446744073709551616.0)) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(frames);
}

double GameSession::Time() const { return _scene->Time(); }
std::uint64_t GameSession::Frames() const { return _scene->FrameCount(); }

}   // namespace br
