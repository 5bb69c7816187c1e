#pragma once
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace br {

class AudioMixer;

// The window build's sound: an SDL2 audio device fed by the mixer. Without an audio device
// (none there, or SDL refuses) it is silent and says so once in the log; the game goes on
// exactly the same. Install it with AudioBackend::Set (the game session does).
class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens the default output device; false (logged once) when there is none.
    bool Open();
    bool HasDevice() const { return _device != 0; }

    VoiceId Play(const AudioClip& clip, float volume, bool loop, double gameTime) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;

private:
    static void Callback(void* self, unsigned char* stream, int bytes);
    unsigned _device = 0;
    std::unique_ptr<AudioMixer> _mixer;
    VoiceId _silentIds = 0;   // ids handed out without a device, so players still get one
};

}   // namespace br
