#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/economy/ChestKeyManager.h"
#include "game/economy/CurrencyObjectManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PanelManager.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/scene/UpgradeBuilder.h"
#include "game/services/AppReviewManager.h"
#include "platform/input/Joystick.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiStack.h"
#include "platform/ui/UiText.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/RecordingServices.h"

namespace br {
namespace {

using Pick = SceneObject* (*)(const GameSceneRefs&);

std::vector<UiButton*> ShownButtons(SceneObject& root) {
    std::vector<UiButton*> all;
    root.GetComponentsInChildren(all);
    std::erase_if(all, [](const UiButton* b) { return !b->IsActiveAndEnabled(); });
    return all;
}

Vec2 Centre(const SceneObject& o) { return o.GetComponent<UiRect>()->CanvasRect().Center(); }

std::size_t DrawnAt(const GameSceneRefs& refs, const SceneObject* o) {
    std::vector<const SceneObject*> layers;
    UiStack::Layers(*refs.canvas, layers);
    return static_cast<std::size_t>(std::find(layers.begin(), layers.end(), o) - layers.begin());
}

// Two panels of the game that can be up at once: the upper one is drawn over the lower one,
// and when it is modal the lower one's buttons can be neither pressed nor reached by a press.
struct PanelPair {
    const char* name;
    Pick lower;
    Pick upper;
};

class PanelPairs : public ::testing::TestWithParam<PanelPair> {
protected:
    void SetUp() override {
        game.Start();
        game.Step(2);
    }
    test::GameSceneFixture game;
    test::RecordingServices& services = game.RecordServices();
};

TEST_P(PanelPairs, TheUpperPanelIsDrawnOverTheLowerAndAModalOneTakesItsInput) {
    const GameSceneRefs& refs = game.Refs();
    SceneObject* lower = GetParam().lower(refs);
    SceneObject* upper = GetParam().upper(refs);
    ASSERT_TRUE(lower && upper);
    ASSERT_TRUE(UiStack::StartsLayer(*upper)) << upper->Name() << " has no place in the stacking order";
    lower->SetActive(true);
    if (lower == refs.flow.levelWonPanel) refs.economy.levelRewardPanel->SetActive(true);
    upper->SetActive(true);

    const SceneObject* lowerLayer = lower;
    while (lowerLayer && !UiStack::StartsLayer(*lowerLayer)) lowerLayer = lowerLayer->Parent();
    ASSERT_NE(lowerLayer, nullptr);
    EXPECT_GT(DrawnAt(refs, upper), DrawnAt(refs, lowerLayer));

    const bool modal = upper->GetComponent<UiLayer>()->modal;
    const std::vector<UiButton*> beneath = ShownButtons(*lower);
    // The race's panel has no buttons: its joystick is what a modal takes.
    std::vector<Joystick*> sticks;
    lower->GetComponentsInChildren(sticks);
    if (modal) {
        EXPECT_FALSE(beneath.empty() && sticks.empty()) << "nothing to block on " << lower->Name();
    }
    for (const Joystick* j : sticks) EXPECT_EQ(UiStack::BeneathModal(j->Object()), modal);
    for (UiButton* b : beneath) {
        SCOPED_TRACE(b->Object().Name());
        EXPECT_EQ(b->CanBeClicked(), !modal);
        if (modal) {
            EXPECT_NE(UiButton::ButtonAt(game.session->GetScene(), Centre(b->Object())), b);
        }
    }
    for (UiButton* b : ShownButtons(*upper)) {
        SCOPED_TRACE(b->Object().Name());
        EXPECT_TRUE(b->CanBeClicked());
        EXPECT_EQ(UiButton::ButtonAt(game.session->GetScene(), Centre(b->Object())), b);
    }
}

SceneObject* Home(const GameSceneRefs& r) { return r.flow.homePanel; }
SceneObject* Race(const GameSceneRefs& r) { return r.flow.gamePanel; }
SceneObject* LevelWon(const GameSceneRefs& r) { return r.flow.levelWonPanel; }
SceneObject* GameOver(const GameSceneRefs& r) { return r.flow.gameOverPanel; }
SceneObject* Chests(const GameSceneRefs& r) { return r.economy.chanceChestPanel; }
SceneObject* Shop(const GameSceneRefs& r) { return r.shop.shopPanel; }
SceneObject* Roulette(const GameSceneRefs& r) { return r.economy.randomBoosterPanel; }
SceneObject* NewEnvironment(const GameSceneRefs& r) { return r.environment.newEnvironmentMessage; }
SceneObject* Review(const GameSceneRefs& r) { return r.services.reviewMessage; }
SceneObject* NotEnoughCoins(const GameSceneRefs& r) { return r.economy.notEnoughCoinsMessage; }
SceneObject* AdNotReady(const GameSceneRefs& r) { return r.services.adNotReadyMessage; }
SceneObject* AdLoading(const GameSceneRefs& r) { return r.services.adLoadingPanel; }
SceneObject* AdScreen(const GameSceneRefs& r) { return r.services.adScreen; }
SceneObject* Flying(const GameSceneRefs& r) {
    return r.economy.currencyObjectManager ? &r.economy.currencyObjectManager->Object() : nullptr;
}

const PanelPair kPairs[] = {
    {"ChestsOverHome", Home, Chests},
    {"ShopOverHome", Home, Shop},
    {"NewEnvironmentOverHome", Home, NewEnvironment},
    {"ReviewLeftOverHome", Home, Review},
    {"NotEnoughCoinsOverHome", Home, NotEnoughCoins},
    {"AdNotReadyOverHome", Home, AdNotReady},
    {"AdLoadingOverHome", Home, AdLoading},
    {"AdOverHome", Home, AdScreen},
    {"NotEnoughCoinsOverShop", Shop, NotEnoughCoins},
    {"AdNotReadyOverShop", Shop, AdNotReady},
    {"AdOverShop", Shop, AdScreen},
    {"NewEnvironmentOverChests", Chests, NewEnvironment},
    {"AdNotReadyOverChests", Chests, AdNotReady},
    {"AdOverChests", Chests, AdScreen},
    {"RouletteOverRace", Race, Roulette},
    {"AdLoadingOverRoulette", Roulette, AdLoading},
    {"AdNotReadyOverRoulette", Roulette, AdNotReady},
    {"AdOverRoulette", Roulette, AdScreen},
    {"AdOverRace", Race, AdScreen},
    {"FlyingCoinsOverLevelWon", LevelWon, Flying},
    {"ReviewOverLevelWon", LevelWon, Review},
    {"AdNotReadyOverLevelWon", LevelWon, AdNotReady},
    {"AdOverLevelWon", LevelWon, AdScreen},
    {"AdOverReview", Review, AdScreen},
    {"AdOverGameOver", GameOver, AdScreen},
};

INSTANTIATE_TEST_SUITE_P(Game, PanelPairs, ::testing::ValuesIn(kPairs),
                         [](const ::testing::TestParamInfo<PanelPair>& info) { return std::string(info.param.name); });

// The banner stands over every screen along the bottom edge: no button of any screen, shown
// or not yet, lies under it.
TEST(PanelLayout, NoButtonLiesUnderTheBanner) {
    test::GameSceneFixture game;
    game.RecordServices();
    game.Start();
    game.Step();
    const GameSceneRefs& refs = game.Refs();
    const Rect banner = refs.services.banner->GetComponent<UiRect>()->CanvasRect();
    std::vector<UiButton*> buttons;
    refs.canvas->Object().GetComponentsInChildren(buttons, true);
    ASSERT_GT(buttons.size(), 20u);
    for (const UiButton* b : buttons) {
        const SceneObject& o = b->Object();
        if (&o == refs.services.banner || o.IsChildOf(*refs.services.adScreen)) continue;
        const Rect r = o.GetComponent<UiRect>()->CanvasRect();
        EXPECT_GE(r.min.y, banner.max.y) << o.Name() << " under " << (o.Parent() ? o.Parent()->Name() : "");
    }
}

// The home screen's own layout: counts, however long, stand right of their icons; each
// upgrade card says what it does; the main button is Play, bigger than the ad offers and of
// a colour of its own; every ad offer carries the ad picture.
TEST(PanelLayout, TheHomeScreenReadsAsAPlayerExpects) {
    test::GameSceneFixture game;
    game.RecordServices();
    game.Start();
    game.Step();
    const GameSceneRefs& refs = game.Refs();
    const auto rectOf = [](const SceneObject& o) { return o.GetComponent<UiRect>()->CanvasRect(); };
    const auto apart = [](const Rect& a, const Rect& b) {
        return a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
    };
    EXPECT_TRUE(apart(rectOf(refs.economy.coinText->Object()), rectOf(*refs.economy.coinPosition)));
    EXPECT_TRUE(apart(rectOf(refs.economy.keyText->Object()), rectOf(*refs.economy.keyPosition)));

    std::vector<std::string> about;
    for (const UiButton* card : refs.upgrades.uiButtons) {
        const SceneObject* line = card->Object().Find("About/Text");
        ASSERT_NE(line, nullptr) << card->Object().Name();
        const std::string& text = line->GetComponent<UiText>()->text;
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(std::find(about.begin(), about.end(), text), about.end()) << text;
        about.push_back(text);
        // The cards stand clear of Play.
        EXPECT_TRUE(apart(rectOf(card->Object()), rectOf(refs.flow.playButton->Object())));
    }

    const auto area = [&](const UiButton* b) { return rectOf(b->Object()).Size().x * rectOf(b->Object()).Size().y; };
    const Color play = refs.flow.playButton->GetComponent<UiImage>()->color;
    for (const UiButton* ad : {refs.flow.adPlayButton, refs.flow.skipLevelButton, refs.economy.multiplyCoinButton,
                               refs.economy.fullKeyButton, refs.economy.notEnoughCoinsAdButton}) {
        SCOPED_TRACE(ad->Object().Name());
        const SceneObject* badge = ad->Object().Find("Ad");
        ASSERT_NE(badge, nullptr) << "no ad picture";
        EXPECT_EQ(badge->GetComponent<UiImage>()->icon, "ad");
        const Color c = ad->GetComponent<UiImage>()->color;
        EXPECT_FALSE(c.r == play.r && c.g == play.g && c.b == play.b) << "looks like Play";
    }
    for (const UiButton* b : {refs.flow.adPlayButton, refs.flow.skipLevelButton})
        EXPECT_GT(area(refs.flow.playButton), 1.5f * area(b));
}

// A start from a save, stepped until the first level is shown.
class PanelSequence : public ::testing::Test {
protected:
    void StartWith(const GameData& saved) {
        game.Save(saved);
        game.Start();
        game.Step(3);
    }
    Scene& GetScene() { return game.session->GetScene(); }
    test::GameSceneFixture game;
    test::RecordingServices& services = game.RecordServices();
};

// With three keys the chest panel opens over the home panel at the level's load: all nine
// chests can be reached by a press, and Play cannot be pressed until the panel closes.
TEST_F(PanelSequence, ChanceChestsOverHomeWithThreeKeys) {
    GameData saved;
    saved.levelNumber = "4";
    saved.numberOfKey = "3";
    StartWith(saved);
    const GameSceneRefs& refs = game.Refs();
    ASSERT_TRUE(refs.economy.chanceChestPanel->ActiveInHierarchy());
    ASSERT_TRUE(refs.flow.homePanel->ActiveInHierarchy());
    ASSERT_EQ(refs.economy.chestButtons.size(), 9u);
    for (UiButton* chest : refs.economy.chestButtons) {
        SCOPED_TRACE(chest->Object().Parent()->Name());
        EXPECT_TRUE(chest->CanBeClicked());
        EXPECT_EQ(UiButton::ButtonAt(GetScene(), Centre(chest->Object())), chest);
        // Wholly on the screen.
        const Rect r = chest->GetComponent<UiRect>()->CanvasRect();
        const Vec2 size = refs.canvas->Size();
        EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= size.x && r.max.y <= size.y);
    }
    UiButton* play = refs.flow.playButton;
    EXPECT_NE(UiButton::ButtonAt(GetScene(), Centre(play->Object())), play);
    EXPECT_FALSE(play->Click());
    EXPECT_LT(refs.levelManager->race().playTime, 0.0);

    // The keys spent, the player lets the rest go: Play is live again.
    for (int i = 0; i < 3; ++i) refs.economy.chestButtons[static_cast<std::size_t>(i)]->Click();
    game.Step(330);   // the offer of more keys, then the way out
    ASSERT_TRUE(refs.economy.chestLoseItButton->Click());
    game.Step();
    EXPECT_FALSE(refs.economy.chanceChestPanel->ActiveInHierarchy());
    EXPECT_TRUE(play->Click());
}

// The review prompt comes over the level-won panel: Rate and Later are on top and live, the
// reward's buttons beneath wait until it is closed.
TEST_F(PanelSequence, ReviewPromptOverLevelWon) {
    StartWith(GameData{});
    const GameSceneRefs& refs = game.Refs();
    refs.flow.panelManager->ShowPanel(refs.flow.levelWonPanel);
    refs.economy.levelRewardPanel->SetActive(true);
    refs.services.appReviewManager->RequestReview();
    ASSERT_TRUE(refs.services.reviewMessage->ActiveInHierarchy());
    for (UiButton* b : {refs.services.reviewButton, refs.services.reviewLaterButton}) {
        EXPECT_TRUE(b->CanBeClicked());
        EXPECT_EQ(UiButton::ButtonAt(GetScene(), Centre(b->Object())), b);
    }
    for (UiButton* b : {refs.economy.multiplyCoinButton, refs.economy.coinButton}) {
        EXPECT_NE(UiButton::ButtonAt(GetScene(), Centre(b->Object())), b);
        EXPECT_FALSE(b->CanBeClicked());
    }
    ASSERT_TRUE(refs.services.reviewLaterButton->Click());
    EXPECT_TRUE(refs.economy.coinButton->CanBeClicked());
}

// Reaching a new environment shows its message over the home panel: the race cannot start
// under it, and OK takes it away for good.
TEST_F(PanelSequence, NewEnvironmentBlocksTheHomePanelAndGoes) {
    GameData saved;
    saved.levelNumber = "10";
    StartWith(saved);
    const GameSceneRefs& refs = game.Refs();
    // Level 10 won, level 11 loads: the first of the next environment.
    refs.gameManager->gameEvent.InvokeEvent(GameEventType::LevelWon);
    refs.gameManager->LoadLevel();
    game.Step(3);
    ASSERT_EQ(refs.gameManager->levelNumber(), 11);
    ASSERT_TRUE(refs.environment.newEnvironmentMessage->ActiveInHierarchy());
    EXPECT_FALSE(refs.flow.playButton->Click());
    EXPECT_EQ(UiButton::ButtonAt(GetScene(), Centre(refs.flow.playButton->Object())), nullptr);
    ASSERT_TRUE(refs.environment.newEnvironmentOkButton->Click());
    EXPECT_FALSE(refs.environment.newEnvironmentMessage->ActiveInHierarchy());
    EXPECT_TRUE(refs.flow.playButton->Click());
    game.Step(60);
    EXPECT_FALSE(refs.environment.newEnvironmentMessage->ActiveInHierarchy());
    EXPECT_TRUE(refs.flow.gamePanel->ActiveInHierarchy());
}

// The booster offer's title stands clear of the race's leaderboard and level label, and its
// panel over them.
TEST_F(PanelSequence, TheBoosterOfferTitleIsNotCoveredByTheHud) {
    StartWith(GameData{});
    const GameSceneRefs& refs = game.Refs();
    refs.flow.panelManager->ShowPanel(refs.flow.gamePanel);
    refs.economy.randomBoosterPanel->SetActive(true);
    const SceneObject* title = refs.economy.randomBoosterPanel->Find("Title");
    ASSERT_NE(title, nullptr);
    const Rect t = title->GetComponent<UiRect>()->CanvasRect();
    auto overlaps = [&](const SceneObject& o) {
        const Rect r = o.GetComponent<UiRect>()->CanvasRect();
        return r.min.x < t.max.x && t.min.x < r.max.x && r.min.y < t.max.y && t.min.y < r.max.y;
    };
    const SceneObject* board = refs.flow.gamePanel->Find("Leaderboard");
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(overlaps(*board));
    for (const UiText* label : refs.flow.levelNumberTexts) EXPECT_FALSE(overlaps(label->Object()));
    EXPECT_GT(DrawnAt(refs, refs.economy.randomBoosterPanel), DrawnAt(refs, refs.flow.gamePanel));
}

}   // namespace
}   // namespace br
