#include "app/brickrise/GameApp.h"

#include <chrono>
#include <exception>
#include <optional>
#include <random>
#include <thread>
#include <unistd.h>

#include "app/brickrise/RaceReport.h"
#include "app/brickrise/RaceView.h"
#include "app/brickrise/ReportTarget.h"
#include "app/brickrise/WindowRun.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/Settings.h"
#include "game/resources/ConfigFile.h"
#include "game/scene/GameSession.h"
#include "platform/core/Counted.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/FileWriterQueue.h"
#include "platform/core/FrameStats.h"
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
    const bool windowOnly = _options.screenshot || _options.frames || _options.size || _options.fullscreen ||
        _options.windowed || _options.booster;
    if (_options.headless && windowOnly) {
        std::fprintf(_err,
                     "brickrise: --headless has no window: --windowed, --fullscreen, --size, --screenshot, "
                     "--frames and --booster need one\n");
        return 2;
    }
    if (_options.windowed && _options.fullscreen) {
        std::fprintf(_err, "brickrise: --windowed and --fullscreen ask for opposite things; choose one\n");
        return 2;
    }
    if (_options.report) {
        // Before the run: a long run must not be played only to lose its report at the end.
        const std::filesystem::path dataDir = _options.dataDir ? *_options.dataDir : Paths::DataDirectory();
        const std::string problem = ReportTarget::Problem(*_options.report, dataDir, _options.screenshot);
        if (!problem.empty()) {
            std::fprintf(_err, "brickrise: --report %s: %s\n", _options.report->string().c_str(), problem.c_str());
            return 2;
        }
    }
    // Saves and service files are written off the game's thread; leaving Run writes what
    // is still waiting (a normal end, Ctrl+C, SIGTERM and the window's close all come here).
#ifdef BR_SINGLE_THREAD
    FileWriterQueue writer(FileWriterQueue::Mode::Inline);   // no threads in this build (the web's)
#else
    FileWriterQueue writer(FileWriterQueue::Mode::Threaded);
#endif
    FileWriterQueue::SetShared(&writer);
    struct Uninstall {
        ~Uninstall() { FileWriterQueue::SetShared(nullptr); }
    } uninstall;
    // Held until the run ends: nothing is written before the folder and the save are known
    // to be usable, and a second game on the same folder is turned away.
    DataDirectory data;
    if (const int code = OpenDataDirectory(data); code != 0) return code;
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

int GameApp::OpenDataDirectory(DataDirectory& data) {
    const std::filesystem::path dir = _options.dataDir ? *_options.dataDir : Paths::DataDirectory();
    std::string error;
    if (!data.Open(dir, error)) {
        std::fprintf(_err, "brickrise: %s\n", error.c_str());
        return 2;
    }
    const std::string problem = DataPersistenceManager::SaveProblem(dir);
    if (!problem.empty()) {
        std::fprintf(_err,
                     "brickrise: the saved game %s cannot be read (%s); it is left as it is and the game does "
                     "not start, so that nothing is written over it\n",
                     (dir / DataPersistenceManager::fileName).string().c_str(), problem.c_str());
        return 2;
    }
    if (data.LeftoversRemoved() > 0)
        Log::Info("Removed " + std::to_string(data.LeftoversRemoved()) + " temporary file(s) a stopped run left in " +
                  dir.string());
    return 0;
}

int GameApp::RunHeadless() {
    GameSceneOptions scene;
    scene.headless = true;
    if (_options.dataDir) scene.dataDir = *_options.dataDir;   // the session points Paths there
    // Without a seed each run differs; the summary names the seed so it can be repeated.
    scene.seed =
        _options.seed ? *_options.seed : (std::uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();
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
        const double frameStart = ThreadCpuMs();
        session.Step();
        const double frameMs = ThreadCpuMs() - frameStart;
        if (refs.levelManager) {
            const LevelManager& levels = *refs.levelManager;
            // No race can start without a level: stopping beats spinning on an empty scene.
            if (!levels.loadError().empty()) {
                std::fprintf(_err, "brickrise: %s\n", levels.loadError().c_str());
                loadFailed = true;
                break;
            }
            report.Observe(levels, frameMs);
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
            } else if (_options.autoplay && race.outcome != RaceOutcome::None &&
                       now - race.endTime > _options.raceLimit) {
                Log::Warning("Level " + std::to_string(levels.levelNumberInPlay()) + " (layout " +
                             std::to_string(levels.layoutInPlay()) +
                             ") did not move on after its race; loading the level");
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
        std::fprintf(_out, "Ran %s (%.2f s of game time) headless, seed %llu, data in %s.\n",
                     Counted(session.Frames(), "frame").c_str(), session.Time(),
                     static_cast<unsigned long long>(scene.seed), Paths::DataDirectory().string().c_str());
        std::fprintf(_out, "Level %d (layout %d of %d), sound %s, vibration %s.\n", r.gameManager->levelNumber(),
                     r.levelManager->LayoutNumber(), r.gameManager->numberOfLevels(),
                     r.settings->soundStatus() ? "on" : "off", r.settings->vibrationStatus() ? "on" : "off");
    }
    return code;
}

}   // namespace br
