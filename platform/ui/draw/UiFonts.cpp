#include "platform/ui/draw/UiFonts.h"

#include <filesystem>

#include <imgui.h>

#include "platform/core/Log.h"

namespace br {
namespace {

ImFont* FromFile(ImFontAtlas& atlas, const char* path, float size, bool& missing) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        missing = true;
        return nullptr;
    }
    ImFontConfig config;
    // Big glyphs need no oversampling; it would only quadruple the atlas.
    config.OversampleH = size > 32.0f ? 1 : 2;
    config.OversampleV = 1;
    return atlas.AddFontFromFileTTF(path, size, &config, atlas.GetGlyphRangesDefault());
}

}   // namespace

bool UiFonts::Load(ImFontAtlas& atlas) {
    bool missing = false;
    // The inspector's font first: ImGui's windows use the atlas's first font.
    _inspector = FromFile(atlas, kRegularPath, kInspectorSize, missing);
    if (!_inspector) _inspector = atlas.AddFontDefault();
    _regular = FromFile(atlas, kRegularPath, kBakedSize, missing);
    _bold = FromFile(atlas, kBoldPath, kBakedSize, missing);
    if (!_regular) _regular = _inspector;
    if (!_bold) _bold = _regular;
    if (missing)
        Log::Warning(std::string("Interface: DejaVu Sans not found under /usr/share/fonts/truetype/dejavu "
                                 "(package fonts-dejavu-core); using ImGui's built-in font"));
    return !missing;
}

}   // namespace br
