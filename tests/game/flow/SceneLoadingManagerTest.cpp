/*
 * Runs a loading component in a small scene against a loader double, checking when it asks for its
 * target scene and how the bar's fill follows the load. The fixture registers the loader globally,
 * each test sets the manager's fields before FinishAssembly, and scene ticks then move time. Test
 * and loader share one progress object, so a value written by the test is what the manager reads
 * on a later tick.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/SceneLoadingManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiImage.h"

namespace br {
namespace {

// A loader whose progress the test moves by hand.
class HandLoader : public SceneLoader {
public:
    std::shared_ptr<const SceneLoadProgress> LoadAsync(std::string_view name) override {
        asked.emplace_back(name);
        return progress;
    }
    std::vector<std::string> asked;
    std::shared_ptr<SceneLoadProgress> progress = std::make_shared<SceneLoadProgress>();
};

class SceneLoadingManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneLoader::Set(&loader);
        SceneObject& o = scene.CreateObject("Loading");
        bar = &o.AddComponent<UiImage>();
        manager = &o.AddComponent<SceneLoadingManager>();
        manager->loadingBarValue = bar;
        bar->SetFillAmount(0.7f);   // as the editor left it
    }
    // The registered pointer refers to a fixture member, so it is cleared before that member is
    // destroyed.
    void TearDown() override { SceneLoader::Set(nullptr); }
    void Run(double seconds) {
        // The small slack keeps rounding from adding a frame: 2.0 / 60.0 gives exactly two ticks.
        for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) scene.Tick(1.0f / 60.0f);
    }
    HandLoader loader;
    Scene scene;
    UiImage* bar = nullptr;
    SceneLoadingManager* manager = nullptr;
};

TEST_F(SceneLoadingManagerTest, TheBarStaysEmptyForTheDelayThenFollowsTheLoad) {
    scene.FinishAssembly();
    scene.Tick(1.0f / 60.0f);
    EXPECT_EQ(bar->FillAmount(), 0.0f);
    Run(0.9);
    EXPECT_TRUE(loader.asked.empty());
    EXPECT_EQ(bar->FillAmount(), 0.0f);
    loader.progress->progress = 0.45f;
    // So far 1 + 54 frames have run, about 0.92 s; nine more reach about 1.07 s and cross the
    // delay.
    Run(0.15);   // past one second
    ASSERT_EQ(loader.asked, std::vector<std::string>{"Game"});
    EXPECT_NEAR(bar->FillAmount(), 0.5f, 1e-6f);   // progress over 0.9
    loader.progress->progress = 0.9f;
    scene.Tick(1.0f / 60.0f);
    EXPECT_NEAR(bar->FillAmount(), 1.0f, 1e-6f);   // loaded: full
    loader.progress->progress = 1.0f;
    scene.Tick(1.0f / 60.0f);
    EXPECT_NEAR(bar->FillAmount(), 1.0f, 1e-6f);   // never past full
    loader.progress->done = true;
    scene.Tick(1.0f / 60.0f);
    loader.progress->progress = 0.0f;   // the routine has ended: the bar is left alone
    Run(0.2);
    EXPECT_NEAR(bar->FillAmount(), 1.0f, 1e-6f);
    EXPECT_EQ(loader.asked.size(), 1u);
}

TEST_F(SceneLoadingManagerTest, NoDelayAsksAtOnceAndNoLoaderIsDoneAtOnce) {
    manager->delayTimeToStart = 0.0f;
    manager->sceneName = "Other";
    scene.FinishAssembly();
    Run(2.0 / 60.0);
    EXPECT_EQ(loader.asked, std::vector<std::string>{"Other"});

    SceneLoader::Set(nullptr);
    LogCapture log;
    // Without a loader the returned progress is already finished, so a caller polling it does not
    // wait forever.
    const auto load = SceneLoader::Load("Game");
    EXPECT_TRUE(load->done);
    EXPECT_EQ(load->progress, 1.0f);
    EXPECT_TRUE(log.Contains("no loader"));
}

}   // namespace
}   // namespace br
