#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace br {

// Mixes the game's voices into interleaved float frames at the device's rate. Each voice
// plays a copy of its clip's samples (clips belong to the game's sound library, which may go
// before the last voice ends), resampled by linear interpolation, with short volume ramps so
// starts, stops and changes do not click. A fixed voice table: when it is full a new sound
// takes the place of the oldest one-shot. Not thread-safe: the SDL backend holds the audio
// device's lock around every call.
class AudioMixer {
public:
    static constexpr std::size_t kMaxVoices = 32;

    AudioMixer(int outputRate, int channels);

    VoiceId Play(const AudioClip& clip, float volume, bool loop);
    void Stop(VoiceId voice);
    void SetVolume(VoiceId voice, float volume);
    bool IsPlaying(VoiceId voice) const;
    std::size_t VoiceCount() const;

    // Fills `frames` frames (frames x channels floats), replacing what was there.
    void Mix(float* out, int frames);

    int OutputRate() const { return _rate; }
    int Channels() const { return _channels; }

private:
    struct Samples {
        const AudioClip* clip;   // only compared, never read after the copy
        std::size_t count;
        std::shared_ptr<const std::vector<float>> data;
        int rate;
    };
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const std::vector<float>> samples;
        double position = 0.0;   // in clip samples
        double step = 1.0;       // clip samples per output frame
        float volume = 0.0f;     // now
        float target = 0.0f;     // ramping towards
        bool loop = false;
        bool stopping = false;   // ramping down to silence, then gone
        std::uint64_t started = 0;
    };
    std::shared_ptr<const std::vector<float>> SamplesOf(const AudioClip& clip);
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    int _rate;
    int _channels;
    float _ramp;   // volume change per frame
    std::array<Voice, kMaxVoices> _voices{};
    std::vector<Samples> _cache;
    VoiceId _lastId = 0;
    std::uint64_t _plays = 0;
};

}   // namespace br
