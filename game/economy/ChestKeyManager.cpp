#include "game/economy/ChestKeyManager.h"

#include <charconv>

#include "game/economy/CurrencyObjectManager.h"
#include "game/flow/GameManager.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/GameData.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiText.h"

namespace br {

namespace {
int ParseInt(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}
} // namespace

int ChestKeyManager::numberOfKey() const { return ParseInt(_numberOfKey); }
int ChestKeyManager::keyLevelNumber() const { return ParseInt(_keyLevelNumber); }

void ChestKeyManager::ShowKey() {
    if (keyText) keyText->text = _numberOfKey;
}

void ChestKeyManager::Save() {
    if (DataPersistenceManager* save = DataPersistenceManager::Instance()) save->SaveData();
}

void ChestKeyManager::AddKey(Vec3 position) {
    if (numberOfKey() > _maxNumberOfKey - 1) return;
    _numberOfKey = std::to_string(numberOfKey() + 1);
    const GameManager* gm = GameManager::Instance();
    _keyLevelNumber = std::to_string(gm ? gm->levelNumber() : 0);
    Save();
    ShowKey();
    if (CurrencyObjectManager* flying = CurrencyObjectManager::Instance()) {
        const Camera* camera = Camera::Main(GetScene());
        const Vec3 screen = camera ? camera->WorldToScreenPoint(position) : position;
        flying->AddCurrencyObject(CurrencyType::Key, screen, keyPosition, false);
    }
}

bool ChestKeyManager::RemoveKey() {
    const int keys = numberOfKey();
    if (keys <= 0) return false;
    _numberOfKey = std::to_string(keys - 1);
    Save();
    ShowKey();
    return keys - 1 > 0;
}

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
}

void ChestKeyManager::SaveData(GameData& data) {
    data.numberOfKey = _numberOfKey;
    data.keyLevelNumber = _keyLevelNumber;
}

} // namespace br
