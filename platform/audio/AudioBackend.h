#pragma once
#include <cstdint>

namespace br {

class AudioClip;

using VoiceId = std::uint32_t;   // 0 is no voice

// Where sound players send their sounds: the window build's mixer, or a silent recorder.
// Volumes are final (player volume times one-shot scale), in [0, 1].
class AudioBackend {
public:
    virtual ~AudioBackend();

    // Starts the clip; `gameTime` is the scene's clock at the call. Returns the voice's id.
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop, double gameTime) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;

    // The installed backend, or a built-in silent one that records nothing. Set does not take
    // ownership; Set(nullptr) goes back to the built-in one, and so does destroying the
    // installed backend.
    static AudioBackend& Current();
    static void Set(AudioBackend* backend);
    // Changes whenever the current backend changes, so a player does not send a voice id to
    // a backend that never issued it.
    static std::uint64_t Generation();
};

}   // namespace br
