/*
 * Holds the key count as the same decimal text that is saved and shown, parsing it where a number
 * is needed. Each change follows one order, new text, then save, then counter, so both take the
 * new value. Adding and refilling also send key pictures flying to the counter; these are
 * decoration and do not affect the count.
 */
#include "game/economy/ChestKeyManager.h"

#include "game/economy/CurrencyObjectManager.h"
#include "game/flow/GameManager.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/DecimalText.h"
#include "game/persistence/GameData.h"
#include "platform/core/Log.h"
#include "platform/ui/UiText.h"

namespace br {

namespace {
int ParseInt(const std::string& text) { return DecimalText::Parse(text).value_or(0); }
}   // namespace

int ChestKeyManager::numberOfKey() const { return ParseInt(_numberOfKey); }
int ChestKeyManager::keyLevelNumber() const { return ParseInt(_keyLevelNumber); }

void ChestKeyManager::ShowKey() {
    if (keyText) keyText->text = _numberOfKey;
}

void ChestKeyManager::Save() {
    if (DataPersistenceManager* save = DataPersistenceManager::Instance()) save->SaveData();
}

void ChestKeyManager::AddKey(Vec3 position) {
    // At the limit it leaves before anything changes, so _keyLevelNumber is not updated and no
    // picture flies either.
    if (numberOfKey() > _maxNumberOfKey - 1) return;
    _numberOfKey = std::to_string(numberOfKey() + 1);
    const GameManager* gm = GameManager::Instance();
    _keyLevelNumber = std::to_string(gm ? gm->levelNumber() : 0);
    Save();
    ShowKey();
    if (CurrencyObjectManager* flying = CurrencyObjectManager::Instance())
        flying->AddCurrencyObject(CurrencyType::Key, flying->WorldToInterfacePoint(position), keyPosition, false);
}

// False covers both no key to spend and the last one just spent: going from 3 to 2 or 2 to 1
// returns true, from 1 to 0 returns false.
bool ChestKeyManager::RemoveKey() {
    const int keys = numberOfKey();
    if (keys <= 0) return false;
    _numberOfKey = std::to_string(keys - 1);
    Save();
    ShowKey();
    return keys - 1 > 0;
}

// Unlike AddKey, this passes position on without WorldToInterfacePoint, so it has to be an
// interface point already.
void ChestKeyManager::FullKey(Vec3 position) {
    _numberOfKey = std::to_string(_maxNumberOfKey);
    Save();
    ShowKey();
    if (CurrencyObjectManager* flying = CurrencyObjectManager::Instance())
        flying->AddCurrencyObjects(CurrencyType::Key, position, keyPosition, _maxNumberOfKey);
}

void ChestKeyManager::OnStart() { ShowKey(); }

void ChestKeyManager::LoadData(GameData& data) {
    _numberOfKey = data.numberOfKey;
    _keyLevelNumber = data.keyLevelNumber;
    // More than 3 keys would open the panel with keys that no chest count was made for.
    const auto keys = DecimalText::Parse(_numberOfKey);
    // The empty result is tested first because reading *keys from an empty optional is undefined
    // behaviour.
    if (!keys || *keys < 0 || *keys > _maxNumberOfKey) {
        Log::Warning("Saved numberOfKey " + Log::Quote(_numberOfKey) + " is not a key count of 0 to 3; using 0");
        _numberOfKey = std::string("0");
    }
    if (!DecimalText::Parse(_keyLevelNumber)) {
        Log::Warning("Saved keyLevelNumber " + Log::Quote(_keyLevelNumber) + " is not a number; using 0");
        _keyLevelNumber = std::string("0");
    }
}

void ChestKeyManager::SaveData(GameData& data) {
    data.numberOfKey = _numberOfKey;
    data.keyLevelNumber = _keyLevelNumber;
}

}   // namespace br
