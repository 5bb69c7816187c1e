/*
 * Looks up a sound by name and logs an unknown, non-empty name on each call; callers must accept a
 * null clip.
 */
#include "game/scene/ConfigSound.h"

#include "platform/audio/AudioLibrary.h"
#include "platform/core/Log.h"

namespace br {

const AudioClip* ConfigSound(const AudioLibrary& sounds, std::string_view file, const std::string& name) {
    const AudioClip* clip = sounds.Get(name);
    if (!clip && !name.empty()) Log::Info(std::string(file) + ": no sound named \"" + name + "\"; it stays silent");
    return clip;
}

}   // namespace br
