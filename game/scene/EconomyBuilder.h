#pragma once
#include <vector>

#include "game/economy/EconomyConfig.h"
#include "platform/scene/Template.h"

namespace br {

class AudioLibrary;
class ChanceChest;
class ChanceChestManager;
class ChestKeyManager;
class CoefficientSelector;
class CoinManager;
class CurrencyObjectManager;
class LevelCoinManager;
class LevelManager;
class RandomBoosterManager;
class Scene;
class AudioClip;
class SceneObject;
class UiButton;
class UiText;
enum class UiShape;
struct GameSceneOptions;

// What the economy's part of the assembly made.
struct EconomyRefs {
    CoinManager* coinManager = nullptr;
    const AudioClip* openChestSound = nullptr;   // given to the levels' coin grounds
    CurrencyObjectManager* currencyObjectManager = nullptr;
    ChestKeyManager* chestKeyManager = nullptr;

    UiText* coinText = nullptr;
    SceneObject* coinPosition = nullptr;
    UiText* keyText = nullptr;
    SceneObject* keyPosition = nullptr;
    SceneObject* notEnoughCoinsMessage = nullptr;
    UiButton* notEnoughCoinsAdButton = nullptr;
    UiButton* notEnoughCoinsCloseButton = nullptr;

    // The reward part of the level-won panel: hidden until the panel shows it.
    LevelCoinManager* levelCoinManager = nullptr;
    SceneObject* levelRewardPanel = nullptr;
    UiText* levelCoinText = nullptr;
    UiButton* multiplyCoinButton = nullptr;
    UiButton* coinButton = nullptr;
    CoefficientSelector* coefficientSelector = nullptr;

    ChanceChestManager* chanceChestManager = nullptr;
    SceneObject* chanceChestPanel = nullptr;
    std::vector<ChanceChest*> chanceChests;
    std::vector<UiButton*> chestButtons;
    UiButton* fullKeyButton = nullptr;
    UiButton* chestLoseItButton = nullptr;

    RandomBoosterManager* randomBoosterManager = nullptr;
    SceneObject* randomBoosterPanel = nullptr;
    UiButton* rouletteRewardButton = nullptr;
    UiButton* rouletteLoseItButton = nullptr;

    // The key that lies in a level (tag "ChestKey"), for the level's chestKeyPrefab.
    Template chestKeyPrefab;
};

// The economy's part of the game scene: the coin, currency and key managers (single
// instances, made first), the coin and key counters, the not-enough-coins message, the flying
// coin and key pictures, the level reward with its multiplier selector, the chance chest panel
// and the booster roulette, all as state-only widgets under the canvas with their editor
// values from economy.json. Panels start hidden; their owners stay active.
class EconomyBuilder {
public:
    EconomyBuilder(Scene& scene, const EconomyConfig& config, const AudioLibrary& sounds);

    EconomyRefs Build(SceneObject& canvas);

    // The game scene's step: reads economy.json from the options' asset folder (or the
    // platform's) and builds. Throws ConfigError for a setting that cannot be used.
    static EconomyRefs BuildGameEconomy(Scene& scene, SceneObject& canvas, const AudioLibrary& sounds,
                                        const GameSceneOptions& options);
    // Once everything exists: the level manager's reward and roulette, the reward shown with
    // the level-won panel (when there is one), and the key lent to every level built.
    static void Wire(const EconomyRefs& refs, LevelManager* levelManager, SceneObject* levelWonPanel);

    Template FlyingCurrencyTemplate() const;
    Template BoosterImageTemplate() const;
    Template ChestKeyTemplate() const;

private:
    void BuildCounters(SceneObject& canvas, EconomyRefs& r);
    // A count at the top right, `y` down from the corner: a dark box, the icon on its left.
    void Counter(SceneObject& canvas, const char* name, float y, UiShape shape, const char* picture, UiText*& text,
                 SceneObject*& icon);
    void BuildNotEnoughCoins(SceneObject& canvas, EconomyRefs& r);
    void BuildLevelReward(SceneObject& canvas, EconomyRefs& r);
    void BuildChanceChests(SceneObject& canvas, EconomyRefs& r);
    void BuildRoulette(SceneObject& canvas, EconomyRefs& r);

    Scene& _scene;
    const EconomyConfig& _config;
    const AudioLibrary& _sounds;
};

}   // namespace br
