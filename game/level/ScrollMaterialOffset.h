#pragma once
#include "platform/scene/Component.h"

namespace br {

class MeshRenderer;

// Scrolls the main texture of one of its renderer's materials sideways, for belts and water.
// The renderer's own material copies change, so objects sharing the material stay still.
class ScrollMaterialOffset : public Component {
public:
    static constexpr float kMinSpeed = -1.0f;
    static constexpr float kMaxSpeed = 1.0f;

    float scrollSpeed = 0.5f;       // set by the level builder, -1..1: offset change per second
    int targetMaterialNumber = 0;   // a setting left at its default: index of the material to scroll

    void SetScrollSpeed(float value);
    float offset() const { return _offset; }

    void OnStart() override;
    void OnFrame(float dt) override;

private:
    void ApplyOffset();

    float _offset = 0.0f;
    MeshRenderer* _renderer = nullptr;
};

}   // namespace br
