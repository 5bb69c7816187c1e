#pragma once
#include <functional>
#include <span>
#include <vector>

#include "platform/scene/Component.h"

namespace br {

class CoinGround;
class SceneObject;

// The staircase of coin grounds on the last stage, shown when the player has won.
class CoinGroundManager : public Component {
public:
    using SetCoinCallback = std::function<void(int)>;

    SceneObject* coinGroundsParentObject = nullptr;   // set by the level builder: holds every ground
    std::vector<CoinGround*> coinGrounds;             // set by the level builder: in walking order

    // Ground i gets amount numberOfCoins[i]; then all are hidden. A ground without an amount
    // is left out (and logged): the templates have exactly as many grounds as amounts.
    void Init(std::span<const int> numberOfCoins, SetCoinCallback setCoin, int stageNumber);
    void ShowCoinGround();
};

}   // namespace br
