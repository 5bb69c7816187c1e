/*
 * Turns the framebuffer into a PNG in two independent steps. ReadFramebuffer copies the pixels
 * out, flips them and makes them opaque; WritePng takes rows in that layout, encodes them in
 * memory and hands the bytes to AtomicFile.
 */
#include "platform/window/Screenshot.h"

#include <cstring>
#include <string>
#include <system_error>

#include <stb_image_write.h>

#include "platform/core/AtomicFile.h"
#include "platform/render/gl/Gl.h"

namespace br {

std::vector<std::uint8_t> Screenshot::ReadFramebuffer(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
    // Rows must be tightly packed for the arithmetic on `row`: an alignment of 8 would pad a
    // 3-pixel row from 12 bytes to 16. The setting stays in force afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up; PNG's top-down.
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in. With height 5, rows 0 and 1 trade with 4 and 3, and the
    // middle row stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    // The window's alpha is whatever blending left there; a screenshot is opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

bool Screenshot::WritePng(const std::filesystem::path& file, int width, int height,
                          const std::vector<std::uint8_t>& rgba, std::string& error) {
    // The size must match exactly, since the encoder is given only a pointer and reads width *
    // height * 4 bytes from it.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "no picture to write";
        return false;
    }
    // Encoded in memory, then replaced like every other file the game writes.
    std::string png;
    // Appending keeps the result whole however many pieces the encoder delivers.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = "cannot encode the picture for " + file.string();
        return false;
    }
    const FileResult written = AtomicFile::Replace(file, png, AtomicFile::Folders::MustExist);
    if (!written) error = written.message;
    return written.ok();
}

}   // namespace br
