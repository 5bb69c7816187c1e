/*
 * Runs the real game scene up to an open skin shop, draws it in the test window and judges the
 * result by its pixels. The game fixture supplies the scene and its references, the window fixture
 * draws and reads back, and ImageStats measures the part of the picture inside the preview's
 * frame.
 */
#include <filesystem>

#include "WindowFixture.h"
#include "game/appearance/Image3D.h"
#include "game/appearance/SkinShopBuilder.h"
#include "game/scene/GameSceneBuilder.h"
#include "platform/render/RenderTextures.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRawImage.h"
#include "platform/ui/UiRect.h"
#include "platform/window/ImageCheck.h"
#include "tests/support/GameSceneFixture.h"

namespace br::test {
namespace {

using GameWindowTest = WindowTest;

// Saves the picture only when BR_TEST_DUMP names a folder; a failed write is ignored and does not
// fail the test.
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
    // Looked up after Draw: the component's handle is only a request, while this shows that the
    // renderer has a texture behind it.
    EXPECT_NE(Win().Renderer().TextureOf(preview->rawImage->renderTexture), 0u);
    EXPECT_GE(Win().LastStats().cameras, 2u);
    // The preview's frame shows the preview camera's light background (0.85, 0.88, 0.95).
    const Rect r = preview->rawImage->GetComponent<UiRect>()->CanvasRect();
    // Canvas units to pixels, with the canvas 1080 wide: a 540-pixel picture gives 0.5.
    const float s = static_cast<float>(w) / 1080.0f;
    std::vector<std::uint8_t> inside;
    // Two pixels are left out on each side, so rounding at the frame's edge lets in no
    // neighbouring colours.
    for (int y = static_cast<int>(r.min.y * s) + 2; y < static_cast<int>(r.max.y * s) - 2; ++y)
        for (int x = static_cast<int>(r.min.x * s) + 2; x < static_cast<int>(r.max.x * s) - 2; ++x) {
            // Canvas y counts up from the bottom while the rows run from the top, so y = 0 reads
            // row h - 1.
            const std::size_t i = (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            inside.insert(inside.end(), pixels.begin() + static_cast<long>(i), pixels.begin() + static_cast<long>(i) + 4);
        }
    ASSERT_FALSE(inside.empty());
    EXPECT_GT(ImageStats::ShareNear(inside, 217, 224, 242, 10), 0.3) << "the preview's background is not in its frame";
    // The copied pixels are measured as a single row, since only their colours matter here and not
    // their places.
    const ImageStats preview_stats = ImageStats::Measure(inside, static_cast<int>(inside.size() / 4), 1);
    EXPECT_GE(preview_stats.distinctColors, 3) << "nothing stands in the preview";
}

} // namespace
} // namespace br::test
