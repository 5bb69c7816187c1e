/*
 * Plays the game in a window, from opening it to the exit code. Run shows a loading scene while a
 * GameLoader puts the session together, then gives the session's scene to the window's loop with a
 * step that advances the game, feeds the race report and asks to quit when the run is over. The
 * report is completed and written after that loop returns. The window, posers, sound and rumble
 * are declared before the session, so they are destroyed after it.
 */
#include "app/brickrise/WindowRun.h"

#include <random>

#include "app/brickrise/GameLoader.h"
#include "app/brickrise/RaceReport.h"
#include "app/brickrise/RaceView.h"
#include "game/boosters/BoosterManager.h"
#include "game/boosters/BoosterType.h"
#include "game/characters/CharacterController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/scene/GameSession.h"
#include "game/scene/LoadErrorMessage.h"
#include "game/scene/LoadingSceneBuilder.h"
#include "game/scene/models/BrickPoser.h"
#include "game/scene/models/GameModels.h"
#include "game/scene/models/PropPoser.h"
#include "game/scene/models/RacerPoser.h"
#include "platform/audio/sdl/SdlAudioBackend.h"
#include "platform/core/Counted.h"
#include "platform/core/FrameStats.h"
#include "platform/core/Log.h"
#include "platform/input/sdl/GamepadRumble.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/draw/Inspector.h"
#include "platform/window/GameWindow.h"

namespace br {

// The options and the stop flag are held by reference, so both must outlive this object.
WindowRun::WindowRun(const GameOptions& options, std::FILE* out, std::FILE* err, const std::atomic<bool>& stop)
    : _options(options), _out(out), _err(err), _stop(stop) {}

int WindowRun::Run() {
    WindowOptions window;
    if (_options.size) {
        window.width = _options.size->first;
        window.height = _options.size->second;
    }
    // When both are set, windowed wins over fullscreen.
    window.fullscreen = _options.fullscreen && !_options.windowed;
    // A screenshot run is a measurement: it must not wait for the display's refresh.
    window.vsync = !_options.screenshot && !_options.frames;
    // Only a run that ends with its picture (or its frame count) may draw where nobody sees.
    window.offscreenAllowed = _options.screenshot || _options.frames;
    std::string error;
    std::unique_ptr<GameWindow> game = GameWindow::Open(window, error);
    if (!game) {
        std::fprintf(_err, "brickrise: cannot open the game window (%s); --headless runs the game without one\n",
                     error.c_str());
        return 1;
    }

    // The game's models and animations for the window's renderer.
    GameModels::Register(game->Models());
    RacerPoser racers;
    PropPoser props;
    BrickPoser bricks;
    // The renderer is given the addresses of locals, so the posers must stay in place for as long
    // as it draws.
    game->Renderer().AddPoser(&racers);
    game->Renderer().AddPoser(&props);
    game->Renderer().AddPoser(&bricks);

    // Sound and rumble first: the session installs them for its whole life.
    SdlAudioBackend audio;
    audio.Open();
    GamepadRumble rumble(game->Input());

    GameSceneOptions scene;
    scene.headless = false;
    scene.audio = &audio;
    scene.vibration = &rumble;
    if (_options.dataDir) scene.dataDir = *_options.dataDir;
    scene.seed =
        _options.seed ? *_options.seed : (std::uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();
    scene.testLevel = _options.level.value_or(0);
    scene.autoplay = _options.autoplay;
    if (_options.races) scene.autoplayContinues = true;
    // Each of these three gives the run a set number of frames, so it moves by fixed steps, during
    // loading too.
    const bool measured =
        _options.screenshot.has_value() || _options.frames.has_value() || _options.seconds.has_value();

    // The loading scene first: its bar fills while the game scene is put together a part a
    // frame. Its frames do not count towards --frames or --seconds.
    std::unique_ptr<GameSession> owned;
    {
        GameLoader loader(scene);
        // The registered pointer leads to a local of this block, so it has to be cleared again
        // before the block ends.
        SceneLoader::Set(&loader);
        Scene loading;
        LoadingSceneBuilder::Build(loading);
        loading.FinishAssembly();
        GameWindow::RunOptions first;
        first.fixedFrames = measured;
        first.until = [&loader] { return loader.Done(); };
        game->Run(
            loading,
            [&](float seconds) {
                loading.Tick(seconds);
                loader.Advance();
                if (_stop.load()) game->RequestQuit();
            },
            first, _out);
        SceneLoader::Set(nullptr);
        // A quit during loading ends the run with 0, as there is no session to report on. If the
        // loader finished in that same frame, the session is still taken.
        if (game->QuitRequested() && !loader.Done()) return 0;
        owned = loader.Take();
    }
    if (!owned) return 0;
    GameSession& session = *owned;

    GameWindow::RunOptions run;
    run.fixedFrames = measured;
    // --frames wins over --seconds, and --seconds over the 60 frames of a screenshot run. A count
    // of 0 sets no limit, so when --seconds is given a 0 is raised to 1; otherwise a very short
    // time would turn into a run without end.
    run.frames = _options.frames.value_or(_options.screenshot ? 60 : 0);
    if (_options.seconds && !_options.frames) run.frames = GameSession::FramesFor(*_options.seconds);
    if (_options.seconds && run.frames == 0) run.frames = 1;
    if (_options.screenshot) run.screenshot = *_options.screenshot;
    run.verbose = _options.verbose;

    const GameSceneRefs& refs = session.Refs();
    // The inspector's race section: the leaderboard as the text view prints it.
    RaceView raceText(nullptr, false);
    game->GetInspector().AddSection("Race", [&]() {
        std::vector<std::string> lines;
        if (!refs.levelManager || !refs.gameManager) return lines;
        lines.push_back("level " + std::to_string(refs.gameManager->levelNumber()) + ", layout " +
                        std::to_string(refs.levelManager->LayoutNumber()) + ", seed " + std::to_string(scene.seed));
        // This view has a null output, so only Lines may be called on it; Frame would print to
        // that output.
        for (std::string& l : raceText.Lines(*refs.levelManager, session.Time())) lines.push_back(std::move(l));
        return lines;
    });
    Subscription boosterAtStart;   // held for the run
    if (_options.booster && refs.gameManager && refs.levelManager) {
        // A name that is neither "magnet" nor "shield" ends up as the fist here.
        const BoosterType type = *_options.booster == "magnet" ? BoosterType::Magnet
            : *_options.booster == "shield"                    ? BoosterType::Shield
                                                               : BoosterType::Fist;
        LevelManager* level = refs.levelManager;
        // The booster is set when play starts, and the player is looked up at that moment rather
        // than now. If the player or its booster manager is missing then, nothing happens.
        boosterAtStart = refs.gameManager->SubscribeEvent(GameEventType::PlayGame, [level, type] {
            if (level->player && level->player->boosterManager) level->player->boosterManager->SetBooster(type);
        });
    }
    RaceReport report(scene.seed);
    // An autoplay run ends once its races are decided (one without --races); a player's run
    // goes on until the window is closed.
    const std::size_t racesWanted = _options.autoplay ? static_cast<std::size_t>(_options.races.value_or(1)) : 0;
    GameWindow* loop = game.get();
    bool loadFailed = false;
    auto step = [&](float seconds) {
        // The clock is read right around Step, so drawing and waiting for the display do not count
        // in the report's frame costs.
        const double frameStart = ThreadCpuMs();
        session.Step(seconds);
        const double frameMs = ThreadCpuMs() - frameStart;
        // The flag keeps this to one message and one quit request, however many frames the error
        // stays set.
        if (refs.levelManager && !loadFailed && !refs.levelManager->loadError().empty()) {
            // The player is told instead of left on an empty level; a run nobody watches ends.
            loadFailed = true;
            std::fprintf(_err, "brickrise: %s\n", refs.levelManager->loadError().c_str());
            if (refs.canvas)
                LoadErrorMessage::Show(session.GetScene(), refs.canvas->Object(), refs.levelManager->loadError());
            if (measured || _options.autoplay) loop->RequestQuit();
        }
        if (refs.levelManager) {
            // Observe has to run before Decided and the count are asked, because it is what adds a
            // decided race to the list. With --races 3 the quit comes once the third race is
            // listed and fully recorded.
            report.Observe(*refs.levelManager, frameMs);
            if (racesWanted > 0 && report.Decided(*refs.levelManager) && report.Races().size() >= racesWanted)
                loop->RequestQuit();
        }
        if (_stop.load()) loop->RequestQuit();
    };
    int code = game->Run(session.GetScene(), step, run, _out);
    if (loadFailed) code = 1;

    // The order matters: Finish lists the race that the quit cut short, SetLedger then shares the
    // coins out among the listed races, and only after that is the report complete enough to
    // write.
    if (refs.levelManager) report.Finish(*refs.levelManager, session.Time());
    if (refs.autoplayShopper) report.SetLedger(*refs.autoplayShopper);
    if (_options.report) {
        if (!report.Write(*_options.report, error)) {
            std::fprintf(_err, "brickrise: %s\n", error.c_str());
            // A report that cannot be written makes the run fail even when the game itself ended
            // well.
            code = 1;
        }
    }
    if (_options.verbose && refs.gameManager && refs.levelManager)
        std::fprintf(_out, "Ran %s (%.2f s of game time) in the window, seed %llu; level %d (layout %d).\n",
                     Counted(session.Frames(), "frame").c_str(), session.Time(),
                     static_cast<unsigned long long>(scene.seed), refs.gameManager->levelNumber(),
                     refs.levelManager->LayoutNumber());
    return code;
}

}   // namespace br
