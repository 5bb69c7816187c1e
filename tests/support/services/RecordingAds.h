#pragma once
#include <array>
#include <optional>
#include <vector>

#include "platform/services/AdService.h"

namespace br {

// Test double: remembers every request and show, and lets the test decide what the network
// does: an ad becomes ready (with or without its loaded event), the shown ad is watched to
// the end or closed early. Nothing happens by itself; Update only adds up the time passed.
class RecordingAds : public AdService {
public:
    void Init(std::function<void()> onInitialised) override;
    void Load(AdType type) override;
    bool IsReady(AdType type) const override;
    bool Show(AdType type) override;
    bool IsShowing() const override { return _shown.has_value(); }
    void Update(float realSeconds) override;

    // Ready without the loaded event (an ad the game has not been told about yet).
    void SetReady(AdType type, bool ready);
    // Ready, and onLoaded raised as the network would.
    void FinishLoad(AdType type);
    // The shown full-screen ad ends: watched to the end (onCompleted, then onClosed), or
    // closed early (onClosed only). Nothing when none is showing.
    void Complete();
    void CloseEarly();

    int InitCount() const { return _initCount; }
    int LoadCount(AdType type) const { return _loads[Index(type)]; }
    int ShowCount(AdType type) const { return _shows[Index(type)]; }
    std::optional<AdType> ShownAd() const { return _shown; }
    bool BannerShown() const { return _bannerShown; }
    // Real seconds handed to Update, in total and per call.
    double UpdatedSeconds() const { return _updatedSeconds; }
    const std::vector<float>& Updates() const { return _updates; }

private:
    static std::size_t Index(AdType type) { return static_cast<std::size_t>(type); }
    void End(bool completed);

    int _initCount = 0;
    std::array<int, 3> _loads{};
    std::array<int, 3> _shows{};
    std::array<bool, 3> _ready{};
    std::optional<AdType> _shown;
    bool _bannerShown = false;
    double _updatedSeconds = 0.0;
    std::vector<float> _updates;
};

}   // namespace br
