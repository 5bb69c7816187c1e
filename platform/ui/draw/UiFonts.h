#pragma once
#include <string>

struct ImFont;
struct ImFontAtlas;

namespace br {

// The interface's fonts in ImGui's atlas: DejaVu Sans regular and bold, baked large so big
// labels stay sharp when scaled, and a small one for the inspector. Where the font files
// are missing ImGui's built-in font stands in (logged once).
class UiFonts {
public:
    static constexpr float kBakedSize = 64.0f;
    static constexpr float kInspectorSize = 15.0f;
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Adds the fonts to `atlas` (before it is built). Returns false when a font file was missing.
    bool Load(ImFontAtlas& atlas);

    ImFont* Regular() const { return _regular; }
    ImFont* Bold() const { return _bold; }
    ImFont* Inspector() const { return _inspector; }

private:
    ImFont* _regular = nullptr;
    ImFont* _bold = nullptr;
    ImFont* _inspector = nullptr;
};

}   // namespace br
