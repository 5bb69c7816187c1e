#pragma once
#include "platform/core/EventList.h"
#include "platform/scene/Component.h"

namespace br {

// Reports the player's progress: a Start event when a race starts, and a Complete or Fail
// event when it ends, all named "Level_N" after the level number the race started with.
class LevelAnalyticsManager : public Component {
public:
    void OnStart() override;

private:
    void LogLevelStart();
    void LogLevelComplete();
    void LogLevelFail();

    // The level number when the last race started: a win advances the level manager's own
    // number on the same event, so the end of the race is reported with this one.
    int levelNumber = 0;
    // Between a Start and its end; an end without a started race is not reported, and a race
    // ends once.
    bool _raceRunning = false;
    Subscriptions _subscriptions;   // released with the component
};

}   // namespace br
