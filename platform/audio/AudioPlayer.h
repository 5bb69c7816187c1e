#pragma once
#include <cstdint>

#include "platform/audio/AudioBackend.h"
#include "platform/scene/Component.h"

namespace br {

class AudioClip;

// The engine's sound player: plays its own clip (once or looping) at its volume, and one-time
// sounds on top at a scale of that volume. Sounds go to AudioBackend::Current(). A player that
// is disabled, or whose object is inactive, plays nothing; disabling it stops its own clip.
class AudioPlayer : public Component {
public:
    const AudioClip* clip = nullptr;
    bool loop = false;
    bool playOnEnable = false;   // background music: starts whenever the player is enabled

    float Volume() const { return _volume; }
    // Clamped to [0, 1]; a clip that is playing changes at once.
    void SetVolume(float volume);

    // Starts `clip` from its beginning (restarting it if it was playing).
    void Play();
    void Stop();
    // The own clip is playing: a looping clip until Stop, a one-time clip for its duration of
    // game time. One-time sounds from PlayOneShot do not count.
    bool IsPlaying() const;

    // Plays `oneShot` once at Volume() x volumeScale (the product limited to [0, 1]) without
    // touching the own clip. A null clip is ignored.
    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool BackendStillOurs() const;
    double Now() const;

    float _volume = 1.0f;
    VoiceId _voice = 0;
    std::uint64_t _voiceGeneration = 0;
    bool _playing = false;
    bool _playingLoop = false;
    double _startTime = 0.0;
    float _playingDuration = 0.0f;
};

}   // namespace br
