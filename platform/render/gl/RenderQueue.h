#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/models/ModelLibrary.h"
#include "platform/render/models/ProceduralPoser.h"
#include "platform/scene/ObjectId.h"

namespace br {

class Scene;
class SceneObject;
class Outline;
class ParticleEffect;
class SceneLighting;
class TrailRenderer;
class UiText;

// One drawn copy of a model, as the instanced shaders read it.
struct DrawInstance {
    Mat4 model{1.0f};
    Vec4 color0{1.0f};   // material slot 0 (alpha: opacity)
    Vec4 color1{1.0f};   // material slot 1, or slot 0 again
    // x: surface pattern (0 plain, see RenderQueue::PatternOf), y/z: texture offset,
    // w: 1 when it receives shadows.
    Vec4 params{0.0f, 0.0f, 0.0f, 1.0f};
};
static_assert(sizeof(DrawInstance) == 112);

struct DrawBatch {
    ModelHandle model = kNoModel;
    std::vector<DrawInstance> instances;
};

struct OutlineInstance {
    Mat4 model{1.0f};
    Vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    Vec4 params{4.0f, 0.0f, 0.0f, 0.0f};   // x: width in pixels
};

struct OutlineBatch {
    ModelHandle model = kNoModel;
    std::vector<OutlineInstance> instances;
};

struct WorldLabel {
    const UiText* text = nullptr;
    Vec3 position{0.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};   // the label's own x axis in the world, scaled
    Vec3 up{0.0f, 1.0f, 0.0f};
};

struct ParticleSource {
    const ParticleEffect* effect = nullptr;
    Vec3 position{0.0f};
    std::uint32_t seed = 0;
};

// What one camera sees of a scene this frame, sorted for drawing: instances grouped by model
// (one instanced draw per group and pass), the shadow casters, outlines, trails, particles and
// the texts that stand in the world. Collect reuses its buffers, so a steady scene allocates
// nothing frame to frame.
class RenderQueue {
public:
    explicit RenderQueue(ModelLibrary& library) : _library(library) {}

    void AddPoser(ProceduralPoser* poser) { _posers.push_back(poser); }

    // Walks the active objects under the scene's roots. Objects under a Canvas are the
    // interface's and are left out; so are objects whose layer the mask excludes.
    void Collect(const Scene& scene, std::uint32_t cullingMask = 0xFFFFFFFFu);

    const std::vector<DrawBatch*>& Opaque() const { return _opaqueUsed; }
    const std::vector<DrawBatch*>& Transparent() const { return _transparentUsed; }
    const std::vector<DrawBatch*>& ShadowCasters() const { return _shadowUsed; }
    const std::vector<OutlineBatch*>& Outlines() const { return _outlineUsed; }
    const std::vector<const TrailRenderer*>& Trails() const { return _trails; }
    const std::vector<ParticleSource>& Particles() const { return _particles; }
    const std::vector<WorldLabel>& Labels() const { return _labels; }
    // The scene's light and sky, when an active object carries one.
    const SceneLighting* Lighting() const { return _lighting; }
    // Orders the see-through instances farthest from `eye` first, within each model and
    // across models by their farthest instance, so blending covers what lies behind.
    void SortTransparent(const Vec3& eye);
    std::size_t RendererCount() const { return _renderers; }
    // The bounds of everything drawn (for a camera that frames the scene, and the shadows).
    bool HasBounds() const { return _hasBounds; }
    Vec3 BoundsMin() const { return _lo; }
    Vec3 BoundsMax() const { return _hi; }

    ModelLibrary& Library() { return _library; }

    // The pattern number the shaders draw for a material's texture name.
    static float PatternOf(const std::string& texture);

private:
    struct Context {
        Mat4 correction{1.0f};
        bool corrected = false;
        const Outline* outline = nullptr;
    };
    struct CachedChoice {
        ObjectId object;
        MeshDesc desc;
        ModelChoice choice;
    };
    void Visit(const SceneObject& object, Context context);
    void AddRenderer(const MeshRenderer& renderer, const Mat4& world, const Outline* outline);
    void AddOutline(ModelHandle model, const Mat4& world, const Outline& outline);
    void AddInstance(std::vector<std::unique_ptr<DrawBatch>>& batches, std::vector<DrawBatch*>& used, ModelHandle model,
                     const DrawInstance& instance);
    ModelChoice ChooseFor(const MeshRenderer& renderer);
    void Grow(const Mat4& world, const Vec3& scale);

    ModelLibrary& _library;
    std::vector<ProceduralPoser*> _posers;
    std::uint32_t _mask = 0xFFFFFFFFu;
    double _time = 0.0;

    // Batches stay where they are (the used lists point at them) as new models join.
    std::vector<std::unique_ptr<DrawBatch>> _opaque, _transparent, _shadow;
    std::vector<DrawBatch*> _opaqueUsed, _transparentUsed, _shadowUsed;
    std::vector<std::unique_ptr<OutlineBatch>> _outline;
    std::vector<OutlineBatch*> _outlineUsed;
    std::vector<const TrailRenderer*> _trails;
    std::vector<ParticleSource> _particles;
    std::vector<WorldLabel> _labels;
    std::vector<PoseExtra> _extras;
    std::unordered_map<const MeshRenderer*, CachedChoice> _choices;
    std::size_t _renderers = 0;
    const SceneLighting* _lighting = nullptr;
    std::vector<std::pair<float, DrawBatch*>> _batchOrder;
    bool _hasBounds = false;
    Vec3 _lo{0.0f}, _hi{0.0f};
};

}   // namespace br
