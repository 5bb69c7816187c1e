/*
 * Counts loads and shows, refused shows included, and answers from the ready flags the test sets;
 * a full-screen ad then stays in _shown until End.
 */
#include "tests/support/services/RecordingAds.h"

namespace br {

void RecordingAds::Init(std::function<void()> onInitialised) {
    ++_initCount;
    if (onInitialised) onInitialised();
}

void RecordingAds::Load(AdType type) { ++_loads[Index(type)]; }

bool RecordingAds::IsReady(AdType type) const { return _ready[Index(type)]; }

bool RecordingAds::Show(AdType type) {
    ++_shows[Index(type)];
    if (!_ready[Index(type)]) return false;
    // A banner keeps its ready flag and leaves _shown alone, so it can run beside a full-screen
    // ad.
    if (type == AdType::Banner) {
        _bannerShown = true;
        return true;
    }
    if (_shown) return false;
    _ready[Index(type)] = false;
    _shown = type;
    return true;
}

void RecordingAds::Update(float realSeconds) {
    _updatedSeconds += realSeconds;
    _updates.push_back(realSeconds);
}

void RecordingAds::SetReady(AdType type, bool ready) { _ready[Index(type)] = ready; }

void RecordingAds::FinishLoad(AdType type) {
    _ready[Index(type)] = true;
    onLoaded.Invoke(type);
}

void RecordingAds::Complete() { End(true); }
void RecordingAds::CloseEarly() { End(false); }

void RecordingAds::End(bool completed) {
    if (!_shown) return;
    const AdType type = *_shown;
    // Reset before the events go out, so a handler can already show the next ready ad.
    _shown.reset();
    if (completed) onCompleted.Invoke(type);
    onClosed.Invoke(type);
}

}   // namespace br
