/*
 * Sorts what a camera should see of a scene into lists ready for drawing. Collect empties the
 * previous lists and walks the tree through Visit, which carries outline and pose correction from
 * parent to child and files components by type. Mesh renderers become instances in one batch per
 * model, and the used lists name the batches filled this time. SortTransparent needs those lists,
 * so it comes after Collect and once the eye is known.
 */
#include "platform/render/gl/RenderQueue.h"

#include <algorithm>

#include "platform/render/Animator.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SceneLighting.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiText.h"

namespace br {

// The numbers must agree with the thresholds in the mesh fragment shader: below 1.5 is lava, below
// 2.5 water, above 3.5 tiles, and stripes lie between.
float RenderQueue::PatternOf(const std::string& texture) {
    if (texture.empty()) return 0.0f;
    if (texture == "lava") return 1.0f;
    if (texture == "water") return 2.0f;
    if (texture == "tiles") return 4.0f;
    return 3.0f;   // any other texture: scrolling stripes, so the offset still shows
}

void RenderQueue::Collect(const Scene& scene, std::uint32_t cullingMask) {
    _mask = cullingMask;
    _time = scene.Time();
    // Batches must be emptied before the used lists that point at them are cleared. A batch left
    // with instances would look already listed to AddInstance and would not be drawn.
    for (DrawBatch* b : _opaqueUsed) b->instances.clear();
    for (DrawBatch* b : _transparentUsed) b->instances.clear();
    for (DrawBatch* b : _shadowUsed) b->instances.clear();
    for (OutlineBatch* b : _outlineUsed) b->instances.clear();
    _opaqueUsed.clear();
    _transparentUsed.clear();
    _shadowUsed.clear();
    _outlineUsed.clear();
    _trails.clear();
    _particles.clear();
    _labels.clear();
    _renderers = 0;
    _lighting = nullptr;
    _hasBounds = false;
    // Entries of renderers that are gone would pile up over many levels; a clear now and then
    // costs one lookup per renderer on the next frame.
    if (_choices.size() > 8192) _choices.clear();
    // Each root starts with a fresh context, so no outline or correction passes from one root to
    // the next.
    for (const SceneObject* root : scene.Roots()) Visit(*root, Context{});
}

// A dressed model takes precedence and is asked for on every call. Otherwise the choice is cached
// by the renderer's address and reused only while the object id and mesh description still match,
// since a new renderer can land on an old address. A failed choice is not reused, so it is tried
// again next time.
ModelChoice RenderQueue::ChooseFor(const MeshRenderer& renderer) {
    const ModelChoice dressed = _library.Dress(renderer);
    if (dressed.handle != kNoModel) return dressed;
    CachedChoice& c = _choices[&renderer];
    const ObjectId id = renderer.Object().Id();
    if (c.choice.handle != kNoModel && c.object == id && c.desc.primitive == renderer.mesh.primitive &&
        c.desc.size == renderer.mesh.size && c.desc.generatedId == renderer.mesh.generatedId)
        return c.choice;
    c.object = id;
    c.desc = renderer.mesh;
    c.choice = _library.Choose(renderer.mesh);
    return c.choice;
}

void RenderQueue::Grow(const Mat4& world, const Vec3& scale) {
    // The instance's box corners are overkill; its centre padded by its size is enough for
    // framing and shadow bounds.
    const Vec3 centre(world[3]);
    // Half the length of the scaled diagonal, which rotation does not change. A scale of (2, 1, 2)
    // in an unscaled world has length 3 and reaches 1.5 each way.
    const float reach = glm::length(glm::mat3(world) * scale) * 0.5f;
    const Vec3 lo = centre - Vec3(reach), hi = centre + Vec3(reach);
    if (!_hasBounds) {
        _lo = lo;
        _hi = hi;
        _hasBounds = true;
    } else {
        _lo = glm::min(_lo, lo);
        _hi = glm::max(_hi, hi);
    }
}

// The model handle is the index into `batches`, so callers must filter out kNoModel first.
void RenderQueue::AddInstance(std::vector<std::unique_ptr<DrawBatch>>& batches, std::vector<DrawBatch*>& used,
                              ModelHandle model, const DrawInstance& instance) {
    if (batches.size() <= model) batches.resize(model + 1);
    if (!batches[model]) batches[model] = std::make_unique<DrawBatch>();
    DrawBatch& b = *batches[model];
    b.model = model;
    // An empty batch has not been used since Collect, so it is listed here, just once, before its
    // first instance goes in.
    if (b.instances.empty()) used.push_back(&b);
    b.instances.push_back(instance);
}

void RenderQueue::AddOutline(ModelHandle model, const Mat4& world, const Outline& outline) {
    if (_outline.size() <= model) _outline.resize(model + 1);
    if (!_outline[model]) _outline[model] = std::make_unique<OutlineBatch>();
    OutlineBatch& b = *_outline[model];
    b.model = model;
    if (b.instances.empty()) _outlineUsed.push_back(&b);
    b.instances.push_back({world, outline.outlineColor.ToVec4(), Vec4(outline.outlineWidth, 0.0f, 0.0f, 0.0f)});
}

void RenderQueue::AddRenderer(const MeshRenderer& renderer, const Mat4& world, const Outline* outline) {
    const ModelChoice choice = ChooseFor(renderer);
    // Renderers with nothing to draw leave before they are counted or widen the bounds.
    if (choice.handle == kNoModel || _library.Mesh(choice.handle).Empty()) return;
    ++_renderers;
    DrawInstance inst;
    // The choice's scale applies to the model first, inside the object's own transform.
    inst.model = world * glm::scale(Mat4(1.0f), choice.scale);
    const Material* m0 = renderer.materials.empty() ? nullptr : renderer.materials[0].get();
    const Material* m1 = renderer.materials.size() > 1 ? renderer.materials[1].get() : nullptr;
    if (m0) inst.color0 = m0->mainColor.ToVec4();
    // A model painted with two slots still gets a sensible colour from one material; with none,
    // both slots stay white.
    inst.color1 = m1 ? m1->mainColor.ToVec4() : inst.color0;
    if (m0 && !m0->texture.empty()) {
        inst.params.x = PatternOf(m0->texture);
        inst.params.y = m0->textureOffset.x;
        inst.params.z = m0->textureOffset.y;
    }
    inst.params.w = renderer.receiveShadows ? 1.0f : 0.0f;
    // The same limit as in the mesh fragment shader, which gives alpha below 0.99 its glass look.
    // Change both together, or glass lands in the opaque list. See-through instances cast no
    // shadow.
    const bool transparent = inst.color0.a < 0.99f;
    AddInstance(transparent ? _transparent : _opaque, transparent ? _transparentUsed : _opaqueUsed, choice.handle,
                inst);
    if (renderer.castShadows && !transparent) AddInstance(_shadow, _shadowUsed, choice.handle, inst);
    if (outline && outline->IsActiveAndEnabled()) AddOutline(choice.handle, inst.model, *outline);
    Grow(world, choice.scale);
}

// Squared distances give the same order without a square root.
void RenderQueue::SortTransparent(const Vec3& eye) {
    auto distance = [&eye](const DrawInstance& i) {
        const Vec3 d = Vec3(i.model[3]) - eye;
        return glm::dot(d, d);
    };
    _batchOrder.clear();
    for (DrawBatch* b : _transparentUsed) {
        std::sort(b->instances.begin(), b->instances.end(),
                  [&distance](const DrawInstance& x, const DrawInstance& y) { return distance(x) > distance(y); });
        // The sort above put the farthest instance in front, so it stands for the whole batch.
        _batchOrder.emplace_back(b->instances.empty() ? 0.0f : distance(b->instances.front()), b);
    }
    // Batches at equal distance keep the order they were collected in.
    std::stable_sort(_batchOrder.begin(), _batchOrder.end(),
                     [](const auto& x, const auto& y) { return x.first > y.first; });
    for (std::size_t i = 0; i < _batchOrder.size(); ++i) _transparentUsed[i] = _batchOrder[i].second;
}

// The context is passed by value: what an object changes in it reaches its children but not its
// siblings.
void RenderQueue::Visit(const SceneObject& object, Context context) {
    // An inactive object or a Canvas ends the walk for its whole subtree. A hidden layer does not,
    // because children are tested on their own layer.
    if (!object.ActiveInHierarchy()) return;
    if (object.GetComponent<Canvas>()) return;   // the interface draws itself
    // A mask of 0x20 shows layer 5 only. The `& 31u` keeps the shift within the mask's width.
    const bool layerShown = ((_mask >> (static_cast<unsigned>(object.Layer()) & 31u)) & 1u) != 0u;

    const Mat4& own = object.LocalToWorld();
    const Mat4 world = context.corrected ? context.correction * own : own;

    const Animator* posedBy = nullptr;
    ProceduralPoser* poser = nullptr;
    // Renderers wait for the end of the list: an outline on the object covers them wherever
    // it sits among the components.
    const MeshRenderer* renderers[4];
    std::size_t rendererCount = 0;
    for (const auto& c : object.Components()) {
        const Component* comp = c.get();
        // A disabled Outline is skipped here too, so an outline inherited from a parent stays in
        // force.
        if (!comp->Enabled()) continue;
        if (const auto* r = dynamic_cast<const MeshRenderer*>(comp)) {
            if (!layerShown) continue;
            if (rendererCount < 4)
                renderers[rendererCount++] = r;
            else
                AddRenderer(*r, world, context.outline);
        } else if (const auto* o = dynamic_cast<const Outline*>(comp)) {
            // Replaces the inherited outline for this object and everything below it.
            context.outline = o;
        } else if (const auto* t = dynamic_cast<const TrailRenderer*>(comp)) {
            if (layerShown && t->PointCount() >= 2) _trails.push_back(t);
        } else if (const auto* p = dynamic_cast<const ParticleEffect*>(comp)) {
            // The seed comes from the object's id, so particles keep their paths from frame to
            // frame, and the generation sets apart a later object in the same slot.
            if (layerShown && p->IsPlaying())
                _particles.push_back({p, Vec3(world[3]), object.Id().index * 2654435761u + object.Id().generation});
        } else if (const auto* text = dynamic_cast<const UiText*>(comp)) {
            if (layerShown && !text->text.empty())
                _labels.push_back({text, Vec3(world[3]), Vec3(world[0]), Vec3(world[1])});
        } else if (const auto* l = dynamic_cast<const SceneLighting*>(comp)) {
            // The first enabled lighting met in the walk wins, whatever its layer.
            if (!_lighting) _lighting = l;
        } else if (const auto* a = dynamic_cast<const Animator*>(comp)) {
            // The first animator that a poser accepts drives the children; posers are asked in the
            // order they were added.
            if (!posedBy && !_posers.empty())
                for (ProceduralPoser* candidate : _posers)
                    if (candidate->Poses(*a)) {
                        posedBy = a;
                        poser = candidate;
                        break;
                    }
        }
    }
    for (std::size_t i = 0; i < rendererCount; ++i) AddRenderer(*renderers[i], world, context.outline);

    if (!posedBy) {
        for (const SceneObject* child : object.Children()) Visit(*child, context);
        return;
    }
    // Each child part gets its pose in the animator object's space: world' = A P A^-1 W.
    const Mat4 inverse = glm::inverse(world);
    for (const SceneObject* child : object.Children()) {
        Context part = context;
        const Mat4 pose = poser->PartPose(*posedBy, *child, _time);
        // Read from the right: an outer animator's correction comes first, then the step into this
        // animator's space, the pose, and the step back to the world. `world` already holds the
        // outer correction, so nested animators add up. For a direct child W = A L, the result is
        // A P L.
        part.correction = world * pose * inverse * (context.corrected ? context.correction : Mat4(1.0f));
        part.corrected = true;
        Visit(*child, part);
    }
    if (!layerShown) return;
    // The scratch list is shared by nested visits, so it is filled only after the children are
    // done.
    _extras.clear();
    poser->Extras(*posedBy, _time, _extras);
    for (const PoseExtra& e : _extras) {
        const ModelChoice choice = _library.ChooseId(e.model);
        if (choice.handle == kNoModel) continue;
        DrawInstance inst;
        inst.model = world * e.local;
        // Extras have one colour for both slots and go in as opaque shadow casters whatever its
        // alpha.
        inst.color0 = inst.color1 = e.color;
        AddInstance(_opaque, _opaqueUsed, choice.handle, inst);
        AddInstance(_shadow, _shadowUsed, choice.handle, inst);
        if (context.outline && context.outline->IsActiveAndEnabled())
            AddOutline(choice.handle, inst.model, *context.outline);
    }
}

}   // namespace br
