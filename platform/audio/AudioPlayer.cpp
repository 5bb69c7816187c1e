/*
 * Turns a component's play, stop and volume calls into voices on the current AudioBackend. Play
 * records the voice, the backend generation and the start time. Stop and SetVolume use that voice
 * only while the generation is unchanged, and IsPlaying is judged from the player's own flags and
 * scene time, without asking the backend.
 */
#include "platform/audio/AudioPlayer.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Scene.h"

namespace br {

double AudioPlayer::Now() const { return GetScene().Time(); }

bool AudioPlayer::BackendStillOurs() const { return _voice != 0 && _voiceGeneration == AudioBackend::Generation(); }

void AudioPlayer::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_playing && BackendStillOurs()) AudioBackend::Current().SetVolume(_voice, _volume);
}

void AudioPlayer::Play() {
    // Comes before the checks, so Play without a clip or while inactive still ends the old sound.
    Stop();
    if (!clip || !IsActiveAndEnabled()) return;
    _voice = AudioBackend::Current().Play(*clip, _volume, loop, Now());
    _voiceGeneration = AudioBackend::Generation();
    _playing = true;
    _playingLoop = loop;
    _startTime = Now();
    _playingDuration = clip->Duration();
}

void AudioPlayer::Stop() {
    if (_playing && BackendStillOurs()) AudioBackend::Current().Stop(_voice);
    _playing = false;
    _voice = 0;
}

bool AudioPlayer::IsPlaying() const {
    if (!_playing) return false;
    // A one-time clip of 1.5 s started at 10.0 counts as playing until just before 11.5.
    return _playingLoop || Now() < _startTime + _playingDuration;
}

void AudioPlayer::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!oneShot || !IsActiveAndEnabled()) return;
    const float volume = std::clamp(_volume * volumeScale, 0.0f, 1.0f);
    // The voice id is dropped, so Stop and SetVolume do not reach a one-shot.
    AudioBackend::Current().Play(*oneShot, volume, false, Now());
}

void AudioPlayer::OnEnable() {
    if (playOnEnable) Play();
}

void AudioPlayer::OnDisable() { Stop(); }

}   // namespace br
