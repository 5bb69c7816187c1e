/*
 * Plays the game's voices through an SDL audio device. Open sets up the device and the mixer; from
 * then on SDL calls Callback on its audio thread to pull mixed frames, while Play, Stop and
 * SetVolume change the same mixer under the device lock. If no device was opened, Play still hands
 * out ids and the other two do nothing.
 */
#include "platform/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>

#include "platform/audio/sdl/AudioMixer.h"
#include "platform/core/Counted.h"
#include "platform/core/Log.h"

namespace br {

SdlAudioBackend::SdlAudioBackend() = default;

SdlAudioBackend::~SdlAudioBackend() {
    if (_device) {
        // Closing the device ends the callbacks, so it must come before the mixer member is
        // destroyed.
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudioBackend::Open() {
    if (_device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("Sound: no audio (") + SDL_GetError() + "); the game plays silently");
        return false;
    }
    // No output listed: asking for the default one anyway only makes the sound library
    // complain on the terminal. (-1 means the driver cannot list them; then try.)
    if (SDL_GetNumAudioDevices(0) == 0) {
        // The driver name is read before the subsystem shuts down, while there is still a current
        // driver.
        const char* driver = SDL_GetCurrentAudioDriver();
        Log::Info(std::string("Sound: no audio device (") + (driver ? driver : "the audio driver") +
                  " lists none); the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the rate and channel count may differ from the request. The format may not, so Callback
    // can treat the stream as floats.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!_device) {
        Log::Info(std::string("Sound: no audio device (") + SDL_GetError() + "); the game plays silently");
        // Balances the successful SDL_InitSubSystem; _device stays 0, so Open can be called again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // A newly opened device is paused, which leaves time to build the mixer before the first
    // callback uses it. It takes the rate and channels actually obtained.
    _mixer = std::make_unique<AudioMixer>(have.freq, have.channels);
    SDL_PauseAudioDevice(_device, 0);
    Log::Info("Sound: " + std::to_string(have.freq) + " Hz, " + Counted(have.channels, "channel"));
    return true;
}

void SdlAudioBackend::Callback(void* self, unsigned char* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // For stereo, 8192 bytes are 2048 floats, or 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / backend->_mixer->Channels();
    backend->_mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

VoiceId SdlAudioBackend::Play(const AudioClip& clip, float volume, bool loop, double) {
    if (!_device) return ++_silentIds;
    // Keeps the callback from running Mix while the voice table changes.
    SDL_LockAudioDevice(_device);
    const VoiceId id = _mixer->Play(clip, volume, loop);
    SDL_UnlockAudioDevice(_device);
    return id;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    if (!_device) return;
    SDL_LockAudioDevice(_device);
    _mixer->Stop(voice);
    SDL_UnlockAudioDevice(_device);
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (!_device) return;
    SDL_LockAudioDevice(_device);
    _mixer->SetVolume(voice, volume);
    SDL_UnlockAudioDevice(_device);
}

}   // namespace br
