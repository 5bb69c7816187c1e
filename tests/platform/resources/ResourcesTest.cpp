/*
 * Checks how resource paths become files, how JSON and materials are loaded from them, and what is
 * reported and cached when that goes wrong. Most tests write their own files into a temporary
 * folder that stands in for the asset directory, then load them through the static Resources
 * interface. The directory setting and the cache are shared by the whole process, so the fixture
 * resets both around each test. The last test skips the fixture and reads the material definitions
 * in the configured asset directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/render/Material.h"
#include "platform/resources/Resources.h"

namespace br {
namespace {

namespace fs = std::filesystem;

// A throw-away asset folder, with the cache cleared around it.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = Paths::AssetDirectory();
        dir = fs::temp_directory_path() / ("br_resources_" + std::to_string(::getpid()));
        // Clears whatever an earlier process with the same id may have left behind. The two
        // subfolders must exist before Write is used, because an ofstream does not create
        // directories.
        fs::remove_all(dir);
        fs::create_directories(dir / "levels");
        fs::create_directories(dir / "config");
        Paths::SetAssetDirectory(dir);
        Resources::ClearCache();
    }
    void TearDown() override {
        // The cache is emptied after the directory is restored, so later tests cannot be served
        // results read from the temporary folder.
        Paths::SetAssetDirectory(previous);
        Resources::ClearCache();
        fs::remove_all(dir);
    }
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the next load. Writing the same path again replaces its contents.
    void Write(const fs::path& rel, const std::string& text) { std::ofstream(dir / rel) << text; }

    fs::path previous;
    fs::path dir;
};

TEST_F(ResourcesTest, PathsMapToFilesUnderTheAssetFolder) {
    EXPECT_EQ(Resources::FileFor("Levels/7"), dir / "levels" / "7.json");
    EXPECT_EQ(Resources::FileFor("Config/materials"), dir / "config" / "materials.json");
    // An extension already in the path is not added a second time, so both spellings reach the
    // same file.
    EXPECT_EQ(Resources::FileFor("Levels/7.json"), dir / "levels" / "7.json");
    // These cover an empty path, an absolute one, empty segments, dot segments, a backslash and a
    // trailing slash.
    for (const char* bad :
         {"", "/etc/passwd", "Levels//7", "Levels/../../secret", "./Levels/7", "Levels\\7", "Levels/"}) {
        SCOPED_TRACE(bad);
        std::string reason;
        EXPECT_FALSE(Resources::FileFor(bad, &reason));
        EXPECT_NE(reason.find("invalid resource path"), std::string::npos) << reason;
    }
}

TEST_F(ResourcesTest, LoadJsonGivesTheFileAndTheReasonOnFailure) {
    Write("levels/1.json", R"({"stages": 3})");
    Write("levels/2.json", R"({"stages": )");
    struct Case {
        const char* path;
        bool loads;
        std::string file;
        const char* reason;
    };
    // Once a path maps to a file, the error names that full file. A refused path never gets that
    // far, so its error repeats the path as it was asked for.
    const Case cases[] = {
        {"Levels/1", true, "", ""},
        {"Levels/2", false, (dir / "levels" / "2.json").string(), "invalid JSON"},
        {"Levels/3", false, (dir / "levels" / "3.json").string(), "no such file"},
        {"Levels/../x", false, "Levels/../x", "invalid resource path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A capture per case keeps lines logged by one case from satisfying or failing the checks
        // of the next.
        LogCapture log;
        ResourceError err;
        auto doc = Resources::LoadJson(c.path, &err);
        EXPECT_EQ(doc != nullptr, c.loads);
        if (c.loads) {
            EXPECT_EQ((*doc)["stages"], 3);
            EXPECT_TRUE(log.Lines().empty());
            continue;
        }
        EXPECT_EQ(err.file, c.file);
        EXPECT_NE(err.reason.find(c.reason), std::string::npos) << err.reason;
        EXPECT_TRUE(log.Contains(err.file));
    }
}

TEST_F(ResourcesTest, ResultsAndFailuresAreCachedAndAFailureIsLoggedOnce) {
    Write("levels/1.json", R"({"stages": 3})");
    auto first = Resources::LoadJson("Levels/1");
    // The file changes on disk, but the next load must return the very same document; 9 is only
    // seen once the cache is cleared below.
    Write("levels/1.json", R"({"stages": 9})");
    EXPECT_EQ(Resources::LoadJson("Levels/1"), first);

    LogCapture log;
    EXPECT_EQ(Resources::LoadJson("Levels/5"), nullptr);
    ResourceError err;
    // The first ask passed no error object, yet this one must still get the full reason without a
    // second log line.
    EXPECT_EQ(Resources::LoadJson("Levels/5", &err), nullptr);
    EXPECT_NE(err.reason.find("no such file"), std::string::npos);   // the error comes back from the cache too
    EXPECT_EQ(log.Errors().size(), 1u);

    Resources::ClearCache();
    EXPECT_EQ((*Resources::LoadJson("Levels/1"))["stages"], 9);
}

TEST_F(ResourcesTest, MaterialsAreSharedPerPathAndBadDefinitionsAreRefusedAlone) {
    Write("config/materials.json", R"({
        "Colors/0": {"mainColor": "#FF8000"},
        "Colors/1": {"mainColor": [0.8, 0.4, 0.2, 0.5], "texture": "bricks", "textureOffset": [0.25, 0]},
        "Colors/2": {"mainColor": "orange"},
        "Colors/3": {"mainColor": [1.5, 0, 0]},
        "Colors/4": {"texture": "x"},
        "Colors/5": {"mainColour": "#FFFFFF"}
    })");
    auto orange = Resources::GetMaterial("Colors/0");
    ASSERT_NE(orange, nullptr);
    // The hex pair 80 is 128, so green is 128 / 255, about 0.502. This entry loads even though
    // others in the same file are faulty.
    EXPECT_TRUE(orange->mainColor.ApproxEquals(Color(1, 128 / 255.0f, 0)));
    EXPECT_EQ(orange->name, "Colors/0");
    EXPECT_EQ(Resources::GetMaterial("Colors/0"), orange);
    auto textured = Resources::GetMaterial("Colors/1");
    ASSERT_NE(textured, nullptr);
    EXPECT_EQ(textured->mainColor, Color(0.8f, 0.4f, 0.2f, 0.5f));
    EXPECT_EQ(textured->texture, "bricks");
    EXPECT_EQ(textured->textureOffset, Vec2(0.25f, 0));

    const std::string file = (dir / "config" / "materials.json").string();
    struct Case {
        const char* path;
        const char* reason;
    };
    // Colors/5 lacks mainColor as well, but its reason has to name the unknown key; the text for a
    // missing mainColor would not contain that spelling.
    for (Case c : {Case{"Colors/2", "mainColor"},
                   {"Colors/3", "0..1"},
                   {"Colors/4", "mainColor is missing"},
                   {"Colors/5", "mainColour"},
                   {"Colors/99", "no material \"Colors/99\""}}) {
        SCOPED_TRACE(c.path);
        ResourceError err;
        EXPECT_EQ(Resources::GetMaterial(c.path, &err), nullptr);
        EXPECT_EQ(err.file, file);
        EXPECT_NE(err.reason.find(c.reason), std::string::npos) << err.reason;
    }
}

TEST_F(ResourcesTest, AMissingMaterialsFileIsReportedForEveryAsk) {
    ResourceError err;
    EXPECT_EQ(Resources::GetMaterial("Colors/0", &err), nullptr);
    EXPECT_EQ(err.file, (dir / "config" / "materials.json").string());
    EXPECT_NE(err.reason.find("no such file"), std::string::npos);
    ResourceError again;
    EXPECT_EQ(Resources::GetMaterial("Colors/1", &again), nullptr);
    // A different material gives the same reason, because the failure belongs to the file and not
    // to the entry asked for.
    EXPECT_EQ(again.reason, err.reason);
}

TEST(ShippedMaterials, EveryColourAndGroundIsDefinedAndRacerColoursDiffer) {
    // Forces a fresh read, so the result does not depend on which tests ran earlier.
    Resources::ClearCache();
    std::set<std::tuple<float, float, float>> seen;
    for (int n = -1; n <= 11; ++n) {
        auto m = Resources::GetMaterial("Colors/" + std::to_string(n));
        // An assertion that stops the test is needed here, since the material is dereferenced
        // right after.
        ASSERT_NE(m, nullptr) << n;
        EXPECT_EQ(m->mainColor.a, 1.0f);
        // The insert reports false when the same red, green and blue are already in the set. Alpha
        // is left out because it was just checked to be 1, so all thirteen colours must differ in
        // hue or shade.
        EXPECT_TRUE(seen.insert({m->mainColor.r, m->mainColor.g, m->mainColor.b}).second)
            << "Colors/" << n << " repeats";
    }
    // Six grounds with three parts each make 18 materials, which must exist but may share colours.
    for (int g = 0; g <= 5; ++g)
        for (const char* part : {"Wall", "Floor", "Bridge"})
            EXPECT_NE(Resources::GetMaterial("GroundMaterial/" + std::to_string(g) + "/" + part), nullptr) << g << part;
}

}   // namespace
}   // namespace br
