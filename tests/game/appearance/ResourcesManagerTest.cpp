/*
 * Checks how level layouts are loaded by number, both when the layout file is broken or absent and
 * when it is the real one. The failure test works on a temporary asset folder that it fills
 * itself, and the other uses the normal assets. Both start from emptied caches, because results
 * are remembered between calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/level/Level.h"
#include "game/resources/ResourcesManager.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"

namespace br {
namespace {

// Points the assets at a private folder for one test and back afterwards.
class ScratchAssets {
public:
    ScratchAssets() : _previous(Paths::AssetDirectory()) {
        _dir = std::filesystem::path(::testing::TempDir()) / "brickrise_scratch_assets";
        // A folder left by an earlier run is emptied first, since the destructor does not delete
        // it; a stale file could otherwise stand in for a missing layout.
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir / "levels");
        Paths::SetAssetDirectory(_dir);
        // Cleared only after the directory has changed, so that nothing loaded from the former
        // folder answers for this one.
        Resources::ClearCache();
        ResourcesManager::ClearCache();
    }
    ~ScratchAssets() {
        Paths::SetAssetDirectory(_previous);
        Resources::ClearCache();
        ResourcesManager::ClearCache();
    }
    void Write(const std::string& relative, const std::string& text) const { std::ofstream(_dir / relative) << text; }

private:
    std::filesystem::path _previous;
    std::filesystem::path _dir;
};

// Level 2 is cut-off JSON, level 3 parses but has a number where the stages belong, and level 4
// has no file at all.
TEST(ResourcesManager, BadOrMissingLayoutsGiveNoLevelAndSayWhy) {
    ScratchAssets assets;
    assets.Write("levels/2.json", "{ \"stages\": [ ");
    assets.Write("levels/3.json", "{\"stages\": 5}");
    Scene scene;
    scene.FinishAssembly();
    for (int number : {2, 3, 4}) {
        LogCapture log;
        std::string error;
        Template level = ResourcesManager::GetLevel(number, &error);
        EXPECT_FALSE(level.Valid()) << number;
        const std::string file = "levels/" + std::to_string(number) + ".json: ";
        EXPECT_EQ(error.rfind(file, 0), 0u) << error;
        EXPECT_TRUE(log.Contains(file)) << number;

        // The second request must return the same error text without logging it again.
        LogCapture again;
        std::string secondError;
        EXPECT_FALSE(ResourcesManager::GetLevel(number, &secondError).Valid());
        EXPECT_EQ(secondError, error);
        EXPECT_TRUE(again.Lines().empty()) << "logged once per run";
    }
    // A failed load leaves no half-built objects in the scene.
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST(ResourcesManager, ShippedLayoutBuildsALevel) {
    Resources::ClearCache();
    ResourcesManager::ClearCache();
    if (!std::filesystem::exists(Paths::Asset("levels/1.json"))) GTEST_SKIP() << "layouts not generated";
    std::string error;
    Template level = ResourcesManager::GetLevel(1, &error);
    ASSERT_TRUE(level.Valid()) << error;
    Scene scene;
    scene.FinishAssembly();
    SceneObject& parent = scene.CreateObject("LevelParent");
    SceneObject& copy = level.Instantiate(scene, &parent);
    Level* component = copy.GetComponent<Level>();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(copy.Parent(), &parent);
}

}   // namespace
}   // namespace br
