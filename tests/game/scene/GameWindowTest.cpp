/*
 * Draws whole scenes into the shared window and judges the pixels read back. Each test brings a
 * scene to the state it wants, by stepping the game or ticking the scene, then calls Draw for the
 * picture and its size. It then measures how many pixels lie near a known colour, or how many
 * differ between two pictures. The window and the installed scene loader are shared state, so a
 * test that changes either has to put it back before it ends.
 */
#include <filesystem>

#include "GameWindowFixture.h"
#include <functional>

#include "game/appearance/Image3D.h"
#include "game/flow/GameManager.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/scene/LoadingSceneBuilder.h"
#include "game/scene/SkinShopBuilder.h"
#include "platform/render/RenderTextures.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRawImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/draw/Inspector.h"
#include "platform/window/ImageCheck.h"
#include "tests/support/GameSceneFixture.h"

namespace br::test {
namespace {

using GameWindowTest = GameWindowFixture;

// Writes a picture for a person to look at, and only when BR_TEST_DUMP names a directory. A failed
// write does not affect the test's result.
void Dump(const char* name, const std::vector<std::uint8_t>& px, int w, int h) {
    if (const char* dir = std::getenv("BR_TEST_DUMP")) {
        std::string error;
        Screenshot::WritePng(std::filesystem::path(dir) / name, w, h, px, error);
    }
}

// The shop's turning preview: its camera draws into a render texture, and the interface shows
// that texture in the preview's frame.
TEST_F(GameWindowTest, TheShopShowsItsPreviewRenderedIntoATexture) {
    GameSceneFixture game;
    // The options are filled in before Start, because that is where the game gets built.
    game.options.headless = false;
    game.options.testLevel = 2;
    game.Start();
    game.Step(5);
    const SkinShopRefs& shop = game.Refs().shop;
    ASSERT_NE(shop.shopButton, nullptr);
    ASSERT_TRUE(shop.shopButton->Click());
    game.Step(3);
    const Image3D* preview = shop.previewImages[0];
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->rawImage, nullptr);
    ASSERT_NE(preview->rawImage->renderTexture, 0u) << "the hats tab shows no render texture";
    int w = 0, h = 0;
    const auto pixels = Draw(game.session->GetScene(), w, h);
    Dump("shop.png", pixels, w, h);
    // The id belongs to the scene's side and this is the renderer's texture for it; 0 would mean
    // the renderer has none. It is asked for after Draw, when the preview's camera has had its
    // turn.
    EXPECT_NE(Win().Renderer().TextureOf(preview->rawImage->renderTexture), 0u);
    EXPECT_GE(Win().LastStats().cameras, 2u);
    // The preview's frame shows the preview camera's light background (0.85, 0.88, 0.95).
    const Rect r = preview->rawImage->GetComponent<UiRect>()->CanvasRect();
    // The canvas is 1080 units wide whatever the window's width. In a window 540 wide the scale is
    // 0.5, so a frame from 100 to 300 units covers pixels 50 to 150, and the margin of 2 leaves 52
    // to 147, clear of the frame's edges.
    const float s = static_cast<float>(w) / 1080.0f;
    std::vector<std::uint8_t> inside;
    for (int y = static_cast<int>(r.min.y * s) + 2; y < static_cast<int>(r.max.y * s) - 2; ++y)
        for (int x = static_cast<int>(r.min.x * s) + 2; x < static_cast<int>(r.max.x * s) - 2; ++x) {
            // Canvas y counts up from the bottom while the rows of the picture run from the top,
            // hence the flip: with h = 960, y = 0 reads row 959. Each pixel takes four bytes.
            const std::size_t i =
                (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            inside.insert(inside.end(), pixels.begin() + static_cast<long>(i),
                          pixels.begin() + static_cast<long>(i) + 4);
        }
    ASSERT_FALSE(inside.empty());
    // The colour in bytes: 0.85 * 255 is about 217, 0.88 gives 224 and 0.95 gives 242. Under a
    // third of the frame is enough, since the model hides part of the background.
    EXPECT_GT(ImageStats::ShareNear(inside, 217, 224, 242, 10), 0.3) << "the preview's background is not in its frame";
    // The cut-out pixels are measured as an image one row high, because counting colours does not
    // need their layout.
    const ImageStats preview_stats = ImageStats::Measure(inside, static_cast<int>(inside.size() / 4), 1);
    EXPECT_GE(preview_stats.distinctColors, 3) << "nothing stands in the preview";
}

// The two end panels open with their title, written in its colour over a dark band.
TEST_F(GameWindowTest, TheEndPanelsShowTheirTitles) {
    GameSceneFixture game;
    game.options.headless = false;
    game.options.testLevel = 1;
    game.Start();
    game.Step(3);
    GameManager& gm = *GameManager::Instance();
    const FlowRefs& flow = game.Refs().flow;
    // Pairs a title with the calls that bring its panel up. The functions hold the game by
    // reference and run in the loop below, one after the other on the same game, so the order of
    // the cases matters.
    struct Case {
        const char* name;
        std::function<void()> reach;
        const UiText* title;
    };
    const Case cases[] = {
        {"gameover.png",
         [&] {
             gm.PlayGame();
             gm.GameOver();
             game.Step();
         },
         flow.gameOverTitle},
        {"levelwon.png",
         [&] {
             // The case before left this game lost, so the level is loaded afresh before it can be
             // won.
             gm.LoadLevel();
             gm.PlayGame();
             gm.LevelWon();
             gm.ShowLevelWonPanel();
             game.Step(130);
         },
         flow.levelWonTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.title, nullptr);
        c.reach();
        ASSERT_TRUE(c.title->Object().ActiveInHierarchy());
        int w = 0, h = 0;
        const auto pixels = Draw(game.session->GetScene(), w, h);
        Dump(c.name, pixels, w, h);
        const Rect band = c.title->Object().Parent()->GetComponent<UiRect>()->CanvasRect();
        const auto inside = PixelsIn(pixels, w, h, band);
        ASSERT_FALSE(inside.empty());
        const Color t = c.title->color;
        // Rounds to the nearest byte instead of cutting off: 0.85 becomes 217, not 216.
        auto byte = [](float v) { return static_cast<std::uint8_t>(v * 255.0f + 0.5f); };
        // Letters fill little of their band, so a share of 3 percent within 24 of the title's
        // colour already counts as written.
        EXPECT_GT(ImageStats::ShareNear(inside, byte(t.r), byte(t.g), byte(t.b), 24), 0.03)
            << "the title is not written";
    }
}

// F1's inspector and F2's frame line draw over the game; closed, they leave it alone.
TEST_F(GameWindowTest, TheInspectorAndTheFrameLineDrawOverTheGame) {
    Scene scene;
    RaceView v = BuildRaceView(scene, 5);
    Win().GetInspector().AddSection("Test", [] { return std::vector<std::string>{"a line of the app's own"}; });
    int w = 0, h = 0;
    Draw(scene, w, h);
    // The scene is never ticked, so pictures of it can differ only by what the inspector draws.
    // That is what lets the last check ask for a difference of exactly 0.
    const auto closed = Draw(scene, w, h);
    Win().GetInspector().open = true;
    Draw(scene, w, h);   // ImGui lays a new window out on its first frame
    const auto open = Draw(scene, w, h);
    Dump("inspector.png", open, w, h);
    // Closed before the frame line is switched on, so that each picture holds one overlay alone.
    Win().GetInspector().open = false;
    Win().GetInspector().frameOverlay = true;
    Draw(scene, w, h);   // a window that sizes itself shows from its second frame
    const auto line = Draw(scene, w, h);
    Win().GetInspector().frameOverlay = false;
    // Gives the share of pixels that differ, counting a pixel once however many of its channels
    // changed and leaving alpha out. Both pictures must have the same size, as the first one's
    // length drives the loop.
    auto differing = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < a.size(); i += 4) n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        return static_cast<double>(n) / static_cast<double>(a.size() / 4);
    };
    EXPECT_GT(differing(open, closed), 0.2);
    EXPECT_GT(differing(line, closed), 0.005);
    EXPECT_LT(differing(line, closed), 0.2);
    EXPECT_EQ(differing(Draw(scene, w, h), closed), 0.0);
}

// Lets the test play the load by hand: every request, whatever scene it names, gets the same
// progress object, and what the test writes into it is seen by the loading screen on its next
// tick.
class HandLoader : public SceneLoader {
public:
    std::shared_ptr<const SceneLoadProgress> LoadAsync(std::string_view) override { return progress; }
    std::shared_ptr<SceneLoadProgress> progress = std::make_shared<SceneLoadProgress>();
};

// The loading screen: the game's name and an empty bar for the first second, then a bar that
// fills with the load (gold: 1, 0.8, 0.2).
TEST_F(GameWindowTest, TheLoadingScreenFillsItsBarWithTheLoad) {
    HandLoader loader;
    SceneLoader::Set(&loader);
    Scene scene;
    const LoadingSceneRefs refs = LoadingSceneBuilder::Build(scene);
    scene.FinishAssembly();
    // Half a second, still inside the first second in which the bar stays empty.
    for (int i = 0; i < 30; ++i) scene.Tick(1.0f / 60.0f);
    int w = 0, h = 0;
    const auto empty = Draw(scene, w, h);
    Dump("loading-empty.png", empty, w, h);
    EXPECT_LT(ImageStats::ShareNear(empty, 255, 204, 51, 12), 0.0005);
    loader.progress->progress = 0.45f;
    // Together with the 30 ticks before, this makes 70, or about 1.17 s, which is past the first
    // second.
    for (int i = 0; i < 40; ++i) scene.Tick(1.0f / 60.0f);
    // The bar counts a progress of 0.9 as full, so 0.45 / 0.9 fills half of it.
    EXPECT_NEAR(refs.bar->FillAmount(), 0.5f, 1e-5f);
    const auto half = Draw(scene, w, h);
    Dump("loading-half.png", half, w, h);
    const double halfShare = ImageStats::ShareNear(half, 255, 204, 51, 12);
    EXPECT_GT(halfShare, 0.004);
    loader.progress->progress = 0.9f;
    scene.Tick(1.0f / 60.0f);
    const auto full = Draw(scene, w, h);
    // Twice the fill must show twice the gold, give or take a fifth of the half bar's share: 0.010
    // at half allows 0.018 to 0.022 when full.
    EXPECT_NEAR(ImageStats::ShareNear(full, 255, 204, 51, 12), halfShare * 2.0, halfShare * 0.2);
    // The loader is a local of this test, so the global pointer to it must be cleared before it
    // goes out of scope.
    SceneLoader::Set(nullptr);
}

}   // namespace
}   // namespace br::test
