#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventList.h"
#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"
#include "platform/scene/Template.h"

namespace br {

class Brick;
class SceneObject;
template <class T> class ObjectPoolBase;

// The column of bricks on a racer's back: its count is the racer's brick count. Bricks are
// pooled; each flies from where it was picked up to its slot. Every brick that leaves is
// reported, so the level can lay a fresh loose one.
class BrickHolder : public Component {
public:
    using RemoveCallback = std::function<void(bool fallAllBricks)>;
    using NeutralParentCallback = std::function<SceneObject*()>;

    static constexpr float kSlotSpacing = 0.16f;
    // Bricks made before the first race, so a growing column copies no template while racing
    // (gates on late levels raise a column to about 50 at once). The game's assembly sizes it
    // from the layouts (see ColumnRoom).
    static constexpr std::size_t kPrewarmedBricks = 64;
    std::size_t prewarmedBricks = kPrewarmedBricks;

    // The column made ahead for a racer: every brick of its colour on the fullest stage of
    // any layout (a stage deals its points to the four colours) on top of the largest
    // starting amount. Gates can take a column past it (the times-two gate doubles one); in
    // 200 autoplay races two did, by 10 and 26 bricks, which are made then and kept. Room for
    // twice as many would cost 5 MB and a tenth of a one-race run's CPU time.
    static std::size_t ColumnRoom(std::size_t mostBrickPointsOnAStage, int largestStartingAmount);

    Template brickPrefab;   // set by the assembly
    std::unique_ptr<ObjectPoolBase<Brick>> pool;
    std::vector<SceneObject*> guideArrows;

    BrickHolder();
    ~BrickHolder() override;

    void Init(RemoveCallback onRemove, bool isPlayer, NeutralParentCallback getNeutralBrickParent, int colorNumber);
    void AddBrick(Vec3 startPosition);
    // False when the column is empty (nothing is reported then).
    bool RemoveBrick(bool fallAllBricks);
    void SetNumberOfBricks(int number);
    void ResetBrickHolder(bool fallAllBricks);
    // Scatters the column as neutral loose bricks that fall under physics.
    void FallAllBricks();

    int numberOfBricks() const { return static_cast<int>(_bricks.size()); }
    const std::vector<Brick*>& bricks() const { return _bricks; }
    const std::string& initialBrickNumber() const { return _initialBrickNumber; }

    void OnCreate() override;
    void OnFrame(float dt) override;

private:
    void SetInitialBrick(bool changeNonePlayer);
    void SetBricksPosition();
    void SetGuideArrow(bool value);
    void EnsurePool();

    std::vector<Brick*> _bricks;
    RemoveCallback _onRemove;
    NeutralParentCallback _getNeutralBrickParent;
    bool _isPlayer = false;
    int _colorNumber = 0;
    std::string _initialBrickNumber = "0";
    std::vector<Vec3> _dropPoints;   // reused by FallAllBricks
    Subscription _subscription;      // released with the component
};

}   // namespace br
