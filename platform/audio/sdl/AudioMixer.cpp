/*
 * Mixes a fixed table of voices into interleaved float output. Play fills a slot with a shared
 * copy of the clip's samples and a resampling step; Stop and SetVolume only change a voice's
 * target, and Mix moves the volume towards it frame by frame. Mix is also what frees a slot, once
 * a one-shot runs out or a stopping voice reaches silence, so a stopped voice stays in the table
 * until then.
 */
#include "platform/audio/sdl/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace br {

AudioMixer::AudioMixer(int outputRate, int channels)
    : _rate(std::max(outputRate, 1)), _channels(std::clamp(channels, 1, 8)),
      _ramp(1.0f / std::max(0.005f * static_cast<float>(_rate), 1.0f)) {}

// Voices of the same clip share one copy, and each voice's shared_ptr keeps that copy alive while
// it plays.
std::shared_ptr<const std::vector<float>> AudioMixer::SamplesOf(const AudioClip& clip) {
    for (const Samples& s : _cache)
        if (s.clip == &clip && s.count == clip.Samples().size() && s.rate == clip.SampleRate()) return s.data;
    auto data = std::make_shared<const std::vector<float>>(clip.Samples());
    _cache.push_back({&clip, clip.Samples().size(), data, clip.SampleRate()});
    return data;
}

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    // Free slots carry id 0, so looking up 0 would otherwise return an unused voice.
    if (id == 0) return nullptr;
    for (Voice& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    if (id == 0) return nullptr;
    for (const Voice& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}

VoiceId AudioMixer::Play(const AudioClip& clip, float volume, bool loop) {
    if (clip.Samples().empty()) return 0;
    Voice* slot = nullptr;
    for (Voice& v : _voices)
        if (v.id == 0) {
            slot = &v;
            break;
        }
    if (!slot) {
        // Full: the oldest one-shot gives way (music and other loops keep playing).
        for (Voice& v : _voices)
            if (!v.loop && (!slot || v.started < slot->started)) slot = &v;
        // Every slot holds a loop, so the new sound is refused with id 0.
        if (!slot) return 0;
    }
    Voice v;
    v.id = ++_lastId;
    if (v.id == 0) v.id = ++_lastId;
    v.samples = SamplesOf(clip);
    // A 22050 Hz clip on a 44100 Hz device steps 0.5 samples per frame, so it keeps its pitch and
    // length.
    v.step = static_cast<double>(clip.SampleRate()) / static_cast<double>(_rate);
    v.target = std::clamp(volume, 0.0f, 1.0f);
    // One-shots start at full volume (their recipes shape their own attack); loops fade in.
    v.volume = loop ? 0.0f : v.target;
    v.loop = loop;
    v.started = ++_plays;
    *slot = std::move(v);
    return slot->id;
}

void AudioMixer::Stop(VoiceId id) {
    if (Voice* v = Find(id)) {
        v->stopping = true;
        v->target = 0.0f;
    }
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
    // A stopping voice is left alone, as a new target would bring it back from its fade.
    if (Voice* v = Find(id); v && !v->stopping) v->target = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioMixer::IsPlaying(VoiceId id) const { return Find(id) != nullptr; }

std::size_t AudioMixer::VoiceCount() const {
    return static_cast<std::size_t>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.id != 0; }));
}

void AudioMixer::Mix(float* out, int frames) {
    const std::size_t n = static_cast<std::size_t>(std::max(frames, 0)) * static_cast<std::size_t>(_channels);
    std::fill(out, out + n, 0.0f);
    for (Voice& v : _voices) {
        if (v.id == 0) continue;
        const std::vector<float>& s = *v.samples;
        const double length = static_cast<double>(s.size());
        for (int f = 0; f < frames; ++f) {
            if (v.position >= length) {
                if (!v.loop) break;
                // Keeps the overshoot, so the loop does not drift: position 100.5 in a clip of 100
                // samples becomes 0.5.
                v.position = std::fmod(v.position, length);
            }
            const auto i = static_cast<std::size_t>(v.position);
            const double frac = v.position - static_cast<double>(i);
            const float a = s[i];
            // Past the last sample a loop blends into its first one and a one-shot into silence.
            const float b = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
            const float sample = a + (b - a) * static_cast<float>(frac);
            if (v.volume < v.target)
                v.volume = std::min(v.target, v.volume + _ramp);
            else if (v.volume > v.target)
                v.volume = std::max(v.target, v.volume - _ramp);
            const float value = sample * v.volume;
            for (int c = 0; c < _channels; ++c)
                out[static_cast<std::size_t>(f) * static_cast<std::size_t>(_channels) + static_cast<std::size_t>(c)] +=
                    value;
            v.position += v.step;
            if (v.stopping && v.volume <= 0.0f) break;
        }
        const bool ended = (!v.loop && v.position >= length) || (v.stopping && v.volume <= 0.0f);
        // Resetting the slot sets its id to 0 and lets go of the samples.
        if (ended) v = Voice{};
    }
    // Many sounds at once must not wrap around: a soft knee above 0.8.
    for (std::size_t i = 0; i < n; ++i) {
        const float x = out[i];
        const float ax = std::abs(x);
        // The sum approaches 1 without passing it: 1.0 becomes about 0.95, and 2.0 almost exactly
        // 1.0.
        if (ax > 0.8f) out[i] = std::copysign(0.8f + 0.2f * std::tanh((ax - 0.8f) / 0.2f), x);
    }
}

}   // namespace br
