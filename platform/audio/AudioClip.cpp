/*
 * Synthesizes sounds from JSON recipes. Build makes a single tone and passes a recipe with parts
 * to Compose, which calls Build again for each part, so compositions can nest. Both also run
 * without synthesizing, when they check the recipe and count its samples only; Deferred uses this,
 * and Samples does the real work at its first call. A recipe that cannot be used throws
 * std::invalid_argument naming the clip and the field.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace br {
namespace {

using nlohmann::json;

enum class Waveform { Sine, Square, Saw, Noise };

[[noreturn]] void Fail(const std::string& clip, const std::string& field, const std::string& reason) {
    throw std::invalid_argument("sound \"" + clip + "\": " + field + " " + reason);
}

double Number(const std::string& clip, const json& recipe, const char* field, double fallback, bool required) {
    auto it = recipe.find(field);
    if (it == recipe.end()) {
        if (required) Fail(clip, field, "is missing");
        return fallback;
    }
    if (!it->is_number()) Fail(clip, field, "must be a number");
    double v = it->get<double>();
    if (!std::isfinite(v)) Fail(clip, field, "must be finite");
    return v;
}

// With openLow the lower bound itself is refused: a duration of 0 fails, while an attack of 0
// passes.
void CheckRange(const std::string& clip, const char* field, double v, double lo, double hi, bool openLow = false) {
    if (v > hi || v < lo || (openLow && v == lo))
        Fail(clip, field,
             "is " + std::to_string(v) + ", outside " + (openLow ? "(" : "[") + std::to_string(lo) + ", " +
                 std::to_string(hi) + "]");
}

// Seeding from the name gives a noise sound the same samples at every run. Zero is replaced
// because xorshift would never leave it.
std::uint32_t NameSeed(const std::string& name) {
    std::uint32_t h = 2166136261u;   // FNV-1a
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h ? h : 1u;
}

}   // namespace

// The count is read from the member, since the parameter has been moved from. A rate of 0 or less
// becomes the default, so Duration never divides by zero.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : _name(std::move(name)), _samples(std::move(samples)), _count(_samples.size()),
      _sampleRate(sampleRate > 0 ? sampleRate : kDefaultSampleRate) {}

float AudioClip::Duration() const { return static_cast<float>(static_cast<double>(_count) / _sampleRate); }

const std::vector<float>& AudioClip::Samples() const {
    if (_recipe) {
        // The recipe is dropped only after Build succeeds. The sample count needs no update,
        // because both modes of Build compute it the same way.
        _samples = Build(_name, *_recipe, true)._samples;
        _recipe.reset();
    }
    return _samples;
}

AudioClip AudioClip::FromRecipe(std::string name, const json& recipe) { return Build(std::move(name), recipe, true); }

AudioClip AudioClip::Deferred(std::string name, const json& recipe) {
    // Building without samples reports a bad recipe here rather than at the first Samples call,
    // and makes Duration right from the start.
    AudioClip clip = Build(std::move(name), recipe, false);
    clip._recipe = std::make_shared<const json>(recipe);
    return clip;
}

// A recipe of recipes: parts one after another ("sequence", where {"rest": seconds} is a
// silence) or all at once ("layers"), scaled by "volume", at one sample rate.
AudioClip AudioClip::Compose(std::string name, const json& recipe, bool synthesize) {
    const bool sequence = recipe.contains("sequence");
    if (sequence && recipe.contains("layers")) Fail(name, "recipe", "has both sequence and layers");
    const char* key = sequence ? "sequence" : "layers";
    for (auto it = recipe.begin(); it != recipe.end(); ++it)
        if (it.key() != key && it.key() != "volume" && it.key() != "sampleRate")
            Fail(name, "field \"" + it.key() + "\"", std::string("is not a field of a ") + key);
    const json& parts = recipe.at(key);
    if (!parts.is_array() || parts.empty()) Fail(name, key, "must be a list of recipes");
    const double rateD = Number(name, recipe, "sampleRate", kDefaultSampleRate, false);
    CheckRange(name, "sampleRate", rateD, 8000, 96000);
    const int rate = static_cast<int>(rateD);
    const double volume = Number(name, recipe, "volume", 1, false);
    CheckRange(name, "volume", volume, 0, 1);

    std::vector<float> out;
    std::size_t total = 0;
    // One sample beyond the limit is allowed, because each part is rounded to whole samples on its
    // own.
    const auto limit = static_cast<std::size_t>(kMaxDuration * rate) + 1;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The second part of "jump" is named "jump[1]". The name appears in errors and also seeds
        // the noise, so noise parts of one sound differ.
        const std::string part = name + "[" + std::to_string(i) + "]";
        const json& r = parts[i];
        std::vector<float> samples;
        std::size_t count = 0;
        if (r.is_object() && r.size() == 1 && r.contains("rest")) {
            const double rest = Number(part, r, "rest", 0, true);
            CheckRange(part, "rest", rest, 0, kMaxDuration, true);
            count = static_cast<std::size_t>(std::llround(rest * rate));
            if (synthesize) samples.assign(count, 0.0f);
        } else {
            AudioClip clip = Build(part, r, synthesize);
            // Parts are not resampled. One without its own sampleRate gets the default, so a sound
            // at another rate must state it in each part too.
            if (clip.SampleRate() != rate)
                Fail(part, "sampleRate", "differs from the whole sound's " + std::to_string(rate));
            count = clip._count;
            samples = std::move(clip._samples);
        }
        // Parts of 100 and 300 samples make 400 in a sequence and 300 as layers.
        total = sequence ? total + count : std::max(total, count);
        if (synthesize) {
            if (sequence) {
                out.insert(out.end(), samples.begin(), samples.end());
            } else {
                if (out.size() < samples.size()) out.resize(samples.size(), 0.0f);
                for (std::size_t k = 0; k < samples.size(); ++k) out[k] += samples[k];
            }
        }
        // Checked after each part, so a long list stops early instead of filling memory.
        if (total > limit)
            Fail(name, key, "is longer than " + std::to_string(static_cast<int>(kMaxDuration)) + " seconds");
    }
    // Scaling comes after the sum and before the clamp: two layers at 0.8 with volume 0.5 give
    // 0.8, while volume 1 gives 1.6, cut to 1.
    for (float& v : out) v = static_cast<float>(std::clamp(static_cast<double>(v) * volume, -1.0, 1.0));
    AudioClip whole(std::move(name), std::move(out), rate);
    // Without synthesis the sample list is empty, and the constructor would have counted 0.
    whole._count = total;
    return whole;
}

AudioClip AudioClip::Build(std::string name, const json& recipe, bool synthesize) {
    if (!recipe.is_object()) Fail(name, "recipe", "must be a JSON object");
    if (recipe.contains("sequence") || recipe.contains("layers")) return Compose(std::move(name), recipe, synthesize);
    static const char* const kFields[] = {"waveform", "frequencyStart", "frequencyEnd", "duration",
                                          "attack",   "decay",          "volume",       "sampleRate"};
    for (auto it = recipe.begin(); it != recipe.end(); ++it) {
        bool known = false;
        for (const char* f : kFields) known = known || it.key() == f;
        if (!known) Fail(name, "field \"" + it.key() + "\"", "is not a recipe field");
    }

    Waveform wave = Waveform::Sine;
    if (auto it = recipe.find("waveform"); it != recipe.end()) {
        if (!it->is_string()) Fail(name, "waveform", "must be a string");
        const std::string w = it->get<std::string>();
        if (w == "sine")
            wave = Waveform::Sine;
        else if (w == "square")
            wave = Waveform::Square;
        else if (w == "saw")
            wave = Waveform::Saw;
        else if (w == "noise")
            wave = Waveform::Noise;
        else
            Fail(name, "waveform", "\"" + w + "\" is not one of sine, square, saw, noise");
    }

    const double rateD = Number(name, recipe, "sampleRate", kDefaultSampleRate, false);
    CheckRange(name, "sampleRate", rateD, 8000, 96000);
    const int rate = static_cast<int>(rateD);
    // Frequencies stop at half the sample rate, above which a tone would alias to a lower one.
    const double nyquist = rate / 2.0;
    const double f0 = Number(name, recipe, "frequencyStart", 0, true);
    CheckRange(name, "frequencyStart", f0, 0, nyquist, true);
    const double f1 = Number(name, recipe, "frequencyEnd", f0, false);
    CheckRange(name, "frequencyEnd", f1, 0, nyquist, true);
    const double duration = Number(name, recipe, "duration", 0, true);
    CheckRange(name, "duration", duration, 0, kMaxDuration, true);
    const double attack = Number(name, recipe, "attack", 0, false);
    CheckRange(name, "attack", attack, 0, duration);
    const double decay = Number(name, recipe, "decay", 0, false);
    CheckRange(name, "decay", decay, 0, duration);
    // The tolerance absorbs rounding: in doubles, 0.1 + 0.2 is slightly more than 0.3 and must
    // still fit a duration of 0.3.
    if (attack + decay > duration + 1e-9) Fail(name, "attack + decay", "is longer than the duration");
    const double volume = Number(name, recipe, "volume", 1, false);
    CheckRange(name, "volume", volume, 0, 1);

    const auto count = static_cast<std::size_t>(std::llround(duration * rate));
    if (!synthesize) {
        AudioClip clip(std::move(name), {}, rate);
        // At least one sample, the same rule as in the synthesis below; the two must agree or a
        // deferred clip's duration would be wrong.
        clip._count = count > 0 ? count : 1;
        return clip;
    }
    std::vector<float> samples(count > 0 ? count : 1);
    std::uint32_t noiseState = NameSeed(name);
    auto nextNoise = [&noiseState] {
        noiseState ^= noiseState << 13;   // xorshift32
        noiseState ^= noiseState >> 17;
        noiseState ^= noiseState << 5;
        // Dividing by 2^31 and subtracting 1 maps the 32-bit state to the range from -1 to 1.
        return static_cast<float>(noiseState) / 2147483648.0f - 1.0f;
    };
    // Noise holds one value for a whole cycle, so the frequency sets how fast it changes: at 1000
    // Hz and 44100 samples a second, about every 44 samples.
    float held = nextNoise();
    double phase = 0.0;   // in cycles, [0, 1)
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0.0;
        switch (wave) {
        case Waveform::Sine: v = std::sin(2.0 * std::numbers::pi * phase); break;
        case Waveform::Square: v = phase < 0.5 ? 1.0 : -1.0; break;
        case Waveform::Saw: v = 2.0 * phase - 1.0; break;
        case Waveform::Noise: v = held; break;
        }
        double env = 1.0;
        // The lower of the two ramps wins. With duration 1, attack 0.1 and decay 0.2, the envelope
        // is 0.5 at 0.05 s, 1 in the middle and 0.5 again at 0.9 s.
        if (attack > 0.0) env = std::min(env, t / attack);
        if (decay > 0.0) env = std::min(env, (duration - t) / decay);
        samples[i] = static_cast<float>(v * std::clamp(env, 0.0, 1.0) * volume);

        // Accumulating the phase (rather than sin(2*pi*f(t)*t)) keeps a glide free of jumps.
        const double f = f0 + (f1 - f0) * (t / duration);
        // The frequency is at most half the rate, so a step is at most half a cycle and no cycle
        // is skipped.
        phase += f / rate;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            held = nextNoise();
        }
    }
    return AudioClip(std::move(name), std::move(samples), rate);
}

}   // namespace br
