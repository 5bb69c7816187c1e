/*
 * Draws small named pictures from ImGui primitives. Paint fits a square into the target rectangle
 * and picks a helper by name; the helpers place their shapes in fractions of that square, so a
 * picture scales with its target. Later shapes cover earlier ones, which makes the order of the
 * draw calls part of each picture. Knows answers for the same names without drawing, so a name
 * added to one must be added to the other.
 */
#include "platform/ui/draw/IconPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <imgui.h>

#include "platform/ui/draw/UiFonts.h"

namespace br {
namespace {

constexpr float kPi = 3.14159265f;

// Shade multiplies red, green and blue, and `alpha` the opacity. The clamp matters for shades
// above 1: 0.9 at 1.25 would be 1.125 and is held at 1.
ImU32 Col(const Color& c, float shade = 1.0f, float alpha = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(std::clamp(c.r * shade, 0.0f, 1.0f), std::clamp(c.g * shade, 0.0f, 1.0f),
               std::clamp(c.b * shade, 0.0f, 1.0f), std::clamp(c.a * alpha, 0.0f, 1.0f)));
}
ImU32 Fixed(float r, float g, float b, float a = 1.0f) { return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a)); }

// A box of the icon in unit coordinates: (0,0) top-left, (1,1) bottom-right, kept square.
struct Box {
    ImVec2 o;
    float s;
    // With the origin at (50, 0) and a side of 100, P(0.5, 0.5) is the pixel (100, 50); L scales
    // lengths such as radii and line widths by the same side.
    ImVec2 P(float x, float y) const { return ImVec2(o.x + x * s, o.y + y * s); }
    float L(float v) const { return v * s; }
};

// Centres the largest square that fits: a 200 x 100 area at (0, 0) gives side 100 and origin (50,
// 0).
Box SquareIn(const ImVec2& min, const ImVec2& max) {
    const float w = max.x - min.x, h = max.y - min.y, s = std::min(w, h);
    return {ImVec2(min.x + (w - s) * 0.5f, min.y + (h - s) * 0.5f), s};
}

void Text(ImDrawList& l, const UiFonts& fonts, const Box& b, const char* text, ImU32 col, float size) {
    ImFont* font = fonts.Bold();
    const float px = b.L(size);
    // The huge width limit and the wrap width of 0 keep the text on one line and measure it whole.
    // Text wider than the square sticks out equally on both sides.
    const ImVec2 ts = font->CalcTextSizeA(px, 1e9f, 0.0f, text);
    l.AddText(font, px, ImVec2(b.o.x + (b.s - ts.x) * 0.5f, b.o.y + (b.s - ts.y) * 0.5f), col, text);
}

void Coin(ImDrawList& l, const Box& b, const Color& c) {
    l.AddCircleFilled(b.P(0.5f, 0.5f), b.L(0.48f), Col(c, 0.75f), 32);
    // The bright disc is smaller and sits 0.03 higher than the dark one, so the rim shows 0.07
    // thick at the bottom and only 0.01 at the top, as if the coin had depth.
    l.AddCircleFilled(b.P(0.5f, 0.47f), b.L(0.44f), Col(c), 32);
    l.AddCircle(b.P(0.5f, 0.47f), b.L(0.32f), Col(c, 0.78f), 32, b.L(0.06f));
    l.AddRectFilled(b.P(0.45f, 0.27f), b.P(0.55f, 0.67f), Col(c, 0.78f), b.L(0.04f));
    l.AddCircleFilled(b.P(0.33f, 0.3f), b.L(0.06f), Fixed(1, 1, 1, 0.6f), 12);
}

void Key(ImDrawList& l, const Box& b, const Color& c) {
    const ImU32 main = Col(c), dark = Col(c, 0.7f);
    l.AddCircle(b.P(0.3f, 0.5f), b.L(0.17f), main, 24, b.L(0.1f));
    // The shaft starts at 0.44, within the ring's stroke (0.42 to 0.52 on that side), so they join
    // without a gap and the hole stays open.
    l.AddRectFilled(b.P(0.44f, 0.45f), b.P(0.92f, 0.55f), main, b.L(0.02f));
    l.AddRectFilled(b.P(0.72f, 0.55f), b.P(0.8f, 0.7f), dark);
    l.AddRectFilled(b.P(0.84f, 0.55f), b.P(0.92f, 0.66f), dark);
}

// `width` is a fraction of the given box, which lets the "selected" badge reuse the tick in a much
// smaller box.
void Check(ImDrawList& l, const Box& b, ImU32 col, float width) {
    const ImVec2 pts[3] = {b.P(0.18f, 0.52f), b.P(0.42f, 0.76f), b.P(0.84f, 0.26f)};
    l.AddPolyline(pts, 3, col, 0, b.L(width));
}

void Chest(ImDrawList& l, const Box& b, const Color& c) {
    l.AddRectFilled(b.P(0.1f, 0.42f), b.P(0.9f, 0.88f), Col(c), b.L(0.05f));
    // The lid reaches 0.02 into the body, and the gold strip drawn next hides the seam.
    l.AddRectFilled(b.P(0.1f, 0.2f), b.P(0.9f, 0.44f), Col(c, 1.2f), b.L(0.1f), ImDrawFlags_RoundCornersTop);
    l.AddRectFilled(b.P(0.1f, 0.4f), b.P(0.9f, 0.47f), Fixed(0.95f, 0.78f, 0.2f));
    l.AddRectFilled(b.P(0.44f, 0.36f), b.P(0.56f, 0.56f), Fixed(0.95f, 0.78f, 0.2f), b.L(0.02f));
    l.AddRectFilled(b.P(0.24f, 0.2f), b.P(0.3f, 0.88f), Col(c, 0.7f));
    l.AddRectFilled(b.P(0.7f, 0.2f), b.P(0.76f, 0.88f), Col(c, 0.7f));
}

// The chest with its lid thrown back and its gold showing.
void OpenChest(ImDrawList& l, const Box& b, const Color& c) {
    l.AddRectFilled(b.P(0.14f, 0.04f), b.P(0.86f, 0.3f), Col(c, 0.8f), b.L(0.1f), ImDrawFlags_RoundCornersTop);
    l.AddRectFilled(b.P(0.12f, 0.3f), b.P(0.88f, 0.48f), Fixed(0.25f, 0.14f, 0.06f));
    for (float x : {0.3f, 0.5f, 0.7f}) l.AddCircleFilled(b.P(x, 0.44f), b.L(0.11f), Fixed(1.0f, 0.84f, 0.2f), 16);
    l.AddCircleFilled(b.P(0.4f, 0.36f), b.L(0.09f), Fixed(1.0f, 0.92f, 0.45f), 16);
    l.AddCircleFilled(b.P(0.6f, 0.36f), b.L(0.09f), Fixed(1.0f, 0.92f, 0.45f), 16);
    // The body comes after the coins on purpose: they reach down to 0.55 and it covers them from
    // 0.46, so they seem to lie inside.
    l.AddRectFilled(b.P(0.1f, 0.46f), b.P(0.9f, 0.88f), Col(c), b.L(0.05f));
    l.AddRectFilled(b.P(0.1f, 0.46f), b.P(0.9f, 0.53f), Fixed(0.95f, 0.78f, 0.2f));
    l.AddRectFilled(b.P(0.24f, 0.46f), b.P(0.3f, 0.88f), Col(c, 0.7f));
    l.AddRectFilled(b.P(0.7f, 0.46f), b.P(0.76f, 0.88f), Col(c, 0.7f));
}

void Person(ImDrawList& l, const Box& b, ImU32 col) {
    l.AddCircleFilled(b.P(0.5f, 0.3f), b.L(0.17f), col, 24);
    // With y pointing down, the angles from pi to 2 pi run over the top, giving a half disc for
    // the shoulders. Its top is at 0.59, which leaves a gap below the head, whose edge is at 0.47.
    l.PathArcTo(b.P(0.5f, 0.95f), b.L(0.36f), kPi, 2.0f * kPi, 20);
    l.PathFillConvex(col);
}

void Skull(ImDrawList& l, const Box& b, const Color& c) {
    // The eyes and teeth are nearly black, so a tint that is almost black, or fully transparent,
    // is replaced by white to keep the skull readable.
    const ImU32 bone = Col(c.a > 0.0f && (c.r + c.g + c.b) > 0.1f ? c : Color::White());
    l.AddCircleFilled(b.P(0.5f, 0.42f), b.L(0.34f), bone, 28);
    l.AddRectFilled(b.P(0.32f, 0.55f), b.P(0.68f, 0.85f), bone, b.L(0.06f));
    const ImU32 hole = Fixed(0.1f, 0.1f, 0.12f);
    l.AddCircleFilled(b.P(0.37f, 0.45f), b.L(0.09f), hole, 16);
    l.AddCircleFilled(b.P(0.63f, 0.45f), b.L(0.09f), hole, 16);
    l.AddTriangleFilled(b.P(0.5f, 0.56f), b.P(0.45f, 0.65f), b.P(0.55f, 0.65f), hole);
    for (float x : {0.42f, 0.5f, 0.58f}) l.AddRectFilled(b.P(x - 0.015f, 0.74f), b.P(x + 0.015f, 0.85f), hole);
}

void Magnet(ImDrawList& l, const Box& b) {
    const ImU32 red = Fixed(0.9f, 0.2f, 0.22f), white = Fixed(0.92f, 0.92f, 0.95f);
    l.PathArcTo(b.P(0.5f, 0.45f), b.L(0.28f), kPi, 0.0f, 20);
    l.PathStroke(red, 0, b.L(0.2f));
    // The legs are as wide as the arc's stroke, 0.2, and centred at 0.22 and 0.78, its two ends
    // (0.5 minus and plus 0.28), so they continue it without a step.
    l.AddRectFilled(b.P(0.12f, 0.45f), b.P(0.32f, 0.62f), red);
    l.AddRectFilled(b.P(0.68f, 0.45f), b.P(0.88f, 0.62f), red);
    l.AddRectFilled(b.P(0.12f, 0.62f), b.P(0.32f, 0.82f), white);
    l.AddRectFilled(b.P(0.68f, 0.62f), b.P(0.88f, 0.82f), white);
}

void Shield(ImDrawList& l, const Box& b) {
    const ImVec2 outer[6] = {b.P(0.5f, 0.08f), b.P(0.88f, 0.2f), b.P(0.82f, 0.6f),
                             b.P(0.5f, 0.93f), b.P(0.18f, 0.6f), b.P(0.12f, 0.2f)};
    // Both outlines are convex, as this fill requires, and run clockwise on screen, as ImGui
    // expects for its smoothed edges. The smaller, lighter one leaves a border of the darker blue.
    l.AddConvexPolyFilled(outer, 6, Fixed(0.25f, 0.55f, 0.95f));
    const ImVec2 inner[6] = {b.P(0.5f, 0.18f), b.P(0.77f, 0.27f), b.P(0.72f, 0.57f),
                             b.P(0.5f, 0.82f), b.P(0.28f, 0.57f), b.P(0.23f, 0.27f)};
    l.AddConvexPolyFilled(inner, 6, Fixed(0.55f, 0.8f, 1.0f));
}

void Fist(ImDrawList& l, const Box& b) {
    const ImU32 skin = Fixed(0.98f, 0.78f, 0.6f), line = Fixed(0.75f, 0.5f, 0.35f);
    l.AddRectFilled(b.P(0.2f, 0.25f), b.P(0.8f, 0.8f), skin, b.L(0.14f));
    // Three lines divide the block into four fingers.
    for (float x : {0.35f, 0.5f, 0.65f}) l.AddLine(b.P(x, 0.27f), b.P(x, 0.5f), line, b.L(0.04f));
    l.AddRectFilled(b.P(0.12f, 0.45f), b.P(0.42f, 0.62f), skin, b.L(0.08f));
    // The thumb has the same colour as the hand, so without this outline it would vanish where
    // they overlap.
    l.AddRect(b.P(0.12f, 0.45f), b.P(0.42f, 0.62f), line, b.L(0.08f), 0, b.L(0.03f));
}

void Brick(ImDrawList& l, const Box& b, const Color& c, int look) {
    const ImU32 main = Col(c), dark = Col(c, 0.72f), light = Col(c, 1.25f);
    // The plain "brick" icon asks for look 3; look 0 and numbers above 4 get the classic brick.
    switch (look) {
    case 1:   // bevelled: a lighter top face
        l.AddRectFilled(b.P(0.1f, 0.32f), b.P(0.9f, 0.72f), dark, b.L(0.04f));
        l.AddRectFilled(b.P(0.16f, 0.36f), b.P(0.84f, 0.62f), main, b.L(0.02f));
        l.AddRectFilled(b.P(0.16f, 0.36f), b.P(0.84f, 0.44f), light);
        break;
    case 2:   // rounded
        l.AddRectFilled(b.P(0.1f, 0.32f), b.P(0.9f, 0.72f), main, b.L(0.2f));
        l.AddRectFilled(b.P(0.2f, 0.38f), b.P(0.55f, 0.46f), light, b.L(0.04f));
        break;
    case 3:   // studded
        l.AddRectFilled(b.P(0.1f, 0.4f), b.P(0.9f, 0.75f), main, b.L(0.03f));
        for (float x : {0.28f, 0.5f, 0.72f}) {
            // The studs reach down to 0.41, just past the body's top at 0.4, so no line of
            // background shows between them.
            l.AddRectFilled(b.P(x - 0.08f, 0.28f), b.P(x + 0.08f, 0.41f), dark, b.L(0.03f));
            l.AddRectFilled(b.P(x - 0.08f, 0.28f), b.P(x + 0.08f, 0.33f), light, b.L(0.03f));
        }
        break;
    case 4: {   // gem
        const ImVec2 gem[6] = {b.P(0.3f, 0.28f), b.P(0.7f, 0.28f),  b.P(0.88f, 0.45f),
                               b.P(0.5f, 0.82f), b.P(0.12f, 0.45f), b.P(0.3f, 0.28f)};
        // The fill closes the outline by itself, so the five corners are enough.
        l.AddConvexPolyFilled(gem, 5, main);
        l.AddTriangleFilled(b.P(0.3f, 0.28f), b.P(0.7f, 0.28f), b.P(0.5f, 0.45f), light);
        l.AddLine(b.P(0.12f, 0.45f), b.P(0.88f, 0.45f), dark, b.L(0.03f));
        break;
    }
    default:   // classic
        l.AddRectFilled(b.P(0.1f, 0.32f), b.P(0.9f, 0.72f), main, b.L(0.03f));
        l.AddLine(b.P(0.1f, 0.52f), b.P(0.9f, 0.52f), dark, b.L(0.03f));
        l.AddLine(b.P(0.5f, 0.32f), b.P(0.5f, 0.52f), dark, b.L(0.03f));
        break;
    }
}

void Hat(ImDrawList& l, const Box& b, int look) {
    switch (look) {
    case 1: {   // cap
        const ImU32 red = Fixed(0.9f, 0.25f, 0.25f);
        l.PathArcTo(b.P(0.45f, 0.68f), b.L(0.3f), kPi, 2.0f * kPi, 20);
        l.PathFillConvex(red);
        // The brim covers the right half of the dome's flat base and runs 0.2 past the dome's edge
        // at 0.75, so the cap faces right.
        l.AddRectFilled(b.P(0.45f, 0.64f), b.P(0.95f, 0.72f), Fixed(0.75f, 0.15f, 0.15f), b.L(0.04f));
        break;
    }
    case 2:   // cone
        l.AddTriangleFilled(b.P(0.5f, 0.1f), b.P(0.78f, 0.82f), b.P(0.22f, 0.82f), Fixed(0.98f, 0.55f, 0.15f));
        // At the band's top edge the cone is 0.28 * 0.64 / 0.72, about 0.249, wide on each side,
        // so a band reaching 0.25 from the middle meets its slopes there.
        l.AddRectFilled(b.P(0.25f, 0.74f), b.P(0.75f, 0.82f), Fixed(1, 1, 1));
        l.AddCircleFilled(b.P(0.5f, 0.12f), b.L(0.06f), Fixed(1, 1, 1), 12);
        break;
    case 3: {   // crown
        const ImU32 gold = Fixed(1.0f, 0.8f, 0.15f);
        const ImVec2 pts[7] = {b.P(0.15f, 0.78f), b.P(0.15f, 0.35f), b.P(0.33f, 0.55f), b.P(0.5f, 0.28f),
                               b.P(0.67f, 0.55f), b.P(0.85f, 0.35f), b.P(0.85f, 0.78f)};
        // The crown's zigzag outline is not convex and cannot be filled in one call, so it is
        // built from three spikes and a band that covers the rest.
        l.AddConvexPolyFilled(pts, 3, gold);
        l.AddTriangleFilled(pts[2], pts[3], pts[4], gold);
        l.AddTriangleFilled(pts[4], pts[5], pts[6], gold);
        l.AddRectFilled(b.P(0.15f, 0.55f), b.P(0.85f, 0.78f), gold);
        l.AddCircleFilled(b.P(0.5f, 0.66f), b.L(0.06f), Fixed(0.85f, 0.15f, 0.3f), 12);
        break;
    }
    case 4:   // top hat
        l.AddRectFilled(b.P(0.3f, 0.15f), b.P(0.7f, 0.72f), Fixed(0.12f, 0.12f, 0.15f), b.L(0.03f));
        l.AddRectFilled(b.P(0.3f, 0.58f), b.P(0.7f, 0.66f), Fixed(0.8f, 0.2f, 0.25f));
        l.AddRectFilled(b.P(0.12f, 0.72f), b.P(0.88f, 0.8f), Fixed(0.12f, 0.12f, 0.15f), b.L(0.04f));
        break;
    case 5:   // helmet
        l.PathArcTo(b.P(0.5f, 0.72f), b.L(0.36f), kPi, 2.0f * kPi, 24);
        l.PathFillConvex(Fixed(0.75f, 0.78f, 0.82f));
        l.AddRectFilled(b.P(0.1f, 0.68f), b.P(0.9f, 0.78f), Fixed(0.55f, 0.58f, 0.62f), b.L(0.04f));
        // The crest starts at 0.36, the top of the dome (0.72 minus the radius 0.36), and is drawn
        // after the rim so that it ends on it.
        l.AddRectFilled(b.P(0.46f, 0.36f), b.P(0.54f, 0.7f), Fixed(0.95f, 0.8f, 0.2f));
        break;
    case 6: {   // horns
        const ImU32 horn = Fixed(0.95f, 0.92f, 0.82f);
        l.AddTriangleFilled(b.P(0.12f, 0.2f), b.P(0.38f, 0.72f), b.P(0.18f, 0.75f), horn);
        l.AddTriangleFilled(b.P(0.88f, 0.2f), b.P(0.82f, 0.75f), b.P(0.62f, 0.72f), horn);
        // Drawn last, the band hides the lower ends of both horns.
        l.AddRectFilled(b.P(0.15f, 0.7f), b.P(0.85f, 0.8f), Fixed(0.45f, 0.3f, 0.2f), b.L(0.04f));
        break;
    }
    case 7: {   // halo: a flat golden ring
        ImVec2 ring[32];
        for (int i = 0; i < 32; ++i) {
            // The angle stops one step short of a full turn, since the closed flag joins the last
            // point to the first. The unequal radii flatten the ring: point 0 is at (0.86, 0.45),
            // point 8 at (0.5, 0.59).
            const float a = static_cast<float>(i) / 32.0f * 2.0f * kPi;
            ring[i] = b.P(0.5f + std::cos(a) * 0.36f, 0.45f + std::sin(a) * 0.14f);
        }
        l.AddPolyline(ring, 32, Fixed(1.0f, 0.85f, 0.25f), ImDrawFlags_Closed, b.L(0.09f));
        break;
    }
    // Look 0 and numbers above 7 end here too. The stroke's ends lie about 0.297 from the centre,
    // on the ring of radius 0.3.
    default: {   // none: an empty circle, crossed out
        const ImU32 grey = Fixed(0.6f, 0.6f, 0.65f);
        l.AddCircle(b.P(0.5f, 0.5f), b.L(0.3f), grey, 28, b.L(0.06f));
        l.AddLine(b.P(0.29f, 0.71f), b.P(0.71f, 0.29f), grey, b.L(0.06f));
        break;
    }
    }
}

// Reads the number after a prefix: "hat/12" gives 1, then 12. Another prefix or any character that
// is not a digit gives -1, which no valid name can produce; a bare "hat/" gives 0.
int Suffix(std::string_view icon, std::string_view prefix) {
    // Taking the prefix's length from a shorter name just yields the whole name, so the comparison
    // fails without an error. Once it matches, the substr below starts within the name or at its
    // end.
    if (icon.substr(0, prefix.size()) != prefix) return -1;
    int v = 0;
    for (char ch : icon.substr(prefix.size())) {
        if (ch < '0' || ch > '9') return -1;
        v = v * 10 + (ch - '0');
    }
    return v;
}

}   // namespace

bool IconPainter::Knows(std::string_view icon) {
    // Keep the count equal to the number of names: a larger one would leave empty entries, and
    // Knows would then accept an empty name.
    static constexpr std::array<std::string_view, 19> names = {
        "coin",      "key",      "check",        "selected",  "ad",       "free",  "chest",
        "player",    "skull",    "magnet",       "shield",    "fist",     "brick", "sound",
        "vibration", "soundOff", "vibrationOff", "instagram", "chestOpen"};
    return std::find(names.begin(), names.end(), icon) != names.end() || Suffix(icon, "hat/") >= 0 ||
        Suffix(icon, "brick/") >= 0;
}

// Returns false only for a name that no branch handles, in which case nothing has been drawn.
bool IconPainter::Paint(ImDrawList& l, std::string_view icon, const ImVec2& min, const ImVec2& max, const Color& c,
                        const UiFonts& fonts) {
    const Box b = SquareIn(min, max);
    // Too small to see, or an empty or inverted area. This returns true before the name is looked
    // at.
    if (b.s <= 0.5f) return true;
    // A switch that is off: its picture, struck through.
    if (icon == "soundOff" || icon == "vibrationOff") {
        // Dropping the last three characters turns "soundOff" into "sound" and "vibrationOff" into
        // "vibration". The call gets the same corners, so the picture and the stroke share one
        // square.
        Paint(l, icon.substr(0, icon.size() - 3), min, max, c, fonts);
        l.AddLine(b.P(0.15f, 0.85f), b.P(0.85f, 0.15f), Fixed(0.9f, 0.25f, 0.25f), b.L(0.1f));
        return true;
    }
    if (icon == "coin")
        Coin(l, b, c);
    else if (icon == "key")
        Key(l, b, c);
    else if (icon == "check")
        Check(l, b, Col(c), 0.14f);
    else if (icon == "selected") {
        // The frame follows the full rectangle, which need not be square, while its rounding, its
        // line width and the badge are sized by the shorter side.
        l.AddRect(min, max, Fixed(0.2f, 0.75f, 0.35f), std::min(max.x - min.x, max.y - min.y) * 0.12f, 0, b.L(0.06f));
        l.AddCircleFilled(ImVec2(max.x - b.L(0.14f), min.y + b.L(0.14f)), b.L(0.12f), Fixed(0.2f, 0.75f, 0.35f), 20);
        // The small box spans 0.26 to 0.02 from the right edge, exactly the disc's diameter (0.14
        // plus and minus 0.12), so the tick is centred on it.
        Check(l, Box{ImVec2(max.x - b.L(0.26f), min.y + b.L(0.02f)), b.L(0.24f)}, Fixed(1, 1, 1), 0.16f);
    } else if (icon == "ad") {
        l.AddCircleFilled(b.P(0.5f, 0.5f), b.L(0.48f), Col(c), 28);
        Text(l, fonts, b, "AD", Fixed(1, 1, 1), 0.42f);
    } else if (icon == "free") {
        l.AddCircleFilled(b.P(0.5f, 0.5f), b.L(0.48f), Col(c), 28);
        Text(l, fonts, b, "FREE", Fixed(0.25f, 0.15f, 0.05f), 0.3f);
    } else if (icon == "chest")
        Chest(l, b, c);
    else if (icon == "chestOpen")
        OpenChest(l, b, c);
    else if (icon == "player")
        Person(l, b, Col(c));
    else if (icon == "skull")
        Skull(l, b, c);
    else if (icon == "magnet")
        Magnet(l, b);
    else if (icon == "shield")
        Shield(l, b);
    else if (icon == "fist")
        Fist(l, b);
    else if (icon == "brick")
        Brick(l, b, Color(0.9f, 0.4f, 0.3f), 3);
    else if (icon == "sound") {
        const ImU32 col = Col(c);
        l.AddRectFilled(b.P(0.15f, 0.38f), b.P(0.32f, 0.62f), col);
        // The speaker's cone has four corners and is filled as two triangles that share the
        // diagonal from (0.3, 0.38) to (0.55, 0.85).
        l.AddTriangleFilled(b.P(0.3f, 0.38f), b.P(0.55f, 0.15f), b.P(0.55f, 0.85f), col);
        l.AddTriangleFilled(b.P(0.3f, 0.38f), b.P(0.55f, 0.85f), b.P(0.3f, 0.62f), col);
        for (float r : {0.18f, 0.3f}) {
            // Angle 0 points right, so 0.8 radians either way makes an arc of about 92 degrees
            // facing away from the cone.
            l.PathArcTo(b.P(0.55f, 0.5f), b.L(r), -0.8f, 0.8f, 12);
            l.PathStroke(col, 0, b.L(0.06f));
        }
    } else if (icon == "vibration") {
        const ImU32 col = Col(c);
        l.AddRectFilled(b.P(0.35f, 0.15f), b.P(0.65f, 0.85f), col, b.L(0.06f));
        for (float s : {-1.0f, 1.0f})
            for (float k : {0.2f, 0.3f}) {
                // `s` chooses the side and `k` the distance, giving waves at 0.3 and 0.2 on the
                // left and 0.7 and 0.8 on the right. Multiplying the bends by `s` as well makes
                // the two sides mirror images.
                const float x = 0.5f + s * k;
                const ImVec2 wave[4] = {b.P(x, 0.3f), b.P(x + s * 0.04f, 0.43f), b.P(x - s * 0.04f, 0.57f),
                                        b.P(x, 0.7f)};
                l.AddPolyline(wave, 4, col, 0, b.L(0.04f));
            }
    } else if (icon == "instagram") {
        // A camera: rounded frame, lens and flash.
        const ImU32 col = Col(c);
        l.AddRect(b.P(0.1f, 0.1f), b.P(0.9f, 0.9f), col, b.L(0.24f), 0, b.L(0.09f));
        l.AddCircle(b.P(0.5f, 0.5f), b.L(0.19f), col, 24, b.L(0.09f));
        l.AddCircleFilled(b.P(0.71f, 0.29f), b.L(0.055f), col, 12);
    } else if (int hat = Suffix(icon, "hat/"); hat >= 0)
        Hat(l, b, hat);
    else if (int look = Suffix(icon, "brick/"); look >= 0)
        Brick(l, b, Color(0.9f, 0.4f, 0.3f), look);
    else
        return false;
    return true;
}

}   // namespace br
