#include "app/brickrise/GameApp.h"

#include <chrono>
#include <exception>
#include <random>
#include <thread>

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/persistence/Settings.h"
#include "game/scene/ConfigFile.h"
#include "game/scene/GameSession.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"

namespace br {

GameApp::GameApp(GameOptions options, std::FILE* out, std::FILE* err)
    : _options(std::move(options)), _out(out), _err(err) {}

int GameApp::Run() {
    Log::SetVerbose(_options.verbose);
    if (!_options.headless) std::fprintf(_out, "The game window is not built yet; running headless.\n");
    try {
        return RunHeadless();
    } catch (const ConfigError& e) {
        std::fprintf(_err, "brickrise: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(_err, "brickrise: cannot start: %s\n", e.what());
    }
    return 1;
}

int GameApp::RunHeadless() {
    GameSceneOptions scene;
    scene.headless = true;
    if (_options.dataDir) scene.dataDir = *_options.dataDir;   // the session points Paths there
    // Without a seed each run differs; the summary names the seed so it can be repeated.
    scene.seed = _options.seed ? *_options.seed : (std::uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();

    GameSession session(scene);
    session.Start();
    _stop.store(false);
    if (_options.seconds) {
        const std::uint64_t frames = GameSession::FramesFor(*_options.seconds);
        for (std::uint64_t i = 0; i < frames && !_stop.load(); ++i) session.Step();
    } else {
        // No end was asked for: run at the pace of a real game until stopped.
        using Clock = std::chrono::steady_clock;
        const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(Time::kHeadlessFrame));
        auto next = Clock::now();
        while (!_stop.load()) {
            session.Step();
            next += frame;
            std::this_thread::sleep_until(next);
        }
    }

    if (_options.verbose) {
        const GameSceneRefs& r = session.Refs();
        std::fprintf(_out, "Ran %llu frames (%.2f s of game time) headless, seed %llu, data in %s.\n",
                     static_cast<unsigned long long>(session.Frames()), session.Time(),
                     static_cast<unsigned long long>(scene.seed), Paths::DataDirectory().string().c_str());
        std::fprintf(_out, "Level %d (layout %d of %d), sound %s, vibration %s.\n", r.gameManager->levelNumber(),
                     r.levelManager->LayoutNumber(), r.gameManager->numberOfLevels(),
                     r.settings->soundStatus() ? "on" : "off", r.settings->vibrationStatus() ? "on" : "off");
    }
    return 0;
}

} // namespace br
