/*
 * Connects a preview camera to an interface image through a render texture that this component
 * owns from OnCreate to OnDestroy. A handle of 0 means that none is held.
 */
#include "game/appearance/Image3D.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderTextures.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRawImage.h"

namespace br {

void Image3D::OnCreate() {
    // A repeated call must not overwrite the handle, or the first texture could no longer be
    // released.
    if (_renderTexture) return;
    if (!objectParent || objectParent->ChildCount() == 0) {
        if (rawImage) {
            rawImage->renderTexture = 0;
            rawImage->texture = nullTexture;
        }
        return;
    }
    if (!renderCamera) return;
    renderCamera->Object().SetActive(true);
    _renderTexture = GetScene().GetOrAddSystem<RenderTextures>().Create(kTextureSize, kTextureSize, kDepthBits);
    renderCamera->targetTexture = _renderTexture;
    renderCamera->viewportSize = Vec2(static_cast<float>(kTextureSize));
    if (rawImage) rawImage->renderTexture = _renderTexture;
}

void Image3D::OnDestroy() {
    // The texture goes with its image, so previews made and dropped leave nothing behind.
    if (!_renderTexture) return;
    // GetSystem is used here instead of GetOrAddSystem, so teardown does not add a system just to
    // release from it.
    if (RenderTextures* textures = GetScene().GetSystem<RenderTextures>()) textures->Release(_renderTexture);
    _renderTexture = 0;
}

}   // namespace br
