#pragma once
#include <functional>
#include <string>

#include "platform/core/MathUtil.h"

namespace br {

class Scene;
class SceneObject;

// A named builder that makes a fresh object tree: the scene's counterpart of an editor-made
// object copied at run time. Instantiate runs OnCreate of the new components before it
// returns, so the caller can initialise the copy at once.
class Template {
public:
    using Builder = std::function<void(SceneObject& root)>;
    Template() = default;
    Template(std::string name, Builder builder) : _name(std::move(name)), _builder(std::move(builder)) {}

    const std::string& Name() const { return _name; }
    bool Valid() const { return static_cast<bool>(_builder); }
    SceneObject& Instantiate(Scene& scene, SceneObject* parent = nullptr) const;
    SceneObject& Instantiate(Scene& scene, SceneObject* parent, const Vec3& position, const Quat& rotation) const;

private:
    std::string _name;
    Builder _builder;
};

}   // namespace br
