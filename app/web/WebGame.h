#pragma once
#include <memory>
#include <string>

#include "app/brickrise/GameOptions.h"

namespace br {

class BrickPoser;
class GameLoader;
class GameSession;
class GameWindow;
class PropPoser;
class RacerPoser;
class SaveFlusher;
class Scene;
class SdlAudioBackend;
class WebUrlOpener;
class WebVibration;

// The game on a page: the window run's parts (loading scene, then the game scene) driven one
// animation frame at a time, since a page's program may not loop. Lives until the page goes.
class WebGame {
public:
    struct WebOptions {
        // 0: each animation frame advances the game by the clock's time, as the window does;
        // N: by N fixed frames of 1/60 s whatever the clock says (a test's fast-forward).
        int stepsPerFrame = 0;
    };
    WebGame(GameOptions options, WebOptions web);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // Opens the canvas's GL context and starts the loading scene; false with the reason in
    // `error` when the page has no WebGL 2.
    bool Start(std::string& error);
    // One animation frame of `seconds`.
    void Frame(float seconds);
    // What a page script (and the browser test) reads: the panel on screen, level, coins,
    // the player's position, the race and the frame times, as JSON.
    std::string State() const;

private:
    void FinishLoading();
    void Fail(const std::string& why);
    std::string Panel() const;

    GameOptions _options;
    WebOptions _web;
    std::unique_ptr<GameWindow> _window;
    std::unique_ptr<RacerPoser> _racers;
    std::unique_ptr<PropPoser> _props;
    std::unique_ptr<BrickPoser> _bricks;
    std::unique_ptr<SdlAudioBackend> _audio;
    std::unique_ptr<WebVibration> _vibration;
    std::unique_ptr<WebUrlOpener> _urls;
    std::unique_ptr<GameLoader> _loader;
    std::unique_ptr<Scene> _loading;
    std::unique_ptr<GameSession> _session;
    std::unique_ptr<SaveFlusher> _flusher;
    std::string _failure;
    std::uint64_t _seed = 0;
};

}   // namespace br
