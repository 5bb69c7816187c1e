/*
 * Turns what a renderer asks for into a mesh handle and an instance scale, building each mesh on
 * first request. Dressing rules are tried before the renderer's own description, and both paths
 * store new meshes in one growing list. A handle is an index into that list, and nothing here
 * removes an entry, so handles already given out stay good.
 */
#include "platform/render/models/ModelLibrary.h"

#include "platform/render/models/MeshBuilder.h"

namespace br {
namespace {

bool ScalesCleanly(PrimitiveMesh kind) {
    switch (kind) {
    case PrimitiveMesh::Box:
    case PrimitiveMesh::Sphere:
    case PrimitiveMesh::Cylinder:
    case PrimitiveMesh::Plane:
    case PrimitiveMesh::Quad:
    case PrimitiveMesh::Ramp: return true;
    default: return false;
    }
}

}   // namespace

ModelLibrary::ModelLibrary() {
    for (ModelHandle& h : _unit) h = kNoModel;
}

void ModelLibrary::Register(std::string id, Maker maker) {
    auto it = _models.find(id);
    if (it != _models.end()) {
        // Once a mesh is made its handle may be in use, so a later maker is dropped.
        if (it->second.handle == kNoModel) it->second.maker = std::move(maker);
        return;
    }
    _models.emplace(std::move(id), Registered{std::move(maker), kNoModel});
}

bool ModelLibrary::Has(std::string_view id) const { return _models.find(id) != _models.end(); }

std::vector<std::string> ModelLibrary::Ids() const {
    std::vector<std::string> out;
    for (const auto& [id, r] : _models) out.push_back(id);
    return out;
}

void ModelLibrary::AddDressingRule(DressingRule rule) { _rules.push_back(std::move(rule)); }

ModelHandle ModelLibrary::Store(MeshData mesh) {
    _meshes.push_back(std::make_unique<MeshData>(std::move(mesh)));
    return static_cast<ModelHandle>(_meshes.size() - 1);
}

ModelHandle ModelLibrary::Primitive(PrimitiveMesh kind, const Vec3& size) {
    const auto k = static_cast<std::size_t>(kind);
    if (ScalesCleanly(kind)) {
        if (_unit[k] == kNoModel) _unit[k] = Store(MeshBuilder::Primitive(kind, Vec3(1.0f)));
        return _unit[k];
    }
    // Sizes are compared with ==, so a slightly different size gets its own mesh.
    for (const auto& [key, handle] : _sized)
        if (key.kind == kind && key.size == size) return handle;
    const ModelHandle h = Store(MeshBuilder::Primitive(kind, size));
    _sized.push_back({{kind, size}, h});
    return h;
}

ModelChoice ModelLibrary::ChooseId(std::string_view id, const Vec3& scale) {
    auto it = _models.find(id);
    if (it == _models.end()) return {};
    // Without a maker an empty mesh is stored, so the id still gets a handle.
    if (it->second.handle == kNoModel) it->second.handle = Store(it->second.maker ? it->second.maker() : MeshData{});
    return {it->second.handle, scale};
}

ModelChoice ModelLibrary::Choose(const MeshDesc& desc) {
    if (!desc.generatedId.empty()) return ChooseId(desc.generatedId, desc.size);
    if (desc.primitive == PrimitiveMesh::None) return {};
    // A box of size (2, 1, 4) gives the unit mesh with scale (2, 1, 4); other kinds get scale 1,
    // as their vertices already carry the size.
    if (ScalesCleanly(desc.primitive)) return {Primitive(desc.primitive, desc.size), desc.size};
    return {Primitive(desc.primitive, desc.size), Vec3(1.0f)};
}

ModelChoice ModelLibrary::Dress(const MeshRenderer& renderer) {
    for (const DressingRule& rule : _rules) {
        const Dressing d = rule(renderer);
        if (d.id.empty()) continue;
        ModelChoice c = ChooseId(d.id, d.scale);
        // An id that is not registered falls through to the next rule.
        if (c.handle != kNoModel) return c;
    }
    return {};
}

ModelChoice ModelLibrary::Choose(const MeshRenderer& renderer) {
    const ModelChoice dressed = Dress(renderer);
    return dressed.handle != kNoModel ? dressed : Choose(renderer.mesh);
}

}   // namespace br
