// Checks that a screenshot is a picture: window_png_check FILE [--min-size WxH]
// [--min-hues N] [--min-colors N] [--max-dominant SHARE]. Prints what it measured; exits 0
// when every check holds, 1 when one fails, 2 when the file cannot be read.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image.h>

#include "platform/window/ImageCheck.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [--min-size WxH] [--min-hues N] [--min-colors N] [--max-dominant SHARE]\n",
                     argv[0]);
        return 2;
    }
    // With no options a picture passes at 1x1 or larger with at least two colours and no colour
    // above 95%; a minimum of 0 hues leaves that check without effect.
    int minW = 1, minH = 1, minHues = 0, minColors = 2;
    double maxDominant = 0.95;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        const char* v = argv[i + 1];
        if (opt == "--min-size")
            std::sscanf(v, "%dx%d", &minW, &minH);
        else if (opt == "--min-hues")
            minHues = std::atoi(v);
        else if (opt == "--min-colors")
            minColors = std::atoi(v);
        else if (opt == "--max-dominant")
            maxDominant = std::atof(v);
        else {
            std::fprintf(stderr, "unknown option %s\n", opt.c_str());
            return 2;
        }
    }
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, so the buffer is w * h * 4
    // bytes; channels receives the file's own count.
    unsigned char* data = stbi_load(argv[1], &w, &h, &channels, 4);
    if (!data) {
        std::fprintf(stderr, "%s: cannot read: %s\n", argv[1], stbi_failure_reason());
        return 2;
    }
    // The casts come before the multiplication so that the size is computed in size_t, not int:
    // 1280 x 720 gives 3686400 bytes. The vector holds its own copy, so the decoder's buffer can
    // be freed at once.
    std::vector<std::uint8_t> rgba(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    const br::ImageStats s = br::ImageStats::Measure(rgba, w, h);
    std::printf("%s: %d x %d, %d colours, %d hues, most common colour %.1f%%\n", argv[1], w, h, s.distinctColors,
                s.hues, s.dominantShare * 100.0);
    bool ok = true;
    // Records the failure without leaving, so one run prints every check that fails.
    auto fail = [&ok](const char* what) {
        std::printf("FAIL: %s\n", what);
        ok = false;
    };
    if (w < minW || h < minH) fail("smaller than asked");
    if (s.hues < minHues) fail("too few hues");
    if (s.distinctColors < minColors) fail("too few colours");
    // The share is a fraction from the option's 0.95 style, not the percentage printed above; a
    // value exactly at the limit passes.
    if (s.dominantShare > maxDominant) fail("one colour covers too much (blank?)");
    return ok ? 0 : 1;
}
