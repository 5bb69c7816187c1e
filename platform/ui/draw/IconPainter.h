#pragma once
#include <string_view>

#include "platform/render/Color.h"

struct ImDrawList;
struct ImVec2;

namespace br {

class UiFonts;

// The interface's icons, drawn as shapes so the game ships no pictures: coin, key, chest,
// check, selected, ad, free, player, skull, the boosters (magnet, shield, fist, brick), the
// shop's hats ("hat/0".."hat/7") and brick looks ("brick/0".."brick/4"), sound and
// vibration, and the social page's camera ("instagram"). `color` tints the icon's main part.
class IconPainter {
public:
    // Draws `icon` into the box (pixels, top-left origin); false for a name it does not know.
    static bool Paint(ImDrawList& list, std::string_view icon, const ImVec2& min, const ImVec2& max, const Color& color,
                      const UiFonts& fonts);
    static bool Knows(std::string_view icon);
};

}   // namespace br
