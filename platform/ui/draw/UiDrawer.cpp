/*
 * Turns the scene's canvases, world texts and held joysticks into shapes and text on an ImGui draw
 * list. DrawCanvases goes through each canvas layer by layer and DrawObject recurses through a
 * layer's objects, handing their images and texts to the matching draw method. Whatever is added
 * later covers what came before, so the order of the walk is the stacking order. Positions pass
 * from local space through world and canvas space to pixels counted from the bottom-left, and
 * ViewportToPoints turns those into ImGui's points counted from the top-left. The focused button
 * is held in _focus only while DrawCanvases runs.
 */
#include "platform/ui/draw/UiDrawer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string_view>

#include <imgui.h>

#include "platform/input/Joystick.h"
#include "platform/render/gl/RenderQueue.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiRawImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiStack.h"
#include "platform/ui/UiText.h"
#include "platform/ui/draw/IconPainter.h"
#include "platform/ui/draw/UiFonts.h"

namespace br {
namespace {

constexpr float kPi = 3.14159265f;
// World texts stay below this share of the game view's height.
constexpr float kWorldLabelTop = 0.7f;

ImU32 Col(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                                 std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

// A point of the game rectangle (pixels from its bottom-left) in ImGui's window points.
ImVec2 ViewportToPoints(const Vec2& p, const UiFrame& f) {
    // With the viewport at (0, 100), a drawable 1000 pixels high and 2 pixels per point, p = (50,
    // 200) lies 300 pixels above the bottom, so 700 below the top, and becomes (25, 350).
    const float x = static_cast<float>(f.viewport.x) + p.x;
    const float yTop = static_cast<float>(f.drawableHeight) - (static_cast<float>(f.viewport.y) + p.y);
    return ImVec2(x / f.pixelsPerPoint, yTop / f.pixelsPerPoint);
}

// The element's corners on screen, in points: top-left, top-right, bottom-right, bottom-left.
struct Quad {
    ImVec2 p[4];
    bool axisAligned = true;
    // Min and Max give the upright box around the four corners; for a turned element it is larger
    // than the element itself.
    ImVec2 Min() const {
        return ImVec2(std::min({p[0].x, p[1].x, p[2].x, p[3].x}), std::min({p[0].y, p[1].y, p[2].y, p[3].y}));
    }
    ImVec2 Max() const {
        return ImVec2(std::max({p[0].x, p[1].x, p[2].x, p[3].x}), std::max({p[0].y, p[1].y, p[2].y, p[3].y}));
    }
};

// Maps the rectangle's corners through world space back into the canvas's own space, so the
// canvas's placement in the world cancels out; the scale factor then turns canvas units into
// pixels.
Quad ScreenQuad(const SceneObject& object, const UiRect& rect, const Canvas& canvas, const UiFrame& f) {
    const Rect local = rect.LocalRect();
    const Vec2 corners[4] = {{local.min.x, local.max.y}, local.max, {local.max.x, local.min.y}, local.min};
    const float scale = canvas.ScaleFactor();
    Quad q;
    for (int i = 0; i < 4; ++i) {
        const Vec3 world = object.TransformPoint(Vec3(corners[i], 0.0f));
        const Vec3 onCanvas = canvas.Object().InverseTransformPoint(world);
        q.p[i] = ViewportToPoints(Vec2(onCanvas) * scale, f);
    }
    // Upright means the top edge is level and the left edge plumb to within half a point, which
    // absorbs rounding. A half turn passes as well, and Min and Max still give the right box for
    // it.
    q.axisAligned = std::abs(q.p[0].y - q.p[1].y) < 0.5f && std::abs(q.p[0].x - q.p[3].x) < 0.5f;
    return q;
}

float Luma(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// A clockwise sweep from the top over `fill` of a turn, cut to the box by the clip rectangle.
void RadialFill(ImDrawList& l, const ImVec2& min, const ImVec2& max, float fill, ImU32 col, bool round) {
    const ImVec2 c((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    // A circle must fit the shorter side, while a rectangle needs a sweep that reaches its
    // corners: a 30 by 40 box has a half diagonal of 25, so the radius is 26.
    const float r =
        round ? std::min(max.x - min.x, max.y - min.y) * 0.5f : std::hypot(max.x - min.x, max.y - min.y) * 0.5f + 1.0f;
    l.PushClipRect(min, max, true);
    // PathFillConvex needs convex outlines, and a wedge of more than half a turn is not one.
    // Slices of at most an eighth of a turn avoid that: a fill of 0.6 gives ceil(4.8) = 5 slices
    // of 0.12 turn each.
    const int slices = std::max(1, static_cast<int>(std::ceil(fill * 8.0f)));
    for (int s = 0; s < slices; ++s) {
        // Angle zero points right and y grows downwards, so minus a quarter turn is the top and
        // growing angles run clockwise.
        const float a0 = -kPi * 0.5f + 2.0f * kPi * fill * static_cast<float>(s) / static_cast<float>(slices);
        const float a1 = -kPi * 0.5f + 2.0f * kPi * fill * static_cast<float>(s + 1) / static_cast<float>(slices);
        l.PathLineTo(c);
        l.PathArcTo(c, r, a0, a1, 8);
        l.PathFillConvex(col);
    }
    l.PopClipRect();
}

}   // namespace

void UiDrawer::DrawCanvases(const Scene& scene, ImDrawList& list, const UiFrame& frame, const UiButton* focus) {
    _drawn = 0;
    _focus = focus;
    // Canvases are roots in the game scene; one further down still draws its own tree.
    for (const Canvas* canvas : _canvases.All(scene)) {
        if (!canvas->IsActiveAndEnabled()) continue;
        UiStack::Layers(*canvas, _layers);
        for (const SceneObject* layer : _layers) {
            if (layer != &canvas->Object()) {
                const UiLayer* own = layer->GetComponent<UiLayer>();
                // The dimming covers the whole canvas and goes in before the layer's objects, so
                // it darkens what is already drawn and leaves the layer itself bright.
                if (own && own->dimBeneath > 0.0f) {
                    const Vec2 size = canvas->Size() * canvas->ScaleFactor();
                    list.AddRectFilled(ViewportToPoints(Vec2(0.0f, size.y), frame),
                                       ViewportToPoints(Vec2(size.x, 0.0f), frame),
                                       Col(Color(0.0f, 0.0f, 0.0f, std::min(own->dimBeneath, 1.0f))));
                }
                DrawObject(*layer, *canvas, list, frame);
                continue;
            }
            // For the canvas's own entry only the children are drawn. Those that start a layer are
            // skipped, or they would be painted here as well as in their own turn.
            for (const SceneObject* child : layer->Children())
                if (!UiStack::StartsLayer(*child)) DrawObject(*child, *canvas, list, frame);
        }
    }
    _focus = nullptr;
}

// An inactive object hides its whole subtree, while a disabled component hides only itself. Images
// go in a first pass and texts in a second, so a text lies over an image on the same object
// whatever the order of the components. Children follow and cover their parent.
void UiDrawer::DrawObject(const SceneObject& object, const Canvas& canvas, ImDrawList& list, const UiFrame& frame) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& c : object.Components()) {
        if (!c->Enabled()) continue;
        if (const auto* image = dynamic_cast<const UiImage*>(c.get()))
            DrawImage(*image, object, canvas, list, frame);
        else if (const auto* raw = dynamic_cast<const UiRawImage*>(c.get()))
            DrawRawImage(*raw, object, canvas, list, frame);
    }
    for (const auto& c : object.Components())
        if (c->Enabled())
            if (const auto* text = dynamic_cast<const UiText*>(c.get())) DrawText(*text, object, canvas, list, frame);
    // A nested layer is drawn in its own turn.
    for (const SceneObject* child : object.Children())
        if (!UiStack::StartsLayer(*child)) DrawObject(*child, canvas, list, frame);
    // Comes after the children, so the focus frame lies over the button's content.
    if (_focus && &_focus->Object() == &object) DrawFocus(*_focus, list, frame);
}

void UiDrawer::DrawImage(const UiImage& image, const SceneObject& object, const Canvas& canvas, ImDrawList& l,
                         const UiFrame& frame) {
    const UiRect* rect = object.GetComponent<UiRect>();
    if (!rect || image.color.a <= 0.0f || image.FillAmount() <= 0.0f) return;
    const Quad q = ScreenQuad(object, *rect, canvas, frame);
    const ImVec2 min = q.Min(), max = q.Max();
    if (max.x - min.x < 0.5f || max.y - min.y < 0.5f) return;
    ++_drawn;
    // Paint returns false for an unknown name, and the image then falls back to its plain shape. A
    // painted icon takes the whole box and ignores the fill amount.
    if (!image.icon.empty() && IconPainter::Paint(l, image.icon, min, max, image.color, _fonts)) return;
    const ImU32 col = Col(image.color);
    if (!q.axisAligned) {   // turned (a needle, a spinning badge): the plain quad
        l.AddQuadFilled(q.p[0], q.p[1], q.p[2], q.p[3], col);
        return;
    }
    const float fill = image.FillAmount();
    const float pxPerUnit = canvas.ScaleFactor() / frame.pixelsPerPoint;
    // The radius is capped at half the shorter side: 30 points on a 100 by 40 box becomes 20,
    // which gives fully round ends.
    const float rounding = image.shape == UiShape::RoundedRectangle
        ? std::min(image.cornerRadius * pxPerUnit, std::min(max.x - min.x, max.y - min.y) * 0.5f)
        : 0.0f;
    // Draws the shape at full size; the partial fills below cut it with a clip rectangle, so the
    // rounding stays in place as the fill changes.
    auto shape = [&](ImU32 colour) {
        if (image.shape == UiShape::Circle) {
            const ImVec2 c((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
            l.AddCircleFilled(c, std::min(max.x - min.x, max.y - min.y) * 0.5f, colour, 48);
        } else {
            l.AddRectFilled(min, max, colour, rounding);
        }
    };
    if (fill >= 1.0f) {
        shape(col);
        return;
    }
    switch (image.fillMethod) {
    case FillMethod::Horizontal:
        l.PushClipRect(min, ImVec2(min.x + (max.x - min.x) * fill, max.y), true);
        shape(col);
        l.PopClipRect();
        break;
    case FillMethod::Vertical:
        // Fills from the bottom. As y grows downwards, it is the top of the clip that moves: from
        // 100 to 200 with a fill of 0.25, it starts at 175.
        l.PushClipRect(ImVec2(min.x, max.y - (max.y - min.y) * fill), max, true);
        shape(col);
        l.PopClipRect();
        break;
    case FillMethod::Radial: RadialFill(l, min, max, fill, col, image.shape == UiShape::Circle); break;
    }
}

void UiDrawer::DrawRawImage(const UiRawImage& image, const SceneObject& object, const Canvas& canvas, ImDrawList& l,
                            const UiFrame& frame) {
    const UiRect* rect = object.GetComponent<UiRect>();
    if (!rect || image.color.a <= 0.0f) return;
    // GL never uses 0 as the name of a real texture, so here it stands for nothing to draw,
    // whether the image has no target or the frame has no lookup.
    const unsigned texture = image.renderTexture && frame.textureOf ? frame.textureOf(image.renderTexture) : 0u;
    if (!texture) return;
    const Quad q = ScreenQuad(object, *rect, canvas, frame);
    ++_drawn;
    // GL textures start at the bottom row.
    l.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture)), q.Min(), q.Max(), ImVec2(0, 1),
               ImVec2(1, 0), Col(image.color));
}

void UiDrawer::DrawText(const UiText& text, const SceneObject& object, const Canvas& canvas, ImDrawList& l,
                        const UiFrame& frame) {
    const UiRect* rect = object.GetComponent<UiRect>();
    if (!rect || text.text.empty() || text.color.a <= 0.0f) return;
    const Quad q = ScreenQuad(object, *rect, canvas, frame);
    const ImVec2 min = q.Min(), max = q.Max();
    const float boxW = std::max(max.x - min.x, 1.0f), boxH = std::max(max.y - min.y, 1.0f);
    ImFont* font = text.bold ? _fonts.Bold() : _fonts.Regular();
    // The box already carries the object's scale through ScreenQuad, but the font size does not,
    // so it is multiplied in here. The absolute value keeps a mirrored object from giving a
    // negative size.
    const float objectScale = std::abs(object.LossyScale().y);
    float size = text.fontSize * canvas.ScaleFactor() / frame.pixelsPerPoint * objectScale;
    if (size < 2.0f) return;
    ++_drawn;

    // Lines as given; a line wider than the box shrinks the whole text to fit (down to a
    // third), as labels sized for short numbers meet long ones.
    std::string_view all = text.text;
    float widest = 0.0f;
    int lines = 0;
    // The condition is <= so that an empty last line counts: "A\n" gives two lines. The drawing
    // loop below must split in the same way, or the lines would not match the height computed from
    // this count.
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        const ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, 0.0f, all.data() + start, all.data() + end);
        widest = std::max(widest, ts.x);
        ++lines;
        start = end + 1;
    }
    // A widest line of 200 in a box of 100 halves the size. At 500 the ratio 0.2 is raised to
    // 0.34, and the text then runs past the box.
    if (widest > boxW) size *= std::max(boxW / widest, 0.34f);
    const float lineH = size * 1.05f;
    const float totalH = lineH * static_cast<float>(lines);
    // The alignment's value counts row by row in threes: 5 gives column 2 and row 1, so right and
    // middle.
    const int align = static_cast<int>(text.alignment);
    const int column = align % 3, row = align / 3;
    float y = row == 0 ? min.y : row == 1 ? min.y + (boxH - totalH) * 0.5f : max.y - totalH;
    // Only light text gets a shadow: white has a luma of 1.0, pure red only 0.3.
    const bool shadow = Luma(text.color) > 0.55f;
    const ImU32 col = Col(text.color), shade = Col(Color(0.0f, 0.0f, 0.0f, 0.35f * text.color.a));
    const float off = std::max(1.0f, size * 0.05f);
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        const char* b = all.data() + start;
        const char* e = all.data() + end;
        // Measured again because the size may have shrunk since the first loop, and each line is
        // aligned by its own width.
        const float w = font->CalcTextSizeA(size, FLT_MAX, 0.0f, b, e).x;
        const float x = column == 0 ? min.x : column == 1 ? min.x + (boxW - w) * 0.5f : max.x - w;
        if (shadow) l.AddText(font, size, ImVec2(x + off, y + off), shade, b, e);
        l.AddText(font, size, ImVec2(x, y), col, b, e);
        y += lineH;
        start = end + 1;
    }
}

// Draws texts that hang in the 3D world, sized by perspective. Each label's text pointer must be
// valid, as it is used without a check.
void UiDrawer::DrawWorldLabels(const std::vector<WorldLabel>& labels, ImDrawList& l, const UiFrame& f) {
    const float vw = static_cast<float>(f.viewport.width), vh = static_cast<float>(f.viewport.height);
    auto project = [&](const Vec3& p, Vec2& out) {
        const Vec4 clip = f.worldToClip * Vec4(p, 1.0f);
        // Rejects points behind the camera or almost at it, where dividing by w would flip the
        // position or throw it far off.
        if (clip.w < 0.2f) return false;
        const Vec2 ndc = Vec2(clip) / clip.w;
        out = Vec2((ndc.x * 0.5f + 0.5f) * vw, (ndc.y * 0.5f + 0.5f) * vh);
        return true;
    };
    for (const WorldLabel& label : labels) {
        const UiText& text = *label.text;
        const float upLength = glm::length(label.up);
        if (upLength <= 0.0f || text.color.a <= 0.0f) continue;
        // A world text's font size counts hundredths of a unit, as a world-space canvas does.
        const float height = text.fontSize * 0.01f * upLength;
        // Projecting the label's position and a second point one text height along its up
        // direction gives the size on screen as the distance between the two.
        Vec2 at, top;
        if (!project(label.position, at) || !project(label.position + label.up / upLength * height, top)) continue;
        // The margin of a fifth of the view keeps labels whose centre is just outside but whose
        // text may still reach in.
        if (at.x < -vw * 0.2f || at.x > vw * 1.2f || at.y < -vh * 0.2f || at.y > vh * 1.2f) continue;
        const float size = glm::length(top - at) / f.pixelsPerPoint;
        if (size < 4.0f) continue;
        // The HUD holds the top of the screen (level, counters, leaderboard): a world text
        // fades out before it reaches that band instead of running into it.
        const float fade = std::clamp((vh * kWorldLabelTop - at.y) / (vh * 0.05f), 0.0f, 1.0f);
        // In a view 1000 pixels high a label is whole up to 650 from the bottom, half faded at 675
        // and gone from 700.
        if (fade <= 0.0f) continue;
        ImFont* font = text.bold ? _fonts.Bold() : _fonts.Regular();
        const ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.text.c_str());
        const ImVec2 p = ViewportToPoints(at, f);
        const ImVec2 corner(p.x - ts.x * 0.5f, p.y - ts.y * 0.5f);
        const float off = std::max(1.0f, size * 0.06f);
        // A copy, so the fade does not alter the scene's text; the shadow takes its alpha from it
        // and fades along.
        Color c = text.color;
        c.a *= fade;
        l.AddText(font, size, ImVec2(corner.x + off, corner.y + off), Col(Color(0, 0, 0, 0.45f * c.a)),
                  text.text.c_str());
        l.AddText(font, size, corner, Col(c), text.text.c_str());
    }
}

void UiDrawer::DrawFocus(const UiButton& button, ImDrawList& l, const UiFrame& f) {
    const UiRect* rect = button.GetComponent<UiRect>();
    const Canvas* canvas = Canvas::Of(button.Object());
    if (!rect || !canvas) return;
    const Quad q = ScreenQuad(button.Object(), *rect, *canvas, f);
    // The frame's margin, rounding and thickness are given in pixels, so they are divided into
    // points: at 2 pixels per point the 6 become 3.
    const float grow = 6.0f / f.pixelsPerPoint;
    const ImVec2 min(q.Min().x - grow, q.Min().y - grow), max(q.Max().x + grow, q.Max().y + grow);
    l.AddRect(min, max, Col(Color(1.0f, 1.0f, 1.0f, 0.9f)), 14.0f / f.pixelsPerPoint, 0, 4.0f / f.pixelsPerPoint);
}

void UiDrawer::DrawJoysticks(const Scene& scene, ImDrawList& l, const UiFrame& f) {
    for (const Joystick* j : _joysticks.All(scene)) {
        if (!j->IsActiveAndEnabled() || !j->IsHeld()) continue;
        // The radius goes from canvas units to pixels to points. Rims and handle are sized from
        // it, so the stick keeps its proportions: a radius of 100 gives a handle of 42 and an
        // outer rim 5 thick.
        const float radius = j->backgroundRadius * j->canvasScale / f.pixelsPerPoint;
        const ImVec2 c = ViewportToPoints(j->StickCenter(), f);
        const ImVec2 h = ViewportToPoints(j->HandlePosition(), f);
        l.AddCircleFilled(c, radius, Col(Color(0.0f, 0.0f, 0.0f, 0.22f)), 48);
        l.AddCircle(c, radius, Col(Color(1.0f, 1.0f, 1.0f, 0.7f)), 48, std::max(2.0f, radius * 0.05f));
        l.AddCircleFilled(h, radius * 0.42f, Col(Color(1.0f, 1.0f, 1.0f, 0.85f)), 32);
        l.AddCircle(h, radius * 0.42f, Col(Color(0.0f, 0.0f, 0.0f, 0.25f)), 32, std::max(1.5f, radius * 0.03f));
    }
}

}   // namespace br
