/*
 * Starts the whole game with a window, brings up one panel, ad or message over another screen, and
 * judges from the drawn pixels which of the two is seen. Each test follows the same path: set the
 * options, start, step a few frames, open the upper screen, draw, then cut out the canvas
 * rectangle of an object and measure how much of it has that object's own colour. Expected colours
 * and places are read from the live UI components, so a restyled or moved button needs no new
 * numbers here. The pictures can also be written to disk for a look by eye.
 */
#include <filesystem>
#include <functional>
#include <string>

#include "GameWindowFixture.h"

#include "game/economy/ChanceChest.h"
#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "game/scene/EconomyBuilder.h"
#include "game/scene/EnvironmentBuilder.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/scene/SkinShopBuilder.h"
#include "game/services/AdManager.h"
#include "game/services/AppReviewManager.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/window/ImageCheck.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/RecordingServices.h"

namespace br::test {
namespace {

using PanelLooksTest = GameWindowFixture;

// Writes nothing unless BR_TEST_DUMP names a folder. The error text from WritePng is dropped, so a
// failed write never fails a test.
void Dump(const std::string& name, const std::vector<std::uint8_t>& px, int w, int h) {
    if (const char* dir = std::getenv("BR_TEST_DUMP")) {
        std::string error;
        Screenshot::WritePng(std::filesystem::path(dir) / name, w, h, px, error);
    }
}

// Clamps first, since a float outside the byte's range has no defined conversion, then adds a half
// to round: 0.5 gives 127.5 + 0.5 = 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
double ShareOf(const std::vector<std::uint8_t>& px, const Color& c, int tolerance = 24) {
    return ImageStats::ShareNear(px, Byte(c.r), Byte(c.g), Byte(c.b), tolerance);
}
// The object must carry a UiRect, as the pointer is used unchecked. The result is in canvas units,
// not window pixels, which is why PixelsIn is also given the picture's size.
Rect RectOf(const SceneObject& o) { return o.GetComponent<UiRect>()->CanvasRect(); }
Color ImageColour(const SceneObject& o) { return o.GetComponent<UiImage>()->color; }

// A save for the start of a look.
void Save(const GameSceneFixture& game, const GameData& data) { game.Save(data); }

// The chest panel opened over the home panel by three keys: its chests are drawn, the Play
// button beneath is not to be seen.
TEST_F(PanelLooksTest, TheChestPanelCoversTheHomePanel) {
    GameSceneFixture game;
    game.RecordServices();
    game.options.headless = false;
    GameData saved;
    saved.levelNumber = "4";
    saved.numberOfKey = "3";
    // Has to come before Start, so that the game comes up with the three keys already held.
    Save(game, saved);
    game.Start();
    game.Step(5);
    const GameSceneRefs& refs = game.Refs();
    ASSERT_TRUE(refs.economy.chanceChestPanel->ActiveInHierarchy());
    int w = 0, h = 0;
    const auto pixels = Draw(game.session->GetScene(), w, h);
    Dump("chests-over-home.png", pixels, w, h);
    const SceneObject& play = refs.flow.playButton->Object();
    EXPECT_LT(ShareOf(PixelsIn(pixels, w, h, RectOf(play), 20.0f), ImageColour(play)), 0.05) << "Play shows through";
    for (const ChanceChest* chest : refs.economy.chanceChests) {
        const SceneObject& o = chest->Object();
        SCOPED_TRACE(o.Name());
        const auto inside = PixelsIn(pixels, w, h, RectOf(o));
        // The cut-out is RGBA, four bytes a pixel, and is measured as an image one row high: 400
        // bytes make 100 by 1. The shape does not matter for counting colours, and a flat patch,
        // with a single colour, fails.
        EXPECT_GT(ImageStats::Measure(inside, static_cast<int>(inside.size() / 4), 1).distinctColors, 3)
            << "the chest is not drawn";
    }
}

// The review prompt over the level-won panel: its Rate and Later buttons are drawn in their
// colour over the reward's selector and buttons.
TEST_F(PanelLooksTest, TheReviewPromptIsDrawnOverTheLevelWonPanel) {
    GameSceneFixture game;
    game.RecordServices();
    game.options.headless = false;
    game.options.testLevel = 1;
    game.Start();
    game.Step(3);
    GameManager& gm = *GameManager::Instance();
    gm.PlayGame();
    gm.LevelWon();
    gm.ShowLevelWonPanel();
    game.Step(130);
    const GameSceneRefs& refs = game.Refs();
    ASSERT_TRUE(refs.flow.levelWonPanel->ActiveInHierarchy());
    // Asked for directly: the request that follows a win comes after a delay and, away from level
    // three, only by a one-in-three draw.
    refs.services.appReviewManager->RequestReview();
    game.Step();
    int w = 0, h = 0;
    const auto pixels = Draw(game.session->GetScene(), w, h);
    Dump("review-over-levelwon.png", pixels, w, h);
    for (const UiButton* b : {refs.services.reviewButton, refs.services.reviewLaterButton}) {
        SCOPED_TRACE(b->Object().Name());
        // Over half, not all, of the button must match, which leaves room for its label.
        EXPECT_GT(ShareOf(PixelsIn(pixels, w, h, RectOf(b->Object()), 16.0f), ImageColour(b->Object())), 0.5);
    }
}

// The desktop's ads as the game draws them: the full-screen ad over the home panel with its
// kind and countdown, and the banner along the bottom with the home buttons clear of it.
TEST_F(PanelLooksTest, AnAdCoversTheScreenAndTheBannerKeepsToTheBottom) {
    SimulatedAdSettings settings;
    // With no delay the ads are loaded within the first few frames. The interstitial below needs
    // that, as asking for one that is not ready only requests a load.
    settings.loadDelaySeconds = 0.0f;
    SimulatedAdNetwork network(settings);
    RecordingServices services;
    // Comes after RecordingServices is made, so that the simulated network is the one in use when
    // the game starts.
    Services::SetAds(&network);
    {
        // Lives in an inner block so that the game is torn down while the network is still there
        // and registered.
        GameSceneFixture game;
        game.options.headless = false;
        game.options.testLevel = 1;
        game.Start();
        game.Step(3);
        const GameSceneRefs& refs = game.Refs();
        ASSERT_TRUE(refs.services.banner->ActiveInHierarchy());
        int w = 0, h = 0;
        auto pixels = Draw(game.session->GetScene(), w, h);
        Dump("home.png", pixels, w, h);
        const Rect banner = RectOf(*refs.services.banner);
        EXPECT_LT(banner.max.y, 260.0f);
        for (const UiButton* b : {refs.flow.playButton, refs.flow.adPlayButton, refs.flow.skipLevelButton}) {
            SCOPED_TRACE(b->Object().Name());
            // Canvas y grows upwards, so a button is clear when its lower edge lies above the
            // banner's upper edge.
            EXPECT_GT(RectOf(b->Object()).min.y, banner.max.y) << "a home button under the banner";
        }
        EXPECT_GT(ShareOf(PixelsIn(pixels, w, h, banner, 10.0f), ImageColour(*refs.services.banner)), 0.4);

        refs.services.adManager->ShowInterstitialAd();
        game.Step();
        ASSERT_TRUE(refs.services.adScreen->ActiveInHierarchy());
        pixels = Draw(game.session->GetScene(), w, h);
        Dump("ad-interstitial.png", pixels, w, h);
        // The full canvas, 1080 by 1920 units, whatever size the window is.
        const Rect whole{Vec2(0.0f), Vec2(1080.0f, 1920.0f)};
        // A tolerance of 8 instead of the usual 24 keeps similar shades in the screens beneath
        // from counting as the ad.
        EXPECT_GT(ShareOf(PixelsIn(pixels, w, h, whole), ImageColour(*refs.services.adScreen), 8), 0.3)
            << "the ad does not cover the game";
        network.CloseShownAd();
    }
    // The network is a local, so the global pointer to it must be cleared before the test returns.
    Services::SetAds(nullptr);
}

// Messages over the screens they can come up on: each is drawn whole, its button in its
// colour, over whatever was made after it.
TEST_F(PanelLooksTest, MessagesAreDrawnOverTheirScreens) {
    GameSceneFixture game;
    game.RecordServices();
    game.options.headless = false;
    game.options.testLevel = 1;
    game.Start();
    game.Step(3);
    const GameSceneRefs& refs = game.Refs();
    // One message to check: open brings up the screen beneath it, and picture serves as both the
    // file name and the trace label.
    struct Case {
        const char* picture;
        std::function<void()> open;
        SceneObject* message;
        const UiButton* button;
    };
    const Case cases[] = {
        {"new-environment-over-home.png", [] {}, refs.environment.newEnvironmentMessage,
         refs.environment.newEnvironmentOkButton},
        {"not-enough-coins-over-shop.png", [&] { refs.shop.shopButton->Click(); }, refs.economy.notEnoughCoinsMessage,
         refs.economy.notEnoughCoinsCloseButton},
        {"ad-not-ready-over-home.png", [] {}, refs.services.adNotReadyMessage, refs.services.adNotReadyOkButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        c.open();
        // Switched on directly, so no failed purchase or missing ad has to be staged.
        c.message->SetActive(true);
        game.Step();
        int w = 0, h = 0;
        const auto pixels = Draw(game.session->GetScene(), w, h);
        Dump(c.picture, pixels, w, h);
        EXPECT_GT(ShareOf(PixelsIn(pixels, w, h, RectOf(c.button->Object()), 16.0f), ImageColour(c.button->Object())),
                  0.5);
        c.message->SetActive(false);
        // Only the shop case leaves a panel open. Closing it here puts the next case back over the
        // home panel.
        if (refs.shop.shopPanel->ActiveSelf()) refs.shop.closeButton->Click();
        game.Step();
    }
}

// The race's HUD under the booster offer, for a look at the whole stack.
TEST_F(PanelLooksTest, TheBoosterOfferStandsOverTheRace) {
    GameSceneFixture game;
    game.RecordServices();
    game.options.headless = false;
    game.options.testLevel = 2;
    game.Start();
    game.Step(3);
    const GameSceneRefs& refs = game.Refs();
    GameManager::Instance()->PlayGame();
    game.Step();
    refs.economy.randomBoosterPanel->SetActive(true);
    int w = 0, h = 0;
    const auto pixels = Draw(game.session->GetScene(), w, h);
    Dump("roulette-over-race.png", pixels, w, h);
    const SceneObject* board = refs.flow.gamePanel->Find("Leaderboard");
    // RectOf dereferences the board, so a missing one has to stop the test here.
    ASSERT_NE(board, nullptr);
    // The rows' colours do not show through the offer's panel.
    const auto rows = PixelsIn(pixels, w, h, RectOf(*board));
    const Color panel = ImageColour(*refs.economy.randomBoosterPanel);
    // The rows' colour as bytes is 242, 191, 51, and pixels within the default tolerance of 24
    // count as showing through.
    EXPECT_LT(ShareOf(rows, Color(0.95f, 0.75f, 0.2f)), 0.05);
    (void)panel;
}

}   // namespace
}   // namespace br::test
