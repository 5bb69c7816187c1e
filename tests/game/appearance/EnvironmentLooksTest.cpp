#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/appearance/EnvironmentConfig.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "platform/core/Paths.h"
#include "platform/render/Material.h"
#include "platform/render/SceneLighting.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "tests/support/GameSceneFixture.h"

namespace br {
namespace {

// CIE L*a*b* of an sRGB colour (D65), and the distance between two colours in it: about 2
// is a just-seen difference, 30 and more a plain one even at a glance.
Vec3 Lab(const Color& c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    const float r = linear(c.r), g = linear(c.g), b = linear(c.b);
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}
float Difference(const Color& a, const Color& b) { return glm::distance(Lab(a), Lab(b)); }

constexpr float kLeastDifference = 30.0f;
constexpr const char* kGroundNames[EnvironmentConfig::kGroundCount] = {"Meadow",  "Desert", "Snow",
                                                                       "Volcano", "Candy",  "Night"};

// Every colour a racer or a brick can wear: the colour materials, the neutral one included.
std::vector<std::string> ColourPaths() {
    std::vector<std::string> paths;
    const auto materials = Resources::LoadJson(Resources::kMaterialsPath);
    if (!materials) return paths;
    for (const auto& [key, value] : materials->items())
        if (key.rfind("Colors/", 0) == 0) paths.push_back(key);
    return paths;
}

class FloorContrast : public ::testing::TestWithParam<int> {};

// A racer or a brick on any floor stands out from it: a blue racer on the night floor, yellow
// bricks on sand and the white skin on snow were all lost.
TEST_P(FloorContrast, EveryRacerAndBrickColourStandsOutFromTheFloor) {
    const int ground = GetParam();
    const std::shared_ptr<Material> floor =
        Resources::GetMaterial("GroundMaterial/" + std::to_string(ground) + "/Floor");
    ASSERT_NE(floor, nullptr);
    const std::vector<std::string> colours = ColourPaths();
    ASSERT_GE(colours.size(), 5u);
    for (const std::string& path : colours) {
        const std::shared_ptr<Material> colour = Resources::GetMaterial(path);
        ASSERT_NE(colour, nullptr) << path;
        EXPECT_GE(Difference(colour->mainColor, floor->mainColor), kLeastDifference)
            << path << " on the " << kGroundNames[ground] << " floor";
    }
    // The floor has a pattern, so a pale one still shows its tiles and edges in the light.
    EXPECT_FALSE(floor->texture.empty());
}

INSTANTIATE_TEST_SUITE_P(Grounds, FloorContrast, ::testing::Range(0, EnvironmentConfig::kGroundCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kGroundNames[info.param]);
                         });

// Each environment has a sky of its own, and the night is dark with stars.
TEST(EnvironmentSkies, EachGroundHasItsOwnSkyAndTheNightIsDarkWithStars) {
    const EnvironmentConfig config = EnvironmentConfig::Load(Paths::AssetDirectory() / "config");
    ASSERT_EQ(config.grounds.size(), static_cast<std::size_t>(EnvironmentConfig::kGroundCount));
    for (std::size_t a = 0; a < config.grounds.size(); ++a)
        for (std::size_t b = a + 1; b < config.grounds.size(); ++b) {
            const GroundSky &x = config.grounds[a].sky, &y = config.grounds[b].sky;
            EXPECT_GT(Difference(x.horizon, y.horizon) + Difference(x.zenith, y.zenith), 20.0f)
                << config.grounds[a].name << " and " << config.grounds[b].name << " share a sky";
        }
    const GroundSky& night = config.grounds[5].sky;
    EXPECT_EQ(config.grounds[5].name, "Night");
    EXPECT_LT(Lab(night.zenith).x, 20.0f);
    EXPECT_GT(night.stars, 0.5f);
    for (int g = 0; g < 5; ++g)
        EXPECT_GT(Lab(config.grounds[static_cast<std::size_t>(g)].sky.zenith).x, Lab(night.zenith).x);
}

// The scene's lighting follows the ground of the level being played.
TEST(EnvironmentSkies, TheGameLightsEachLevelWithItsGroundsSky) {
    const EnvironmentConfig config = EnvironmentConfig::Load(Paths::AssetDirectory() / "config");
    for (int levelNumber : {1, 51}) {
        SCOPED_TRACE("level " + std::to_string(levelNumber));
        test::GameSceneFixture game;
        GameData saved;
        saved.levelNumber = std::to_string(levelNumber);
        ASSERT_TRUE(game.Save(saved));
        game.Start();
        game.Step(3);
        const SceneLighting* lighting = game.session->GetScene().FindComponent<SceneLighting>();
        ASSERT_NE(lighting, nullptr);
        const GroundSky& sky = config.grounds[static_cast<std::size_t>((levelNumber - 1) / 10)].sky;
        EXPECT_EQ(lighting->skyHorizon, sky.horizon);
        EXPECT_EQ(lighting->skyZenith, sky.zenith);
        EXPECT_EQ(lighting->lightColor, sky.light);
        EXPECT_EQ(lighting->stars, sky.stars);
    }
}

}   // namespace
}   // namespace br
