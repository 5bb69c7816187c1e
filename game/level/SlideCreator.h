#pragma once
#include "platform/scene/Component.h"

namespace br {

class SceneObject;

// Shapes a slide while the level is built: stretches and turns its body from the start to an
// end point `length` + 2 ahead and `hight` up. Not used while playing.
class SlideCreator : public Component {
public:
    SceneObject* slideTransform = nullptr;      // set by the level builder: the slide's body
    SceneObject* endSlideTransform = nullptr;   // set by the level builder: the slide's end point
    int length = 0;                             // set by the level builder: horizontal length, must be > 0
    int hight = 0;   // set by the level builder: height of the end above the start (negative goes down)

    void Create();
    void Reset();
};

}   // namespace br
