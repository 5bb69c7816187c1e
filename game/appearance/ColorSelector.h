#pragma once
#include <memory>
#include <vector>

#include "game/appearance/SkinManager.h"
#include "platform/core/EventList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace br {

class Material;
class MeshRenderer;
class Outline;
class UiImage;

// Paints an object in the colour of a colour slot (0 = the player, 1..3 the opponents, -1
// neutral): its renderers take the slot's material, its outlines a darker shade, its
// interface images the material's colour, and all follow the player's later colour choices.
class ColorSelector : public Component {
public:
    std::vector<MeshRenderer*> renderers;   // set by the assembly and the brick templates
    std::vector<Outline*> outlines;         // set by the assembly
    std::vector<UiImage*> images;   // set by the assembly: interface pictures (leaderboard rows) take its colour

    // Stores the slot and colours the object at once; may be called again (pooled bricks,
    // re-laid steps). The first call subscribes to colour selections, later ones reuse it.
    void Init(int skinNumber);
    // Applies the slot's current material; the number is not used.
    void Set(int number);
    // The material of the stored slot; null when the colour has no material resource.
    std::shared_ptr<Material> GetMaterial() const;
    // Replaces the renderer list; does not recolour.
    void SetRenderer(std::vector<MeshRenderer*> newRenderers) { renderers = std::move(newRenderers); }

    // The stored colour slot (named as the game names it, though it holds a slot).
    int skinNumber() const { return _skinNumber; }

    void OnDestroy() override;

private:
    int _skinNumber = 0;
    Ref<SkinManager> _skinManager;   // where the subscription lives
    Subscription _subscription;
};

}   // namespace br
