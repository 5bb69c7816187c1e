/*
 * Stores a level's status and shows the matching mark; both objects are updated on each call, so
 * the previous mark is hidden as the new one appears. Either object may be null.
 */
#include "game/appearance/LevelIndicator.h"

#include "platform/scene/SceneObject.h"

namespace br {

void LevelIndicator::SetStatue(LevelIndicatorStatus levelIndicatorStatus) {
    _status = levelIndicatorStatus;
    if (currentLevelIndicatorObject)
        currentLevelIndicatorObject->SetActive(levelIndicatorStatus == LevelIndicatorStatus::CurrentLevel);
    if (completedLevelIndicatorObject)
        completedLevelIndicatorObject->SetActive(levelIndicatorStatus == LevelIndicatorStatus::CompletedLevel);
}

}   // namespace br
