/*
 * Draws a scene through OpenGL: first the cameras that have a render texture, each into its own
 * framebuffer, then the shadow map and the main view into the framebuffer that was bound on entry.
 * RenderScene leads: a queue collects the scene, ShadowPass leaves a depth map and the light's
 * matrix behind, and DrawView reads both while it draws from the sky through solid things to
 * see-through ones. Mesh batches share one instance buffer that is refilled for each list, so the
 * instance attributes are pointed anew before a draw. Meshes and targets are made on first use and
 * kept. Init must have succeeded, and its GL context must be current, before a scene is drawn.
 */
#include "platform/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Camera.h"
#include "platform/render/RenderTextures.h"
#include "platform/render/SceneLighting.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/Shaders.h"
#include "platform/render/models/ModelLibrary.h"
#include "platform/scene/Scene.h"

namespace br {

// The GPU copy of one library mesh. It owns its GL names, so it lives behind a unique_ptr: a copy
// would delete the same names twice. The context must be current when it is destroyed.
struct GlRenderer::GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    ~GpuMesh() {
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vertices) glDeleteBuffers(1, &vertices);
        if (indices) glDeleteBuffers(1, &indices);
    }
};

// The framebuffer behind one render texture. Colour is a texture because the interface samples it
// later; depth is a renderbuffer because it is needed just while drawing. TargetFor compares the
// stored size with the wanted one to decide on a rebuild.
struct GlRenderer::Target {
    std::uint32_t id = 0;
    int width = 0, height = 0;
    GLuint fbo = 0, color = 0, depth = 0;
    ~Target() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }
};

namespace {

void Uniform(const GlShader& s, const char* name, const Mat4& m) {
    glUniformMatrix4fv(s.Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
void Uniform(const GlShader& s, const char* name, const Vec3& v) { glUniform3f(s.Uniform(name), v.x, v.y, v.z); }
// Alpha is dropped: the shaders get these colours as three floats.
void Uniform(const GlShader& s, const char* name, const Color& c) { glUniform3f(s.Uniform(name), c.r, c.g, c.b); }
void Uniform(const GlShader& s, const char* name, float v) { glUniform1f(s.Uniform(name), v); }
void Uniform(const GlShader& s, const char* name, const Vec2& v) { glUniform2f(s.Uniform(name), v.x, v.y); }

// The view matrix is the inverse of the eye's own placement (rotate, then move). With the eye at
// (0, 0, -5) and no rotation, the world's origin lands at (0, 0, 5), ahead along +z as the
// left-handed projection expects.
Mat4 LookFrom(const Vec3& eye, const Quat& rotation) {
    return glm::inverse(glm::translate(Mat4(1.0f), eye) * glm::mat4_cast(rotation));
}

}   // namespace

GlRenderer::GlRenderer(ModelLibrary& library) : _library(library), _queue(library), _offscreen(library) {}

// Before a finished Init there may be no GL context to call, so the body then does nothing.
// Otherwise the context must still be current, for the meshes and targets delete their GL names as
// they are cleared.
GlRenderer::~GlRenderer() {
    if (!_initialised) return;
    _meshes.clear();
    _targets.clear();
    if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
    if (_trailVao) glDeleteVertexArrays(1, &_trailVao);
    if (_trailBuffer) glDeleteBuffers(1, &_trailBuffer);
    if (_particleVao) glDeleteVertexArrays(1, &_particleVao);
    if (_particleCorners) glDeleteBuffers(1, &_particleCorners);
    if (_particleBuffer) glDeleteBuffers(1, &_particleBuffer);
    if (_skyVao) glDeleteVertexArrays(1, &_skyVao);
    if (_shadowFbo) glDeleteFramebuffers(1, &_shadowFbo);
    if (_shadowTexture) glDeleteTextures(1, &_shadowTexture);
}

// Builds the six programs first and stops at the first that fails, so a false return leaves none
// of the buffers and arrays below made. The trail and particle layouts are recorded once here;
// drawing later just refills their buffers.
bool GlRenderer::Init(GlslDialect dialect, std::string& error) {
    if (!_mesh.Build("mesh", Shaders::MeshVertex(), Shaders::MeshFragment(), dialect, error)) return false;
    if (!_depth.Build("depth", Shaders::DepthVertex(), Shaders::DepthFragment(), dialect, error)) return false;
    if (!_outline.Build("outline", Shaders::OutlineVertex(), Shaders::OutlineFragment(), dialect, error)) return false;
    if (!_color.Build("color", Shaders::ColorVertex(), Shaders::ColorFragment(), dialect, error)) return false;
    if (!_particle.Build("particle", Shaders::ParticleVertex(), Shaders::ParticleFragment(), dialect, error))
        return false;
    if (!_sky.Build("sky", Shaders::SkyVertex(), Shaders::SkyFragment(), dialect, error)) return false;
    glGenVertexArrays(1, &_skyVao);   // core profiles draw nothing without a bound array

    // Only a name so far: UploadInstances gives it storage, and BindInstances ties it to each
    // mesh's array.
    glGenBuffers(1, &_instanceBuffer);

    glGenVertexArrays(1, &_trailVao);
    glGenBuffers(1, &_trailBuffer);
    glBindVertexArray(_trailVao);
    // glVertexAttribPointer records whichever buffer is bound at that moment, so this must come
    // before the pointers. Refilling the same buffer name later keeps them valid.
    glBindBuffer(GL_ARRAY_BUFFER, _trailBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<void*>(offsetof(ColorVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          reinterpret_cast<void*>(offsetof(ColorVertex, color)));

    glGenVertexArrays(1, &_particleVao);
    glGenBuffers(1, &_particleCorners);
    glGenBuffers(1, &_particleBuffer);
    glBindVertexArray(_particleVao);
    // Two triangles forming a unit square centred on zero. Their six corners are the vertex count
    // that DrawView passes for each particle.
    const float corners[12] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glBindBuffer(GL_ARRAY_BUFFER, _particleCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    // Attributes 1 to 3 read three Vec4s in a row, at bytes 0, 16 and 32 of the record, so
    // ParticleInstance has to keep that layout. The divisor moves them on once per particle
    // instead of once per corner.
    for (GLuint a = 1; a <= 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              reinterpret_cast<void*>(static_cast<std::size_t>(a - 1) * sizeof(Vec4)));
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    _initialised = true;
    return true;
}

// Uploads a mesh the first time it is asked for and returns the kept copy afterwards, so later
// changes to the library's data do not reach the GPU. The list is indexed by handle: handle 5 on a
// list of two grows it to six, with empty slots between. Growing moves the unique_ptrs, not the
// meshes, so pointers handed out earlier stay good.
GlRenderer::GpuMesh* GlRenderer::MeshFor(ModelHandle handle) {
    if (_meshes.size() <= handle) _meshes.resize(handle + 1);
    if (_meshes[handle]) return _meshes[handle].get();
    const MeshData& data = _library.Mesh(handle);
    auto mesh = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &mesh->vao);
    glGenBuffers(1, &mesh->vertices);
    glGenBuffers(1, &mesh->indices);
    glBindVertexArray(mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh->vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, paint)));
    // The index buffer's binding is stored in the vertex array, so it has to be bound while this
    // array is, and left bound until the array is released.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // The per-instance attributes are switched on here but get no pointers yet, because the offset
    // differs with every batch. BindInstances must run before the array is drawn.
    for (GLuint a = 3; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    mesh->indexCount = static_cast<GLsizei>(data.indices.size());
    _meshes[handle] = std::move(mesh);
    return _meshes[handle].get();
}

// The instance attributes of the bound mesh VAO read from the shared instance buffer at a
// batch's offset; outlines use their smaller record.
void GlRenderer::BindInstances(std::size_t byteOffset, bool outline) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const GLsizei stride = outline ? sizeof(OutlineInstance) : sizeof(DrawInstance);
    // A matrix takes one attribute location per column, here 3 to 6, at 0, 16, 32 and 48 bytes
    // into the record. It therefore has to stay the first member of both instance types.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(byteOffset + c * sizeof(Vec4)));
    if (outline) {
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(byteOffset + offsetof(OutlineInstance, color)));
        // The outline record has a single colour, but location 8 is enabled in the array as well.
        // Pointing it at the same colour keeps it from reading at an offset left over from the
        // larger record.
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(byteOffset + offsetof(OutlineInstance, color)));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(byteOffset + offsetof(OutlineInstance, params)));
    } else {
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(byteOffset + offsetof(DrawInstance, color0)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(byteOffset + offsetof(DrawInstance, color1)));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(byteOffset + offsetof(DrawInstance, params)));
    }
}

// Packs the batches' instances end to end in list order. DrawBatches finds each batch again by
// adding up the counts, so both must walk the same list in the same order.
void GlRenderer::UploadInstances(const std::vector<DrawBatch*>& batches) {
    _instanceScratch.clear();
    for (const DrawBatch* b : batches)
        _instanceScratch.insert(_instanceScratch.end(), b->instances.begin(), b->instances.end());
    const std::size_t bytes = _instanceScratch.size() * sizeof(DrawInstance);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    if (bytes > _instanceCapacity) {
        // Grows to half as much again as needed, so a slowly growing scene does not reallocate
        // each frame: 100000 bytes reserve 150000. Small needs get 64 KiB.
        _instanceCapacity = std::max<std::size_t>(bytes * 3 / 2, 64 * 1024);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphaning: the driver hands a fresh block while the last frame's draws still read the old one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _instanceScratch.data());
}

// Draws each batch with one instanced call, using whichever program the caller has made current.
// The offset counts instances, not bytes: batches of 3, 2 and 4 start at 0, 3 and 5.
void GlRenderer::DrawBatches(const std::vector<DrawBatch*>& batches, RenderStats& stats) {
    UploadInstances(batches);
    std::size_t offset = 0;
    for (const DrawBatch* b : batches) {
        GpuMesh* mesh = MeshFor(b->model);
        const auto count = static_cast<GLsizei>(b->instances.size());
        // An empty mesh or batch costs no draw call and does not show in the stats.
        if (mesh->indexCount > 0 && count > 0) {
            glBindVertexArray(mesh->vao);
            BindInstances(offset * sizeof(DrawInstance), false);
            glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
            ++stats.drawCalls;
            stats.triangles += static_cast<std::uint64_t>(mesh->indexCount / 3) * static_cast<std::uint64_t>(count);
            stats.instances += static_cast<std::uint32_t>(count);
        }
        // Moves on even when the batch was not drawn, since its instances were uploaded all the
        // same and the next batch lies behind them.
        offset += b->instances.size();
    }
}

// Copies what drawing needs from the camera and its object. The sky and fog scale keep their
// defaults; RenderScene switches the sky on for the main view.
ViewSetup GlRenderer::ViewOf(const Camera& camera, const PixelRect& viewport) {
    ViewSetup v;
    v.view = camera.ViewMatrix();
    v.projection = camera.ProjectionMatrix();
    const SceneObject& o = camera.Object();
    v.eye = o.Position();
    v.right = o.Right();
    v.up = o.Up();
    v.forward = o.Forward();
    v.background = camera.backgroundColor;
    v.viewport = viewport;
    return v;
}

// Makes up a view of the whole level from its bounds, for a scene whose main view has no camera.
ViewSetup GlRenderer::FramingView(const Vec3& lo, const Vec3& hi, const PixelRect& viewport) {
    ViewSetup v;
    const Vec3 centre = (lo + hi) * 0.5f;
    // At least 1 along each axis, so flat or single-point bounds still give a distance above zero
    // and a direction to look in.
    const Vec3 extent = glm::max(hi - lo, Vec3(1.0f));
    const float aspect =
        viewport.height > 0 ? static_cast<float>(viewport.width) / static_cast<float>(viewport.height) : 1.0f;
    const float fov = 50.0f;
    // From behind the start and above, far enough for the level's width to fit the view and
    // its length to run up the screen.
    const float halfWidth = std::atan(std::tan(glm::radians(fov) * 0.5f) * aspect);
    // The larger of the two distances wins. In a square view halfWidth is 25 degrees, so a level
    // 20 wide and 60 long asks for about 25.7 by width and 33 by length. It takes 33, which puts
    // the eye 24.75 above the centre and 26.4 behind it.
    const float distance = std::max(extent.x * 0.6f / std::tan(halfWidth), extent.z * 0.55f);
    v.eye = centre + Vec3(0.0f, distance * 0.75f, -distance * 0.8f);
    const Quat rotation = math::LookRotation(centre - v.eye);
    v.view = LookFrom(v.eye, rotation);
    const float reach = glm::length(extent);
    // The eye stands about 1.1 distances from the centre, so 1.2 distances plus the full diagonal
    // keeps the far corners inside the far plane. The NO variant gives depths from -1 to 1,
    // OpenGL's default clip range.
    v.projection = glm::perspectiveLH_NO(glm::radians(fov), aspect, 0.3f, distance * 1.2f + reach);
    v.right = rotation * math::kRight;
    v.up = rotation * math::kUp;
    v.forward = rotation * math::kForward;
    v.viewport = viewport;
    // Pushes the fog out for big levels so that it does not swallow them from this far off. A
    // distance of 100 and a reach of 80 give 140 / 70 = 2, doubling the fog's start and end in
    // DrawView; small levels stay at 1.
    v.fogScale = std::max(1.0f, (distance + reach * 0.5f) / 70.0f);
    return v;
}

// Returns the target kept for this id, or builds one if there is none or the size has changed.
// Building leaves the new framebuffer bound while reuse binds nothing, so the caller has to bind
// it either way.
GlRenderer::Target* GlRenderer::TargetFor(std::uint32_t id, int width, int height) {
    for (auto& t : _targets)
        if (t->id == id) {
            if (t->width == width && t->height == height) return t.get();
            // Resetting frees the old GL objects and leaves a null entry for the erase. The erase
            // invalidates the loop's iterators, hence the break straight after it.
            t.reset();
            std::erase(_targets, nullptr);
            break;
        }
    auto t = std::make_unique<Target>();
    t->id = id;
    t->width = width;
    t->height = height;
    glGenTextures(1, &t->color);
    glBindTexture(GL_TEXTURE_2D, t->color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter wants mipmaps. With just level 0 allocated, the texture would
    // be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &t->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth);
    _targets.push_back(std::move(t));
    return _targets.back().get();
}

// Gives 0 for an id that has not been drawn yet or whose target is gone. The name stays the
// renderer's own and changes when the target is rebuilt, so look it up again rather than keep it.
unsigned GlRenderer::TextureOf(std::uint32_t renderTexture) const {
    for (const auto& t : _targets)
        if (t->id == renderTexture) return t->color;
    return 0;
}

// Draws the casters' depth as the light sees them and leaves _lightViewProj and _shadowReady for
// DrawView. The flag is cleared first, so an early return means a view without shadows. The shadow
// framebuffer and its viewport stay bound afterwards.
void GlRenderer::ShadowPass(const RenderQueue& queue, const ViewSetup& view, RenderStats& stats) {
    _shadowReady = false;
    if (!settings.shadows || queue.ShadowCasters().empty()) return;
    if (_shadowSize != settings.shadowMapSize || !_shadowFbo) {
        if (_shadowFbo) glDeleteFramebuffers(1, &_shadowFbo);
        if (_shadowTexture) glDeleteTextures(1, &_shadowTexture);
        _shadowSize = std::clamp(settings.shadowMapSize, 256, 8192);
        glGenTextures(1, &_shadowTexture);
        glBindTexture(GL_TEXTURE_2D, _shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, _shadowSize, _shadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Lookups now return the outcome of comparing a depth with the stored one, not the depth
        // itself, so the shader has to read this map through a shadow sampler.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &_shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
        const GLenum none = GL_NONE;
        // There is no colour attachment, so drawing and reading colour are both turned off;
        // desktop GL may otherwise call the framebuffer incomplete.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    // The shadowed area: what the view looks at, up to the scene's own size.
    Vec3 focus = view.eye + view.forward * 14.0f;
    float radius = 24.0f;
    if (queue.HasBounds()) {
        const Vec3 lo = queue.BoundsMin(), hi = queue.BoundsMax();
        const float sceneRadius = glm::length(hi - lo) * 0.5f;
        // A scene smaller than the default area gets the map fitted to it, which makes the texels
        // finer: bounds of 30 by 10 by 10 give a radius of about 16.6 instead of 24. The floor of
        // 1 keeps the light's box from collapsing around a single point.
        if (sceneRadius < radius) {
            radius = std::max(sceneRadius, 1.0f);
            focus = (lo + hi) * 0.5f;
        }
        // A framing view stands far off; it needs the whole scene.
        if (glm::distance(view.eye, (lo + hi) * 0.5f) > sceneRadius) {
            radius = std::max(sceneRadius, 1.0f);
            focus = (lo + hi) * 0.5f;
        }
    }
    // Snapped to whole shadow texels so the edges do not shimmer as the camera moves.
    const Vec3 L = glm::normalize(settings.lightDirection);
    // lookAt needs an up vector that is not parallel to the view direction, so a light shining
    // almost straight down or up uses z instead.
    const Vec3 up = std::abs(L.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 lightView = glm::lookAt(focus - L * (radius * 2.0f), focus, up);
    const float texel = 2.0f * radius / static_cast<float>(_shadowSize);
    Vec4 origin = lightView * Vec4(focus, 1.0f);
    const Vec2 snapped = glm::floor(Vec2(origin) / texel) * texel;
    lightView = glm::translate(Mat4(1.0f), Vec3(snapped - Vec2(origin), 0.0f)) * lightView;
    // The light's eye stands two radii before the focus and the box ends at four, so the focus
    // lies midway. With a radius of 24 that is 48 of 96, leaving room for casters on both sides.
    const Mat4 lightProj = glm::ortho(-radius, radius, -radius, radius, 0.1f, radius * 4.0f);
    _lightViewProj = lightProj * lightView;

    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glViewport(0, 0, _shadowSize, _shadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Both sides of each face go into the map, so winding does not matter here. DrawView turns
    // culling on again for the solid pass.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more so on steep faces. Without it
    // lit surfaces would shadow themselves in stripes.
    glPolygonOffset(1.5f, 3.0f);
    _depth.Use();
    Uniform(_depth, "uLightViewProj", _lightViewProj);
    DrawBatches(queue.ShadowCasters(), stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    _shadowReady = true;
}

// Draws one view into the framebuffer the caller has bound. _shadowReady and _queueTime must
// already be set for this view. Solid things go first and write depth; blended ones follow and
// just test against it.
void GlRenderer::DrawView(const RenderQueue& queue, const ViewSetup& view, RenderStats& stats) {
    const Mat4 viewProj = view.ViewProjection();
    glViewport(view.viewport.x, view.viewport.y, view.viewport.width, view.viewport.height);
    // glClear ignores the viewport but obeys the scissor, so this limits the clear to the view's
    // own rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.viewport.x, view.viewport.y, view.viewport.width, view.viewport.height);
    // The scene's own light and sky where it has them; the renderer's settings otherwise.
    const SceneLighting* lighting = queue.Lighting();
    const Color lightColor = lighting ? lighting->lightColor : settings.lightColor;
    const Color skyAmbient = lighting ? lighting->skyAmbient : settings.skyAmbient;
    const Color groundAmbient = lighting ? lighting->groundAmbient : settings.groundAmbient;
    const Color& h = view.background;
    // Without scene lighting the sky's colours derive from the background: a grey of 0.5 gives a
    // horizon of (0.56, 0.55, 0.52) and a zenith of (0.31, 0.39, 0.51). The caps keep bright
    // backgrounds from passing 1.
    const Color horizon = lighting && view.sky
        ? lighting->skyHorizon
        : Color(std::min(h.r * 1.12f, 1.0f), std::min(h.g * 1.1f, 1.0f), std::min(h.b * 1.04f, 1.0f));
    const Color zenith =
        lighting && view.sky ? lighting->skyZenith : Color(h.r * 0.62f, h.g * 0.78f, std::min(h.b * 1.02f, 1.0f));
    // A view without a sky keeps its camera's background as both clear colour and fog, even where
    // the scene has its own lighting.
    const Color fog = lighting && view.sky ? lighting->skyHorizon : view.background;
    glClearColor(fog.r, fog.g, fog.b, view.background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    if (view.sky && settings.sky) {
        // With the depth test off, GL writes no depth either, so whatever is drawn later covers
        // the sky.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        _sky.Use();
        Uniform(_sky, "uInverseViewProj", glm::inverse(viewProj));
        Uniform(_sky, "uHorizon", horizon);
        Uniform(_sky, "uZenith", zenith);
        Uniform(_sky, "uStars", lighting ? lighting->stars : 0.0f);
        Uniform(_sky, "uSunDirection", lighting ? lighting->sunDirection : Vec3(0.0f, 1.0f, 0.0f));
        Uniform(_sky, "uSunSize", lighting ? lighting->sunSize : 0.0f);
        Uniform(_sky, "uSunColor", lighting ? lighting->sunColor : Color::White());
        glBindVertexArray(_skyVao);
        // One triangle from an array with no attributes enabled: the vertex shader has to make the
        // positions by itself.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        ++stats.triangles;
    }
    // Sets the whole state for solid meshes anew, since the sky and the shadow pass each leave
    // parts of it switched off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);   // the engine's mirror-imaged view, see Camera
    glDisable(GL_BLEND);

    _mesh.Use();
    Uniform(_mesh, "uViewProj", viewProj);
    Uniform(_mesh, "uLightViewProj", _lightViewProj);
    Uniform(_mesh, "uLightDirection", glm::normalize(settings.lightDirection));
    Uniform(_mesh, "uLightColor", lightColor);
    Uniform(_mesh, "uSkyAmbient", skyAmbient);
    Uniform(_mesh, "uGroundAmbient", groundAmbient);
    // When this is 0, the light matrix set above may be left from an earlier pass, so the switch
    // must go with it.
    Uniform(_mesh, "uShadowsOn", _shadowReady ? 1.0f : 0.0f);
    Uniform(_mesh, "uShadowTexel", _shadowSize > 0 ? 1.0f / static_cast<float>(_shadowSize) : 0.0f);
    Uniform(_mesh, "uCameraPosition", view.eye);
    Uniform(_mesh, "uFogColor", fog);
    Uniform(_mesh, "uFogRange", Vec2(settings.fogStart, settings.fogEnd) * view.fogScale);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _shadowReady ? _shadowTexture : 0);
    glUniform1i(_mesh.Uniform("uShadowMap"), 0);
    DrawBatches(queue.Opaque(), stats);

    // Outlines: the back faces of a hull pushed out, drawn behind the object itself.
    if (!queue.Outlines().empty()) {
        _outlineScratch.clear();
        for (const OutlineBatch* b : queue.Outlines())
            _outlineScratch.insert(_outlineScratch.end(), b->instances.begin(), b->instances.end());
        // Takes over the buffer the solid batches were just drawn from. The null glBufferData
        // gives it fresh storage, so those draws keep their data; DrawBatches fills it again for
        // the transparent list.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        const std::size_t bytes = _outlineScratch.size() * sizeof(OutlineInstance);
        if (bytes > _instanceCapacity) _instanceCapacity = bytes * 3 / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _outlineScratch.data());
        _outline.Use();
        Uniform(_outline, "uViewProj", viewProj);
        Uniform(_outline, "uViewport",
                Vec2(static_cast<float>(view.viewport.width), static_cast<float>(view.viewport.height)));
        // With the near faces culled, the hull shows where it reaches past the object's
        // silhouette, and the depth already written hides the rest.
        glCullFace(GL_FRONT);
        std::size_t offset = 0;
        for (const OutlineBatch* b : queue.Outlines()) {
            GpuMesh* mesh = MeshFor(b->model);
            glBindVertexArray(mesh->vao);
            BindInstances(offset * sizeof(OutlineInstance), true);
            glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(b->instances.size()));
            ++stats.drawCalls;
            stats.triangles += static_cast<std::uint64_t>(mesh->indexCount / 3) * b->instances.size();
            offset += b->instances.size();
        }
        glCullFace(GL_BACK);
    }

    // See-through surfaces last, over what they cover, without hiding each other.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in a target: 0.5 drawn over 0.5 gives 0.5
    // + 0.5 * 0.5 = 0.75. Using source alpha for both would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!queue.Transparent().empty()) {
        glDepthMask(GL_FALSE);
        // The outline program may be current by now. The mesh program kept its uniforms from the
        // solid pass, so they need not be set again.
        _mesh.Use();
        DrawBatches(queue.Transparent(), stats);
    }

    // Repeated here because the branch above may not have run. Culling goes off too, so ribbons
    // and particles show whichever way their triangles wind.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (!queue.Trails().empty()) {
        _trailScratch.clear();
        // The trails share one vertex list and one draw, so each must add separate triangles, not
        // a strip that would join the next trail.
        for (const TrailRenderer* t : queue.Trails()) TrailBuilder::Build(*t, view.eye, _queueTime, _trailScratch);
        if (!_trailScratch.empty()) {
            _color.Use();
            Uniform(_color, "uViewProj", viewProj);
            glBindVertexArray(_trailVao);
            glBindBuffer(GL_ARRAY_BUFFER, _trailBuffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_trailScratch.size() * sizeof(ColorVertex)),
                         _trailScratch.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_trailScratch.size()));
            ++stats.drawCalls;
            stats.triangles += _trailScratch.size() / 3;
        }
    }
    if (!queue.Particles().empty()) {
        _particleScratch.clear();
        // The effects are gathered into one list as well: a single instanced call draws them, two
        // triangles per particle.
        for (const ParticleSource& p : queue.Particles())
            ParticleBuilder::Build(*p.effect, p.position, p.seed, _particleScratch);
        if (!_particleScratch.empty()) {
            _particle.Use();
            Uniform(_particle, "uViewProj", viewProj);
            Uniform(_particle, "uCameraRight", view.right);
            Uniform(_particle, "uCameraUp", view.up);
            glBindVertexArray(_particleVao);
            glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_particleScratch.size() * sizeof(ParticleInstance)),
                         _particleScratch.data(), GL_STREAM_DRAW);
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(_particleScratch.size()));
            ++stats.drawCalls;
            stats.triangles += _particleScratch.size() * 2;
        }
    }
    // Depth writes must be on again before the next view, because glClear leaves the depth buffer
    // untouched while the mask is off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Draws one frame and sums its stats over the previews and the main view. The previews come first,
// and the framebuffer bound on entry is bound again for the main view.
void GlRenderer::RenderScene(const Scene& scene, const PixelRect& viewport) {
    _stats = {};
    _queueTime = scene.Time();
    GLint windowFbo = 0;
    // The host may draw its window through a framebuffer other than 0, so the current one is
    // remembered before previews and shadows bind their own.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &windowFbo);

    // Render-texture cameras first, so the interface can show this frame's previews.
    std::vector<Camera*>& cameras = _cameras;
    cameras.clear();
    for (Camera* c : _cameraCache.All(scene))
        if (c->Object().ActiveInHierarchy()) cameras.push_back(c);
    // The main camera as Camera::Main picks it: tagged, else the first enabled one.
    const Camera* main = nullptr;
    // Runs before the sort by depth, so the first enabled camera means the first in the cache's
    // order. A tagged one wins wherever it stands.
    for (const Camera* c : cameras) {
        if (!c->Enabled()) continue;
        if (c->Object().CompareTag("MainCamera")) {
            main = c;
            break;
        }
        if (!main) main = c;
    }
    // Stable, so cameras of equal depth keep their order from one frame to the next.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    const RenderTextures* textures = scene.GetSystem<RenderTextures>();
    for (Camera* c : cameras) {
        // Covers just the cameras that draw into a texture; an id that is not in the scene's list
        // is passed over below.
        if (!c->IsActiveAndEnabled() || c->targetTexture == 0 || !textures) continue;
        const RenderTextureDesc* desc = textures->Find(c->targetTexture);
        if (!desc) continue;
        Target* target = TargetFor(desc->id, desc->width, desc->height);
        _offscreen.Collect(scene, c->cullingMask);
        const ViewSetup v = ViewOf(*c, PixelRect{0, 0, desc->width, desc->height});
        _offscreen.SortTransparent(v.eye);
        RenderStats s;
        _shadowReady = false;   // previews go without shadows: small, and lit from the front
        glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
        DrawView(_offscreen, v, s);
        ++s.cameras;
        _stats.Add(s);
    }
    // Targets whose texture was released go too.
    std::erase_if(_targets,
                  [textures](const std::unique_ptr<Target>& t) { return !textures || !textures->Find(t->id); });

    // A camera that draws into a texture does not fill the window as well; the framing view takes
    // its place.
    if (main && main->targetTexture != 0) main = nullptr;
    // Without a camera there is no culling mask to follow, so each layer bit is set.
    _queue.Collect(scene, main ? main->cullingMask : 0xFFFFFFFFu);
    if (main) {
        _mainView = ViewOf(*main, viewport);
        _mainView.sky = true;
    } else {
        // Nothing to frame: a cube 20 units wide around the origin stands in for the bounds.
        const Vec3 lo = _queue.HasBounds() ? _queue.BoundsMin() : Vec3(-10.0f);
        const Vec3 hi = _queue.HasBounds() ? _queue.BoundsMax() : Vec3(10.0f);
        _mainView = FramingView(lo, hi, viewport);
    }
    _queue.SortTransparent(_mainView.eye);
    RenderStats s;
    // Has to come before DrawView, which reads its map and matrix, and before the window's
    // framebuffer is bound, since it binds its own.
    ShadowPass(_queue, _mainView, s);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(windowFbo));
    DrawView(_queue, _mainView, s);
    s.renderers = static_cast<std::uint32_t>(_queue.RendererCount());
    // Counts the instances in the batches, not the batches themselves.
    for (const DrawBatch* b : _queue.ShadowCasters())
        s.shadowCasters += static_cast<std::uint32_t>(b->instances.size());
    ++s.cameras;
    _stats.Add(s);
}

}   // namespace br
