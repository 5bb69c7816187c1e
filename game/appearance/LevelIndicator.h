#pragma once
#include <cstdint>

#include "platform/scene/Component.h"

namespace br {

class SceneObject;

enum class LevelIndicatorStatus : std::int32_t {
    CurrentLevel = 0,
    CompletedLevel = 1,
    LockedLevel = 2,
};

// One mark of the row of ten levels: completed, current, or locked (neither shown).
class LevelIndicator : public Component {
public:
    SceneObject* completedLevelIndicatorObject = nullptr;   // set by the assembly
    SceneObject* currentLevelIndicatorObject = nullptr;     // set by the assembly

    void SetStatue(LevelIndicatorStatus levelIndicatorStatus);
    LevelIndicatorStatus status() const { return _status; }

private:
    LevelIndicatorStatus _status = LevelIndicatorStatus::LockedLevel;
};

}   // namespace br
