#include <gtest/gtest.h>

#include <memory>

#include "game/appearance/ColorChanger.h"
#include "game/appearance/ColorFade.h"
#include "game/appearance/Extensions.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace br {
namespace {

constexpr float kFrame = 1.0f / 60.0f;   // longer than a fade step: one step per frame

// A floor piece with a two-material renderer [floor, wall] and a changer on it.
struct Ground {
    Scene scene;
    SceneObject& piece = scene.CreateObject("Floor");
    MeshRenderer& renderer = piece.AddComponent<MeshRenderer>();
    ColorChanger& changer = piece.AddComponent<ColorChanger>();
    std::shared_ptr<Material> floor = std::make_shared<Material>("floor", Color(0.2f, 0.6f, 0.2f));
    std::shared_ptr<Material> wall = std::make_shared<Material>("wall", Color(0.4f, 0.4f, 0.8f));
    std::shared_ptr<Material> red = std::make_shared<Material>("red", Color(0.8f, 0.2f, 0.0f, 1.0f));
    std::shared_ptr<Material> blue = std::make_shared<Material>("blue", Color(0.0f, 0.2f, 0.8f, 1.0f));

    Ground(bool applyAll, bool secondBrighter) {
        renderer.materials = {floor, wall};
        changer.meshRenderers = {&renderer};
        changer.applyAllMaterial = applyAll;
        changer.secondMaterialIsBrighter = secondBrighter;
        scene.FinishAssembly();
        scene.Tick(kFrame);
    }
    Color ColourOf(std::size_t k) const { return renderer.materials.at(k)->mainColor; }
};

TEST(ColorChanger, SameMaterialTwiceStartsOneFlashAndANewOneStartsAnother) {
    Ground g(false, false);
    ASSERT_NE(g.changer.colorFade, nullptr);
    EXPECT_EQ(g.piece.GetComponent<ColorFade>(), g.changer.colorFade);
    g.changer.SetColor(g.red);
    EXPECT_EQ(g.scene.RoutineCount(), 1u);
    g.changer.SetColor(g.red);   // a racer standing still
    EXPECT_EQ(g.scene.RoutineCount(), 1u);
    g.changer.SetColor(g.blue);   // another racer steps on while the first flash runs
    EXPECT_EQ(g.scene.RoutineCount(), 2u);
    g.changer.SetColor(nullptr);
    EXPECT_EQ(g.scene.RoutineCount(), 2u);
    for (int i = 0; i < 12; ++i) g.scene.Tick(kFrame);
    EXPECT_EQ(g.scene.RoutineCount(), 0u);
}

TEST(ColorChanger, FirstMaterialFlashesTowardWhiteAndSettlesOnTheNewColour) {
    Ground g(false, false);
    g.changer.SetColor(g.red);
    // Slot 0 now shows this renderer's own copy of red; slot 1 keeps the wall.
    EXPECT_TRUE(g.renderer.OwnsMaterial(0));
    EXPECT_EQ(g.renderer.materials[1], g.wall);
    const Color start = g.ColourOf(0);
    EXPECT_TRUE(start.ApproxEquals({0.9f, 0.6f, 0.5f, 1.0f}));   // halfway to white, alpha kept

    g.scene.Tick(kFrame);   // step i = 1: a tenth of the way back
    EXPECT_TRUE(g.ColourOf(0).ApproxEquals(Color::Lerp({0.9f, 0.6f, 0.5f, 1.0f}, g.red->mainColor, 0.1f)));
    for (int i = 0; i < 9; ++i) g.scene.Tick(kFrame);
    EXPECT_EQ(g.ColourOf(0), g.red->mainColor);
    EXPECT_EQ(g.red->mainColor, Color(0.8f, 0.2f, 0.0f, 1.0f));   // the shared material is untouched
    EXPECT_EQ(g.wall->mainColor, Color(0.4f, 0.4f, 0.8f));
}

TEST(ColorChanger, AllMaterialsWithABrighterSecondSettleOnAShadeOfTheFirst) {
    Ground g(true, true);
    g.changer.SetColor(g.red);
    for (int i = 0; i < 12; ++i) g.scene.Tick(kFrame);

    const Color target = g.red->mainColor;
    const Color brighter = Extensions::Brighter(target, 0.2f);
    const Color brighterStart{(brighter.r + 1) * 0.5f, (brighter.g + 1) * 0.5f, (brighter.b + 1) * 0.5f, brighter.a};
    EXPECT_EQ(g.ColourOf(0), target);
    // The last step blends nine tenths of the way; only the first material gets its end colour.
    EXPECT_TRUE(g.ColourOf(1).ApproxEquals(Color::Lerp(brighterStart, brighter, 0.9f)));
    EXPECT_TRUE(g.renderer.OwnsMaterial(1));
    EXPECT_EQ(g.red->mainColor, Color(0.8f, 0.2f, 0.0f, 1.0f));
}

TEST(ColorFade, PlacedFadeFlashesItsRendererEachTimeItIsShown) {
    Scene scene;
    SceneObject& o = scene.CreateObject("Effect");
    MeshRenderer& renderer = o.AddComponent<MeshRenderer>();
    auto shared = std::make_shared<Material>("m", Color(0.0f, 0.0f, 0.0f, 1.0f));
    renderer.SetSharedMaterial(shared);
    ColorFade& fade = o.AddComponent<ColorFade>();
    fade.meshRenderer = &renderer;
    scene.FinishAssembly();
    EXPECT_TRUE(renderer.materials[0]->mainColor.ApproxEquals({0.5f, 0.5f, 0.5f, 1.0f}));
    for (int i = 0; i < 11; ++i) scene.Tick(kFrame);
    EXPECT_EQ(renderer.materials[0]->mainColor, Color::Black());

    o.SetActive(false);
    o.SetActive(true);
    EXPECT_TRUE(renderer.materials[0]->mainColor.ApproxEquals({0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(shared->mainColor, Color::Black());
}

TEST(ColorFade, RendererDestroyedMidFadeEndsTheFade) {
    Scene scene;
    SceneObject& owner = scene.CreateObject("Bridge");
    ColorFade& fade = owner.AddComponent<ColorFade>();
    SceneObject& body = scene.CreateObject("Body", &owner);
    MeshRenderer& renderer = body.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(std::make_shared<Material>("m"));
    scene.FinishAssembly();
    fade.Fade(&renderer, false, false, 0.2f);
    scene.Destroy(body);
    for (int i = 0; i < 12; ++i) scene.Tick(kFrame);   // must not touch the freed renderer (ASan)
    EXPECT_EQ(scene.RoutineCount(), 0u);
}

}   // namespace
}   // namespace br
