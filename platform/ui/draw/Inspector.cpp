/*
 * Builds a debug window afresh on every call, in ImGui's immediate mode, from the scene, frame
 * timings and renderer counters it is handed. Draw lays out the blocks from top to bottom and ends
 * with the scene tree, where Tree recurses through the children, Matches prunes branches by the
 * typed filter and TypeName labels the components. The scene is only read; what the user changes
 * goes into the flags behind the Switches pointers, `open` and the filter buffer.
 */
#include "platform/ui/draw/Inspector.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

#include <imgui.h>

#include "platform/render/gl/RenderStats.h"
#include "platform/scene/Scene.h"
#include "platform/window/FrameTimes.h"

namespace br {
namespace {

// typeid on a reference gives the object's real class, not Component. The demangler allocates its
// result with malloc, hence std::free; if it fails, the raw name is shown. A leading namespace is
// cut, so br::UiText reads UiText.
std::string TypeName(const Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string out = status == 0 && name ? name.get() : mangled;
    if (out.rfind("br::", 0) == 0) out.erase(0, 4);
    return out;
}

// True if the object or a descendant has the filter in its name, case-sensitive, so the parents
// above a hit stay visible. Tree asks again for each child, so children without a hit stay hidden
// even under a matching parent.
bool Matches(const SceneObject& o, const char* filter) {
    if (!filter[0]) return true;
    if (o.Name().find(filter) != std::string::npos) return true;
    for (const SceneObject* c : o.Children())
        if (Matches(*c, filter)) return true;
    return false;
}

}   // namespace

void Inspector::AddSection(std::string title, Section section) {
    _sections.emplace_back(std::move(title), std::move(section));
}

void Inspector::Tree(const SceneObject& o) {
    if (!Matches(o, _filter)) return;
    const bool leaf = o.Children().empty() && o.Components().empty();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | (leaf ? ImGuiTreeNodeFlags_Leaf : 0);
    if (!o.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1.0f));
    // The object's address is the node's ID, so siblings with the same name keep separate open
    // states. A leaf has no arrow but counts as open, so its position line shows and TreePop is
    // due for it too.
    const bool openNode =
        ImGui::TreeNodeEx(static_cast<const void*>(&o), flags, "%s%s%s", o.Name().c_str(),
                          o.Tag() == "Untagged" ? "" : "  #", o.Tag() == "Untagged" ? "" : o.Tag().c_str());
    // Popped before the early return, or a closed node would leave its grey on ImGui's style
    // stack.
    if (!o.ActiveInHierarchy()) ImGui::PopStyleColor();
    if (!openNode) return;
    const Vec3 p = o.Position();
    ImGui::TextDisabled("at %.2f %.2f %.2f%s", p.x, p.y, p.z, o.ActiveSelf() ? "" : "  (inactive)");
    for (const auto& c : o.Components())
        ImGui::BulletText("%s%s", TypeName(*c).c_str(), c->Enabled() ? "" : " (disabled)");
    for (const SceneObject* child : o.Children()) Tree(*child);
    ImGui::TreePop();
}

void Inspector::Draw(const Scene& scene, const FrameTimes& times, const RenderStats& stats, const Switches& switches) {
    if (frameOverlay && !open) {
        ImGui::SetNextWindowPos(ImVec2(8, 8));
        ImGui::SetNextWindowBgAlpha(0.45f);
        ImGui::Begin("##frame", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                         ImGuiWindowFlags_NoNav);
        ImGui::Text("%.0f fps  %.2f ms  %u draws  %llu tris", times.Fps(), times.AverageFrameMs(), stats.drawCalls,
                    static_cast<unsigned long long>(stats.triangles));
        ImGui::End();
    }
    if (!open) return;
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360, 520), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    // A collapsed window returns false, yet End must still match Begin. Passing `open` adds a
    // close button that clears the flag.
    if (!ImGui::Begin("Inspector (F1)", &open)) {
        ImGui::End();
        return;
    }
    if (ImGui::CollapsingHeader("Frame", ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::Text("%.1f fps, %.2f ms a frame (worst %.2f)", times.Fps(), times.AverageFrameMs(),
                    times.WorstFrameMs());
        ImGui::Text("update %.2f ms, draw %.2f ms", times.AverageUpdateMs(), times.AverageRenderMs());
        ImGui::PlotLines("##times", times.History(), static_cast<int>(FrameTimes::kHistory), 0, "ms", 0.0f, 40.0f,
                         ImVec2(-1, 50));
        ImGui::Text("game time %.2f s, frame %llu, %zu object%s", scene.Time(),
                    static_cast<unsigned long long>(scene.FrameCount()), scene.ObjectCount(),
                    scene.ObjectCount() == 1 ? "" : "s");
    }
    if (ImGui::CollapsingHeader("Renderer", ImGuiTreeNodeFlags_DefaultOpen)) {
        // Every frame: the plural's "s" as a suffix, no text built on the heap.
        auto s = [](unsigned long long n) { return n == 1 ? "" : "s"; };
        ImGui::Text("%u draw call%s, %llu triangle%s", stats.drawCalls, s(stats.drawCalls),
                    static_cast<unsigned long long>(stats.triangles), s(stats.triangles));
        ImGui::Text("%u instance%s of %u renderer%s, %u cast shadows", stats.instances, s(stats.instances),
                    stats.renderers, s(stats.renderers), stats.shadowCasters);
        ImGui::Text("%u camera%s", stats.cameras, s(stats.cameras));
        if (switches.shadows) ImGui::Checkbox("shadows", switches.shadows);
        if (switches.vsync) {
            ImGui::SameLine();
            ImGui::Checkbox("vsync", switches.vsync);
        }
        if (switches.antiAliasing) {
            const std::string label = "anti-aliasing (" + std::to_string(switches.samples) + "x MSAA)";
            ImGui::Checkbox(label.c_str(), switches.antiAliasing);
        } else {
            ImGui::TextDisabled("anti-aliasing: the driver offers no multisampling");
        }
    }
    // A section's function runs only while its header is expanded. TextUnformatted keeps a percent
    // sign in a line from being read as a format.
    for (const auto& [title, section] : _sections)
        if (ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
            for (const std::string& line : section()) ImGui::TextUnformatted(line.c_str());
    // Starts closed, so the tree is not walked until it is opened.
    if (ImGui::CollapsingHeader("Scene")) {
        ImGui::InputText("filter", _filter, sizeof(_filter));
        for (const SceneObject* root : scene.Roots()) Tree(*root);
    }
    ImGui::End();
}

}   // namespace br
