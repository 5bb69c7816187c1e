/*
 * Flies carried bricks to their slots in a racer's column and checks their trails, their colours
 * and their return to the pool. Column builds the skin scene, a holder and a pool, and the tests
 * then advance frames by ticking the scene and calling MoveToTargetPosition themselves. A brick
 * gets its start position and colour first, then a slot, then frames; reaching the slot is what
 * starts the trail fade.
 */
#include <gtest/gtest.h>

#include "game/appearance/ColorSelector.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickTemplates.h"
#include "game/bricks/ObjectPoolBase.h"
#include "game/resources/ResourcesManager.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "tests/game/appearance/SkinTestScene.h"

namespace br {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A racer's column: a holder object with a pool of the real carried brick template.
struct Column {
    // The order of the members matters: scene refers into skins, and holder is created in scene.
    // Destruction runs in reverse, so the pool goes while the scene its callbacks use still
    // exists.
    test::SkinTestScene skins{test::SkinTestScene::Prices{}};
    Scene& scene = skins.scene;
    SceneObject& holder = scene.CreateObject("Holder");
    ObjectPoolBase<Brick> pool;

    Column() {
        skins.Create();
        pool.Init(
            BrickTemplates::CarriedBrick(), &holder,
            [this](const Template& prefab, SceneObject* parent) {
                return prefab.Instantiate(scene, parent).GetComponent<Brick>();
            },
            [this](SceneObject& o) { scene.Destroy(o); });
    }
    // A colour of -1 makes a neutral brick; 0 and up are racer slots.
    Brick& Take(Vec3 start, int colour) {
        Brick* b = pool.GetNewObject();
        b->Object().SetPosition(start);
        b->SetColor(colour);
        return *b;
    }
    // Frames as the holder runs them: every carried brick moves, then routines.
    void Frames(int n, std::initializer_list<Brick*> bricks) {
        for (int i = 0; i < n; ++i) {
            scene.Tick(kFrame);
            for (Brick* b : bricks) b->MoveToTargetPosition();
        }
    }
};

// Alpha is 0 at the very start of the gradient and reaches its peak by 0.05, so sampling at 0
// would never show the fade.
float PeakAlpha(const TrailRenderer& t) { return t.colorGradient.Evaluate(0.05f).a; }

TEST(Brick, FliesToItsSlotAtTenUnitsASecondAndKeepsTheFirstSlot) {
    Column column;
    column.holder.SetPosition({1.0f, 0.0f, 0.0f});
    Brick& b = column.Take({1.0f, 0.0f, 0.0f}, 0);
    b.SetTargetPosition(0.32f, &column.holder);
    b.SetTargetPosition(0.48f, &column.holder);   // a brick with a slot keeps it
    EXPECT_FLOAT_EQ(b.distance(), 0.32f);
    EXPECT_TRUE(b.leftTrailRenderer->Enabled());
    EXPECT_TRUE(b.rightTrailRenderer->emitting);

    column.scene.Tick(kFrame);
    b.MoveToTargetPosition();
    // One frame covers 10 / 60 = 0.167 units. A second full step would end at 0.333, past the slot
    // at 0.32, so the brick has to be stopped at the slot.
    EXPECT_NEAR(b.Object().Position().y, 10.0f * kFrame, 1e-4f);
    EXPECT_FALSE(b.fading());
    column.scene.Tick(kFrame);
    b.MoveToTargetPosition();
    EXPECT_EQ(b.Object().Position(), Vec3(1.0f, 0.32f, 0.0f));   // lands exactly
    EXPECT_TRUE(b.fading());
}

TEST(Brick, TrailsTakeTheSlotColourAndFadeOverOneSecondAfterArrival) {
    Column column;
    // The routines the rest of the game scene keeps running once it has started.
    column.Frames(1, {});
    const std::size_t sceneRoutines = column.scene.RoutineCount();
    // Slot 2 is a racer's place, not a material number. The skins map it to the drawn colour, and
    // the trail has to follow that one.
    const int drawn = column.skins.skins->GetColorSkinNumber(SkinType::Color, 2);
    Brick& b = column.Take({0.0f, 0.0f, 0.0f}, 2);
    const Color c = ResourcesManager::GetMaterial(drawn)->mainColor;
    EXPECT_EQ(b.leftTrailRenderer->colorGradient.Evaluate(0.5f).r, c.r);
    EXPECT_FLOAT_EQ(PeakAlpha(*b.leftTrailRenderer), 1.0f);
    EXPECT_FLOAT_EQ(b.rightTrailRenderer->colorGradient.Evaluate(0.0f).a, 0.0f);

    b.SetTargetPosition(0.0f, &column.holder);
    column.Frames(1, {&b});   // already there: the fade starts
    ASSERT_TRUE(b.fading());
    const float early = PeakAlpha(*b.leftTrailRenderer);
    // Each of these frames calls MoveToTargetPosition on a brick at rest. If that restarted the
    // fade, the alpha would not get this far down.
    column.Frames(30, {&b});   // half a second, the resting brick asking again every frame
    const float mid = PeakAlpha(*b.leftTrailRenderer);
    EXPECT_LT(mid, early);
    EXPECT_GT(mid, 0.0f);
    EXPECT_TRUE(b.leftTrailRenderer->Enabled());
    EXPECT_FLOAT_EQ(PeakAlpha(*b.rightTrailRenderer), mid);
    EXPECT_EQ(b.leftTrailRenderer->colorGradient.Evaluate(0.5f).g, c.g);   // colour kept while fading
    // With the 30 frames before, this makes 65 frames or about 1.08 seconds since the fade began,
    // just past its one second.
    column.Frames(35, {&b});
    EXPECT_FALSE(b.leftTrailRenderer->Enabled());
    EXPECT_FALSE(b.rightTrailRenderer->Enabled());
    EXPECT_EQ(column.scene.RoutineCount(), sceneRoutines) << "the fade's routine is left";
}

TEST(Brick, ResetMidFlightPoolsItWithoutASlotAndTrailsOff) {
    Column column;
    Brick& b = column.Take({0.0f, 2.0f, 0.0f}, 1);
    b.SetTargetPosition(0.16f, &column.holder);
    column.Frames(1, {&b});
    b.Reset();
    EXPECT_FALSE(b.Object().ActiveSelf());
    EXPECT_EQ(b.Object().Position(), Vec3(0.0f));
    // A distance of -1 means that the brick has no slot. Without this the reused brick would keep
    // 0.16 and refuse the slot given below.
    EXPECT_EQ(b.distance(), -1.0f);
    EXPECT_FALSE(b.fading());
    EXPECT_FALSE(b.leftTrailRenderer->Enabled());
    EXPECT_EQ(b.leftTrailRenderer->PointCount(), 0u);

    Brick& again = column.Take({0.0f, 0.0f, 0.0f}, 1);
    EXPECT_EQ(&again, &b);
    again.SetTargetPosition(0.48f, &column.holder);   // a fresh slot is taken
    EXPECT_FLOAT_EQ(again.distance(), 0.48f);
}

TEST(Brick, NeutralBrickShowsTheNeutralMaterial) {
    Column column;
    Brick& b = column.Take({0.0f, 0.0f, 0.0f}, -1);
    EXPECT_EQ(b.colorSelector->renderers.at(0)->SharedMaterial(), ResourcesManager::GetMaterial(-1));
}

}   // namespace
}   // namespace br
