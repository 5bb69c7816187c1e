#pragma once
#include <memory>
#include <vector>

#include "platform/scene/Component.h"

namespace br {

class ColorFade;
class Material;
class MeshRenderer;

// Lets a ground piece take the colour of the racer walking on it, with a flash.
class ColorChanger : public Component {
public:
    static constexpr float kBrightness = 0.2f;

    std::vector<MeshRenderer*> meshRenderers;   // set by the level builder
    bool applyAllMaterial = false;   // a setting left at its default: replace every material, not only the first
    bool secondMaterialIsBrighter = false;   // a setting left at its default
    ColorFade* colorFade = nullptr;          // added to this object when created

    // Puts `newMaterial` on the renderers and flashes them; the material already applied
    // (a racer standing still) changes nothing, and no material changes nothing either.
    void SetColor(const std::shared_ptr<Material>& newMaterial);

    void OnCreate() override;

private:
    std::shared_ptr<Material> _currentMaterial;
};

}   // namespace br
