/*
 * Checks the colour shading helpers against a table of expected results. Each row gives one input
 * colour and one amount, and the loop runs both helpers on it, so a row pins the darker and the
 * brighter shade together.
 */
#include <gtest/gtest.h>

#include "game/appearance/Extensions.h"

namespace br {
namespace {

struct ShadeCase {
    const char* what;
    Color input;
    float value;
    Color darker;
    Color brighter;
};

// Each channel, alpha included, moves by the given share of its distance to the target. At 0.5,
// red 0.8 darkens to 0.4 and brightens to 0.8 + 0.2 * 0.5 = 0.9, while alpha 0.6 becomes 0.8 both
// ways.
TEST(Extensions, DarkerAndBrighterMoveTowardOpaqueBlackAndWhite) {
    const Color c{0.8f, 0.4f, 0.2f, 0.6f};
    const ShadeCase cases[] = {
        {"no change at 0", c, 0.0f, c, c},
        {"halfway", c, 0.5f, {0.4f, 0.2f, 0.1f, 0.8f}, {0.9f, 0.7f, 0.6f, 0.8f}},
        {"a fifth", c, 0.2f, {0.64f, 0.32f, 0.16f, 0.68f}, {0.84f, 0.52f, 0.36f, 0.68f}},
        {"all the way at 1", c, 1.0f, Color::Black(), Color::White()},
        {"below 0 is 0", c, -3.0f, c, c},
        {"above 1 is 1", c, 7.5f, Color::Black(), Color::White()},
        {"outline of an opaque colour",
         {0.8f, 0.4f, 0.2f, 1.0f},
         0.5f,
         {0.4f, 0.2f, 0.1f, 1.0f},
         {0.9f, 0.7f, 0.6f, 1.0f}},
        {"transparent black", Color::Clear(), 0.5f, {0.0f, 0.0f, 0.0f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}},
    };
    for (const ShadeCase& k : cases) {
        const Color d = Extensions::Darker(k.input, k.value);
        const Color b = Extensions::Brighter(k.input, k.value);
        EXPECT_TRUE(d.ApproxEquals(k.darker)) << k.what << ": darker " << d.r << " " << d.g << " " << d.b << " " << d.a;
        EXPECT_TRUE(b.ApproxEquals(k.brighter))
            << k.what << ": brighter " << b.r << " " << b.g << " " << b.b << " " << b.a;
    }
}

}   // namespace
}   // namespace br
