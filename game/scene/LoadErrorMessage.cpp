/*
 * Covers a canvas with a plain notice built from the first line of an error, cut short when long,
 * and puts it in front of the canvas's other children.
 */
#include "game/scene/LoadErrorMessage.h"

#include "game/scene/UiElements.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiText.h"

namespace br {

SceneObject& LoadErrorMessage::Show(Scene& scene, SceneObject& canvas, const std::string& error) {
    // Without a line break, find returns npos and the whole text is kept.
    std::string detail = error.substr(0, error.find('\n'));
    if (detail.size() > 200) detail = detail.substr(0, 200) + "...";
    SceneObject& cover = ui::Panel(scene, canvas, "LoadErrorMessage");
    ui::Label(scene, cover, "Text", "This level cannot be loaded.\n\n" + detail + "\n\nPress Escape to quit.", 40.0f);
    cover.SetSiblingIndex(static_cast<int>(canvas.Children().size()) - 1);   // over every panel
    return cover;
}

}   // namespace br
