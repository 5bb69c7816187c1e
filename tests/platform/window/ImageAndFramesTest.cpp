/*
 * Tests three helpers that need no window: ImageStats on pictures painted in memory, Screenshot by
 * writing a PNG and loading it again, and FrameTimes on made-up timings. Filled and Paint make the
 * RGBA buffers for the first two, small enough that every expected share can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <stb_image.h>

#include "platform/window/FrameTimes.h"
#include "platform/window/ImageCheck.h"
#include "platform/window/Screenshot.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {

// Gives w * h opaque pixels of one colour, four bytes each.
std::vector<std::uint8_t> Filled(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    return px;
}

// x1 and y1 are exclusive, so 0, 0, 10, 10 covers 100 pixels. Alpha is left as it was, and nothing
// is clipped: the rectangle must lie inside the picture.
void Paint(std::vector<std::uint8_t>& px, int w, int x0, int y0, int x1, int y1, std::uint8_t r, std::uint8_t g,
           std::uint8_t b) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = static_cast<std::size_t>((y * w + x) * 4);
            px[i] = r;
            px[i + 1] = g;
            px[i + 2] = b;
        }
}

TEST(ImageCheck, TellsABlankPictureFromOneWithSeveralHues) {
    const int w = 100, h = 100;
    const std::vector<std::uint8_t> blank = Filled(w, h, 140, 190, 240);
    const ImageStats b = ImageStats::Measure(blank, w, h);
    EXPECT_DOUBLE_EQ(b.dominantShare, 1.0);
    EXPECT_EQ(b.distinctColors, 1);
    EXPECT_EQ(b.hues, 1);

    std::vector<std::uint8_t> busy = blank;
    Paint(busy, w, 0, 0, 10, 10, 230, 40, 40);      // red
    Paint(busy, w, 20, 0, 30, 10, 40, 200, 60);     // green
    Paint(busy, w, 40, 0, 50, 10, 250, 210, 30);    // yellow
    Paint(busy, w, 60, 0, 70, 10, 128, 128, 128);   // grey: no hue
    Paint(busy, w, 80, 0, 81, 1, 200, 40, 200);     // a single magenta pixel: too little to count
    const ImageStats s = ImageStats::Measure(busy, w, h);
    // The blue background counts as a hue beside red, green and yellow. Grey adds a fifth colour
    // but no hue, and the magenta pixel adds neither.
    EXPECT_EQ(s.hues, 4);
    EXPECT_EQ(s.distinctColors, 5);
    // Four blocks of 100 pixels and one single pixel are gone from 10000, which leaves 9599, or
    // 0.9599.
    EXPECT_NEAR(s.dominantShare, 0.96 - 0.0001, 1e-9);
    EXPECT_NEAR(ImageStats::ShareNear(busy, 230, 40, 40, 5), 0.01, 1e-9);

    EXPECT_EQ(ImageStats::HueSector(128, 128, 128), -1);
    EXPECT_EQ(ImageStats::HueSector(20, 10, 10), -1);   // too dark
    EXPECT_EQ(ImageStats::HueSector(255, 0, 0), 0);
    // Blue lies at 240 degrees on the colour wheel and red at 0, which fits sectors of 30 degrees:
    // 240 / 30 = 8.
    EXPECT_EQ(ImageStats::HueSector(0, 0, 255), 8);
    // A picture with no pixels must give zeros, not a division by its size.
    EXPECT_EQ(ImageStats::Measure({}, 0, 0).hues, 0);
}

TEST(Screenshot, WritesAPngThatReadsBackAndRefusesWhatItCannotWrite) {
    test::TempDir dir;
    const int w = 7, h = 3;
    std::vector<std::uint8_t> px = Filled(w, h, 10, 20, 30);
    Paint(px, w, 0, 0, 1, 1, 255, 0, 0);   // the top-left pixel
    std::string error;
    const std::filesystem::path file = dir.Path() / "shot.png";
    ASSERT_TRUE(Screenshot::WritePng(file, w, h, px, error)) << error;
    // No partial file may stay beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "shot.png.part"));
    int rw = 0, rh = 0, channels = 0;
    // Asking for 4 channels makes every pixel four bytes, so back[4] is the red of the second
    // pixel, which Paint left at 10.
    unsigned char* back = stbi_load(file.string().c_str(), &rw, &rh, &channels, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    EXPECT_EQ(back[0], 255);
    EXPECT_EQ(back[4], 10);
    stbi_image_free(back);

    EXPECT_FALSE(Screenshot::WritePng(dir.Path() / "no/such/dir/shot.png", w, h, px, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    // The buffer holds 7 * 3 = 21 pixels, but this height would need 28.
    EXPECT_FALSE(Screenshot::WritePng(file, w, h + 1, px, error));   // the wrong number of pixels
}

TEST(FrameTimes, AveragesTheRecentFramesAndPlotsThemOldestFirst) {
    FrameTimes t;
    // With nothing recorded the rate is 0, not a division by zero.
    EXPECT_EQ(t.Fps(), 0.0f);
    // Times go in as seconds for frame, update and render, and come out in milliseconds: 10 and 30
    // average 20, and 1000 / 20 is 50 frames a second.
    t.Record(0.010f, 0.002f, 0.005f);
    t.Record(0.030f, 0.004f, 0.015f);
    EXPECT_NEAR(t.AverageFrameMs(), 20.0f, 1e-4f);
    EXPECT_NEAR(t.AverageUpdateMs(), 3.0f, 1e-4f);
    EXPECT_NEAR(t.AverageRenderMs(), 10.0f, 1e-4f);
    EXPECT_NEAR(t.WorstFrameMs(), 30.0f, 1e-4f);
    EXPECT_NEAR(t.Fps(), 50.0f, 1e-2f);
    // The newest frame sits in the last slot, with older ones before it.
    EXPECT_NEAR(t.History()[FrameTimes::kHistory - 1], 30.0f, 1e-4f);
    EXPECT_NEAR(t.History()[FrameTimes::kHistory - 2], 10.0f, 1e-4f);
    // Past the history's length only the newest frames count.
    for (std::size_t i = 0; i < FrameTimes::kHistory; ++i) t.Record(0.005f, 0.0f, 0.0f);
    // A whole history of 5 ms frames has pushed out the first two, so the worst drops from 30 to
    // 5.
    EXPECT_EQ(t.Count(), FrameTimes::kHistory);
    EXPECT_NEAR(t.AverageFrameMs(), 5.0f, 1e-4f);
    EXPECT_NEAR(t.WorstFrameMs(), 5.0f, 1e-4f);
}

}   // namespace
}   // namespace br
