#pragma once

namespace br {

class Scene;

// An engine service that runs with the scene's loop: the physics world, the navigation crowd.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After the components' physics step calls of one fixed step.
    virtual void PhysicsStep(Scene& scene, float dt) {
        (void)scene;
        (void)dt;
    }
    // After the components' frame calls.
    virtual void Frame(Scene& scene, float dt) {
        (void)scene;
        (void)dt;
    }
};

}   // namespace br
