#pragma once
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"
#include "platform/scene/Template.h"

namespace br {

class CoinGroundManager;
class ColorFade;
class Material;
class MeshRenderer;
class SceneObject;

// The top of a level: touching its edge ends the race. Holds the three-step podium with its
// celebration effects and, shown only after the player's win, the coin grounds.
class LastStage : public Component {
public:
    using SetCoinCallback = std::function<void(int)>;

    std::vector<SceneObject*> steps;       // set by the level builder: the three podium points, first place first
    std::vector<SceneObject*> particles;   // set by the level builder: effect points, hidden until the podium fills
    Template coinGroundsPrefab;            // set by the level builder: root carries a CoinGroundManager
    Template stepPrefab;                   // set by the level builder: a podium step's model
    Template particlePrefab;               // set by the level builder: a celebration effect
    ColorFade* colorFade = nullptr;        // added to this object when created

    static constexpr float kFadeBrightness = 0.6f;

    // Creates the coin grounds once and sets them up for stage `stageNumber` (the top regular
    // stage), hidden.
    void Init(std::span<const int> numberOfCoins, SetCoinCallback setCoin, int stageNumber);
    void ShowCoinGround();
    std::vector<Vec3> stepPositions() const;
    // Colours podium steps 1, 2, 3 and brings the effects on.
    void SetStepColor(const std::shared_ptr<Material>& material1, const std::shared_ptr<Material>& material2,
                      const std::shared_ptr<Material>& material3);

    CoinGroundManager* coinGroundManager() const { return _coinGroundManager; }
    const std::vector<MeshRenderer*>& meshRenderers() const { return _meshRenderers; }

    void OnCreate() override;

private:
    std::vector<MeshRenderer*> _meshRenderers;
    CoinGroundManager* _coinGroundManager = nullptr;
};

}   // namespace br
