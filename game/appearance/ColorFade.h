#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace br {

class MeshRenderer;

// A short flash: a renderer's colour jumps halfway to white and settles back in ten steps of
// 0.01 s. It changes the renderer's own copies of its materials, never the shared ones.
class ColorFade : public Component {
public:
    static constexpr int kSteps = 10;
    static constexpr float kStepSeconds = 0.01f;
    static constexpr float kDefaultBrightness = 0.2f;

    MeshRenderer* meshRenderer = nullptr;   // a setting left at its default, may be empty: flashed whenever shown

    // Starts a fade of `renderer` on this component; one already running goes on beside it.
    // With `applyAllMaterial` every material takes part; with `secondMaterialIsBrighter` the
    // second settles on the first's colour moved toward white by `brightness`.
    void Fade(MeshRenderer* renderer, bool applyAllMaterial, bool secondMaterialIsBrighter, float brightness);

    void OnEnable() override;

private:
    Routine FadeIE(MeshRenderer* renderer, bool applyAllMaterial, bool secondMaterialIsBrighter, float brightness);
};

}   // namespace br
