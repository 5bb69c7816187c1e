#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Component.h"

namespace br {

class Camera;
class SceneObject;
class UiRawImage;

// Shows a 3D object (a skin preview) inside the flat interface: a camera that sees only the
// preview draws it into a texture of its own, and an image element shows that texture.
class Image3D : public Component {
public:
    static constexpr int kTextureSize = 256;
    static constexpr int kDepthBits = 24;

    Camera* renderCamera = nullptr;        // set by the assembly: sees only the preview
    UiRawImage* rawImage = nullptr;        // set by the assembly: shows the texture
    std::string nullTexture;               // set by the assembly: shown when there is nothing to preview
    SceneObject* objectParent = nullptr;   // set by the assembly: parent of the preview object

    // The texture made at creation; 0 when there was nothing to preview.
    std::uint32_t renderTexture() const { return _renderTexture; }

    // Without a preview object the image shows nullTexture and the camera is left alone;
    // otherwise the camera's object is shown and draws into a new 256 x 256 texture with a
    // 24-bit depth buffer that the image shows. The texture is made once and kept.
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::uint32_t _renderTexture = 0;
};

}   // namespace br
