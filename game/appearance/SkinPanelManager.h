#pragma once
#include <functional>
#include <vector>

#include "platform/core/EventList.h"
#include "platform/scene/Component.h"

namespace br {

class SceneObject;
class UiButton;

// One tab of the skin shop: its page, its preview and its tab button with two looks.
struct SkinPanel {
    SceneObject* panel = nullptr;                  // set by the assembly: the tab's page
    SceneObject* skinObject = nullptr;             // set by the assembly: the tab's preview
    SceneObject* buttonUnselectedIcon = nullptr;   // set by the assembly
    SceneObject* buttonSelectedIcon = nullptr;     // set by the assembly
    UiButton* button = nullptr;                    // set by the assembly: the tab button

    // The tab button's click calls `onClick`, then selects this tab. The tab must stay where
    // it is (the manager's list is not changed after its start).
    void Init(std::function<void()> onClick);
    // Shows the page and the preview, and the tab button's selected look.
    void Select();

    Subscription _clickSubscription;   // released with the shop
};

// The skin shop panel with one tab per group of skins; it opens on its first tab every time.
class SkinPanelManager : public Component {
public:
    SceneObject* panel = nullptr;        // set by the assembly: the whole shop
    std::vector<SkinPanel> skinPanels;   // set by the assembly: the first is the default tab

    // The shop button.
    void ShowPanel();
    // The shop's close button.
    void HidePanel();
    // Every tab unselected: pages and previews hidden, tab buttons in their unselected look.
    void InactiveAllPanels();

    // Init: every tab's button first hides all tabs.
    void OnStart() override;

private:
    bool _initialized = false;
};

}   // namespace br
