#include "game/services/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/scene/SceneObject.h"
#include "platform/services/AdService.h"
#include "platform/services/Services.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

namespace br {
namespace {
void SetActive(SceneObject* object, bool active) {
    if (object && object->ActiveSelf() != active) object->SetActive(active);
}
}   // namespace

void AdOverlay::OnCreate() {
    if (!closeButton) return;
    closeButton->AddClickListener([] { Services::Ads().CloseShownAd(); });
}

// Texts are set only when they change, and all fit in a short string's own room: an ad may
// show in the middle of a race.
void AdOverlay::OnFrame(float) {
    const AdService& ads = Services::Ads();
    SetActive(banner, ads.BannerToDraw());
    const std::optional<AdScreen> shown = ads.ScreenToDraw();
    SetActive(screen, shown.has_value());
    if (!shown) {
        _shownSeconds = -1;
        return;
    }
    const bool rewarded = shown->type == AdType::Rewarded;
    if (kindText) kindText->text = rewarded ? "Rewarded video" : "Advertisement";
    if (noteText) noteText->text = rewarded ? "Reward at the end" : "The game goes on after it";
    const int seconds = static_cast<int>(std::ceil(std::max(shown->remainingSeconds, 0.0f)));
    if (countdownText && seconds != _shownSeconds) {
        char digits[12];
        std::snprintf(digits, sizeof digits, "%d", seconds);
        countdownText->text = digits;
    }
    _shownSeconds = seconds;
    SetActive(closeButtonObject, shown->canClose);
}

}   // namespace br
