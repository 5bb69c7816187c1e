/*
 * Runs the game in a browser page one Frame call at a time, without a loop of its own. Start opens
 * the window and a loading scene; Frame advances that scene and the loader until the loader is
 * done, and FinishLoading then swaps in the session, which later frames step and draw. Whether
 * _loading or _session is set tells the stage, and a non-empty _failure ends the game for good.
 * State describes the current stage as JSON.
 */
#include "app/web/WebGame.h"

#include <emscripten.h>

#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

#include "app/brickrise/GameLoader.h"
#include "game/characters/CharacterController.h"
#include "game/economy/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/scene/GameSession.h"
#include "game/scene/LoadingSceneBuilder.h"
#include "game/scene/models/BrickPoser.h"
#include "game/scene/models/GameModels.h"
#include "game/scene/models/PropPoser.h"
#include "game/scene/models/RacerPoser.h"
#include "platform/audio/sdl/SdlAudioBackend.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"
#include "platform/input/Joystick.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/web/SaveFlusher.h"
#include "platform/web/WebUrlOpener.h"
#include "platform/web/WebVibration.h"
#include "platform/window/GameWindow.h"

namespace br {

WebGame::WebGame(GameOptions options, WebOptions web) : _options(std::move(options)), _web(web) {}

// The loader is unregistered while it still exists. The session is destroyed here, ahead of the
// sound and vibration objects it was given pointers to, which go with the other members after this
// body.
WebGame::~WebGame() {
    SceneLoader::Set(nullptr);
    _session.reset();
    _loading.reset();
    _loader.reset();
}

bool WebGame::Start(std::string& error) {
    WindowOptions window;   // the page's style sizes the canvas; the window follows it
    _window = GameWindow::Open(window, error);
    // Without a window, later calls of Frame return at once.
    if (!_window) return false;
    GameModels::Register(_window->Models());
    _racers = std::make_unique<RacerPoser>();
    _props = std::make_unique<PropPoser>();
    _bricks = std::make_unique<BrickPoser>();
    // The renderer gets bare pointers; the members own the posers and keep them alive.
    _window->Renderer().AddPoser(_racers.get());
    _window->Renderer().AddPoser(_props.get());
    _window->Renderer().AddPoser(_bricks.get());

    // Sound starts suspended until the first touch (the page resumes it); vibration and
    // links go through the browser.
    _audio = std::make_unique<SdlAudioBackend>();
    _audio->Open();
    _vibration = std::make_unique<WebVibration>();
    _urls = std::make_unique<WebUrlOpener>();
    Services::SetUrls(_urls.get());

    GameSceneOptions scene;
    scene.headless = false;
    scene.audio = _audio.get();
    scene.vibration = _vibration.get();
    if (_options.dataDir) scene.dataDir = *_options.dataDir;
    // The seed is kept in a member so that State can still name it when it was drawn at random.
    _seed = _options.seed ? *_options.seed : (std::uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();
    scene.seed = _seed;
    scene.testLevel = _options.level.value_or(0);
    scene.autoplay = _options.autoplay;
    // No race count ends a run here, so autoplay also turns on autoplayContinues.
    scene.autoplayContinues = _options.autoplay;

    _loader = std::make_unique<GameLoader>(scene);
    SceneLoader::Set(_loader.get());
    _loading = std::make_unique<Scene>();
    LoadingSceneBuilder::Build(*_loading);
    _loading->FinishAssembly();
    _window->BeginFrames(*_loading);
    return true;
}

// Takes the session out of the loader before the loader is destroyed. If there is none, the game
// fails instead of waiting on an empty page.
void WebGame::FinishLoading() {
    SceneLoader::Set(nullptr);
    _session = _loader->Take();
    _loading.reset();
    _loader.reset();
    if (!_session) {
        Fail("the game scene did not load");
        return;
    }
    // Made only when there is a session, which is why Frame can poll it without a check.
    _flusher = std::make_unique<SaveFlusher>(Paths::DataDirectory() / "data.json");
    _window->BeginFrames(_session->GetScene());
}

void WebGame::Frame(float seconds) {
    // The page may go on calling after a failure; those frames do nothing.
    if (!_failure.empty() || !_window) return;
    try {
        if (_loading) {
            _window->RunFrame(
                *_loading,
                [this](float s) {
                    _loading->Tick(s);
                    _loader->Advance();
                },
                seconds);
            // This is asked after RunFrame has returned and not inside the callback, because
            // FinishLoading destroys the scene that RunFrame is working on.
            if (_loader && _loader->Done()) FinishLoading();
            return;
        }
        if (!_session) return;
        const int steps = _web.stepsPerFrame;
        _window->RunFrame(
            _session->GetScene(),
            [this, steps](float s) {
                // With 0 or less, the game takes one step as long as the frame. With 4, it takes
                // four steps of the fixed headless length for each drawn frame, whatever the
                // frame's own length.
                if (steps <= 0) {
                    _session->Step(s);
                    return;
                }
                for (int i = 0; i < steps; ++i) _session->Step(Time::kHeadlessFrame);
            },
            seconds);
        _flusher->Poll();
    } catch (const std::exception& e) {
        // The exception stops here instead of reaching the browser's frame callback, and its text
        // becomes the reason shown.
        Fail(e.what());
    }
}

void WebGame::Fail(const std::string& why) {
    // The game stops here; the page says why instead of showing a frozen frame.
    _failure = why;
    std::fprintf(stderr, "brickrise: %s\n", why.c_str());
    // JavaScript inside, which the formatter would break.
    // clang-format off
    EM_ASM({ if (Module.brickriseFailed) Module.brickriseFailed(UTF8ToString($0)); }, why.c_str());
    // clang-format on
}

std::string WebGame::Panel() const {
    if (_loading || !_session) return "loading";
    const FlowRefs& flow = _session->Refs().flow;
    const std::pair<SceneObject*, const char*> panels[] = {{flow.homePanel, "home"},
                                                           {flow.levelWonPanel, "levelWon"},
                                                           {flow.gameOverPanel, "gameOver"},
                                                           {flow.gamePanel, "game"}};
    // The first active panel in this order is the answer, so an end panel is named before the game
    // panel if both are active.
    for (const auto& [panel, name] : panels)
        if (panel && panel->ActiveInHierarchy()) return name;
    return "none";
}

std::string WebGame::State() const {
    nlohmann::json s;
    // A failure comes before the panel, since Panel would still say "loading" when no session was
    // ever made.
    s["panel"] = _failure.empty() ? Panel() : "failed";
    if (!_failure.empty()) s["error"] = _failure;
    s["seed"] = _seed;
    if (_window) {
        const FrameTimes& t = _window->Times();
        s["frames"] = t.Count();
        s["frameMs"] = t.AverageFrameMs();
        s["updateMs"] = t.AverageUpdateMs();
        s["renderMs"] = t.AverageRenderMs();
        const PixelRect& v = _window->Viewport();
        int w = 0, h = 0;
        _window->GetWindow().DrawableSize(w, h);
        s["drawable"] = {w, h};
        s["viewport"] = {v.x, v.y, v.width, v.height};
    }
    if (_flusher) s["flushes"] = _flusher->Flushes();
    // While loading, the answer ends here, so a reader must expect the keys below to be missing.
    // Later ones also depend on their source being there.
    if (!_session || _loading) return s.dump();
    const GameSceneRefs& refs = _session->Refs();
    if (refs.gameManager) s["level"] = refs.gameManager->levelNumber();
    if (refs.economy.coinManager) s["coins"] = refs.economy.coinManager->numberOfCoins();
    s["time"] = _session->Time();
    if (const LevelManager* levels = refs.levelManager) {
        s["layout"] = levels->LayoutNumber();
        const RaceRecord& race = levels->race();
        // The cast below uses the outcome as an index, so these names must stay in the order of
        // RaceOutcome's values. A negative play time is tested first and gives "waiting".
        const char* names[] = {"none", "won", "lost", "died"};
        s["race"] = race.playTime < 0.0         ? "waiting"
            : race.outcome == RaceOutcome::None ? "running"
                                                : names[static_cast<int>(race.outcome)];
        // The on-screen stick as the fingers hold it.
        if (const Joystick* stick = _session->GetScene().FindComponent<Joystick>()) {
            const Vec2 d = stick->Direction();
            s["stick"] = {{"held", stick->IsHeld()}, {"x", d.x}, {"y", d.y}};
        }
        if (levels->player) {
            const Vec3 p = levels->player->Object().Position();
            s["player"] = {p.x, p.y, p.z};
        }
    }
    // The play button's centre in drawable pixels from the top left, for a script's tap.
    if (refs.flow.playButton && refs.flow.playButton->Object().ActiveInHierarchy() && _window) {
        const UiRect* rect = refs.flow.playButton->Object().GetComponent<UiRect>();
        const Canvas* canvas = Canvas::Of(refs.flow.playButton->Object());
        if (rect && canvas) {
            const Rect r = rect->CanvasRect();
            // The middle of the rectangle: corners (100, 40) and (300, 120) give (200, 80) on the
            // canvas, which is then turned into screen units.
            const Vec2 centre = canvas->CanvasToScreen((r.min + r.max) * 0.5f);
            int w = 0, h = 0;
            _window->GetWindow().DrawableSize(w, h);
            const PixelRect& v = _window->Viewport();
            // The viewport and the centre count y upwards, while the result counts down from the
            // top: a height of 720, a viewport y of 20 and a centre y of 100 give 720 - 20 - 100 =
            // 600.
            s["playButton"] = {static_cast<float>(v.x) + centre.x, static_cast<float>(h - v.y) - centre.y};
        }
    }
    return s.dump();
}

}   // namespace br
