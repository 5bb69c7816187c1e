#pragma once
#include <functional>
#include <vector>

#include "game/boosters/BoosterType.h"
#include "platform/core/EventList.h"
#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"
#include "platform/scene/Template.h"

namespace br {

class AudioClip;
class BoosterImage;
class Joystick;
class SceneObject;
class UiButton;

// The booster roulette: a strip of booster pictures scrolls sideways, slows down and stops
// with the drawn booster in the centre; then the offer can be taken (and, when it costs an ad,
// refused). The booster is drawn when the roll starts and the motion is made to end on it.
// Its object owns the panel and must stay active: the roll runs in its frame calls.
class RandomBoosterManager : public Component {
public:
    // Closes the roulette; handed to the caller's reward and lose-it callbacks.
    using Close = std::function<void()>;
    using RewardCallback = std::function<void(BoosterType, Close)>;
    using LoseItCallback = std::function<void(Close)>;

    static constexpr float _distance = 400.0f;
    static constexpr float _moveCount = 3.0f;
    static constexpr float _moveSpeed = 2.5f;
    static constexpr float _loseItDelay = 1.25f;

    std::vector<BoosterType> boosterTypes;       // set by the assembly: the strip, in order
    SceneObject* randomBoosterPanel = nullptr;   // set by the assembly
    Template boosterImagePrefab;                 // set by the assembly: a BoosterImage
    SceneObject* boosterImageParent = nullptr;   // set by the assembly
    SceneObject* rewardButtonObject = nullptr;   // set by the assembly: expected to start shown
    SceneObject* loseItButtonObject = nullptr;   // set by the assembly
    UiButton* rewardButton = nullptr;            // set by the assembly
    UiButton* loseItButton = nullptr;            // set by the assembly
    SceneObject* adObject = nullptr;             // set by the assembly and the level builder: badge, an ad is needed
    SceneObject* freeObject = nullptr;        // set by the assembly and the level builder: badge, the booster is free
    Joystick* joystick = nullptr;             // set by the assembly; else the scene's stick
    const AudioClip* selectSound = nullptr;   // set by the assembly

    // Resting parameter of picture `index`: one picture rests exactly at 0.5.
    float GetFixedT(int index) const;
    void SetDefaultPosition();
    // Starts a roll, unless one is under way.
    void GetRandomBooster(bool itsFree, RewardCallback reward, LoseItCallback loseIt);
    // Take button.
    void Reward();
    // Refuse button.
    void LoseIt();

    bool IsRolling() const { return _time != _target; }
    BoosterType targetBoosterType() const { return _targetBoosterType; }
    const std::vector<BoosterImage*>& boosterImages() const { return _boosterImages; }

    void OnCreate() override;
    void OnFrame(float dt) override;

private:
    void InitBoosterImage();
    void Move(float dt);
    Routine ShowButtonsIE();
    Close MakeClose();

    Vec3 _startPosition{0.0f};
    Vec3 _endPosition{0.0f};
    std::vector<BoosterImage*> _boosterImages;
    float _time = 0.0f;
    float _target = 0.0f;
    BoosterType _targetBoosterType = BoosterType::Magnet;
    bool _itsFree = false;
    RewardCallback _reward;
    LoseItCallback _loseIt;
    Subscriptions _subscriptions;   // released with the component
};

}   // namespace br
