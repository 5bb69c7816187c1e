#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace br {

// One sound handed to the backend.
struct PlayedSound {
    std::string clip;   // the clip's name
    float volume = 0.0f;
    double time = 0.0;   // game time of the request
    bool loop = false;
    VoiceId voice = 0;
};

// The headless backend: plays nothing, keeps track of the voices it was given and, when
// recording, of every sound requested, for tests to read.
class SilentAudioBackend : public AudioBackend {
public:
    // Room for as many voices as a busy race keeps sounding at once, so playing allocates
    // nothing while it runs.
    static constexpr std::size_t kVoiceRoom = 64;

    explicit SilentAudioBackend(bool record = true) : _record(record) { _voices.reserve(kVoiceRoom); }

    VoiceId Play(const AudioClip& clip, float volume, bool loop, double gameTime) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;

    const std::vector<PlayedSound>& Played() const { return _played; }
    void Clear() { _played.clear(); }

    // A voice is live from Play until Stop, or until its clip has ended (for a one-time voice,
    // judged by the game time of later requests).
    bool IsLive(VoiceId voice) const;
    // The live voice's current volume; -1 for a voice that is not live.
    float VoiceVolume(VoiceId voice) const;
    std::size_t LiveVoiceCount() const { return _voices.size(); }

private:
    struct Voice {
        VoiceId id;
        float volume;
        bool loop;
        double endTime;
    };
    bool _record;
    VoiceId _lastId = 0;
    std::vector<PlayedSound> _played;
    std::vector<Voice> _voices;
};

}   // namespace br
