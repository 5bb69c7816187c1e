/*
 * Checks how a ColorSelector turns a slot into a colour: the skin world built from a save gives a
 * table of colour numbers by slot, and Init looks up the slot's number and puts that material on
 * the renderers, a darker shade on the outlines and the plain colour on interface images. Slot 0
 * is the player's choice and the others are opponents. Selecting another colour item repaints
 * initialised selectors without a new Init, so the tests also cover selectors that are initialised
 * repeatedly or destroyed. The last test checks the material lookup the expectations rest on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/appearance/ColorSelector.h"
#include "game/appearance/Extensions.h"
#include "game/resources/ResourcesManager.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/resources/Resources.h"
#include "platform/ui/UiImage.h"
#include "tests/game/appearance/SkinTestScene.h"

namespace br {
namespace {

using test::SkinTestScene;

// Plain pointers into one scene object's components; they are valid only until that object is
// destroyed.
struct Painted {
    ColorSelector* selector;
    MeshRenderer* renderer;
    Outline* outline;
};

// Starts with a material named "editor" that is not one of the colour materials, so a selector
// that paints nothing is noticed. The object is not coloured here: callers flush the scene's
// created objects first and then call Init with a slot.
Painted MakePainted(Scene& scene, const std::string& name) {
    SceneObject& o = scene.CreateObject(name);
    Painted p{nullptr, &o.AddComponent<MeshRenderer>(), &o.AddComponent<Outline>()};
    p.renderer->SetSharedMaterial(std::make_shared<Material>("editor"));
    p.selector = &o.AddComponent<ColorSelector>();
    p.selector->renderers = {p.renderer};
    p.selector->outlines = {p.outline};
    return p;
}

// Repeated lookups of a number give the same shared material, so comparing pointers in the tests
// shows that the renderer uses that very material and not an equal copy.
std::shared_ptr<Material> ColourMaterial(int number) { return ResourcesManager::GetMaterial(number); }

TEST(ColorSelector, EachSlotShowsTheMaterialOfItsColourNumber) {
    GameData saved;
    saved.colorData = test::Unlocked({true, true, true, true, true, true}, "4");
    SkinTestScene world({}, saved);
    world.Create();
    const std::vector<int> table = world.Slots(SkinType::Color);

    // Slot -1 stands for no racer and has no table entry, so its expected colour number is -1
    // itself, which must also have a material.
    for (int slot : {0, 1, 2, 3, -1}) {
        Painted p = MakePainted(world.scene, "slot" + std::to_string(slot));
        world.scene.FlushCreated();
        p.selector->Init(slot);
        const int number = slot < 0 ? -1 : table[static_cast<std::size_t>(slot)];
        ASSERT_NE(ColourMaterial(number), nullptr);
        EXPECT_EQ(p.renderer->SharedMaterial(), ColourMaterial(number)) << "slot " << slot;
        EXPECT_EQ(p.selector->GetMaterial(), ColourMaterial(number));
        EXPECT_EQ(p.outline->outlineColor, Extensions::Darker(ColourMaterial(number)->mainColor, 0.5f));
        EXPECT_FALSE(p.renderer->OwnsMaterial(0));   // the shared material, not a copy per object
    }
    // The save chose colour 4, and the player's slot shows that choice.
    EXPECT_EQ(table[0], 4);
}

// A leaderboard row is an interface picture: it takes the slot's colour and keeps its own
// opacity, and follows a new colour choice like the renderers do.
TEST(ColorSelector, InterfaceImagesTakeTheSlotsColourAndKeepTheirOpacity) {
    GameData saved;
    saved.colorData = test::Unlocked({true, true, true, true, true, true}, "2");
    SkinTestScene world({}, saved);
    world.Create();
    SceneObject& row = world.scene.CreateObject("Row");
    UiImage& image = row.AddComponent<UiImage>();
    // White at 0.8 opacity: after Init the red, green and blue must come from material 2 while the
    // 0.8 stays.
    image.color = Color(1.0f, 1.0f, 1.0f, 0.8f);
    ColorSelector& selector = row.AddComponent<ColorSelector>();
    selector.images = {&image};
    world.scene.FlushCreated();
    selector.Init(0);
    EXPECT_EQ(image.color, ColourMaterial(2)->mainColor.WithAlpha(0.8f));
    // No second Init follows, so the image can only change through the selection itself.
    world.colors.items[5]->Select();
    EXPECT_EQ(image.color, ColourMaterial(5)->mainColor.WithAlpha(0.8f));
}

// A factor of 0.5 halves each colour channel, 0.8 to 0.4 for red, and leaves the alpha of 1 alone.
TEST(ColorSelector, OutlineOfAnOpaqueMaterialIsHalfItsColour) {
    const Color c = Extensions::Darker({0.8f, 0.4f, 0.2f, 1.0f}, 0.5f);
    EXPECT_TRUE(c.ApproxEquals({0.4f, 0.2f, 0.1f, 1.0f}));
}

TEST(ColorSelector, NewColourChoiceRepaintsThePlayerAndTheOpponentsWithTheirNewDraw) {
    GameData saved;
    saved.colorData = test::Unlocked({true, true, true, true, true, true}, "0");
    SkinTestScene world({}, saved);
    world.Create();
    std::vector<Painted> painted;
    for (int slot = 0; slot < 4; ++slot) painted.push_back(MakePainted(world.scene, "racer" + std::to_string(slot)));
    world.scene.FlushCreated();
    for (int slot = 0; slot < 4; ++slot) painted[slot].selector->Init(slot);

    world.colors.items[5]->Select();

    // Read after the selection, because a new choice can also change the opponents' numbers; a
    // table taken earlier could hold the old draw.
    const std::vector<int> table = world.Slots(SkinType::Color);
    EXPECT_EQ(table[0], 5);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(painted[slot].renderer->SharedMaterial(), ColourMaterial(table[slot])) << "slot " << slot;
        EXPECT_EQ(painted[slot].outline->outlineColor,
                  Extensions::Darker(ColourMaterial(table[slot])->mainColor, 0.5f));
    }
}

TEST(ColorSelector, ReinitialisedThenDestroyedSelectorHearsNoMoreSelections) {
    GameData saved;
    saved.colorData = test::Unlocked({true, true, true, true, true, true}, "0");
    SkinTestScene world({}, saved);
    world.Create();
    world.scene.Tick(1.0f / 60.0f);
    Painted pooled = MakePainted(world.scene, "pooledBrick");
    Painted kept = MakePainted(world.scene, "kept");
    world.scene.FlushCreated();
    for (int slot : {1, 2, -1, 3}) pooled.selector->Init(slot);   // a pooled brick, coloured again and again
    kept.selector->Init(0);
    // The last Init wins: slot 3 decides the colour, whatever slots 1, 2 and -1 set before it.
    EXPECT_EQ(pooled.renderer->SharedMaterial(), ColourMaterial(world.Slots(SkinType::Color)[3]));

    world.scene.Destroy(pooled.selector->Object());
    // The tick lets the scene carry out the destruction before the next selection is sent.
    world.scene.Tick(1.0f / 60.0f);
    world.colors.items[2]->Select();   // must not reach the freed selector (ASan)

    // The surviving selector shows that the selection really was announced, so the destroyed one
    // was not spared merely because nothing happened.
    EXPECT_EQ(kept.renderer->SharedMaterial(), ColourMaterial(2));
}

TEST(ColorSelector, SetRendererReplacesTheListWithoutRecolouring) {
    SkinTestScene world({});
    world.Create();
    Painted p = MakePainted(world.scene, "step");
    world.scene.FlushCreated();
    p.selector->Init(0);
    SceneObject& copy = world.scene.CreateObject("stepCopy");
    MeshRenderer& other = copy.AddComponent<MeshRenderer>();
    auto editor = std::make_shared<Material>("editor");
    other.SetSharedMaterial(editor);

    // Replacing the list leaves the new renderer's material as it was; the colour arrives with the
    // next Init, here number 0 for slot 0.
    p.selector->SetRenderer({&other});
    EXPECT_EQ(other.SharedMaterial(), editor);
    p.selector->Init(0);
    EXPECT_EQ(other.SharedMaterial(), ColourMaterial(0));
}

TEST(ColorSelector, ColourWithoutAMaterialGivesNone) {
    SkinTestScene::Prices prices;
    prices.colors = std::vector<int>(40, 0);   // more free colours than materials: the last, 39, is chosen
    SkinTestScene world(prices);
    world.Create();
    LogCapture log;
    Painted p = MakePainted(world.scene, "racer");
    world.scene.FlushCreated();
    p.selector->Init(0);
    EXPECT_EQ(world.skins->GetSkinNumber(SkinType::Color), 39);
    // A number without a material is passed on as null to both the renderer and GetMaterial, with
    // no fallback to another colour and no trace of the "editor" material.
    EXPECT_EQ(p.renderer->SharedMaterial(), nullptr);
    EXPECT_EQ(p.selector->GetMaterial(), nullptr);
}

TEST(ResourcesManager, ColourAndGroundMaterialsOfTheShippedData) {
    // The range starts at -1 to include the neutral colour used for slot -1.
    for (int number = -1; number < 12; ++number) EXPECT_NE(ResourcesManager::GetMaterial(number), nullptr) << number;
    EXPECT_EQ(ResourcesManager::GetMaterial(3), ResourcesManager::GetMaterial(3));   // one shared material
    for (int ground = 0; ground < 6; ++ground) {
        // The order of the result is fixed as wall, floor, bridge, and callers pick by index.
        auto m = ResourcesManager::GetGroundMaterials(ground);
        for (const auto& material : m) ASSERT_NE(material, nullptr) << "ground " << ground;
        EXPECT_EQ(m[0], Resources::GetMaterial("GroundMaterial/" + std::to_string(ground) + "/Wall"));
        EXPECT_EQ(m[1], Resources::GetMaterial("GroundMaterial/" + std::to_string(ground) + "/Floor"));
        EXPECT_EQ(m[2], Resources::GetMaterial("GroundMaterial/" + std::to_string(ground) + "/Bridge"));
    }
    LogCapture log;
    EXPECT_EQ(ResourcesManager::GetMaterial(1000), nullptr);
    // Ground 6 is one past the last, 5. The result can still be indexed, but its entry is null, so
    // a caller has to check the material and not the array.
    EXPECT_EQ(ResourcesManager::GetGroundMaterials(6)[1], nullptr);
}

}   // namespace
}   // namespace br
