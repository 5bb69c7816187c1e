#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <imgui.h>

#include "platform/render/gl/RenderQueue.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/draw/UiDrawer.h"
#include "platform/ui/draw/UiFonts.h"

namespace br {
namespace {

// ImGui on the CPU only: draw lists are filled and read back, nothing is rendered.
class UiDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Without a file name ImGui neither reads nor writes its settings file, so runs do not
        // affect each other.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1000.0f, 960.0f);
        io.DeltaTime = 1.0f / 60.0f;
        fonts.Load(*io.Fonts);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // The pixels go unused: the call is made because it builds the font atlas, which NewFrame
        // needs when no renderer backend does it.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ImGui::NewFrame();
        // A 1000 x 960 window: the game's 540 x 960 rectangle sits in the middle, 230 from the left.
        frame.viewport = {230, 0, 540, 960};
        frame.drawableHeight = 960;
        SceneObject& root = scene.CreateObject("Canvas");
        canvas = &root.AddComponent<Canvas>();
        canvas->SetScreenSize(Vec2(540.0f, 960.0f));
    }
    void TearDown() override {
        ImGui::EndFrame();
        ImGui::DestroyContext();
    }
    // Without a parent the image goes directly under the canvas. Position and size are in canvas
    // units, two to a pixel here.
    UiImage& Image(const char* name, Vec2 at, Vec2 size, Color c, SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject(name, parent ? parent : &canvas->Object());
        o.AddComponent<UiRect>().Set(Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), at, size);   // bottom-left corner at `at`
        UiImage& i = o.AddComponent<UiImage>();
        i.color = c;
        return i;
    }
    ImDrawList& Draw() {
        ImDrawList& l = *ImGui::GetBackgroundDrawList();
        // The reset also empties the clip and texture stacks, so both are pushed again before
        // anything is added. The returned list is the shared one: the next Draw() overwrites what
        // an earlier reference shows.
        l._ResetForNewFrame();
        l.PushClipRectFullScreen();
        l.PushTextureID(ImGui::GetIO().Fonts->TexID);
        drawer.DrawCanvases(scene, l, frame);
        return l;
    }
    // The colours of the shapes in drawing order (runs of vertices of one colour).
    static std::vector<ImU32> Order(const ImDrawList& l) {
        std::vector<ImU32> out;
        for (const ImDrawVert& v : l.VtxBuffer) {
            // Alpha is forced to full so that a nearly opaque vertex still equals the constants
            // below.
            const ImU32 opaque = v.col | IM_COL32_A_MASK;
            if ((v.col >> IM_COL32_A_SHIFT) < 200) continue;   // anti-aliasing fringes
            if (out.empty() || out.back() != opaque) out.push_back(opaque);
        }
        return out;
    }
    // If no vertex has the colour, lo stays at 1e9 and hi at -1e9, so a missing shape fails the
    // position checks instead of passing by chance.
    static void Bounds(const ImDrawList& l, ImU32 col, ImVec2& lo, ImVec2& hi) {
        lo = ImVec2(1e9f, 1e9f);
        hi = ImVec2(-1e9f, -1e9f);
        for (const ImDrawVert& v : l.VtxBuffer)
            if ((v.col | IM_COL32_A_MASK) == col && (v.col >> IM_COL32_A_SHIFT) >= 200) {
                lo = ImVec2(std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y));
                hi = ImVec2(std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y));
            }
    }

    Scene scene;
    Canvas* canvas = nullptr;
    UiFonts fonts;
    // Takes a reference to fonts while being constructed, so fonts must stay declared above it.
    UiDrawer drawer{fonts};
    UiFrame frame;
};

const ImU32 kRed = IM_COL32(255, 0, 0, 255), kBlue = IM_COL32(0, 0, 255, 255), kGreen = IM_COL32(0, 255, 0, 255);

TEST_F(UiDrawerTest, ElementsAreDrawnInSiblingOrderParentsBeforeChildren) {
    UiImage& back = Image("Back", Vec2(0.0f), Vec2(400.0f), Color(1, 0, 0));
    Image("Child", Vec2(0.0f), Vec2(100.0f), Color(0, 1, 0), &back.Object());
    UiImage& front = Image("Front", Vec2(200.0f), Vec2(400.0f), Color(0, 0, 1));
    EXPECT_EQ(Order(Draw()), (std::vector<ImU32>{kRed, kGreen, kBlue}));
    // Moving Front to index 0 puts it behind Back; Child still follows its own parent.
    front.Object().SetSiblingIndex(0);
    EXPECT_EQ(Order(Draw()), (std::vector<ImU32>{kBlue, kRed, kGreen}));
    // Two draws have happened, so 3 rather than 6 shows that the count starts over with each one.
    EXPECT_EQ(drawer.ElementsDrawn(), 3u);
}

// The stacking order is the layers', not the creation order: a message made first still
// covers a panel made after it, and the focus ring of a button beneath is drawn with that
// button, under the message.
TEST_F(UiDrawerTest, LayersDecideTheDrawingOrderAndTheFocusRingStaysWithItsButton) {
    UiImage& message = Image("Message", Vec2(100.0f), Vec2(300.0f), Color(1, 0, 0));
    UiLayer& top = message.Object().AddComponent<UiLayer>();
    top.order = 400;
    top.modal = true;
    UiImage& panel = Image("Panel", Vec2(0.0f), Vec2(600.0f), Color(0, 0, 1));
    panel.Object().AddComponent<UiLayer>().order = 100;
    UiImage& hud = Image("Hud", Vec2(0.0f), Vec2(200.0f), Color(0, 1, 0));   // no layer: the lowest
    EXPECT_EQ(Order(Draw()), (std::vector<ImU32>{kGreen, kBlue, kRed}));
    // A message shades what lies beneath it: a black veil over the whole game rectangle,
    // drawn between the panel and the message.
    top.dimBeneath = 0.5f;
    const ImU32 veil = IM_COL32(0, 0, 0, 128);
    ImDrawList& shaded = Draw();
    std::vector<ImU32> withVeil;
    for (const ImDrawVert& v : shaded.VtxBuffer)
        if (withVeil.empty() || withVeil.back() != v.col) withVeil.push_back(v.col);
    const auto veilAt = std::find(withVeil.begin(), withVeil.end(), veil);
    ASSERT_NE(veilAt, withVeil.end());
    EXPECT_NE(std::find(withVeil.begin(), veilAt, kBlue), veilAt);
    EXPECT_NE(std::find(veilAt, withVeil.end(), kRed), withVeil.end());
    ImVec2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
    for (const ImDrawVert& v : shaded.VtxBuffer)
        if (v.col == veil) {
            lo = ImVec2(std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y));
            hi = ImVec2(std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y));
        }
    EXPECT_NEAR(lo.x, 230.0f, 1.0f);
    EXPECT_NEAR(hi.x, 770.0f, 1.0f);
    EXPECT_NEAR(hi.y - lo.y, 960.0f, 1.0f);
    top.dimBeneath = 0.0f;

    const UiButton& beneath = panel.Object().AddComponent<UiButton>();
    ImDrawList& l = *ImGui::GetBackgroundDrawList();
    l._ResetForNewFrame();
    l.PushClipRectFullScreen();
    l.PushTextureID(ImGui::GetIO().Fonts->TexID);
    drawer.DrawCanvases(scene, l, frame, &beneath);
    const ImU32 ring = IM_COL32(255, 255, 255, 255);
    std::vector<ImU32> order = Order(l);
    std::erase_if(order, [&](ImU32 c) { return c != ring && c != kRed && c != kBlue; });
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), kRed);
    EXPECT_NE(std::find(order.begin(), order.end(), ring), order.end());
    (void)hud;
}

// Covers four reasons not to draw: an inactive object, an active child of one, a colour with zero
// alpha, and a disabled component.
TEST_F(UiDrawerTest, HiddenAndInvisibleElementsAreNotDrawn) {
    UiImage& hidden = Image("Hidden", Vec2(0.0f), Vec2(100.0f), Color(1, 0, 0));
    Image("UnderHidden", Vec2(0.0f), Vec2(50.0f), Color(0, 1, 0), &hidden.Object());
    hidden.Object().SetActive(false);
    Image("Clear", Vec2(0.0f), Vec2(100.0f), Color(0, 0, 1, 0));   // a press catcher
    UiImage& off = Image("Disabled", Vec2(0.0f), Vec2(100.0f), Color(0, 0, 1));
    off.SetEnabled(false);
    Draw();
    EXPECT_EQ(drawer.ElementsDrawn(), 0u);
}

TEST_F(UiDrawerTest, TheCanvasIsScaledIntoTheLetterboxedGameRectangle) {
    // The reference canvas' bottom-left 540 x 960 quarter: half of it on a half-size screen.
    Image("Quarter", Vec2(0.0f), Vec2(540.0f, 960.0f), Color(1, 0, 0));
    ImVec2 lo, hi;
    // At half scale 540 x 960 units become 270 x 480 pixels, so the top edge lies at 960 - 480 =
    // 480.
    Bounds(Draw(), kRed, lo, hi);
    EXPECT_NEAR(lo.x, 230.0f, 0.5f);
    EXPECT_NEAR(hi.x, 230.0f + 270.0f, 0.5f);
    EXPECT_NEAR(lo.y, 480.0f, 0.5f);   // y runs down: the bottom half of the window
    EXPECT_NEAR(hi.y, 960.0f, 0.5f);
}

TEST_F(UiDrawerTest, FillAmountsCutTheShapeFromTheirSide) {
    struct Case {
        FillMethod method;
        ImVec4 clip;   // expected clip rectangle of the shape
    };
    // A 400 x 200 unit bar at (100, 100): pixels 280..480 across, 810..910 down.
    const Case cases[] = {
        {FillMethod::Horizontal, ImVec4(280.0f, 810.0f, 330.0f, 910.0f)},
        {FillMethod::Vertical, ImVec4(280.0f, 885.0f, 480.0f, 910.0f)},
    };
    for (const Case& c : cases) {
        scene.Destroy(canvas->Object().Children().empty() ? nullptr : canvas->Object().Children()[0]);
        UiImage& bar = Image("Bar", Vec2(100.0f), Vec2(400.0f, 200.0f), Color(1, 0, 0));
        bar.fillMethod = c.method;
        bar.SetFillAmount(0.25f);
        ImDrawList& l = Draw();
        bool found = false;
        for (const ImDrawCmd& cmd : l.CmdBuffer)
            if (cmd.ElemCount > 0 && std::abs(cmd.ClipRect.x - c.clip.x) < 0.5f &&
                std::abs(cmd.ClipRect.y - c.clip.y) < 0.5f && std::abs(cmd.ClipRect.z - c.clip.z) < 0.5f &&
                std::abs(cmd.ClipRect.w - c.clip.w) < 0.5f)
                found = true;
        EXPECT_TRUE(found) << "fill method " << static_cast<int>(c.method);
        bar.Object().SetActive(false);
    }
}

TEST_F(UiDrawerTest, TextsAlignInTheirBoxAndShrinkToFit) {
    SceneObject& box = scene.CreateObject("Label", &canvas->Object());
    box.AddComponent<UiRect>().Set(Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(1080.0f, 200.0f));
    UiText& t = box.AddComponent<UiText>();
    t.text = "Lvl 12";
    t.color = Color(0.1f, 0.1f, 0.1f);   // dark: no shadow copy
    t.fontSize = 80.0f;
    struct Case {
        TextAlignment align;
        float left, right;   // where the text may start and must end, in pixels
    };
    const Case cases[] = {
        {TextAlignment::MiddleLeft, 230.0f, 500.0f},
        {TextAlignment::MiddleRight, 230.0f, 770.0f},
    };
    for (const Case& c : cases) {
        t.alignment = c.align;
        ImDrawList& l = Draw();
        float lo = 1e9f, hi = -1e9f;
        for (const ImDrawVert& v : l.VtxBuffer) {
            lo = std::min(lo, v.pos.x);
            hi = std::max(hi, v.pos.x);
        }
        EXPECT_GE(lo, c.left - 0.5f);
        EXPECT_LE(hi, c.right + 0.5f);
        if (c.align == TextAlignment::MiddleLeft)
            EXPECT_LT(lo, 240.0f);
        else
            EXPECT_GT(hi, 760.0f);
    }
    // Too long for its box: it shrinks instead of spilling out.
    t.text = "A very long label that would not fit in any box this narrow";
    t.alignment = TextAlignment::MiddleCenter;
    ImDrawList& l = Draw();
    float lo = 1e9f, hi = -1e9f;
    for (const ImDrawVert& v : l.VtxBuffer) {
        lo = std::min(lo, v.pos.x);
        hi = std::max(hi, v.pos.x);
    }
    // Glyph quads may reach a pixel past their advance.
    EXPECT_GE(lo, 228.5f);
    EXPECT_LE(hi, 771.5f);
}

TEST_F(UiDrawerTest, WorldTextsStandWhereTheCameraSeesThemAndNotBehindIt) {
    SceneObject& gate = scene.CreateObject("Gate");
    UiText& label = gate.AddComponent<UiText>();
    label.text = "+2";
    label.fontSize = 96.0f;
    // A camera at the origin looking along +z with a 90 degree view: clip = (x, y, ., z).
    Mat4 clip(1.0f);
    clip[2][3] = 1.0f;
    clip[3][3] = 0.0f;
    frame.worldToClip = clip;
    ImDrawList& l = *ImGui::GetBackgroundDrawList();
    auto draw = [&](const Vec3& at) {
        l._ResetForNewFrame();
        l.PushClipRectFullScreen();
        l.PushTextureID(ImGui::GetIO().Fonts->TexID);
        std::vector<WorldLabel> labels{{&label, at, Vec3(1, 0, 0), Vec3(0, 1, 0)}};
        drawer.DrawWorldLabels(labels, l, frame);
    };
    draw(Vec3(0.0f, 0.0f, 10.0f));   // straight ahead: the middle of the game rectangle
    ASSERT_GT(l.VtxBuffer.Size, 0);
    float lo = 1e9f, hi = -1e9f;
    for (const ImDrawVert& v : l.VtxBuffer) {
        lo = std::min(lo, v.pos.x);
        hi = std::max(hi, v.pos.x);
    }
    EXPECT_NEAR((lo + hi) * 0.5f, 500.0f, 6.0f);
    draw(Vec3(0.0f, 0.0f, -10.0f));   // behind the camera
    EXPECT_EQ(l.VtxBuffer.Size, 0);
    // High up the view, where the HUD stands, a world text fades out rather than meet it.
    auto alpha = [&] {
        int most = 0;
        for (const ImDrawVert& v : l.VtxBuffer) most = std::max(most, static_cast<int>(v.col >> IM_COL32_A_SHIFT));
        return most;
    };
    draw(Vec3(0.0f, 2.0f, 10.0f));   // 60% up the view: fully drawn
    EXPECT_GT(alpha(), 250);
    draw(Vec3(0.0f, 3.6f, 10.0f));   // 68% up, level with the leaderboard's last row: fading
    EXPECT_GT(alpha(), 0);
    EXPECT_LT(alpha(), 250);
    draw(Vec3(0.0f, 6.0f, 10.0f));   // 80% up, among the HUD: gone
    EXPECT_EQ(l.VtxBuffer.Size, 0);
}

}   // namespace
}   // namespace br
