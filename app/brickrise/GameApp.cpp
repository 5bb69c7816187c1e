#include "app/brickrise/GameApp.h"

#include <chrono>
#include <optional>
#include <unistd.h>
#include <exception>
#include <random>
#include <thread>

#include "app/brickrise/RaceReport.h"
#include "app/brickrise/RaceView.h"
#include "app/brickrise/WindowRun.h"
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
    if (_options.level) {
        // Before anything starts: a run asked for a layout it cannot have is a usage error.
        const std::string problem = LevelManager::LayoutProblem(*_options.level);
        if (!problem.empty()) {
            std::fprintf(_err, "brickrise: --level %d: %s\n", *_options.level, problem.c_str());
            return 2;
        }
    }
    if (_options.races && !_options.autoplay) {
        std::fprintf(_err, "brickrise: --races needs --autoplay: the races are played by the bot\n");
        return 2;
    }
    const bool windowOnly = _options.screenshot || _options.frames || _options.size || _options.fullscreen || _options.windowed;
    if (_options.headless && windowOnly) {
        std::fprintf(_err, "brickrise: --headless has no window: --windowed, --fullscreen, --size, --screenshot and "
                           "--frames need one\n");
        return 2;
    }
    if (_options.windowed && _options.fullscreen) {
        std::fprintf(_err, "brickrise: --windowed and --fullscreen ask for opposite things; choose one\n");
        return 2;
    }
    try {
        if (!_options.headless) return WindowRun(_options, _out, _err, _stop).Run();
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
    scene.testLevel = _options.level.value_or(0);
    scene.autoplay = _options.autoplay;
    // More than one race: the bot goes on after each as a player would.
    const std::size_t racesWanted = static_cast<std::size_t>(_options.races.value_or(1));
    if (_options.races) scene.autoplayContinues = true;

    GameSession session(scene);
    session.Start();
    _stop.store(false);
    if (afterStart) afterStart(session);

    const GameSceneRefs& refs = session.Refs();
    RaceReport report(scene.seed);
    std::optional<RaceView> view;
    if (_options.live) view.emplace(_out, isatty(fileno(_out)) != 0);

    // Paced like a real game when asked, or when nothing else would end the run.
    const bool paced = _options.realtime || (!_options.seconds && !_options.autoplay);
    const std::uint64_t limit = _options.seconds ? GameSession::FramesFor(*_options.seconds) : 0;
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(Time::kHeadlessFrame));
    auto next = Clock::now();
    bool loadFailed = false;
    for (std::uint64_t i = 0; !_stop.load(); ++i) {
        if (_options.seconds && i >= limit) break;
        session.Step();
        if (refs.levelManager) {
            const LevelManager& levels = *refs.levelManager;
            // No race can start without a level: stopping beats spinning on an empty scene.
            if (!levels.loadError().empty()) {
                std::fprintf(_err, "brickrise: %s\n", levels.loadError().c_str());
                loadFailed = true;
                break;
            }
            report.Observe(levels);
            if (view) view->Frame(levels, session.Time());
            if (_options.autoplay && report.Decided(levels) && report.Races().size() >= racesWanted) break;
            // A run never hangs on one race: past the limit an undecided race is a timeout and,
            // as a player stuck in it would, the bot plays the level again; a decided race whose
            // level never moves on (a winner that never stops) goes on to the next level.
            const RaceRecord& race = levels.race();
            const double now = session.Time();
            if (_options.autoplay && race.outcome == RaceOutcome::None && race.playTime >= 0.0 &&
                now - race.playTime > _options.raceLimit) {
                report.TimeOut(levels, now);
                Log::Warning("Level " + std::to_string(levels.levelNumberInPlay()) + " (layout " +
                             std::to_string(levels.layoutInPlay()) + ") undecided after " +
                             std::to_string(static_cast<int>(_options.raceLimit)) + " s: a timeout");
                if (report.Races().size() >= racesWanted) break;
                refs.gameManager->LoadLevel();
            } else if (_options.autoplay && race.outcome != RaceOutcome::None && now - race.endTime > _options.raceLimit) {
                Log::Warning("Level " + std::to_string(levels.levelNumberInPlay()) + " (layout " +
                             std::to_string(levels.layoutInPlay()) + ") did not move on after its race; loading the level");
                refs.gameManager->LoadLevel();
            }
        }
        if (paced) {
            next += frame;
            std::this_thread::sleep_until(next);
        }
    }
    if (refs.levelManager) report.Finish(*refs.levelManager, session.Time());
    if (refs.autoplayShopper) report.SetLedger(*refs.autoplayShopper);

    if (view && refs.levelManager) view->Frame(*refs.levelManager, session.Time() + 1.0);   // the final standings
    if (_options.autoplay || _options.live) {
        for (const RaceReport::Race& race : report.Races())
            std::fprintf(_out, "Level %d (layout %d): %s after %.1f s\n", race.levelNumber, race.layout,
                         race.outcome.c_str(), race.seconds);
    }
    int code = loadFailed ? 1 : 0;
    if (_options.report) {
        std::string error;
        if (report.Write(*_options.report, error)) {
            if (_options.autoplay || _options.live || _options.verbose)
                std::fprintf(_out, "Report written to %s\n", _options.report->string().c_str());
        } else {
            std::fprintf(_err, "brickrise: %s\n", error.c_str());
            code = 1;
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
    return code;
}

} // namespace br
