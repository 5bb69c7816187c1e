#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace br {

// A sound: mono float PCM in [-1, 1] at a sample rate. Clips are made by code (tests) or
// synthesised from a small recipe, so the game ships no sample files.
class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;
    static constexpr float kMaxDuration = 10.0f;   // seconds; keeps a typo from allocating gigabytes

    AudioClip() = default;
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);

    const std::string& Name() const { return _name; }
    // A clip made with Deferred is synthesised here, the first time its samples are read (on
    // the game thread: the first play through a real audio device).
    const std::vector<float>& Samples() const;
    std::size_t SampleCount() const { return _count; }   // known without synthesising
    int SampleRate() const { return _sampleRate; }
    float Duration() const;   // seconds

    // Synthesises a clip from a recipe object:
    //   waveform        "sine" | "square" | "saw" | "noise"   (default "sine")
    //   frequencyStart  Hz, > 0 and at most half the sample rate   (required)
    //   frequencyEnd    Hz, the same limits; the pitch glides linearly (default frequencyStart)
    //   duration        seconds, (0, 10]   (required)
    //   attack, decay   seconds of linear fade in at the start and out at the end (default 0);
    //                   together at most the duration
    //   volume          peak amplitude, [0, 1] (default 1)
    //   sampleRate      Hz, 8000..96000 (default 44100)
    // Noise holds a new random value each period of the frequency, from a generator seeded by
    // the clip's name: the same recipe gives the same samples, and the game's shared random
    // sequence is not disturbed. Throws std::invalid_argument naming the field at fault.
    //
    // A recipe can also be made of recipes (a jingle, the music loop):
    //   sequence        [recipe or {"rest": seconds}, ...] played one after another
    //   layers          [recipe, ...] played together (the longest sets the length)
    //   volume          scales the whole, [0, 1] (default 1); sampleRate as above, shared by
    //                   every part. Parts may themselves be sequences or layers; the whole is
    //                   at most kMaxDuration long and limited to [-1, 1].
    static AudioClip FromRecipe(std::string name, const nlohmann::json& recipe);
    // The same checks, the same length and, once read, the same samples as FromRecipe, but
    // nothing is synthesised until Samples() is first called: a run that never plays a sound
    // (headless) never pays for it.
    static AudioClip Deferred(std::string name, const nlohmann::json& recipe);

private:
    static AudioClip Build(std::string name, const nlohmann::json& recipe, bool synthesize);
    static AudioClip Compose(std::string name, const nlohmann::json& recipe, bool synthesize);
    std::string _name;
    mutable std::vector<float> _samples;
    std::size_t _count = 0;
    int _sampleRate = kDefaultSampleRate;
    mutable std::shared_ptr<const nlohmann::json> _recipe;   // until synthesised
};

}   // namespace br
