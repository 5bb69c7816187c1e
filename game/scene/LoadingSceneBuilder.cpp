/*
 * Builds the start-up scene in one pass: a camera, a canvas with title, brick and progress bar,
 * and the manager that is handed the bar's fill and the delay. The returned pointers refer to
 * components in the scene, so they are of use only while it lives.
 */
#include "game/scene/LoadingSceneBuilder.h"

#include "game/flow/SceneLoadingManager.h"
#include "game/scene/UiElements.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace br {

LoadingSceneRefs LoadingSceneBuilder::Build(Scene& scene, float delayTimeToStart) {
    LoadingSceneRefs refs;
    // A camera that only clears to the sky, so the world behind the interface is not black.
    SceneObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>().backgroundColor = Color(0.42f, 0.68f, 0.95f, 1.0f);

    SceneObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    // Same colour as the camera's background above; change the two together.
    SceneObject& back = ui::Cover(scene, canvasObject, "Background");
    ui::Image(back, Color(0.42f, 0.68f, 0.95f, 1.0f), UiShape::Rectangle);

    SceneObject& title = ui::Element(scene, canvasObject, "Title", Vec2(0.5f, 0.6f), Vec2(0.0f), Vec2(900.0f, 220.0f));
    UiText& name = ui::Label(scene, title, "Text", "Brickrise", 150.0f);
    name.bold = true;
    SceneObject& brick = ui::Element(scene, canvasObject, "Brick", Vec2(0.5f, 0.6f), Vec2(0.0f, 230.0f), Vec2(220.0f));
    ui::Image(brick, Color(0.95f, 0.45f, 0.3f, 1.0f), UiShape::Rectangle, "brick/3");

    SceneObject& frame =
        ui::Element(scene, canvasObject, "LoadingBar", Vec2(0.5f, 0.3f), Vec2(0.0f), Vec2(720.0f, 64.0f));
    ui::Image(frame, Color(0.1f, 0.12f, 0.2f, 0.6f));
    // 20 units smaller than the 720 x 64 frame in both directions, so a dark rim stays visible
    // around a full bar.
    SceneObject& fill = ui::Element(scene, frame, "Value", Vec2(0.5f), Vec2(0.0f), Vec2(700.0f, 44.0f));
    refs.bar = &ui::Image(fill, Color(1.0f, 0.8f, 0.2f, 1.0f));
    refs.bar->fillMethod = FillMethod::Horizontal;
    SceneObject& caption =
        ui::Element(scene, canvasObject, "Caption", Vec2(0.5f, 0.3f), Vec2(0.0f, -90.0f), Vec2(720.0f, 70.0f));
    ui::Label(scene, caption, "Text", "Loading...", 48.0f);

    // The scene name is what the manager asks for once it is done, so it must match the name used
    // by the code that switches scenes.
    refs.manager = &canvasObject.AddComponent<SceneLoadingManager>();
    refs.manager->sceneName = "Game";
    refs.manager->delayTimeToStart = delayTimeToStart;
    refs.manager->loadingBarValue = refs.bar;
    return refs;
}

}   // namespace br
