#include <gtest/gtest.h>

#include <string>

#include "game/appearance/EnvironmentManager.h"
#include "game/appearance/GroundItemSelector.h"
#include "game/appearance/LevelIndicator.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/persistence/GameData.h"
#include "game/persistence/Settings.h"
#include "game/persistence/SoundsManager.h"
#include "game/persistence/VibrationManager.h"
#include "game/scene/EnvironmentBuilder.h"
#include "game/scene/GameSceneBuilder.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"
#include "platform/ui/UiButton.h"
#include "tests/support/GameSceneFixture.h"

namespace br {
namespace {

// The environment manager in the real game scene (GameSceneFixture, shipped
// environment.json) with its indicator row and message; the test sets the level manager's
// level number.
class EnvironmentWorld : public test::GameSceneFixture {
public:
    EnvironmentWorld() {
        const GameSceneRefs& r = Assemble().Refs();
        game = r.gameManager;
        levels = r.levelManager;
        environment = r.environment.environmentManager;
        decorations = r.flow.levelParent;
        refs = r.environment;
    }

    void Start(int levelNumber) {
        GameSceneFixture::Start();
        SetLevel(levelNumber);
        // The settings switch sound and vibration on; the game manager loads the first level.
        Step();
    }
    void SetLevel(int levelNumber) {
        GameData data;
        data.levelNumber = std::to_string(levelNumber);
        levels->LoadData(data);
    }
    void Load() { game->LoadLevel(); }
    // The race's end: the level manager counts the next level on a win.
    void Win() { game->gameEvent.InvokeEvent(GameEventType::LevelWon); }
    void Lose() { game->gameEvent.InvokeEvent(GameEventType::GameOver); }
    // 'x' completed, 'o' current, '-' locked, left to right.
    std::string Row() const {
        std::string row;
        for (const LevelIndicator* i : refs.levelIndicators) {
            const bool current = i->currentLevelIndicatorObject->ActiveSelf();
            const bool completed = i->completedLevelIndicatorObject->ActiveSelf();
            EXPECT_FALSE(current && completed);
            row += current ? 'o' : completed ? 'x' : '-';
        }
        return row;
    }
    int MessageSounds() const { return PlayedCount("newEnvironment"); }
    bool MessageShown() const { return refs.newEnvironmentMessage->ActiveSelf(); }

    // What the scene read from environment.json.
    const EnvironmentConfig config = EnvironmentConfig::Load(Paths::Asset("config"));
    GameManager* game = nullptr;
    LevelManager* levels = nullptr;
    EnvironmentManager* environment = nullptr;
    SceneObject* decorations = nullptr;
    EnvironmentRefs refs;
};

TEST(Environment, GroundNextGroundAndIndicatorsFollowTheLevelNumber) {
    struct Case {
        int level, ground, nextGround;
        const char* row;
    };
    const Case cases[] = {
        {1, 0, 1, "o---------"},   {5, 0, 1, "xxxxo-----"},   {10, 0, 1, "xxxxxxxxxo"},  {11, 1, 2, "o---------"},
        {13, 1, 2, "xxo-------"},  {20, 1, 2, "xxxxxxxxxo"},  {21, 2, 3, "o---------"},  {55, 5, 0, "xxxxo-----"},
        {60, 5, 0, "xxxxxxxxxo"},  {61, 0, 1, "o---------"},  {70, 0, 1, "xxxxxxxxxo"},  {71, 1, 2, "o---------"},
        {110, 4, 5, "xxxxxxxxxo"}, {119, 5, 0, "xxxxxxxxo-"}, {120, 5, 0, "xxxxxxxxxo"}, {121, 0, 1, "o---------"},
    };
    EnvironmentWorld world;
    std::vector<int> announced;
    Subscription announcements =
        world.environment->SubscribeOnChangeEnvironmentEvent([&](int ground) { announced.push_back(ground); });
    world.Start(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        announced.clear();
        world.SetLevel(c.level);
        world.Load();
        EXPECT_EQ(world.environment->groundNumber(), c.ground);
        EXPECT_EQ(world.environment->nextGroundNumber(), c.nextGround);
        EXPECT_EQ(announced, std::vector<int>{c.ground});
        EXPECT_EQ(world.Row(), c.row);
    }
}

TEST(Environment, TheNewEnvironmentMessageFollowsAWonTenthLevelOnly) {
    struct Case {
        const char* what;
        int level;
        void (EnvironmentWorld::*end)();   // null: no race ended
        bool shown;
    };
    const Case cases[] = {
        {"level 10 won, 11 loads", 10, &EnvironmentWorld::Win, true},
        {"level 60 won, 61 loads", 60, &EnvironmentWorld::Win, true},
        {"level 11 won, 12 loads", 11, &EnvironmentWorld::Win, false},
        {"game over on 11, 11 reloads", 11, &EnvironmentWorld::Lose, false},
        {"level 11 loads again", 11, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnvironmentWorld world;
        world.Start(c.level);
        // Never at the first start, even at the first level of a group.
        EXPECT_FALSE(world.MessageShown());
        if (c.end) (world.*c.end)();
        // The race's end has sounds and vibrations of its own; the message's come with the load.
        world.audio.Clear();
        world.vibration.Clear();
        world.Load();
        EXPECT_EQ(world.MessageShown(), c.shown);
        EXPECT_EQ(world.MessageSounds(), c.shown ? 1 : 0);
        EXPECT_EQ(world.vibration.Vibrations(), c.shown ? std::vector<long>{40} : std::vector<long>{});
        if (!c.shown) continue;
        // Shown until its button hides it; the next level load does not show it again.
        world.Load();
        EXPECT_TRUE(world.MessageShown());
        ASSERT_TRUE(world.refs.newEnvironmentOkButton->Click());
        EXPECT_FALSE(world.MessageShown());
        world.Load();
        EXPECT_FALSE(world.MessageShown());
        EXPECT_EQ(world.MessageSounds(), 1);
    }
}

TEST(Environment, EveryLevelLoadPlacesTheDecorationOfItsGroundOnTheDecorationLayer) {
    EnvironmentWorld world;
    world.Start(13);
    world.Step();   // the selector sets itself up before its first frame
    const SceneObject* set = nullptr;
    for (const SceneObject* child : world.decorations->Children())
        if (child->Name() == "Decorations") set = child;
    ASSERT_NE(set, nullptr);
    const SceneObject& items = *set->Child(0);
    ASSERT_EQ(items.ChildCount(), 1u);
    const SceneObject& copy = *items.Child(0);
    EXPECT_EQ(copy.Name(), "Decoration1");
    EXPECT_EQ(copy.Layer(), world.config.decorationLayer);
    ASSERT_GT(copy.ChildCount(), 0u);
    EXPECT_EQ(copy.Child(0)->Layer(), world.config.decorationLayer);
    EXPECT_EQ(copy.ChildCount(), world.config.grounds[1].props.size() * world.config.places.size());

    // The level parent is emptied with the level: each load leaves one set of decorations.
    world.SetLevel(47);
    world.Load();
    world.Step();
    std::vector<std::string> sets;
    for (const SceneObject* child : world.decorations->Children())
        if (child->Name() == "Decorations") sets.push_back(child->Child(0)->Child(0)->Name());
    EXPECT_EQ(sets, std::vector<std::string>{"Decoration4"});
}

TEST(GroundItemSelector, TheNextGroupsDecorationAndEarlierCopiesKept) {
    EnvironmentWorld world;
    SceneObject& holder = world.GetScene().CreateObject("NextGround");
    GroundItemSelector& next = holder.AddComponent<GroundItemSelector>();
    EnvironmentBuilder builder(world.GetScene(), world.config, world.session->Sounds());
    for (int g = 0; g < EnvironmentConfig::kGroundCount; ++g) next.items.push_back(builder.GroundItemTemplate(g));
    next.isNextGround = true;
    next.GroundItemLayerMask = 1u << 5;
    world.Start(55);
    world.Step();
    ASSERT_EQ(holder.ChildCount(), 1u);
    EXPECT_EQ(holder.Child(0)->Name(), "Decoration0");   // level 65's ground
    EXPECT_EQ(holder.Child(0)->Layer(), 5);

    world.SetLevel(5);
    world.Load();   // the change event: ground 0 handed over, the next group's (1) placed
    ASSERT_EQ(holder.ChildCount(), 2u);
    EXPECT_EQ(holder.Child(0)->Name(), "Decoration0");
    EXPECT_EQ(holder.Child(1)->Name(), "Decoration1");
}

TEST(GroundItemSelector, LayerIsTheMasksRoundedBaseTwoLogarithm) {
    // Rounded, not cut off: log2(3) is about 1.58 and gives 2, while log2(5) is about 2.32 and
    // also gives 2. Zero has no logarithm and gives layer 0. The top bit needs an unsigned mask.
    const std::pair<std::uint32_t, int> cases[] = {{1, 0}, {2, 1}, {256, 8}, {1u << 31, 31}, {3, 2}, {5, 2}, {0, 0}};
    for (auto [mask, layer] : cases) EXPECT_EQ(GroundItemSelector::LayerOf(mask), layer) << mask;
}

}   // namespace
}   // namespace br
