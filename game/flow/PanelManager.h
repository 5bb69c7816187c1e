#pragma once
#include <cstdint>

#include "platform/core/EventList.h"
#include "platform/scene/Component.h"

namespace br {

class AudioClip;
class SceneObject;

// Switches the four full-screen panels (home, game, game over, level won) on the game
// events, shows or hides the coin and key counters, and plays the end-of-race sounds, each
// with a short vibration.
class PanelManager : public Component {
public:
    static constexpr float kLevelWonPanelDelay = 2.0f;
    static constexpr long kVibrationMilliseconds = 40;

    SceneObject* homePanel = nullptr;                // set by the assembly
    SceneObject* gamePanel = nullptr;                // set by the assembly
    SceneObject* gameOverPanel = nullptr;            // set by the assembly
    SceneObject* levelWonPanel = nullptr;            // set by the assembly
    SceneObject* coinPanelObject = nullptr;          // set by the assembly
    SceneObject* chestKeyPanelObject = nullptr;      // set by the assembly
    const AudioClip* levelWonSound = nullptr;        // set by the assembly
    const AudioClip* levelWonPanelSound = nullptr;   // set by the assembly
    const AudioClip* gameOverSound = nullptr;        // set by the assembly

    // Hides the four panels, then shows `panel`.
    void ShowPanel(SceneObject* panel);
    // The panel shown last; null before the first game event.
    SceneObject* currentPanel() const { return _currentPanel; }

    void OnCreate() override;

private:
    void PlaySound(const AudioClip* clip);
    void ShowCounters(bool value);

    SceneObject* _currentPanel = nullptr;
    // Counts resets: a level-won panel due after the level was left does not come up.
    std::uint64_t _resets = 0;
    Subscriptions _subscriptions;   // released with the component
};

}   // namespace br
