#include "game/persistence/ButtonSound.h"

#include "game/persistence/SoundsManager.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"

namespace br {

void ButtonSound::OnStart() {
    UiButton* button = GetComponent<UiButton>();
    if (!button) return;
    Ref<ButtonSound> self(this);
    button->onClick.Subscribe([self] {
        if (self) self->PlayClickSound();
    });
}

void ButtonSound::PlayClickSound() {
    SoundsManager* sounds = SoundsManager::Instance();
    if (!sounds) return;
    sounds->PlaySound(buttonSound ? buttonSound : sounds->buttonSound);
}

} // namespace br
