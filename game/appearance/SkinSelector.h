#pragma once
#include <vector>

#include "game/appearance/SkinManager.h"
#include "game/appearance/SkinType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace br {

class SceneObject;

// Shows one of several alternative objects (hats, brick looks) by skin number: the player's
// selection, or the skin drawn for an opponent's colour slot.
class SkinSelector : public Component {
public:
    bool subscribeSelectedSkin = true;   // set by the assembly: follow the player's selection
    int randomSkinIndex = 0;             // set by the assembly: 0 for the player, 1..3 for that opponent
    SkinType skinType = SkinType::Hat;   // set by the assembly and the brick templates
    std::vector<SceneObject*> skins;     // set by the assembly and the brick templates: object i is skin number i

    void OnStart() override;
    void OnDestroy() override;

private:
    void Set(int number);

    Ref<SkinManager> _skinManager;
    Subscription _subscription;
};

}   // namespace br
