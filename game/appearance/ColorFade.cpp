/*
 * Runs a colour flash as a routine spread over several frames. Fade turns away a renderer without
 * a first material and otherwise starts FadeIE, which takes its target from that material, jumps
 * to a paler colour and blends back step by step. Being enabled starts the same flash if a
 * renderer is set.
 */
#include "game/appearance/ColorFade.h"

#include "game/appearance/Extensions.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace br {

namespace {
// A channel of 0.2 becomes 0.6 and one of 1 stays 1; alpha is kept.
Color HalfwayToWhite(const Color& c) { return {(c.r + 1.0f) * 0.5f, (c.g + 1.0f) * 0.5f, (c.b + 1.0f) * 0.5f, c.a}; }
}   // namespace

void ColorFade::OnEnable() {
    if (meshRenderer) Fade(meshRenderer, false, false, kDefaultBrightness);
}

void ColorFade::Fade(MeshRenderer* renderer, bool applyAllMaterial, bool secondMaterialIsBrighter, float brightness) {
    if (!renderer || renderer->materials.empty() || !renderer->materials[0]) return;
    StartRoutine(FadeIE(renderer, applyAllMaterial, secondMaterialIsBrighter, brightness));
}

Routine ColorFade::FadeIE(MeshRenderer* rendererIn, bool applyAllMaterial, bool secondMaterialIsBrighter,
                          float brightness) {
    // The renderer may sit on another object and go while the fade runs.
    const Ref<MeshRenderer> renderer(rendererIn);
    // Read before the first material is recoloured below, or the flash colour would become the
    // target.
    const Color targetColor = renderer->materials[0]->mainColor;
    const Color brighterColor = Extensions::Brighter(targetColor, brightness);
    const Color currentColor = HalfwayToWhite(targetColor);
    const Color currentBrighterColor = HalfwayToWhite(brighterColor);

    if (auto first = renderer->GetMaterial(0)) first->mainColor = currentColor;
    for (int i = 0; i < kSteps; ++i) {
        // t runs from 0 to 0.9: a channel with target 0.2 starts at 0.6, is 0.4 at step 5 and 0.24
        // at step 9. The assignment after the loop gives the first material its exact target.
        const float t = static_cast<float>(i) / static_cast<float>(kSteps);
        const std::size_t count = renderer->materials.size();
        for (std::size_t k = 0; k < count; ++k) {
            if (k != 0 && !applyAllMaterial) continue;
            auto material = renderer->GetMaterial(k);
            if (!material) continue;
            material->mainColor = secondMaterialIsBrighter && k == 1
                ? Color::Lerp(currentBrighterColor, brighterColor, t)
                : Color::Lerp(currentColor, targetColor, t);
        }
        co_await WaitSeconds{kStepSeconds};
        if (!renderer) co_return;
    }
    if (auto first = renderer->GetMaterial(0)) first->mainColor = targetColor;
}

}   // namespace br
