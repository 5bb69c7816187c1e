/*
 * Holds the two switches and spreads their changes in a fixed order: a click flips the flag, has
 * the record saved, then updates the indicator and tells the listeners. LoadData only copies
 * values in; listeners hear of them when OnStart announces both.
 */
#include "game/persistence/Settings.h"

#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/GameData.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"

namespace br {

Subscription Settings::SubscribeChangeSoundStatusEvent(std::function<void(bool)> listener) {
    return _changeSoundStatusEvent.Subscribe(std::move(listener));
}

Subscription Settings::SubscribeChangeVibrationStatusEvent(std::function<void(bool)> listener) {
    return _changeVibrationStatusEvent.Subscribe(std::move(listener));
}

void Settings::LoadData(GameData& data) {
    _soundStatus = data.soundStatus;
    _vibrationStatus = data.vibrationStatus;
}

void Settings::SaveData(GameData& data) {
    data.soundStatus = _soundStatus;
    data.vibrationStatus = _vibrationStatus;
}

// The announcements at the end are needed even when nothing changed: SoundsManager and
// VibrationManager begin with their own switch off and learn the real value only from here.
void Settings::OnStart() {
    // The buttons may outlive this component.
    Ref<Settings> self(this);
    if (soundButton)
        _subscriptions += soundButton->onClick.Subscribe([self] {
            if (self) self->ChangeSoundStatus();
        });
    if (vibrationButton)
        _subscriptions += vibrationButton->onClick.Subscribe([self] {
            if (self) self->ChangeVibrationStatus();
        });
    CheckAndSetSoundValue();
    CheckAndSetVibrationValue();
}

void Settings::CheckAndSetSoundValue() {
    if (soundOn) soundOn->SetActive(_soundStatus);
    _changeSoundStatusEvent.Invoke(_soundStatus);
}

void Settings::CheckAndSetVibrationValue() {
    if (vibrationOn) vibrationOn->SetActive(_vibrationStatus);
    _changeVibrationStatusEvent.Invoke(_vibrationStatus);
}

// The flip comes before the save because SaveData copies the field into the record; the other
// order would store the old value. Without a data manager the switch still takes effect, but this
// call saves nothing.
void Settings::ChangeSoundStatus() {
    _soundStatus = !_soundStatus;
    if (DataPersistenceManager* dpm = DataPersistenceManager::Instance()) dpm->SaveData();
    CheckAndSetSoundValue();
}

void Settings::ChangeVibrationStatus() {
    _vibrationStatus = !_vibrationStatus;
    if (DataPersistenceManager* dpm = DataPersistenceManager::Instance()) dpm->SaveData();
    CheckAndSetVibrationValue();
}

}   // namespace br
