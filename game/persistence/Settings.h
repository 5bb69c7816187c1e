#pragma once
#include <functional>

#include "game/persistence/IDataPersistence.h"
#include "platform/core/EventList.h"
#include "platform/scene/Component.h"

namespace br {

class SceneObject;
class UiButton;

// The sound and vibration switches: saved, toggled by two buttons, announced to listeners
// before the first frame and after every toggle.
class Settings : public Component, public IDataPersistence {
public:
    UiButton* soundButton = nullptr;       // set by the assembly
    UiButton* vibrationButton = nullptr;   // set by the assembly
    SceneObject* soundOn = nullptr;        // set by the assembly: shown while sound is on
    SceneObject* vibrationOn = nullptr;    // set by the assembly: shown while vibration is on

    // Listeners get the new value; there is no unsubscribe, so a listener that can outlive
    // its owner checks the owner first.
    Subscription SubscribeChangeSoundStatusEvent(std::function<void(bool)> listener);
    Subscription SubscribeChangeVibrationStatusEvent(std::function<void(bool)> listener);

    bool soundStatus() const { return _soundStatus; }
    bool vibrationStatus() const { return _vibrationStatus; }

    void LoadData(GameData& data) override;
    void SaveData(GameData& data) override;
    void OnStart() override;

private:
    void ChangeSoundStatus();
    void ChangeVibrationStatus();
    void CheckAndSetSoundValue();
    void CheckAndSetVibrationValue();

    bool _soundStatus = true;
    bool _vibrationStatus = true;
    EventList<bool> _changeSoundStatusEvent;
    EventList<bool> _changeVibrationStatusEvent;
    Subscriptions _subscriptions;   // released with the component
};

}   // namespace br
