#include "platform/web/WebVibration.h"

#include <emscripten.h>

#include "platform/services/Services.h"

namespace br {

WebVibration::~WebVibration() { Services::Forget(this); }

void WebVibration::Init() {
    // JavaScript inside, which the formatter would break.
    // clang-format off
    _available = EM_ASM_INT({ return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function'; }) != 0;
    // clang-format on
}

void WebVibration::Vibrate(long milliseconds) {
    if (!_available || milliseconds <= 0) return;
    // A browser refuses vibration before the first tap (its user-activation rule): no harm.
    // JavaScript inside, which the formatter would break.
    // clang-format off
    EM_ASM({ try { navigator.vibrate($0); } catch (e) {} }, static_cast<int>(milliseconds));
    // clang-format on
}

}   // namespace br
