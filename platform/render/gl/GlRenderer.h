#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/render/Color.h"
#include "platform/render/gl/GlShader.h"
#include "platform/render/gl/ParticleBuilder.h"
#include "platform/render/gl/RenderQueue.h"
#include "platform/render/gl/RenderStats.h"
#include "platform/render/gl/TrailBuilder.h"
#include "platform/scene/ComponentCache.h"

namespace br {

class Camera;
class ModelLibrary;
class Scene;

// Where a view looks from, as the renderer and the world labels use it.
struct ViewSetup {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 eye{0.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    Color background{0.55f, 0.75f, 0.95f, 1.0f};
    bool sky = false;   // paint the sky gradient over the background
    PixelRect viewport;
    float fogScale = 1.0f;   // a view from far off pushes the fog back by this much
    Mat4 ViewProjection() const { return projection * view; }
};

// Forward renderer for a scene: a directional light with ambient from sky and ground, a
// shadow map from the renderers that cast shadows, instanced draws (one per model and pass,
// so the hundreds of bricks and steps of a level cost a handful of calls), outlines,
// trails, particles, and cameras that draw into render textures for the interface.
// Follows the engine's camera convention: the view is mirror-imaged against OpenGL's, so
// clockwise triangles face the camera.
class GlRenderer {
public:
    struct Settings {
        bool shadows = true;
        int shadowMapSize = 2048;
        Vec3 lightDirection = glm::normalize(Vec3(-0.35f, -1.0f, 0.45f));   // the way light travels
        // Sun and ambient add up to about 1 on a floor facing up, so light colours stay as chosen.
        Color lightColor{0.62f, 0.6f, 0.55f, 1.0f};
        Color skyAmbient{0.5f, 0.53f, 0.6f, 1.0f};
        Color groundAmbient{0.3f, 0.28f, 0.28f, 1.0f};
        bool sky = true;   // a sky that lightens towards the horizon behind the cameras that draw to the window
        float fogStart = 70.0f;
        float fogEnd = 220.0f;
    };

    explicit GlRenderer(ModelLibrary& library);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs the GL context current. False (with the reason) when a shader does not build.
    bool Init(GlslDialect dialect, std::string& error);

    // Draws the scene's render-texture cameras, then the main camera into `viewport` of the
    // bound framebuffer. A scene without a camera is framed from above and behind, so a level
    // on its own can still be looked at.
    void RenderScene(const Scene& scene, const PixelRect& viewport);

    const RenderStats& Stats() const { return _stats; }
    // The main view of the last RenderScene and what it saw (labels for the interface).
    const ViewSetup& MainView() const { return _mainView; }
    const RenderQueue& MainQueue() const { return _queue; }
    // The GL texture of a render texture id, 0 when it has none (yet).
    unsigned TextureOf(std::uint32_t renderTexture) const;

    void AddPoser(ProceduralPoser* poser) { _queue.AddPoser(poser); }
    Settings settings;

    // The view a camera gives on a viewport.
    static ViewSetup ViewOf(const Camera& camera, const PixelRect& viewport);
    // A view that frames the box lo..hi from above and behind.
    static ViewSetup FramingView(const Vec3& lo, const Vec3& hi, const PixelRect& viewport);

private:
    struct GpuMesh;
    struct Target;
    void DrawView(const RenderQueue& queue, const ViewSetup& view, RenderStats& stats);
    void ShadowPass(const RenderQueue& queue, const ViewSetup& view, RenderStats& stats);
    GpuMesh* MeshFor(ModelHandle handle);
    void BindInstances(std::size_t byteOffset, bool outline);
    void DrawBatches(const std::vector<DrawBatch*>& batches, RenderStats& stats);
    void UploadInstances(const std::vector<DrawBatch*>& batches);
    Target* TargetFor(std::uint32_t id, int width, int height);

    ModelLibrary& _library;
    RenderQueue _queue;
    RenderQueue _offscreen;                // render-texture cameras, each with its own culling mask
    ComponentCache<Camera> _cameraCache;   // looked up again only when the scene's tree changes
    std::vector<Camera*> _cameras;         // this frame's active cameras by depth
    GlShader _mesh, _depth, _outline, _color, _particle, _sky;
    std::vector<std::unique_ptr<GpuMesh>> _meshes;
    std::vector<std::unique_ptr<Target>> _targets;
    unsigned _instanceBuffer = 0;
    std::size_t _instanceCapacity = 0;
    std::vector<DrawInstance> _instanceScratch;
    std::vector<OutlineInstance> _outlineScratch;
    std::vector<ColorVertex> _trailScratch;
    std::vector<ParticleInstance> _particleScratch;
    unsigned _trailVao = 0, _trailBuffer = 0;
    unsigned _skyVao = 0;
    unsigned _particleVao = 0, _particleCorners = 0, _particleBuffer = 0;
    unsigned _shadowFbo = 0, _shadowTexture = 0;
    int _shadowSize = 0;
    Mat4 _lightViewProj{1.0f};
    bool _shadowReady = false;
    double _queueTime = 0.0;
    ViewSetup _mainView;
    RenderStats _stats;
    bool _initialised = false;
};

}   // namespace br
