#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace br {

// What a screenshot holds, in numbers a test can hold it to: whether it is blank (one colour
// or nearly), how many clearly different hues cover a real part of it, and how much of it
// is near a given colour.
struct ImageStats {
    int width = 0;
    int height = 0;
    double dominantShare = 0.0;           // the most common colour (5 bits per channel)'s share of the pixels
    int distinctColors = 0;               // colours (5 bits per channel) of at least minShare of the pixels
    int hues = 0;                         // of 12 hue sectors, how many saturated pixels fill at least minShare
    std::array<double, 12> hueShares{};   // each sector's share of all pixels

    // Top-down RGBA rows. `minShare` is the part of the image a colour or hue needs to count.
    static ImageStats Measure(const std::vector<std::uint8_t>& rgba, int width, int height, double minShare = 0.002);
    // The share of pixels within `tolerance` (per channel, 0-255) of the colour.
    static double ShareNear(const std::vector<std::uint8_t>& rgba, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                            int tolerance);
    // The hue sector (0..11, 30 degrees each) of a colour; -1 for greys (saturation or value too low).
    static int HueSector(std::uint8_t r, std::uint8_t g, std::uint8_t b);
};

}   // namespace br
