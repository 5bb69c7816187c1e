#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "platform/render/models/MeshData.h"

namespace br {

class SceneObject;

// A mesh the renderer draws, by a small number: slots never move, so the GPU copies can be
// kept in a plain array.
using ModelHandle = std::uint32_t;
inline constexpr ModelHandle kNoModel = 0xFFFFFFFFu;

// Which mesh a renderer shows and how its instance is scaled.
struct ModelChoice {
    ModelHandle handle = kNoModel;
    Vec3 scale{1.0f};
};

// Every mesh the window build draws: the primitives of MeshDesc, and models generated in code
// under ids ("hat/3", "brick/2", "prop/fan"). Primitives that scale without distortion (box,
// sphere, cylinder, plane, quad, ramp) are one unit mesh stretched per instance, so all boxes
// of a level share one instanced draw; bevelled bricks and capsules keep their proportions
// and get a mesh per size.
//
// Dressing rules let the game swap a plain primitive for a richer model where the scene
// shows what it is (a cylinder under a trampoline becomes a trampoline) without the scene
// assembly knowing about looks.
class ModelLibrary {
public:
    using Maker = std::function<MeshData()>;
    // The model to draw instead and its scale; an empty id keeps what the renderer asks for.
    // The id must outlive the call (string literals or stored names).
    struct Dressing {
        std::string_view id;
        Vec3 scale{1.0f};
    };
    using DressingRule = std::function<Dressing(const MeshRenderer& renderer)>;

    ModelLibrary();

    // A model made on first use. Replaces an earlier maker of that id that was not made yet.
    void Register(std::string id, Maker maker);
    bool Has(std::string_view id) const;
    std::vector<std::string> Ids() const;
    void AddDressingRule(DressingRule rule);

    // What `renderer` draws now. Generated ids that are not registered draw nothing.
    ModelChoice Choose(const MeshRenderer& renderer);
    // The dressing rules' choice alone (kNoModel when none applies). Rules may look at the
    // scene's state (an open chest, a dead racer's face), so they are asked every frame.
    ModelChoice Dress(const MeshRenderer& renderer);
    ModelChoice Choose(const MeshDesc& desc);
    ModelChoice ChooseId(std::string_view id, const Vec3& scale = Vec3(1.0f));

    // [Limits: handle < Count()]
    const MeshData& Mesh(ModelHandle handle) const { return *_meshes[handle]; }
    std::size_t Count() const { return _meshes.size(); }

private:
    ModelHandle Store(MeshData mesh);
    ModelHandle Primitive(PrimitiveMesh kind, const Vec3& size);

    struct Registered {
        Maker maker;
        ModelHandle handle = kNoModel;
    };
    std::map<std::string, Registered, std::less<>> _models;
    std::vector<DressingRule> _rules;
    std::vector<std::unique_ptr<MeshData>> _meshes;
    struct SizedKey {
        PrimitiveMesh kind;
        Vec3 size;
    };
    std::vector<std::pair<SizedKey, ModelHandle>> _sized;   // few entries: a linear search is fine
    ModelHandle _unit[16];
};

}   // namespace br
