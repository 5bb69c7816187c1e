#include <gtest/gtest.h>

#include "platform/window/Letterbox.h"

namespace br {
namespace {

constexpr float kPortrait = 1080.0f / 1920.0f;

TEST(Letterbox, FitsThePortraitShapeCentredWithBars) {
    struct Case {
        int w, h;
        PixelRect expected;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},        // exactly the shape
        {1920, 1080, {656, 0, 608, 1080}},   // landscape desktop: bars left and right
        {1080, 1080, {236, 0, 608, 1080}},   // square
        {540, 1200, {0, 120, 540, 960}},     // taller than a phone: bars above and below
        {1, 1, {0, 0, 1, 1}},                // tiny, never empty
    };
    for (const Case& c : cases) {
        const PixelRect r = Letterbox::Fit(c.w, c.h, kPortrait);
        EXPECT_EQ(r, c.expected) << c.w << "x" << c.h << " gave " << r.x << "," << r.y << " " << r.width << "x"
                                 << r.height;
    }
    EXPECT_TRUE(Letterbox::Fit(0, 600, kPortrait).Empty());
    EXPECT_TRUE(Letterbox::Fit(800, 600, 0.0f).Empty());
}

TEST(Letterbox, WindowPointsBecomeViewportPointsFromTheBottomLeft) {
    const PixelRect view{656, 0, 608, 1080};
    // The view's top-left corner, its bottom-right corner, and a point on the left bar.
    EXPECT_EQ(Letterbox::ToViewport(view, 1080, Vec2(656.0f, 0.0f)), Vec2(0.0f, 1080.0f));
    EXPECT_EQ(Letterbox::ToViewport(view, 1080, Vec2(1264.0f, 1080.0f)), Vec2(608.0f, 0.0f));
    EXPECT_LT(Letterbox::ToViewport(view, 1080, Vec2(100.0f, 500.0f)).x, 0.0f);
    const PixelRect tall{0, 120, 540, 960};
    EXPECT_EQ(Letterbox::ToViewport(tall, 1200, Vec2(270.0f, 600.0f)), Vec2(270.0f, 480.0f));
}

}   // namespace
}   // namespace br
