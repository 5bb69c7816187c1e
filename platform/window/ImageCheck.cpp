/*
 * Reduces an RGBA picture to a few numbers. Measure makes one pass that fills a histogram of
 * coarse colours and, through HueSector, one of hues, then turns both into shares of all pixels.
 * ShareNear is a separate pass that compares with one colour. Alpha is ignored throughout.
 */
#include "platform/window/ImageCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace br {

int ImageStats::HueSector(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi < 50) return -1;                                     // too dark to tell
    // Both an absolute and a relative spread are needed: (200, 150, 150) differs by 50, yet 5000 <
    // 6000 makes it grey.
    if (hi - lo < 40 || (hi - lo) * 100 < hi * 30) return -1;   // greyish
    float h = 0.0f;
    const float d = static_cast<float>(hi - lo);
    if (hi == r)
        h = std::fmod((static_cast<float>(g) - static_cast<float>(b)) / d, 6.0f);
    else if (hi == g)
        h = (static_cast<float>(b) - static_cast<float>(r)) / d + 2.0f;
    else
        h = (static_cast<float>(r) - static_cast<float>(g)) / d + 4.0f;
    // Reds leaning to blue come out negative: (255, 0, 64) gives about -0.25, wrapped to 5.75 and
    // so sector 11.
    if (h < 0.0f) h += 6.0f;
    return std::min(11, static_cast<int>(h * 2.0f));
}

ImageStats ImageStats::Measure(const std::vector<std::uint8_t>& rgba, int width, int height, double minShare) {
    ImageStats s;
    s.width = width;
    s.height = height;
    const std::size_t pixels =
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    // A picture with no pixels or too few bytes keeps its stated size, with shares and counts at
    // zero.
    if (pixels == 0 || rgba.size() < pixels * 4) return s;
    std::vector<std::uint32_t> colors(32 * 32 * 32, 0);
    std::array<std::uint64_t, 12> hues{};
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t r = rgba[i * 4], g = rgba[i * 4 + 1], b = rgba[i * 4 + 2];
        // Five bits of each channel form a 15-bit index: (255, 128, 0) is 31, 16, 0, so entry
        // 32256.
        ++colors[(static_cast<std::size_t>(r >> 3) << 10) | (static_cast<std::size_t>(g >> 3) << 5) | (b >> 3)];
        const int h = HueSector(r, g, b);
        if (h >= 0) ++hues[static_cast<std::size_t>(h)];
    }
    const double need = minShare * static_cast<double>(pixels);
    std::uint32_t most = 0;
    for (std::uint32_t c : colors) {
        most = std::max(most, c);
        // The test for c > 0 keeps unused entries out when minShare is 0.
        if (c > 0 && static_cast<double>(c) >= need) ++s.distinctColors;
    }
    for (std::size_t i = 0; i < hues.size(); ++i) {
        s.hueShares[i] = static_cast<double>(hues[i]) / static_cast<double>(pixels);
        if (hues[i] > 0 && static_cast<double>(hues[i]) >= need) ++s.hues;
    }
    s.dominantShare = static_cast<double>(most) / static_cast<double>(pixels);
    return s;
}

double ImageStats::ShareNear(const std::vector<std::uint8_t>& rgba, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                             int tolerance) {
    const std::size_t pixels = rgba.size() / 4;
    if (pixels == 0) return 0.0;
    std::size_t near = 0;
    for (std::size_t i = 0; i < pixels; ++i)
        if (std::abs(rgba[i * 4] - r) <= tolerance && std::abs(rgba[i * 4 + 1] - g) <= tolerance &&
            std::abs(rgba[i * 4 + 2] - b) <= tolerance)
            ++near;
    return static_cast<double>(near) / static_cast<double>(pixels);
}

}   // namespace br
