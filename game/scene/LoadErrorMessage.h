#pragma once
#include <string>

namespace br {

class Scene;
class SceneObject;

// What the window shows when a level cannot be loaded: without it the player would wait
// on an empty level for ever.
class LoadErrorMessage {
public:
    // Covers `canvas` with the message and the first line of `error` (at most 200
    // characters); returns the message object.
    static SceneObject& Show(Scene& scene, SceneObject& canvas, const std::string& error);
};

}   // namespace br
