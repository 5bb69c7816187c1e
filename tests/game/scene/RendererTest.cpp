#include <filesystem>

#include "GameWindowFixture.h"
#include "game/boosters/Booster.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/window/ImageCheck.h"

namespace br::test {
namespace {

using RendererTest = GameWindowFixture;

TEST_F(RendererTest, LevelWithoutCameraIsFramedAndDrawn) {
    Scene scene;
    ASSERT_NE(BuildLayout(scene, 5), nullptr);
    scene.FinishAssembly();
    int w = 0, h = 0;
    const auto pixels = Draw(scene, w, h);
    const ImageStats s = ImageStats::Measure(pixels, w, h);
    if (const char* dump = std::getenv("BR_TEST_DUMP")) {
        std::string error;
        Screenshot::WritePng(std::filesystem::path(dump) / "level5.png", w, h, pixels, error);
    }
    EXPECT_LT(s.dominantShare, 0.8);
    EXPECT_GT(Win().LastStats().instances, 100u);
}

// Each racer adds pixels of its own hue: the same view with the racers hidden has less of
// every racer colour (bricks of those colours lie about, so the colours alone prove nothing).
TEST_F(RendererTest, RacersAreDrawnInTheirColours) {
    Scene scene;
    // Where a layout packs its brick field or its (green) gates right behind the start line,
    // hiding a racer can uncover as much of its hue in what it stood before; on layout 45 it
    // does not.
    RaceView v = BuildRaceView(scene, 45);
    ASSERT_NE(v.level, nullptr);
    // Back from the middle of the start line, so all four stand in view.
    v.camera.root->SetPosition({0.0f, 7.0f, -12.0f});
    v.camera.root->SetRotation(math::LookRotation(Vec3(0.0f, 1.0f, 0.0f) - Vec3(0.0f, 7.0f, -12.0f)));
    int w = 0, h = 0;
    const auto with = Draw(scene, w, h);
    if (const char* dump = std::getenv("BR_TEST_DUMP")) {
        std::string error;
        Screenshot::WritePng(std::filesystem::path(dump) / "race45.png", w, h, with, error);
    }
    for (RacerParts& r : v.racers) r.root->SetActive(false);
    const auto without = Draw(scene, w, h);
    if (const char* dump = std::getenv("BR_TEST_DUMP")) {
        std::string error;
        Screenshot::WritePng(std::filesystem::path(dump) / "race45-empty.png", w, h, without, error);
    }
    const ImageStats a = ImageStats::Measure(with, w, h), b = ImageStats::Measure(without, w, h);
    for (const Color& c : kSlotColors) {
        const int sector =
            ImageStats::HueSector(static_cast<std::uint8_t>(c.r * 255), static_cast<std::uint8_t>(c.g * 255),
                                  static_cast<std::uint8_t>(c.b * 255));
        ASSERT_GE(sector, 0);
        // Light and shade shift a hue a little, so the sectors beside it count too.
        auto near = [sector](const ImageStats& s) {
            double share = 0.0;
            for (int d = -1; d <= 1; ++d) share += s.hueShares[static_cast<std::size_t>((sector + d + 12) % 12)];
            return share;
        };
        EXPECT_GT(near(a), near(b) + 0.002) << "hue sector " << sector;
    }
}

// The shield is a see-through bubble: the racer inside keeps most of its colour on screen
// (an opaque bubble hid it wholly, and on a white floor the player vanished).
TEST_F(RendererTest, AShieldedRacerShowsThroughItsBubble) {
    Scene scene;
    RaceView v = BuildRaceView(scene, 5);
    ASSERT_NE(v.level, nullptr);
    for (std::size_t i = 1; i < v.racers.size(); ++i) v.racers[i].root->SetActive(false);
    SceneObject& bubble = *v.racers[0].shield->boosterObjects.front();
    MeshRenderer& look = *bubble.GetComponent<MeshRenderer>();
    look.SetSharedMaterial(Resources::GetMaterial("Boosters/Shield"));   // the view painted every part blue
    ASSERT_NE(look.SharedMaterial(), nullptr);
    v.camera.root->SetPosition(v.racers[0].root->Position() + Vec3(0.0f, 3.0f, -5.0f));
    v.camera.root->SetRotation(math::LookRotation(Vec3(0.0f, -2.2f, 5.0f)));
    const int blue = ImageStats::HueSector(static_cast<std::uint8_t>(kSlotColors[0].r * 255),
                                           static_cast<std::uint8_t>(kSlotColors[0].g * 255),
                                           static_cast<std::uint8_t>(kSlotColors[0].b * 255));
    auto blueShare = [blue](const ImageStats& s) { return s.hueShares[static_cast<std::size_t>(blue)]; };
    int w = 0, h = 0;
    bubble.SetActive(false);
    const auto without = Draw(scene, w, h);
    const double bare = blueShare(ImageStats::Measure(without, w, h));
    bubble.SetActive(true);
    const auto pixels = Draw(scene, w, h);
    if (const char* dump = std::getenv("BR_TEST_DUMP")) {
        std::string error;
        Screenshot::WritePng(std::filesystem::path(dump) / "shield.png", w, h, pixels, error);
    }
    const double shielded = blueShare(ImageStats::Measure(pixels, w, h));
    ASSERT_GT(bare, 0.005) << "the racer should fill part of the view";
    EXPECT_GT(shielded, bare * 0.6);
    EXPECT_GT(Win().LastStats().drawCalls, 0u);
}

// With samples, edges blend into what lies behind them; the inspector's switch turns that off.
// Drawn through our own multisampled framebuffer, so it holds on displays without
// multisampled windows.
TEST_F(RendererTest, MultisamplingSoftensEdgesAndCanBeSwitchedOff) {
    if (Win().AntiAliasingSamples() == 0) GTEST_SKIP() << "this driver offers no multisampled framebuffer";
    Scene scene;
    SceneObject& cam = scene.CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().backgroundColor = Color(1.0f, 1.0f, 1.0f);
    SceneObject& box = scene.CreateObject("Box");
    box.SetPosition({0.0f, 0.0f, 6.0f});
    box.SetRotation(math::Euler(0.0f, 0.0f, 25.0f));
    MeshRenderer& r = box.AddComponent<MeshRenderer>();
    r.mesh = MeshDesc::Primitive(PrimitiveMesh::Box, Vec3(3.0f, 3.0f, 0.2f));
    r.SetSharedMaterial(std::make_shared<Material>("Dark", Color(0.0f, 0.0f, 0.0f)));
    GlRenderer::Settings& settings = Win().Renderer().settings;
    const GlRenderer::Settings kept = settings;
    settings.sky = false;
    settings.shadows = false;
    // Pixels far from both the white behind and the black box: only a blended edge has them.
    auto blended = [](const std::vector<std::uint8_t>& rgba) {
        int n = 0;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (rgba[i] > 40 && rgba[i] < 215) ++n;
        return n;
    };
    int w = 0, h = 0;
    ASSERT_TRUE(Win().AntiAliasing());
    const auto soft = Draw(scene, w, h);

    Win().SetAntiAliasing(false);
    const auto sharp = Draw(scene, w, h);
    if (const char* dump = std::getenv("BR_TEST_DUMP")) {
        std::string error;
        Screenshot::WritePng(std::filesystem::path(dump) / "msaa-on.png", w, h, soft, error);
        Screenshot::WritePng(std::filesystem::path(dump) / "msaa-off.png", w, h, sharp, error);
    }
    const int smooth = blended(soft), hard = blended(sharp);
    Win().SetAntiAliasing(true);
    settings = kept;
    EXPECT_GT(smooth, 100);
    EXPECT_LT(hard * 4, smooth);
}

// Trails, particles and outlines each add pixels of their own colour to a plain scene.
TEST_F(RendererTest, TrailsParticlesAndOutlinesAreDrawn) {
    Scene scene;
    SceneObject& cam = scene.CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().backgroundColor = Color(0.1f, 0.1f, 0.1f);
    cam.SetPosition({0.0f, 2.0f, -8.0f});
    cam.SetRotation(math::LookRotation(Vec3(0.0f, 1.0f, 0.0f) - cam.Position()));
    SceneObject& box = scene.CreateObject("Box");
    box.SetPosition({-1.5f, 1.0f, 0.0f});
    MeshRenderer& r = box.AddComponent<MeshRenderer>();
    r.mesh = MeshDesc::Primitive(PrimitiveMesh::Box, Vec3(1.0f));
    r.SetSharedMaterial(std::make_shared<Material>("grey", Color(0.5f, 0.5f, 0.5f)));
    Outline& outline = box.AddComponent<Outline>();
    outline.outlineColor = Color(1.0f, 0.0f, 1.0f);
    outline.outlineWidth = 6.0f;
    SceneObject& mover = scene.CreateObject("Mover");
    TrailRenderer& trail = mover.AddComponent<TrailRenderer>();
    trail.time = 5.0f;
    trail.startWidth = trail.endWidth = 0.3f;
    trail.colorGradient = Gradient::TwoColor(Color(0.0f, 1.0f, 1.0f), Color(0.0f, 1.0f, 1.0f));
    SceneObject& fxObject = scene.CreateObject("Fx");
    fxObject.SetPosition({1.5f, 1.0f, 0.0f});
    ParticleEffect& fx = fxObject.AddComponent<ParticleEffect>();
    fx.effect = "hit";
    fx.color = Color(1.0f, 1.0f, 0.0f);
    fx.duration = 10.0f;
    scene.FinishAssembly();
    for (int i = 0; i < 10; ++i) {
        mover.SetPosition({0.0f, 0.2f * static_cast<float>(i), 0.0f});
        scene.Tick(1.0f / 60.0f);
    }
    int w = 0, h = 0;
    const auto all = Draw(scene, w, h);
    if (const char* dump = std::getenv("BR_TEST_DUMP")) {
        std::string error;
        Screenshot::WritePng(std::filesystem::path(dump) / "effects.png", w, h, all, error);
    }
    EXPECT_GT(ImageStats::ShareNear(all, 255, 0, 255, 40), 0.001) << "no outline";
    EXPECT_GT(ImageStats::ShareNear(all, 0, 255, 255, 40), 0.002) << "no trail";
    EXPECT_GT(ImageStats::ShareNear(all, 255, 255, 0, 60), 0.0003) << "no particles";
    outline.SetEnabled(false);
    trail.SetEnabled(false);
    fx.Stop();
    const auto none = Draw(scene, w, h);
    EXPECT_LT(ImageStats::ShareNear(none, 255, 0, 255, 40), 0.0001);
    EXPECT_LT(ImageStats::ShareNear(none, 0, 255, 255, 40), 0.0001);
    EXPECT_LT(ImageStats::ShareNear(none, 255, 255, 0, 60), 0.0001);
}

}   // namespace
}   // namespace br::test
