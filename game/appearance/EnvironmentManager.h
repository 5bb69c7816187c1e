#pragma once
#include <functional>
#include <vector>

#include "game/flow/Singleton.h"
#include "platform/core/EventList.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

namespace br {

class AudioClip;
class GameManager;
class LevelIndicator;
class SceneObject;

// Picks the ground look (materials, decorations) from the level number: one ground number
// per ten levels, repeating after the last layout. At every level load it announces the
// ground to the ground pieces, moves the row of ten level indicators, and after a won 10th,
// 20th, ... level shows the new-environment message.
class EnvironmentManager : public Singleton<EnvironmentManager> {
public:
    using Listener = std::function<void(int groundNumber)>;

    static constexpr int kLevelsPerGround = 10;

    std::vector<LevelIndicator*> levelIndicators;     // set by the assembly: left to right, at least ten
    SceneObject* newEnvironmentMessage = nullptr;     // set by the assembly
    const AudioClip* newEnvironmentSound = nullptr;   // set by the assembly
    // set by the assembly: the decorations of a level (ground item selectors), copied under
    // decorationsParent at every level load. That parent must be emptied with the level (the
    // level manager's level parent is), since a copy is never removed here.
    Template decorationsPrefab;
    SceneObject* decorationsParent = nullptr;

    // Ground of the current level number.
    int groundNumber() const;
    // Ground of the group of ten levels after the current one.
    int nextGroundNumber() const;

    Subscription SubscribeOnChangeEnvironmentEvent(Listener listener);
    void UnsubscribeOnChangeEnvironmentEvent(Subscription& subscription);

    // Levels beyond the layout count wrap into 1..numberOfLevels first.
    static int GetGroundNumber(int levelNumber, int numberOfLevels);

    void OnCreate() override;
    void OnDestroy() override;

private:
    int levelNumber() const;
    void PlaceDecorations();
    void UpdateLevelIndicator();
    void CheckAndShowNewEnvironmentMessage();

    EventList<int> _onChangeEnvironment;
    Subscriptions _subscriptions;
    Ref<SceneObject> _decorationsParent;
    bool _levelWon = false;
};

}   // namespace br
