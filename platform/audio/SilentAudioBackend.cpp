/*
 * Keeps a list of voices with their end times instead of making sound. Time moves on here only
 * through Play, whose gameTime decides which one-time voices have ended, so IsLive and
 * LiveVoiceCount can still include a finished clip until the next request.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"

namespace br {

VoiceId SilentAudioBackend::Play(const AudioClip& clip, float volume, bool loop, double gameTime) {
    // One-time voices that ended before this request are dropped, so a long headless run
    // keeps only what could still be sounding.
    std::erase_if(_voices, [gameTime](const Voice& v) { return !v.loop && v.endTime <= gameTime; });
    // Id 0 is skipped if the counter wraps, since AudioPlayer takes 0 for no voice.
    VoiceId id = ++_lastId;
    if (id == 0) id = ++_lastId;
    // A 2 s clip requested at 5.0 ends at 7.0; for a loop the end time is not used.
    _voices.push_back({id, volume, loop, gameTime + clip.Duration()});
    if (_record) _played.push_back({clip.Name(), volume, gameTime, loop, id});
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    for (Voice& v : _voices)
        if (v.id == voice) v.volume = volume;
}

bool SilentAudioBackend::IsLive(VoiceId voice) const {
    return std::any_of(_voices.begin(), _voices.end(), [voice](const Voice& v) { return v.id == voice; });
}

float SilentAudioBackend::VoiceVolume(VoiceId voice) const {
    for (const Voice& v : _voices)
        if (v.id == voice) return v.volume;
    return -1.0f;
}

}   // namespace br
