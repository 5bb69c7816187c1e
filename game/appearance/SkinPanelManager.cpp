/*
 * Keeps one tab of the skin shop open at a time. A tab click first runs the manager's callback,
 * which hides all tabs, and then selects its own; ShowPanel takes the same two steps for the first
 * tab.
 */
#include "game/appearance/SkinPanelManager.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"

namespace br {

namespace {
void Show(SceneObject* object, bool value) {
    if (object) object->SetActive(value);
}
}   // namespace

void SkinPanel::Init(std::function<void()> onClick) {
    if (!button) return;
    // The order matters: with Select first, the callback would hide the tab just chosen.
    _clickSubscription = button->onClick.Subscribe([this, onClick = std::move(onClick)] {
        if (onClick) onClick();
        Select();
    });
}

void SkinPanel::Select() {
    Show(panel, true);
    Show(skinObject, true);
    Show(buttonUnselectedIcon, false);
    Show(buttonSelectedIcon, true);
}

void SkinPanelManager::OnStart() {
    // A repeated start must not subscribe the tab buttons again.
    if (_initialized) return;
    _initialized = true;
    for (SkinPanel& tab : skinPanels) tab.Init([this] { InactiveAllPanels(); });
}

void SkinPanelManager::InactiveAllPanels() {
    for (SkinPanel& tab : skinPanels) {
        Show(tab.panel, false);
        Show(tab.skinObject, false);
        Show(tab.buttonUnselectedIcon, true);
        Show(tab.buttonSelectedIcon, false);
    }
}

void SkinPanelManager::ShowPanel() {
    Show(panel, true);
    InactiveAllPanels();
    if (!skinPanels.empty()) skinPanels.front().Select();
}

void SkinPanelManager::HidePanel() {
    Show(panel, false);
    // The previews render only while their tab is open.
    InactiveAllPanels();
}

}   // namespace br
