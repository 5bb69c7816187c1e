#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "game/flow/LevelManager.h"
#include "platform/core/EventList.h"
#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectId.h"

namespace br {

class CharacterController;
class Joystick;
class NavWorld;
class PanelManager;
class SceneObject;
class UiButton;

// Plays the game as a player would: presses the buttons a player sees (play, the booster
// offer, the reward, reload after a loss) and steers the player's racer with the joystick's
// scripted input, exactly as a finger would. It learns about the level only through the
// questions the opponents may ask (LevelManager::QueriesFor(0)) and through what is on screen
// (where a brick or step stands, which panel is up), and walks navigation paths to its
// targets: its bricks until it carries as many as its colour has points on the stage, then
// its bridge, then on up.
class AutoplayBot : public Component {
public:
    // Seconds a human would take to react to a panel.
    static constexpr float kReactionSeconds = 0.5f;
    // A paid booster offer is tried once; if no ad came within this time it is refused.
    static constexpr float kPaidOfferPatience = 3.0f;
    static constexpr float kReplanSeconds = 0.5f;
    static constexpr float kStuckSeconds = 1.0f;
    // A brick not reached in this time is given up for a while (it may lie where the way
    // there keeps failing, such as past a trampoline that lands elsewhere).
    static constexpr float kBrickPatience = 10.0f;
    static constexpr float kGiveUpSeconds = 30.0f;

    Joystick* joystick = nullptr;               // the player's stick
    CharacterController* character = nullptr;   // the player's racer
    LevelManager* levelManager = nullptr;
    PanelManager* panelManager = nullptr;
    UiButton* playButton = nullptr;
    UiButton* loadLevelButton = nullptr;   // reload after a lost race
    SceneObject* roulettePanel = nullptr;
    UiButton* rouletteRewardButton = nullptr;
    UiButton* rouletteLoseItButton = nullptr;
    UiButton* coinButton = nullptr;   // the plain level reward
    // Messages and panels that only need dismissing (ad not ready, chests): pressed when shown.
    std::vector<UiButton*> dismissButtons;
    // After a decided race: take the reward / reload and go on (a long run), or stay put.
    bool continueAfterRace = true;

    // What the bot is doing, for the inspector and tests.
    enum class Goal { Idle, Bricks, Gate, Pad, Bridge, Climb };
    Goal goal() const { return _goal; }
    int replans() const { return _replans; }
    Vec3 targetPosition() const { return _targetPosition; }

    void OnCreate() override;
    void OnFrame(float dt) override;
    void OnPhysicsStep(float dt) override;

private:
    void PressButtons(float dt);
    bool Press(UiButton* button);
    void Steer(float dt);
    // Picks the target for this moment; false for none.
    bool ChooseTarget(Vec3 position, Vec3& target);
    bool StillValid(const SceneObject* object) const;
    bool GivenUp(ObjectId id) const;
    // A brick to go for on `stage`, skipping ones given up: near us, and with a bridge to
    // build (`foot`, its first step), not far from it, so each trip ends close to the bridge.
    // `detour`: how much longer the way to the bridge becomes through the brick chosen.
    SceneObject* AskBrick(int stage, Vec3 position, const Vec3* foot = nullptr, float* detour = nullptr);
    // A gate on this stage worth a detour on the way to the bridge, as its label shows it.
    SceneObject* BestGate(Vec3 position, int bricks);
    // Steps of the bridge from `step` up that are not ours yet, as the bridge shows them.
    int RemainingSteps(const SceneObject& step) const;
    // A magnet pad on this floor within reach, looked for once per stage.
    SceneObject* FindPad(Vec3 position);
    void Plan(Vec3 from, Vec3 to);
    // The way to `step` of our bridge: over the floor to its foot, then up its steps. False
    // when the bridge's steps cannot be read.
    bool PlanBridge(Vec3 from, const SceneObject& step);
    // Standing up on our bridge while going elsewhere: the way down its steps, then on to `to`.
    // False when we are not on it.
    bool PlanOffBridge(Vec3 from, Vec3 to);
    // The trampolines, fans and slides of the level, looked for once per stage.
    void FindLaunchPads();
    // Bends the planned way around launch pads it only passes: stepping on one throws the
    // racer somewhere else (often back to where it came from).
    void AvoidLaunchPads(Vec3 from);
    // Walking distance along the navigation mesh; straight when there is no way known.
    float PathLength(Vec3 from, Vec3 to);
    Vec3 NextCorner(Vec3 position);
    void Release();

    RacerQueries _queries;
    NavWorld* _nav = nullptr;
    std::vector<Vec3> _corners;
    std::vector<Vec3> _scratch;          // paths measured while choosing
    std::vector<SceneObject*> _tagged;   // the pads a tag search found, kept between searches
    std::size_t _corner = 0;
    Goal _goal = Goal::Idle;

    ObjectId _targetId;   // the brick or step aimed at
    Vec3 _targetPosition{0.0f};
    Vec3 _plannedTo{0.0f};
    Vec3 _climbDirection{0.0f, 0.0f, 1.0f};
    int _stage = -1;
    float _targetTime = 0.0f;   // since the current brick was chosen
    struct GivenUpEntry {
        ObjectId id;
        double until = 0.0;
    };
    std::array<GivenUpEntry, 8> _givenUp{};
    std::size_t _nextGivenUp = 0;
    ObjectId _gateId;            // the gate aimed at on this stage's way to the bridge
    bool _gateChecked = false;   // looked for one since the last bricks were collected
    ObjectId _padId;             // the magnet pad aimed at on this stage
    bool _padChecked = false;
    struct LaunchPad {
        Vec3 centre{0.0f};
        float radius = 0.0f;   // of a circle around its trigger
    };
    std::array<LaunchPad, 24> _launchPads{};
    std::size_t _launchPadCount = 0;
    bool _launchPadsFound = false;
    float _sincePlan = 0.0f;
    float _stuckTime = 0.0f;
    float _unstickTime = 0.0f;
    Vec3 _unstickDirection{0.0f};
    Vec3 _lastPosition{0.0f};
    int _replans = 0;
    int _unsticks = 0;

    float _panelTime = 0.0f;   // how long the current situation has been on screen
    int _situation = 0;
    bool _paidOfferTried = false;
    Subscription _subscription;   // released with the component
};

}   // namespace br
