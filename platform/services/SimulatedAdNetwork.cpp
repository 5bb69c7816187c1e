/*
 * Simulates an ad network whose time advances only through Update. Load marks a type's slot as
 * loading; once the delay has built up, a seeded draw decides whether the slot becomes ready or
 * the request goes unfilled. Show uses up a ready full-screen ad and starts its countdown, which
 * ends in Finish, through Update or CloseShownAd, where the listeners are told. One full-screen ad
 * runs at a time, while a banner has no countdown and keeps its slot ready. Init resets this state
 * and must run before the file's settings apply.
 */
#include "platform/services/SimulatedAdNetwork.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace br {
namespace {

// Update visits the types in this order, so when two loads fall due in one step the earlier type
// takes the earlier fill draw. Reordering would change which requests are filled for a given seed.
constexpr AdType kTypes[] = {AdType::Rewarded, AdType::Interstitial, AdType::Banner};

bool IsFullScreen(AdType type) { return type != AdType::Banner; }

// The type as a log line says it: "interstitial", "rewarded".
const char* LowerName(AdType type) {
    switch (type) {
    case AdType::Rewarded: return "rewarded";
    case AdType::Interstitial: return "interstitial";
    case AdType::Banner: return "banner";
    }
    return "unknown";
}

// 3, 2.5, 0.25: as a person writes a number, without six trailing zeros.
std::string Plain(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// Reads one number of the settings file into `out` when it is present and within [min, max].
template <class T> void ReadNumber(const nlohmann::json& json, const std::filesystem::path& file, const char* key,
                                   double min, double max, T& out) {
    auto it = json.find(key);
    if (it == json.end()) return;
    // The type is tested first because get<double>() throws on a value that is not a number. A
    // refused value leaves `out` untouched, so the log can name it as the number in use.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min || it->get<double>() > max) {
        Log::Error(file.string() + ": " + key + " must be a number from " + Plain(min) + " to " + Plain(max) +
                   "; using " + Plain(static_cast<double>(out)));
        return;
    }
    out = static_cast<T>(it->get<double>());
}

}   // namespace

SimulatedAdSettings SimulatedAdSettings::Load(const std::filesystem::path& file) {
    SimulatedAdSettings s;
    std::string text, problem;
    if (!ReadTextFile(file, JsonLimits{}.maxBytes, text, problem)) {
        Log::Error(file.string() + ": cannot read the ad settings; using the defaults");
        return s;
    }
    nlohmann::json json;
    JsonProblem bad;
    if (!ParseJson(text, JsonLimits{}, json, bad)) {
        Log::Error(file.string() + ": not JSON (" + bad.Format("").substr(2) + "); using the default ad settings");
        return s;
    }
    if (!json.is_object()) {
        Log::Error(file.string() + ": not a JSON object; using the default ad settings");
        return s;
    }
    // Keys are checked one by one, so a bad value costs only its own setting and the rest of the
    // file still applies.
    ReadNumber(json, file, "fillRate", 0.0, 1.0, s.fillRate);
    ReadNumber(json, file, "loadDelaySeconds", 0.0, 3600.0, s.loadDelaySeconds);
    ReadNumber(json, file, "rewardedSeconds", 0.0, 3600.0, s.rewardedSeconds);
    ReadNumber(json, file, "interstitialSeconds", 0.0, 3600.0, s.interstitialSeconds);
    // The lower bound is -1 rather than 0 because a negative close time means the button is not
    // offered at all.
    ReadNumber(json, file, "rewardedCloseAfterSeconds", -1.0, 3600.0, s.rewardedCloseAfterSeconds);
    ReadNumber(json, file, "interstitialCloseAfterSeconds", -1.0, 3600.0, s.interstitialCloseAfterSeconds);
    if (auto it = json.find("reloadAfterShow"); it != json.end()) {
        if (it->is_boolean())
            s.reloadAfterShow = it->get<bool>();
        else
            Log::Error(file.string() + ": reloadAfterShow must be true or false; using true");
    }
    if (auto it = json.find("seed"); it != json.end()) {
        // True only for an integer written without a minus sign: -1, 1.0 and "1" are all refused.
        if (it->is_number_unsigned())
            s.seed = it->get<std::uint64_t>();
        else
            Log::Error(file.string() + ": seed must be a whole number of 0 or more; using 1");
    }
    return s;
}

SimulatedAdNetwork::SimulatedAdNetwork() = default;

SimulatedAdNetwork::SimulatedAdNetwork(const SimulatedAdSettings& settings) : _readFile(false), _settings(settings) {}

void SimulatedAdNetwork::Init(std::function<void()> onInitialised) {
    if (_readFile) _settings = SimulatedAdSettings::Load(Paths::Asset("config/ads.json"));
    _slots = {};
    // An ad still showing is dropped here without onCompleted or onClosed.
    _shown.reset();
    _remaining = 0.0f;
    _bannerShown = false;
    _fillState = _settings.seed;
    // Called before Init returns but after the reset, so the callback can already request ads
    // without losing them.
    if (onInitialised) onInitialised();
}

void SimulatedAdNetwork::Load(AdType type) {
    Slot& slot = SlotOf(type);
    // A repeated request neither restarts the delay nor costs another fill draw.
    if (slot.loading || slot.ready) return;
    slot.loading = true;
    slot.elapsed = 0.0f;
}

bool SimulatedAdNetwork::IsReady(AdType type) const { return SlotOf(type).ready; }

float SimulatedAdNetwork::DurationSeconds(AdType type) const {
    switch (type) {
    case AdType::Rewarded: return _settings.rewardedSeconds;
    case AdType::Interstitial: return _settings.interstitialSeconds;
    case AdType::Banner: return 0.0f;
    }
    return 0.0f;
}

bool SimulatedAdNetwork::Show(AdType type) {
    Slot& slot = SlotOf(type);
    if (!slot.ready) return false;
    // A banner leaves _shown alone and its slot ready, so it can be on screen together with a
    // full-screen ad.
    if (!IsFullScreen(type)) {
        _bannerShown = true;
        return true;
    }
    // Refusing before the slot is touched keeps this ad ready for when the current one ends.
    if (_shown) return false;
    // Must be cleared before the Load below, which returns at once for a slot that is still ready.
    slot.ready = false;
    _shown = type;
    _remaining = DurationSeconds(type);
    // Formatted on the stack: an ad starts in the middle of a race.
    char line[96];
    std::snprintf(line, sizeof line, "Ads: showing %s %s ad for %g s", type == AdType::Interstitial ? "an" : "a",
                  LowerName(type), static_cast<double>(_remaining));
    Log::Info(line);
    // The next ad loads while this one runs: with the default 1 s delay it can be ready before a 5
    // s rewarded ad ends.
    if (_settings.reloadAfterShow) Load(type);
    return true;
}

void SimulatedAdNetwork::Update(float realSeconds) {
    // A negative, infinite or NaN step counts as 0, so timers cannot run backwards or turn into
    // NaN. A load with no delay still finishes on such a step.
    const float dt = std::isfinite(realSeconds) && realSeconds > 0.0f ? realSeconds : 0.0f;
    for (AdType type : kTypes) {
        Slot& slot = SlotOf(type);
        if (!slot.loading) continue;
        slot.elapsed += dt;
        // The small tolerance absorbs rounding from adding up many frame steps: 0.9999995 s counts
        // as having reached a 1 s delay.
        if (slot.elapsed + 1e-6f < _settings.loadDelaySeconds) continue;
        // Without a fill the slot ends up neither loading nor ready, so a later Load starts a new
        // request with its own draw.
        slot.loading = false;
        // The slot is settled before listeners run: they may ask for the next ad at once.
        if (DrawFill()) {
            slot.ready = true;
            onLoaded.Invoke(type);
        } else {
            char line[64];
            std::snprintf(line, sizeof line, "Ads: no %s ad to fill the request", LowerName(type));
            Log::Info(line);
        }
    }
    if (_shown) {
        _remaining -= dt;
        if (_remaining <= 1e-6f) Finish(true);
    }
}

bool SimulatedAdNetwork::CanCloseShownAd() const {
    if (!_shown) return false;
    const float after =
        *_shown == AdType::Rewarded ? _settings.rewardedCloseAfterSeconds : _settings.interstitialCloseAfterSeconds;
    // The time already run is the duration minus what remains. With the defaults, an interstitial
    // with 1.9 s of its 3 s left has run 1.1 s, past its 1 s limit, so it can be closed; a
    // rewarded ad's -1 fails the first test.
    return after >= 0.0f && DurationSeconds(*_shown) - _remaining + 1e-6f >= after;
}

std::optional<AdScreen> SimulatedAdNetwork::ScreenToDraw() const {
    if (!_shown) return std::nullopt;
    return AdScreen{*_shown, _remaining, CanCloseShownAd()};
}

void SimulatedAdNetwork::CloseShownAd() {
    if (_shown) Finish(false);
}

// Needs a shown ad, which both callers check. The type is copied out because the reset below
// empties _shown.
void SimulatedAdNetwork::Finish(bool completed) {
    const AdType type = *_shown;
    // Cleared first, so a listener may show the next ad.
    _shown.reset();
    _remaining = 0.0f;
    // onCompleted comes before onClosed, so by the time an ad is reported closed its listeners
    // already know whether it ran to the end.
    if (completed) onCompleted.Invoke(type);
    onClosed.Invoke(type);
}

bool SimulatedAdNetwork::DrawFill() {
    // Rates of 1 and 0 are settled without advancing the generator; only rates in between use up a
    // draw.
    if (_settings.fillRate >= 1.0) return true;
    if (_settings.fillRate <= 0.0) return false;
    // SplitMix64: small and good enough for a coin toss per request.
    std::uint64_t z = (_fillState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits, as many as a double holds exactly, times 2^-53 give a value from 0 up to
    // but not including 1. At a fill rate of 0.25 a draw of 0.24 brings an ad and one of 0.25 does
    // not.
    return static_cast<double>(z >> 11) * 0x1.0p-53 < _settings.fillRate;
}

}   // namespace br
