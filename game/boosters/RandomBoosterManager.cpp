/*
 * Rolls a strip of booster pictures towards a booster drawn in advance, then offers it through the
 * caller's callbacks. OnCreate builds the strip and hooks up the buttons; GetRandomBooster stores
 * the callbacks, draws the type and sets _time above _target, and Move brings _time down frame by
 * frame. The roll counts as stopped once the two are equal, and only then do Reward and LoseIt
 * pass on a press.
 */
#include "game/boosters/RandomBoosterManager.h"

#include <algorithm>
#include <cmath>

#include "game/boosters/BoosterImage.h"
#include "game/persistence/SoundsManager.h"
#include "game/persistence/VibrationManager.h"
#include "platform/core/Random.h"
#include "platform/input/Joystick.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"

namespace br {

namespace {
void SetActive(SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}
}   // namespace

void RandomBoosterManager::OnCreate() {
    // The stick belongs to the player's controls, made apart from this panel.
    if (!joystick) joystick = GetScene().FindComponent<Joystick>(true);
    InitBoosterImage();
    Ref<RandomBoosterManager> self(this);
    if (rewardButton)
        _subscriptions += rewardButton->onClick.Subscribe([self] {
            if (self) self->Reward();
        });
    if (loseItButton)
        _subscriptions += loseItButton->onClick.Subscribe([self] {
            if (self) self->LoseIt();
        });
}

void RandomBoosterManager::InitBoosterImage() {
    const float m = static_cast<float>(boosterTypes.size());
    _startPosition = Vec3(_distance * m / 2.0f, 0.0f, 0.0f);
    _endPosition = Vec3(-_distance * m / 2.0f, 0.0f, 0.0f);
    _boosterImages.clear();
    if (boosterImagePrefab.Valid()) {
        for (BoosterType type : boosterTypes) {
            SceneObject& copy = boosterImagePrefab.Instantiate(GetScene(), boosterImageParent);
            BoosterImage* image = copy.GetComponent<BoosterImage>();
            if (!image) continue;
            image->Init(type, _startPosition, _endPosition);
            _boosterImages.push_back(image);
        }
    }
    SetDefaultPosition();
}

float RandomBoosterManager::GetFixedT(int index) const {
    const int m = static_cast<int>(boosterTypes.size());
    if (m == 0) return 0.0f;
    const float s = 1.0f / static_cast<float>(m);
    // The half slot for odd counts puts a picture at 0.5: of five, index 2 gets 0.4 + 0.1; of
    // four, index 2 already gets 0.5.
    return s * static_cast<float>(index) + (m % 2 == 1 ? s / 2.0f : 0.0f);
}

void RandomBoosterManager::SetDefaultPosition() {
    for (std::size_t i = 0; i < _boosterImages.size(); ++i)
        _boosterImages[i]->SetPosition(GetFixedT(static_cast<int>(i)));
}

void RandomBoosterManager::GetRandomBooster(bool itsFree, RewardCallback reward, LoseItCallback loseIt) {
    // A call during a roll is dropped together with its callbacks, so the running offer stays
    // intact.
    if (IsRolling()) return;
    SetDefaultPosition();
    _itsFree = itsFree;
    _reward = std::move(reward);
    _loseIt = std::move(loseIt);

    SetActive(randomBoosterPanel, true);
    // Move takes the hidden button as the sign that this roll has not announced its end yet.
    SetActive(rewardButtonObject, false);
    SetActive(loseItButtonObject, false);
    if (joystick) joystick->PointerUp();
    SetActive(adObject, !itsFree);
    SetActive(freeObject, itsFree);

    // An empty strip has nothing to draw; the offer stops at once on the first type.
    const int m = static_cast<int>(boosterTypes.size());
    const int k = Random::Range(0, m);
    _targetBoosterType = m > 0 ? boosterTypes[static_cast<std::size_t>(k)] : BoosterType::Magnet;
    // With five types this runs from 0.4 for index 0 to -0.4 for index 4, so from 3 the strip
    // turns about 2.6 to 3.4 times.
    _target = 0.5f - GetFixedT(k);
    _time = _moveCount;
}

void RandomBoosterManager::OnFrame(float dt) { Move(dt); }

void RandomBoosterManager::Move(float dt) {
    if (_time <= _target) {
        _time = _target;
        if (rewardButtonObject && !rewardButtonObject->ActiveSelf()) StartRoutine(ShowButtonsIE());
        return;
    }
    // The easing aims 0.05 below the target, because aiming at the target itself would only creep
    // closer; the check above catches the crossing. The clamp keeps a long frame from overshooting
    // by more than that 0.05.
    const float f = std::clamp(dt * _moveSpeed, 0.0f, 1.0f);
    _time += (_target - 0.05f - _time) * f;
    for (std::size_t i = 0; i < _boosterImages.size(); ++i) {
        // _time can be negative, and floor still gives a fraction from 0 up to 1. For index 4 of
        // five at -0.4: 1 - 0.6 - 0.9 = -0.5, wrapped to 0.5.
        float p = 1.0f - (_time - std::floor(_time)) - GetFixedT(static_cast<int>(i));
        if (p < 0.0f) p += 1.0f;
        _boosterImages[i]->SetPosition(p);
    }
}

Routine RandomBoosterManager::ShowButtonsIE() {
    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlaySound(selectSound);
    if (VibrationManager* vibration = VibrationManager::Instance()) vibration->SmallVibration();
    SetActive(rewardButtonObject, true);
    co_await WaitSeconds{_loseItDelay};
    if (!_itsFree) SetActive(loseItButtonObject, true);
}

RandomBoosterManager::Close RandomBoosterManager::MakeClose() {
    // Still empty once the panel is gone.
    return [ref = Ref<RandomBoosterManager>(this)] {
        RandomBoosterManager* self = ref.Get();
        if (!self) return;
        SetActive(self->randomBoosterPanel, false);
        // A closed offer is spent: nothing more is granted or refused through it.
        self->_reward = nullptr;
        self->_loseIt = nullptr;
    };
}

void RandomBoosterManager::Reward() {
    if (IsRolling() || !_reward) return;
    // A copy: the callback may close the offer, which clears the stored one.
    RewardCallback reward = _reward;
    reward(_targetBoosterType, MakeClose());
}

void RandomBoosterManager::LoseIt() {
    if (IsRolling() || !_loseIt) return;
    // Copied because Close clears _loseIt, which would otherwise destroy the function while it
    // runs.
    LoseItCallback loseIt = _loseIt;
    loseIt(MakeClose());
}

}   // namespace br
