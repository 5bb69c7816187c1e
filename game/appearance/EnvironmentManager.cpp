#include "game/appearance/EnvironmentManager.h"

#include "game/flow/GameManager.h"

namespace br {

int EnvironmentManager::GetGroundNumber(int levelNumber, int numberOfLevels) {
    if (numberOfLevels > 0 && levelNumber > numberOfLevels) levelNumber = (levelNumber - 1) % numberOfLevels + 1;
    return levelNumber < 1 ? 0 : (levelNumber - 1) / kLevelsPerGround;
}

int EnvironmentManager::groundNumber() const {
    const GameManager* gm = GameManager::Instance();
    return gm ? GetGroundNumber(gm->levelNumber(), gm->numberOfLevels()) : 0;
}

int EnvironmentManager::nextGroundNumber() const {
    const GameManager* gm = GameManager::Instance();
    return gm ? GetGroundNumber(gm->levelNumber() + kLevelsPerGround, gm->numberOfLevels()) : 0;
}

SubscriptionId EnvironmentManager::SubscribeOnChangeEnvironmentEvent(Listener listener) {
    return _onChangeEnvironment.Subscribe(std::move(listener));
}

void EnvironmentManager::UnsubscribeOnChangeEnvironmentEvent(SubscriptionId id) { _onChangeEnvironment.Unsubscribe(id); }

void EnvironmentManager::OnCreate() {
    Singleton<EnvironmentManager>::OnCreate();
    if (GameManager* gm = GameManager::Instance()) {
        _gameManager = gm;
        // Every ground piece of the new level follows the ground of its level number.
        _loadLevelSubscription = gm->SubscribeEvent(GameEventType::LoadLevel, [this] {
            _onChangeEnvironment.Invoke(groundNumber());
        });
    }
}

void EnvironmentManager::OnDestroy() {
    if (GameManager* gm = _gameManager.Get()) gm->UnsubscribeEvent(GameEventType::LoadLevel, _loadLevelSubscription);
}

} // namespace br
