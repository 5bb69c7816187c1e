/*
 * Manages which materials a renderer shares and which are its own copies. _instances records the
 * copies made here, and a slot counts as owned when its pointer is in that list. GetMaterial and
 * SetOwnMaterial both check this before writing or copying, since `materials` is public and slots
 * may be replaced directly.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace br {

std::shared_ptr<Material> MeshRenderer::SharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials.empty())
        materials.push_back(std::move(material));
    else
        materials[0] = std::move(material);
}

bool MeshRenderer::IsInstance(const Material* m) const {
    return std::any_of(_instances.begin(), _instances.end(), [m](const auto& i) { return i.get() == m; });
}

bool MeshRenderer::OwnsMaterial(std::size_t index) const {
    return index < materials.size() && materials[index] && IsInstance(materials[index].get());
}

std::shared_ptr<Material> MeshRenderer::GetMaterial(std::size_t index) {
    if (index >= materials.size() || !materials[index]) return nullptr;
    if (IsInstance(materials[index].get())) return materials[index];
    // Copies no slot holds any more are dropped, so swapping materials often does not pile
    // them up.
    std::erase_if(_instances, [this](const auto& i) {
        return std::none_of(materials.begin(), materials.end(), [&i](const auto& m) { return m == i; });
    });
    auto copy = std::make_shared<Material>(*materials[index]);
    _instances.push_back(copy);
    materials[index] = copy;
    return copy;
}

void MeshRenderer::SetOwnMaterial(std::size_t index, const Material& material) {
    if (index >= materials.size()) materials.resize(index + 1);
    // Written in place, so pointers handed out by GetMaterial see the new look.
    if (materials[index] && IsInstance(materials[index].get())) {
        *materials[index] = material;
        return;
    }
    const auto held = [this](const std::shared_ptr<Material>& i) {
        return std::any_of(materials.begin(), materials.end(), [&i](const auto& m) { return m == i; });
    };
    for (const std::shared_ptr<Material>& spare : _instances)
        if (spare.use_count() == 1 && !held(spare)) {
            *spare = material;
            materials[index] = spare;
            return;
        }
    std::erase_if(_instances, [&held](const auto& i) { return !held(i); });
    auto copy = std::make_shared<Material>(material);
    _instances.push_back(copy);
    materials[index] = copy;
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::GetMaterials() {
    // Empty slots stay null.
    for (std::size_t i = 0; i < materials.size(); ++i) GetMaterial(i);
    return materials;
}

}   // namespace br
