#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/services/AdService.h"

namespace br {

// How the simulated network behaves (assets/config/ads.json).
struct SimulatedAdSettings {
    double fillRate = 1.0;           // chance in [0, 1] that a load brings an ad
    float loadDelaySeconds = 1.0f;   // from a load request to its ad (or to no fill)
    float rewardedSeconds = 5.0f;    // how long a rewarded ad runs before it is complete
    float interstitialSeconds = 3.0f;
    // When a shown ad offers its close button, in seconds after it started; below 0, never
    // (watched to the end, as rewarded ads usually are).
    float rewardedCloseAfterSeconds = -1.0f;
    float interstitialCloseAfterSeconds = 1.0f;
    // Real networks fetch the next ad once one has been shown; without this the game asks
    // again only when it finds none ready.
    bool reloadAfterShow = true;
    std::uint64_t seed = 1;   // the fill draws' own generator, so ads never shift the game's draws

    // Values missing from the file keep their defaults; a file that cannot be read or a value
    // out of range is logged as an error naming the file and key, and that default is used.
    static SimulatedAdSettings Load(const std::filesystem::path& file);
};

// The desktop build's ad network: ads load after a delay with a chance of no fill, and a
// shown rewarded or interstitial ad runs for its duration in real time, then completes.
// The game draws the shown ad as a full-screen countdown overlay from ScreenToDraw() and the
// banner from BannerToDraw(); a player may close an ad through its close button when the
// settings offer one; headless, nobody closes it, so it completes.
class SimulatedAdNetwork : public AdService {
public:
    // Reads Paths::Asset("config/ads.json") at every Init.
    SimulatedAdNetwork();
    // Uses these settings and reads no file.
    explicit SimulatedAdNetwork(const SimulatedAdSettings& settings);

    // Starts afresh: settings (re)read, nothing loaded or showing, the fill generator reseeded,
    // so each game run sees the same ads for the same settings.
    void Init(std::function<void()> onInitialised) override;
    void Load(AdType type) override;
    bool IsReady(AdType type) const override;
    bool Show(AdType type) override;
    bool IsShowing() const override { return _shown.has_value(); }
    void Update(float realSeconds) override;

    const SimulatedAdSettings& Settings() const { return _settings; }
    std::optional<AdType> ShownAd() const { return _shown; }
    float RemainingSeconds() const { return _shown ? _remaining : 0.0f; }
    float DurationSeconds(AdType type) const;
    bool BannerShown() const { return _bannerShown; }
    // The close button: offered from its setting's second on; the window has no ad view of
    // its own, so the game draws these.
    bool CanCloseShownAd() const;
    std::optional<AdScreen> ScreenToDraw() const override;
    bool BannerToDraw() const override { return _bannerShown; }
    // The player closed the shown ad before its end: onClosed without onCompleted (also
    // when its close button is not offered yet: tests and the window's own shortcuts).
    void CloseShownAd() override;

private:
    struct Slot {
        bool loading = false;
        bool ready = false;
        float elapsed = 0.0f;
    };
    Slot& SlotOf(AdType type) { return _slots[static_cast<std::size_t>(type)]; }
    const Slot& SlotOf(AdType type) const { return _slots[static_cast<std::size_t>(type)]; }
    bool DrawFill();
    void Finish(bool completed);

    bool _readFile = true;
    SimulatedAdSettings _settings;
    std::array<Slot, 3> _slots{};
    std::optional<AdType> _shown;
    float _remaining = 0.0f;
    bool _bannerShown = false;
    std::uint64_t _fillState = 0;
};

}   // namespace br
