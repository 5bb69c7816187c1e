#include "game/persistence/ButtonSound.h"

#include "game/persistence/SoundsManager.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"

namespace br {

namespace {
// A button's own listeners and its sound: room made with the button, so a panel first shown
// in a race (the booster roulette) subscribes its sound without growing the list.
constexpr std::size_t kClickListenerRoom = 4;
}   // namespace

void ButtonSound::OnCreate() {
    if (UiButton* button = GetComponent<UiButton>()) button->onClick.Reserve(kClickListenerRoom);
}

void ButtonSound::OnStart() {
    UiButton* button = GetComponent<UiButton>();
    if (!button) return;
    // Nothing is played once the sound's object is gone.
    _subscription = button->onClick.Subscribe([self = Ref<ButtonSound>(this)] {
        if (ButtonSound* sound = self.Get()) sound->PlayClickSound();
    });
}

void ButtonSound::PlayClickSound() {
    SoundsManager* sounds = SoundsManager::Instance();
    if (!sounds) return;
    sounds->PlaySound(buttonSound ? buttonSound : sounds->buttonSound);
}

}   // namespace br
