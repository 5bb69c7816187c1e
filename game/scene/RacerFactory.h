#pragma once
#include <array>
#include <string>

#include "game/characters/RacerConfig.h"

namespace br {

class AgentLinkMover;
class Animator;
class AutoplayBot;
class AudioLibrary;
class AudioPlayer;
class Booster;
class BoosterManager;
class BrickHolder;
class Camera;
class CameraController;
class CharacterAnimationController;
class CharacterController;
class CharacterSoundController;
class Collider;
class ColorSelector;
class FistBooster;
class Joystick;
class MoveHint;
class LevelManager;
struct GameSceneOptions;
struct GameSceneRefs;
class MagnetBooster;
class NavAgent;
class NonPlayerCharacter;
class Player;
class Rigidbody;
class Scene;
class SceneObject;

// What one racer is made of, for the scene assembly and the tests.
struct RacerParts {
    SceneObject* root = nullptr;
    CharacterController* character = nullptr;
    Player* player = nullptr;                  // the player's racer only
    NonPlayerCharacter* nonPlayer = nullptr;   // opponents only
    NavAgent* agent = nullptr;                 // opponents only
    AgentLinkMover* linkMover = nullptr;       // opponents only
    Rigidbody* body = nullptr;
    Collider* collider = nullptr;
    BrickHolder* brickHolder = nullptr;
    BoosterManager* boosterManager = nullptr;
    MagnetBooster* magnet = nullptr;
    Booster* shield = nullptr;
    FistBooster* fist = nullptr;
    ColorSelector* colorSelector = nullptr;
    CharacterAnimationController* animation = nullptr;
    Animator* animator = nullptr;
    CharacterSoundController* sound = nullptr;
    AudioPlayer* soundPlayer = nullptr;
    SceneObject* model = nullptr;
    SceneObject* groundHitEffect = nullptr;
    SceneObject* hitEffect = nullptr;
};

struct CameraParts {
    SceneObject* root = nullptr;
    Camera* camera = nullptr;
    CameraController* controller = nullptr;
};

// The racers' part of the game scene.
struct RacerSceneParts {
    Joystick* joystick = nullptr;
    MoveHint* moveHint = nullptr;   // the first race's "Drag to move"
    CameraParts camera;
    std::array<SceneObject*, 4> starts{};   // the start objects, slot order
    std::array<RacerParts, 4> racers{};     // slot 0 the player, 1..3 the opponents
};

// Builds the racers the way the scene editor lays them out: under a start object, a body
// with a frozen-rotation capsule standing on the racer's position, the character with its
// column of bricks on the back, boosters, colour, animation and sound; the player's racer is
// driven by Player, an opponent's by NonPlayerCharacter through a navigation agent.
// Each driver is created before its CharacterController, so in every physics step the
// driver moves first and the character's own step (the height lock) sees that move.
class RacerFactory {
public:
    RacerFactory(Scene& scene, const RacerConfig& config, const AudioLibrary* sounds = nullptr);

    // The racer is a child of `startObject` at its origin (Reset puts it back there).
    RacerParts BuildPlayer(SceneObject& startObject, Joystick* joystick, CameraController* camera,
                           const std::string& name = "Player");
    RacerParts BuildOpponent(SceneObject& startObject, int slot, const std::string& name = "");
    // The game camera following `target` (the player's racer), tagged "MainCamera".
    CameraParts BuildCamera(SceneObject* target, const std::string& name = "MainCamera");

    // The game scene's racers from assets/config/racers.json: the joystick (on the game
    // panel, so it lets go whenever that panel hides), the camera, the four start objects
    // with the player's racer and three opponents, handed to the level manager and, with
    // autoplay, to the bot. Throws ConfigError for an unusable racers.json.
    static RacerSceneParts BuildGameRacers(Scene& scene, const AudioLibrary& sounds, const GameSceneOptions& options,
                                           GameSceneRefs& refs);

private:
    RacerParts BuildRacer(SceneObject& startObject, const std::string& name, bool isPlayer, int slot);
    void BuildModel(RacerParts& parts, int slot);
    void BuildBoosters(RacerParts& parts);
    void BuildSound(RacerParts& parts);

    Scene& _scene;
    RacerConfig _config;
    const AudioLibrary* _sounds;
};

}   // namespace br
