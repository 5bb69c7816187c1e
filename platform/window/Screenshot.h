#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace br {

// PNG files of what the window shows.
class Screenshot {
public:
    // Reads the bound framebuffer's pixels (bottom-left origin) into top-down RGBA rows.
    // Needs the GL context current.
    static std::vector<std::uint8_t> ReadFramebuffer(int width, int height);
    // Writes top-down RGBA rows as a PNG, replacing `file` only once it is complete. False,
    // with the reason in `error`, when it cannot be written.
    static bool WritePng(const std::filesystem::path& file, int width, int height,
                         const std::vector<std::uint8_t>& rgba, std::string& error);
};

}   // namespace br
