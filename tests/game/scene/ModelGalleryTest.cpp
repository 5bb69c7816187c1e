/*
 * Draws the registered models one at a time in a single small scene and counts the pixels that
 * differ from a picture with nothing in it. One renderer serves them all: its mesh is swapped and
 * the camera moved to suit each model's bounds. The empty picture has to be taken first, since
 * every later one is compared with it.
 */
#include <filesystem>

#include "GameWindowFixture.h"
#include "platform/render/Animator.h"
#include "platform/window/ImageCheck.h"

namespace br::test {
namespace {

using ModelGalleryTest = GameWindowFixture;

// Every model the game registers shows up when drawn on its own (the empty ones aside),
// seen from the front where the faces are.
TEST_F(ModelGalleryTest, EveryGameModelDrawsSomething) {
    const std::vector<std::string> ids = Win().Models().Ids();
    // Without this an empty registry would skip the loop and pass.
    ASSERT_GE(ids.size(), 20u);
    Scene scene;
    SceneObject& cam = scene.CreateObject("Camera");
    cam.SetTag("MainCamera");
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 20.0f;
    auto look = std::make_shared<Material>("Look", Color(0.2f, 0.5f, 0.95f));
    SceneObject& holder = scene.CreateObject("Model");
    MeshRenderer& r = holder.AddComponent<MeshRenderer>();
    r.SetSharedMaterial(look);
    int w = 0, h = 0;
    std::vector<std::uint8_t> empty;
    {
        // This model's mesh is empty, so the picture shows the background alone.
        r.mesh = MeshDesc::Generated("hat/0");
        cam.SetPosition({0.0f, 0.0f, 4.0f});
        cam.SetRotation(math::LookRotation(Vec3(0.0f, 0.0f, -1.0f)));
        empty = Draw(scene, w, h);
    }
    for (const std::string& id : ids) {
        if (id == "hat/0" || id == "prop/nothing") continue;   // empty on purpose
        r.mesh = MeshDesc::Generated(id);
        // Small models get the camera close.
        Vec3 lo, hi;
        Win().Models().Mesh(Win().Models().ChooseId(id).handle).Bounds(lo, hi);
        // The lower limit keeps the camera off a model with almost no extent.
        const float size = std::max(glm::length(hi - lo), 0.1f);
        // The distance grows with the model: one measuring 2 across its bounds is seen from z = 7
        // and 1.6 above its middle.
        cam.SetPosition(Vec3(0.0f, (lo.y + hi.y) * 0.5f + size * 0.8f, size * 3.5f));
        cam.SetRotation(math::LookRotation((lo + hi) * 0.5f - cam.Position()));
        const auto pixels = Draw(scene, w, h);
        if (const char* dump = std::getenv("BR_TEST_DUMP")) {
            std::string name = id;
            // A slash would be read as a directory, so hat/1 is saved as model-hat-1.png.
            std::replace(name.begin(), name.end(), '/', '-');
            std::string error;
            Screenshot::WritePng(std::filesystem::path(dump) / ("model-" + name + ".png"), w, h, pixels, error);
        }
        std::size_t changed = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            if (pixels[i] != empty[i] || pixels[i + 1] != empty[i + 1] || pixels[i + 2] != empty[i + 2]) ++changed;
        // One pixel in a hundred must change, which is 5184 in a picture of 540 x 960.
        EXPECT_GT(changed, pixels.size() / 4 / 100) << id << " draws almost nothing";
    }
}

}   // namespace
}   // namespace br::test
