#pragma once
#include <functional>
#include <string>
#include <vector>

namespace br {

class FrameTimes;
class Scene;
class SceneObject;
struct RenderStats;

// The F1 overlay: frame times with their history, what the renderer drew (draw calls,
// triangles, instances), switches for shadows, vsync and anti-aliasing, the scene tree with each object's
// components, and sections the app adds (the race state). F2 shows just the frame-time line.
class Inspector {
public:
    struct Switches {
        bool* shadows = nullptr;
        bool* vsync = nullptr;
        // Multisampled anti-aliasing on or off; nullptr when the framebuffer has no samples.
        bool* antiAliasing = nullptr;
        int samples = 0;
    };
    // A named block of text lines, asked for each frame the inspector is open.
    using Section = std::function<std::vector<std::string>()>;

    bool open = false;
    bool frameOverlay = false;

    void AddSection(std::string title, Section section);
    // Draws with the current ImGui frame.
    void Draw(const Scene& scene, const FrameTimes& times, const RenderStats& stats, const Switches& switches);

private:
    void Tree(const SceneObject& object);
    std::vector<std::pair<std::string, Section>> _sections;
    char _filter[64] = {};
};

}   // namespace br
