#include "game/appearance/SkinManager.h"

#include <algorithm>
#include <string>

#include "game/appearance/SkinItem.h"
#include "game/flow/GameManager.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/GameData.h"
#include "platform/core/Random.h"

namespace br {

namespace {
const std::vector<int> kDefaultColors{0, 1, 2, 3};
}   // namespace

Subscription SkinManager::SubscribeChangeSkinEvent(Listener listener, SkinType skinType) {
    return CatalogueOf(skinType).SubscribeEvent(std::move(listener));
}

void SkinManager::UnsubscribeChangeSkinEvent(Subscription& subscription, SkinType skinType) {
    CatalogueOf(skinType).UnsubscribeEvent(subscription);
}

Skin& SkinManager::CatalogueOf(SkinType skinType) {
    switch (skinType) {
    case SkinType::Color: return color;
    case SkinType::Brick: return brick;
    default: return hat;
    }
}

int SkinManager::GetSkinNumber(SkinType skinType) const {
    switch (skinType) {
    case SkinType::Color: return _colorData->intSkinNumber();
    case SkinType::Brick: return _brickData->intSkinNumber();
    default: return _hatData->intSkinNumber();
    }
}

int SkinManager::GetColorSkinNumber(SkinType skinType, int index) const {
    if (index < 0) return 0;
    const std::vector<int>& list = skinType == SkinType::Color ? _randomUnlockedColors : _randomUnlockedHats;
    if (static_cast<std::size_t>(index) >= list.size()) return 0;
    return list[static_cast<std::size_t>(index)];
}

// Keeps pointers into the record, not copies, so the record must stay in place while the manager
// uses it.
void SkinManager::LoadData(GameData& data) {
    _hatData = &data.hatData;
    _brickData = &data.brickData;
    _colorData = &data.colorData;
}

void SkinManager::SaveData(GameData& data) {
    // The record's objects are ours and already hold the values; only fallbacks need copying.
    if (_hatData != &data.hatData) data.hatData = *_hatData;
    if (_brickData != &data.brickData) data.brickData = *_brickData;
    if (_colorData != &data.colorData) data.colorData = *_colorData;
}

void SkinManager::OnCreate() {
    Singleton<SkinManager>::OnCreate();
    // Every brick and bridge step follows the colour (and brick) skin, the steps from when
    // they are first laid in a race: room for the largest level's, well above 700 and 250.
    color.ReserveListeners(kColorListenerRoom);
    brick.ReserveListeners(kBrickListenerRoom);

    if (GameManager* game = GameManager::Instance()) {
        _subscriptions += game->SubscribeEvent(GameEventType::LevelWon, [this] { SetAllRandomSkins(); });
        _subscriptions += game->SubscribeEvent(GameEventType::GameOver, [this] { SetAllRandomSkins(); });
    }

    {
        // A fresh record unlocks and selects each catalogue's free item, a save each: one write.
        DataPersistenceManager::SaveHold oneSave(DataPersistenceManager::Instance());
        hat.Init(*_hatData, CheckIsLock, Unlock, Select);
        brick.Init(*_brickData, CheckIsLock, Unlock, Select);
        color.Init(*_colorData, CheckIsLock, Unlock, Select);
    }

    SetRandomSkins(SkinType::Color);
    SetRandomSkins(SkinType::Hat);

    // First listeners of their events, so the slot tables are redrawn before any selector
    // reads them. A brick look redraws nothing.
    _subscriptions += color.SubscribeEvent([this](int) { SetRandomSkins(SkinType::Color); });
    _subscriptions += hat.SubscribeEvent([this](int) { SetRandomSkins(SkinType::Hat); });
}

void SkinManager::OnDestroy() { _subscriptions.Clear(); }

bool SkinManager::CheckIsLock(SkinData& skinData, int index) {
    // An index beyond the flags (a record changed under a running shop) is simply locked.
    if (index < 0 || static_cast<std::size_t>(index) >= skinData.skins.size()) return true;
    return !skinData.skins[static_cast<std::size_t>(index)];
}

void SkinManager::Unlock(SkinData& skinData, int index) {
    if (index < 0) return;
    // The array grows to reach the index: flag 5 in an array of three gives six flags, with 3 and
    // 4 still locked.
    if (static_cast<std::size_t>(index) >= skinData.skins.size()) skinData.skins.resize(index + 1, false);
    skinData.skins[static_cast<std::size_t>(index)] = true;
    Save();
}

void SkinManager::Select(SkinData& skinData, int index, const std::vector<SkinItem*>& skinItems) {
    // Stored before the catalogue raises its event, so the redraw that follows reads the new
    // number.
    skinData.skinNumber = std::to_string(index);
    Save();
    for (SkinItem* item : skinItems)
        if (item) item->SetSelectedObject(false);
}

void SkinManager::Save() {
    if (DataPersistenceManager* persistence = DataPersistenceManager::Instance()) persistence->SaveData();
}

// Only the tables change here; a running selector reads them at its next skin event.
void SkinManager::SetAllRandomSkins() {
    SetRandomSkins(SkinType::Color);
    SetRandomSkins(SkinType::Hat);
}

void SkinManager::SetRandomSkins(SkinType skinType) {
    switch (skinType) {
    case SkinType::Hat: SetRandomUnlockedSkins(_randomUnlockedHats, *_hatData, nullptr); break;
    case SkinType::Color: SetRandomUnlockedSkins(_randomUnlockedColors, *_colorData, &kDefaultColors); break;
    case SkinType::Brick: break;
    }
}

void SkinManager::SetRandomUnlockedSkins(std::vector<int>& list, const SkinData& skinData,
                                         const std::vector<int>* defaultSkins) {
    std::vector<int> candidates;
    if (defaultSkins) candidates = *defaultSkins;
    for (std::size_t i = 0; i < skinData.skins.size(); ++i)
        if (skinData.skins[i]) candidates.push_back(static_cast<int>(i));

    // First occurrences in order, in one pass: the flag array may be long.
    std::vector<int> unique;
    unique.reserve(candidates.size());
    std::vector<bool> seen;
    for (int c : candidates) {   // skin numbers: never negative
        const auto k = static_cast<std::size_t>(c);
        if (k >= seen.size()) seen.resize(k + 1, false);
        if (seen[k]) continue;
        seen[k] = true;
        unique.push_back(c);
    }

    const int player = skinData.intSkinNumber();
    std::erase(unique, player);

    list.clear();
    list.push_back(player);
    while (unique.size() < 3) unique.push_back(0);
    for (int k = 0; k < 3; ++k) {
        const int p = Random::Range(0, static_cast<int>(unique.size()));
        list.push_back(unique[static_cast<std::size_t>(p)]);
        unique.erase(unique.begin() + p);
    }
}

}   // namespace br
