#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/flow/LeaderboardItem.h"
#include "game/flow/LeaderboardManager.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace br {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Four rows under one vertical layout, each with its visible part, rank label and marks.
struct Board {
    Board() {
        scene.CreateObject("GameManager").AddComponent<GameManager>();
        SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& list = scene.CreateObject("List", &canvas);
        list.AddComponent<UiRect>().Set(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(0.0f),
                                        Vec2(300.0f, 400.0f));
        list.AddComponent<UiLayout>().spacing = 10.0f;
        manager = &scene.CreateObject("Leaderboard").AddComponent<LeaderboardManager>();
        for (int slot = 0; slot < 4; ++slot) {
            SceneObject& row = scene.CreateObject("Row" + std::to_string(slot), &list);
            row.AddComponent<UiRect>().Set(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(0.0f),
                                           Vec2(300.0f, 90.0f));
            LeaderboardItem& item = row.AddComponent<LeaderboardItem>();
            item.leaderboardItemTransform = &scene.CreateObject("Visual", &row);
            item.text = &scene.CreateObject("Rank", item.leaderboardItemTransform).AddComponent<UiText>();
            item.deadObject = &scene.CreateObject("Dead", item.leaderboardItemTransform);
            item.mainObject = &scene.CreateObject("Main", item.leaderboardItemTransform);
            items[static_cast<std::size_t>(slot)] = &item;
            manager->leaderboardItems.push_back(&item);
        }
        scene.FinishAssembly();
        scene.Tick(kFrame);
    }
    void Set(std::vector<int> players, std::vector<bool> deads) {
        std::array<bool, 4> d{};
        for (std::size_t i = 0; i < deads.size(); ++i) d[i] = deads[i];
        manager->Set(players, std::span<const bool>(d.data(), deads.size()));
    }
    LeaderboardItem& Row(int slot) { return *items[static_cast<std::size_t>(slot)]; }
    Vec3 Visual(int slot) { return Row(slot).leaderboardItemTransform->Position(); }

    Scene scene;
    LeaderboardManager* manager = nullptr;
    std::array<LeaderboardItem*, 4> items{};
};

// Players 2, 0, 3, 1 with slot 1 dead: slot 2 reads "1." and is placed first, the player's
// row "2.", slot 1 "4.", last and marked dead; only the player's row carries the player mark.
TEST(Leaderboard, RanksRowsInOrderWithTheirMarks) {
    Board b;
    b.Set({2, 0, 3, 1}, {false, false, false, true});
    EXPECT_EQ(b.Row(2).text->text, "1.");
    EXPECT_EQ(b.Row(0).text->text, "2.");
    EXPECT_EQ(b.Row(3).text->text, "3.");
    EXPECT_EQ(b.Row(1).text->text, "4.");
    EXPECT_EQ(b.Row(2).Object().SiblingIndex(), 0);
    EXPECT_EQ(b.Row(1).Object().SiblingIndex(), 3);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(b.Row(slot).deadObject->ActiveSelf(), slot == 1) << "slot " << slot;
        EXPECT_EQ(b.Row(slot).mainObject->ActiveSelf(), slot == 0) << "slot " << slot;
    }
    // Back to life and another order: the marks follow.
    b.Set({0, 1, 2, 3}, {false, false, false, false});
    EXPECT_FALSE(b.Row(1).deadObject->ActiveSelf());
    EXPECT_EQ(b.Row(0).text->text, "1.");
}

// A row moved by the layout: its visible part glides there (a third of the way in the first
// 1/60 s frame at speed 20) instead of jumping, and comes to rest on the row.
TEST(Leaderboard, VisiblePartGlidesAfterTheRow) {
    Board b;
    b.Set({0, 1, 2, 3}, {false, false, false, false});
    b.scene.Tick(kFrame);
    b.scene.Tick(kFrame);
    for (int i = 0; i < 120; ++i) b.scene.Tick(kFrame);
    const Vec3 from = b.Visual(3);
    ASSERT_LT(math::Distance(from, b.Row(3).Object().Position()), 1e-3f);

    b.Set({3, 0, 1, 2}, {false, false, false, false});
    b.scene.Tick(kFrame);   // the layout places the row; the visible part starts after it
    const Vec3 to = b.Row(3).Object().Position();
    ASSERT_GT(math::Distance(from, to), 50.0f);
    const float after = math::Distance(b.Visual(3), to) / math::Distance(from, to);
    EXPECT_GT(after, 0.5f);
    EXPECT_LT(after, 0.8f);
    for (int i = 0; i < 120; ++i) b.scene.Tick(kFrame);
    EXPECT_LT(math::Distance(b.Visual(3), to), 1e-2f);

    // The same order every frame moves nothing.
    const Vec3 rest = b.Visual(3);
    for (int i = 0; i < 10; ++i) {
        b.Set({3, 0, 1, 2}, {false, false, false, false});
        b.scene.Tick(kFrame);
    }
    EXPECT_LT(math::Distance(b.Visual(3), rest), 1e-3f);
    EXPECT_EQ(b.Row(3).Object().SiblingIndex(), 0);
}

}   // namespace
}   // namespace br
