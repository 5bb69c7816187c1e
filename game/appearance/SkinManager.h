#pragma once
#include <functional>
#include <vector>

#include "game/appearance/Skin.h"
#include "game/appearance/SkinType.h"
#include "game/flow/Singleton.h"
#include "game/persistence/IDataPersistence.h"
#include "game/persistence/SkinData.h"

namespace br {

// Keeps the unlock flags and selections of hats, brick looks and colours, wires the shop
// items of each catalogue, and draws the colours and hats of the three opponents: a table
// of four numbers per type, indexed by colour slot (0 = the player).
class SkinManager : public Singleton<SkinManager>, public IDataPersistence {
public:
    using Listener = std::function<void(int)>;
    static constexpr std::size_t kColorListenerRoom = 2048;
    static constexpr std::size_t kBrickListenerRoom = 1024;

    Skin hat;     // a setting left at its default
    Skin brick;   // set by the brick templates
    Skin color;   // set by the assembly

    Subscription SubscribeChangeSkinEvent(Listener listener, SkinType skinType);
    void UnsubscribeChangeSkinEvent(Subscription& subscription, SkinType skinType);

    int GetSkinNumber(SkinType skinType) const;
    // The number drawn for colour slot `index`; 0 for a slot outside the table (and before
    // the first draw). Every type but Color reads the hat table.
    int GetColorSkinNumber(SkinType skinType, int index) const;

    void LoadData(GameData& data) override;
    void SaveData(GameData& data) override;

    void OnCreate() override;
    void OnDestroy() override;

private:
    Skin& CatalogueOf(SkinType skinType);
    static bool CheckIsLock(SkinData& skinData, int index);
    static void Unlock(SkinData& skinData, int index);
    static void Select(SkinData& skinData, int index, const std::vector<SkinItem*>& skinItems);
    static void Save();

    void SetAllRandomSkins();
    void SetRandomSkins(SkinType skinType);
    static void SetRandomUnlockedSkins(std::vector<int>& list, const SkinData& skinData,
                                       const std::vector<int>* defaultSkins);

    // The record's own objects once LoadData has run; until then (a scene without a save)
    // the manager's fallbacks below.
    SkinData* _hatData = &_ownHatData;
    SkinData* _brickData = &_ownBrickData;
    SkinData* _colorData = &_ownColorData;
    SkinData _ownHatData, _ownBrickData, _ownColorData;

    std::vector<int> _randomUnlockedColors;
    std::vector<int> _randomUnlockedHats;

    Subscriptions _subscriptions;
};

}   // namespace br
