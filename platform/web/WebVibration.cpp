#include "platform/web/WebVibration.h"

#include <emscripten.h>

#include "platform/services/Services.h"

namespace br {

WebVibration::~WebVibration() { Services::Forget(this); }

void WebVibration::Init() {
    _available =
        EM_ASM_INT({ return typeof navigator != = 'undefined' && typeof navigator.vibrate == = 'function'; }) != 0;
}

void WebVibration::Vibrate(long milliseconds) {
    if (!_available || milliseconds <= 0) return;
    // A browser refuses vibration before the first tap (its user-activation rule): no harm.
    EM_ASM(
        {
            try {
                navigator.vibrate($0);
            } catch (e) {}
        },
        static_cast<int>(milliseconds));
}

}   // namespace br
