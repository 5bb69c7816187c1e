/*
 * Stores colour and alpha keys as two independent tracks and samples them at a time. SetKeys,
 * which the constructors also use, cuts each track to the inline capacity and sorts it; Sample
 * relies on that order. Evaluate samples both tracks and joins them into one colour.
 */
#include "platform/render/Gradient.h"

#include <algorithm>

namespace br {
namespace {

template <class Key, class Value> Value Sample(std::span<const Key> keys, float t, Value fallback,
                                               Value (*get)(const Key&), Value (*mix)(Value, Value, float)) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // The first key at or after t ends the segment: keys at 0.2 and 0.6 with t = 0.3 give f =
        // 0.25. Two keys at the same time make a hard step, the earlier one applying up to and
        // including that time and the later one after it.
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return mix(get(keys[i - 1]), get(keys[i]), f);
        }
    }
    return get(keys.back());
}

// Stable, in place: std::stable_sort would take a heap buffer for a handful of keys.
template <class Key> void SortByTime(Key* keys, std::size_t count) {
    // The strict comparison leaves equal times in the order given, which decides the direction of
    // a hard step.
    for (std::size_t i = 1; i < count; ++i)
        for (std::size_t j = i; j > 0 && keys[j].time < keys[j - 1].time; --j) std::swap(keys[j], keys[j - 1]);
}

}   // namespace

Gradient::Gradient() {
    const GradientColorKey c[] = {{Color::White(), 0.0f}};
    const GradientAlphaKey a[] = {{1.0f, 0.0f}};
    SetKeys(c, a);
}

Gradient::Gradient(std::initializer_list<GradientColorKey> colorKeys,
                   std::initializer_list<GradientAlphaKey> alphaKeys) {
    SetKeys(std::span(colorKeys.begin(), colorKeys.size()), std::span(alphaKeys.begin(), alphaKeys.size()));
}

Gradient Gradient::TwoColor(const Color& start, const Color& end) {
    return Gradient({{start, 0.0f}, {end, 1.0f}}, {{start.a, 0.0f}, {end.a, 1.0f}});
}

void Gradient::SetKeys(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys) {
    // The cut comes before the sort, so the first kMaxKeys in the caller's order survive, not the
    // earliest by time.
    _colorCount = std::min(colorKeys.size(), kMaxKeys);
    std::copy_n(colorKeys.begin(), _colorCount, _colors.begin());
    SortByTime(_colors.data(), _colorCount);
    _alphaCount = std::min(alphaKeys.size(), kMaxKeys);
    std::copy_n(alphaKeys.begin(), _alphaCount, _alphas.begin());
    SortByTime(_alphas.data(), _alphaCount);
}

Color Gradient::Evaluate(float time) const {
    // The template arguments are spelled out because lambdas convert to the function pointers but
    // cannot be deduced as them.
    Color c = Sample<GradientColorKey, Color>(
        ColorKeys(), time, Color::White(), [](const GradientColorKey& k) { return k.color; },
        [](Color a, Color b, float f) { return Color::Lerp(a, b, f); });
    // Replaces the alpha blended from the colour keys, which is why TwoColor passes each alpha
    // again as an alpha key.
    c.a = Sample<GradientAlphaKey, float>(
        AlphaKeys(), time, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float f) { return a + (b - a) * f; });
    return c;
}

bool operator==(const Gradient& a, const Gradient& b) {
    auto ck = [](const GradientColorKey& x, const GradientColorKey& y) {
        return x.color == y.color && x.time == y.time;
    };
    auto ak = [](const GradientAlphaKey& x, const GradientAlphaKey& y) {
        return x.alpha == y.alpha && x.time == y.time;
    };
    // Compares only the keys in use, so leftovers in the arrays from a longer earlier set do not
    // matter.
    return std::equal(a.ColorKeys().begin(), a.ColorKeys().end(), b.ColorKeys().begin(), b.ColorKeys().end(), ck) &&
        std::equal(a.AlphaKeys().begin(), a.AlphaKeys().end(), b.AlphaKeys().begin(), b.AlphaKeys().end(), ak);
}

}   // namespace br
