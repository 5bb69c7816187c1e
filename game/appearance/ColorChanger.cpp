/*
 * Puts a material on a list of renderers, then starts a flash on each through the ColorFade that
 * is added to the same object at creation.
 */
#include "game/appearance/ColorChanger.h"

#include "game/appearance/ColorFade.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

namespace br {

void ColorChanger::OnCreate() { colorFade = &Object().AddComponent<ColorFade>(); }

void ColorChanger::SetColor(const std::shared_ptr<Material>& newMaterial) {
    if (!newMaterial || newMaterial == _currentMaterial) return;
    _currentMaterial = newMaterial;
    for (MeshRenderer* renderer : meshRenderers) {
        if (!renderer) continue;
        // An empty list gets one slot, so the loop below has an index 0 to fill.
        if (renderer->materials.empty()) renderer->materials.push_back(newMaterial);
        for (std::size_t k = 0; k < renderer->materials.size(); ++k)
            if (k == 0 || applyAllMaterial) renderer->materials[k] = newMaterial;
        // Comes after the assignment because the fade takes its target colour from the renderer's
        // first material.
        if (colorFade) colorFade->Fade(renderer, applyAllMaterial, secondMaterialIsBrighter, kBrightness);
    }
}

}   // namespace br
