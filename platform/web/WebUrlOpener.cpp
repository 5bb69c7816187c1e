#include "platform/web/WebUrlOpener.h"

#include <emscripten.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/services/Services.h"

namespace br {

WebUrlOpener::~WebUrlOpener() { Services::Forget(this); }

bool WebUrlOpener::OpenUrl(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Not opening \"" + std::string(url) + "\": only http and https addresses are opened");
        return false;
    }
    const std::string text(url);
    // noopener: the opened page gets no handle on the game's (and open() then returns null).
    // JavaScript inside, which the formatter would break.
    // clang-format off
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, text.c_str());
    // clang-format on
    Log::Info("Opening " + text + " in a new tab");
    return true;
}

}   // namespace br
