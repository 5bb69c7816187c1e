#pragma once
#include <functional>
#include <memory>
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
    Template(std::string name, Builder builder)
        : _name(std::move(name)), _builder(builder ? std::make_shared<const Builder>(std::move(builder)) : nullptr) {}

    const std::string& Name() const { return _name; }
    bool Valid() const { return _builder != nullptr; }
    // True for copies of one template: what a pool made from it may stand in for a new copy.
    bool SameAs(const Template& other) const { return _builder == other._builder; }
    SceneObject& Instantiate(Scene& scene, SceneObject* parent = nullptr) const;
    SceneObject& Instantiate(Scene& scene, SceneObject* parent, const Vec3& position, const Quat& rotation) const;

private:
    std::string _name;
    // Shared by copies: copying a template copies no builder, and copies know each other.
    std::shared_ptr<const Builder> _builder;
};

}   // namespace br
