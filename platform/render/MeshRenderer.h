#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace br {

// The shapes the renderer can build without a model file. Brick is a bevelled box, Ramp a
// wedge rising along +Z.
enum class PrimitiveMesh { None, Box, Sphere, Capsule, Cylinder, Plane, Quad, Brick, Ramp };

// Which mesh to draw: a primitive of a size, or a mesh generated in code under an id
// ("character/body", "hat/3").
struct MeshDesc {
    PrimitiveMesh primitive = PrimitiveMesh::None;
    Vec3 size{1.0f};
    std::string generatedId;

    static MeshDesc Primitive(PrimitiveMesh kind, const Vec3& size = Vec3(1.0f)) { return {kind, size, {}}; }
    static MeshDesc Generated(std::string id) { return {PrimitiveMesh::None, Vec3(1.0f), std::move(id)}; }
};

// Draws a mesh with a list of materials (one per sub-mesh). Visible while enabled and active.
// `materials` may hold shared materials; GetMaterial gives this renderer its own copy of a
// slot the first time, so changing that copy leaves every other user of the shared one alone.
class MeshRenderer : public Component {
public:
    MeshDesc mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;

    // Slot 0 as it is, shared or not; nullptr when there is none.
    std::shared_ptr<Material> SharedMaterial() const;
    // Puts `material` in slot 0 (making the slot if the list is empty), shared as it is.
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own material in slot `index`: a copy of what the slot held, made on
    // first use and kept while the slot holds it. nullptr for an empty or missing slot.
    std::shared_ptr<Material> GetMaterial(std::size_t index = 0);
    // Slot `index` (made if missing) becomes this renderer's own copy of `material`. A copy it
    // made before that no slot and nobody else holds any more is reused, so recolouring a
    // renderer again and again allocates nothing once it has made a copy.
    void SetOwnMaterial(std::size_t index, const Material& material);
    // Every slot as this renderer's own copy.
    const std::vector<std::shared_ptr<Material>>& GetMaterials();
    // Whether slot `index` holds a copy made by this renderer.
    bool OwnsMaterial(std::size_t index) const;

    bool IsVisible() const { return IsActiveAndEnabled(); }

private:
    bool IsInstance(const Material* m) const;
    std::vector<std::shared_ptr<Material>> _instances;
};

}   // namespace br
