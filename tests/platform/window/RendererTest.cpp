#include <filesystem>

#include "WindowFixture.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/window/ImageCheck.h"

namespace br::test {
namespace {

using RendererTest = WindowTest;

TEST_F(RendererTest, LevelWithoutCameraIsFramedAndDrawn) {
    Scene scene;
    // The level is built without a camera object, so the renderer has to choose a view by itself.
    ASSERT_NE(BuildLayout(scene, 5), nullptr);
    scene.FinishAssembly();
    int w = 0, h = 0;
    const auto pixels = Draw(scene, w, h);
    const ImageStats s = ImageStats::Measure(pixels, w, h);
    // An unset variable gives null and skips the dump. A failed write is ignored, so it cannot
    // fail the test.
    if (const char* dump = std::getenv("BR_TEST_DUMP")) {
        std::string error;
        Screenshot::WritePng(std::filesystem::path(dump) / "level5.png", w, h, pixels, error);
    }
    // A view that misses the level would be nearly all background, with one colour close to a
    // share of 1.
    EXPECT_LT(s.dominantShare, 0.8);
    EXPECT_GT(Win().LastStats().instances, 100u);
}

// Each racer adds pixels of its own hue: the same view with the racers hidden has less of
// every racer colour (bricks of those colours lie about, so the colours alone prove nothing).
TEST_F(RendererTest, RacersAreDrawnInTheirColours) {
    Scene scene;
    RaceView v = BuildRaceView(scene, 5);
    ASSERT_NE(v.level, nullptr);
    // Back from the middle of the start line, so all four stand in view.
    v.camera.root->SetPosition({0.0f, 7.0f, -12.0f});
    v.camera.root->SetRotation(math::LookRotation(Vec3(0.0f, 1.0f, 0.0f) - Vec3(0.0f, 7.0f, -12.0f)));
    int w = 0, h = 0;
    const auto with = Draw(scene, w, h);
    if (const char* dump = std::getenv("BR_TEST_DUMP")) {
        std::string error;
        Screenshot::WritePng(std::filesystem::path(dump) / "race5.png", w, h, with, error);
    }
    // Hiding the racers leaves the level and camera as they were, so the difference between the
    // pictures comes from the racers.
    for (RacerParts& r : v.racers) r.root->SetActive(false);
    const auto without = Draw(scene, w, h);
    if (const char* dump = std::getenv("BR_TEST_DUMP")) {
        std::string error;
        Screenshot::WritePng(std::filesystem::path(dump) / "race5-empty.png", w, h, without, error);
    }
    const ImageStats a = ImageStats::Measure(with, w, h), b = ImageStats::Measure(without, w, h);
    for (const Color& c : kSlotColors) {
        const int sector = ImageStats::HueSector(static_cast<std::uint8_t>(c.r * 255), static_cast<std::uint8_t>(c.g * 255),
                                                 static_cast<std::uint8_t>(c.b * 255));
        // A colour without a hue gives -1, which would make the sums below count unrelated
        // sectors.
        ASSERT_GE(sector, 0);
        // Light and shade shift a hue a little, so the sectors beside it count too.
        auto near = [sector](const ImageStats& s) {
            double share = 0.0;
            // Adding 12 keeps the index from going negative, as % keeps the sign in C++: sector 0
            // with d = -1 gives 11 and wraps round the colour circle.
            for (int d = -1; d <= 1; ++d) share += s.hueShares[static_cast<std::size_t>((sector + d + 12) % 12)];
            return share;
        };
        // The margin asks for at least 0.2 percent of the picture in new pixels of that hue.
        EXPECT_GT(near(a), near(b) + 0.002) << "hue sector " << sector;
    }
}

} // namespace
} // namespace br::test
