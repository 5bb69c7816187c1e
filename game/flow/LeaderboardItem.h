#pragma once
#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"

namespace br {

class ColorSelector;
class SceneObject;
class UiText;

// One row of the race leaderboard, in its racer's colour, with the rank, a mark on the
// player's row and a mark while the racer is dead. The row itself is placed by its parent's
// layout; its visible part glides after it instead of jumping.
class LeaderboardItem : public Component {
public:
    SceneObject* leaderboardItemTransform = nullptr;   // set by the assembly: the visible part
    ColorSelector* colorSelector = nullptr;            // set by the assembly, the level builder and the brick templates
    UiText* text = nullptr;                            // set by the assembly and the level builder: the rank label
    SceneObject* deadObject = nullptr;                 // set by the assembly
    SceneObject* mainObject = nullptr;                 // set by the assembly: the player's mark
    Vec3 currentPosition{0.0f};

    static constexpr float _moveSpeed = 20.0f;

    void Init(int colorNumber);
    // Rank `number` (1 for the leader) and the dead mark.
    void Set(int number, bool isDead);

    void OnStart() override;
    void OnFrame(float dt) override;
};

}   // namespace br
