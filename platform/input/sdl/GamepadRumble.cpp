#include "platform/input/sdl/GamepadRumble.h"

#include <algorithm>

#include <SDL.h>

#include "platform/input/sdl/SdlInput.h"

namespace br {

void GamepadRumble::Vibrate(long milliseconds) {
    SDL_GameController* pad = _input.Gamepad();
    if (!pad || milliseconds <= 0) return;
    // Phone buzzes are short; a pad's motors need a little longer to be felt.
    const auto ms = static_cast<Uint32>(std::clamp(milliseconds, 40L, 1000L));
    SDL_GameControllerRumble(pad, 0x6000, 0xC000, ms);
}

}   // namespace br
