#pragma once
#include <cstdint>
#include <memory>

#include "game/scene/GameConfig.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/scene/GameSceneOptions.h"

namespace br {

class AudioLibrary;
class Scene;

// One run of the game scene: loads the config and sounds, installs the chosen services,
// seeds the shared random generator, assembles the scene and steps it. The headless game and
// the game tests both drive it frame by frame.
class GameSession {
public:
    // Reads assets/config/game.json and assets/sounds.json and checks the 60 level layouts;
    // throws ConfigError when a setting cannot be used or a layout cannot be loaded. Nothing
    // is created until Start().
    explicit GameSession(GameSceneOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Creates the game scene's objects without running their creation handlers, so a test
    // can add to them or set their fields first; Start() does it when not done.
    void Assemble();
    // Assembles the game scene and runs every creation handler (the save is read here).
    void Start();
    bool Started() const { return _started; }

    // One frame of `seconds` game time (the fixed headless frame by default).
    void Step(float seconds);
    void Step();
    void StepFrames(int frames);
    // Whole frames that cover `seconds` of game time.
    static std::uint64_t FramesFor(double seconds);

    Scene& GetScene() { return *_scene; }
    const GameSceneRefs& Refs() const { return _refs; }
    const GameConfig& Config() const { return _config; }
    const GameSceneOptions& Options() const { return _options; }
    const AudioLibrary& Sounds() const { return *_sounds; }
    double Time() const;
    std::uint64_t Frames() const;

private:
    GameSceneOptions _options;
    GameConfig _config;
    std::unique_ptr<AudioLibrary> _sounds;
    std::unique_ptr<Scene> _scene;
    GameSceneRefs _refs;
    bool _assembled = false;
    bool _started = false;
    bool _setDataDir = false;
    bool _setVibration = false;
    bool _setAudio = false;
};

}   // namespace br
