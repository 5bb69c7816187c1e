/*
 * Keeps the one installed backend as a plain pointer, where null stands for the built-in one, and
 * raises the generation at each change.
 */
#include "platform/audio/AudioBackend.h"

#include "platform/audio/SilentAudioBackend.h"

namespace br {
namespace {
AudioBackend* gCurrent = nullptr;
std::uint64_t gGeneration = 1;

AudioBackend& BuiltIn() {
    static SilentAudioBackend silent(false);
    return silent;
}
}   // namespace

AudioBackend::~AudioBackend() {
    if (gCurrent == this) {
        gCurrent = nullptr;
        ++gGeneration;
    }
}

AudioBackend& AudioBackend::Current() { return gCurrent ? *gCurrent : BuiltIn(); }

void AudioBackend::Set(AudioBackend* backend) {
    // Stored as null, so choosing the built-in backend while it is already current does not change
    // the generation.
    if (backend == &BuiltIn()) backend = nullptr;
    if (backend == gCurrent) return;
    gCurrent = backend;
    ++gGeneration;
}

std::uint64_t AudioBackend::Generation() { return gGeneration; }

}   // namespace br
