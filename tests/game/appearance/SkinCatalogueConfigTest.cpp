/*
 * Checks the skin catalogues from two sides: the shipped data must load and follow the pricing and
 * material rules, and damaged JSON must be refused with a message that says where the damage is.
 * The first test goes through Load and the material table. The second starts from a small valid
 * document, breaks one value at a time in a copy and compares the error text.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "game/appearance/SkinCatalogueConfig.h"
#include "game/resources/ResourcesManager.h"

namespace br {
namespace {

TEST(SkinCatalogueConfig, ShippedCataloguesLoadWithAFreeFirstItemEach) {
    SkinCatalogueConfig config = SkinCatalogueConfig::Load();
    for (SkinType type : {SkinType::Hat, SkinType::Brick, SkinType::Color}) {
        ASSERT_FALSE(config.Of(type).empty());
        EXPECT_LE(config.Of(type)[0].price, 0);
        // The loop starts at 1, so together with the check above it makes the first entry the
        // single free one.
        for (std::size_t i = 1; i < config.Of(type).size(); ++i) EXPECT_GT(config.Of(type)[i].price, 0);
    }
    EXPECT_GE(config.colors.size(), 4u);
    EXPECT_EQ(config.colors[3].material, "Colors/3");
    // Every colour on sale has its material, as has the neutral one.
    for (int i = -1; i < static_cast<int>(config.colors.size()); ++i)
        EXPECT_NE(ResourcesManager::GetMaterial(i), nullptr) << "Colors/" << i;
}

TEST(SkinCatalogueConfig, BadCataloguesNameThePathAndTheProblem) {
    const nlohmann::json good = nlohmann::json::parse(R"({
        "hats": [{"name": "None", "price": 0}],
        "bricks": [{"name": "Classic", "price": 0}],
        "colors": [{"name": "A", "price": 0, "material": "Colors/0"}, {"name": "B", "price": 5, "material": "Colors/1"},
                   {"name": "C", "price": 5, "material": "Colors/2"}, {"name": "D", "price": 5, "material": "Colors/3"}]
    })");
    EXPECT_NO_THROW(SkinCatalogueConfig::FromJson(good));

    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* message;
    };
    const Case cases[] = {
        {"/hats", nlohmann::json::array(), "skins.json: hats: needs at least 1 entries"},
        {"/bricks/0/price", 50, "skins.json: bricks[0].price: the first entry must be free"},
        {"/colors/2/material", "Colors/7", "skins.json: colors[2].material: must be \"Colors/2\""},
        {"/colors/1/price", "cheap", "skins.json: colors[1].price: must be an integer"},
        {"/hats/0/name", "", "skins.json: hats[0].name: must be a non-empty string"},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so an earlier fault can't be the one that gets reported.
        nlohmann::json bad = good;
        // The pointer uses slashes where the message uses brackets: "/colors/2/material" is
        // reported as colors[2].material.
        bad[nlohmann::json::json_pointer(c.pointer)] = c.value;
        try {
            SkinCatalogueConfig::FromJson(bad);
            ADD_FAILURE() << c.pointer << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }

    nlohmann::json threeColours = good;
    // The three colours left are still well formed with matching materials, so only their number
    // can cause the throw.
    threeColours["colors"].erase(3);
    EXPECT_THROW(SkinCatalogueConfig::FromJson(threeColours), std::runtime_error);
    nlohmann::json noBricks = good;
    noBricks.erase("bricks");
    EXPECT_THROW(SkinCatalogueConfig::FromJson(noBricks), std::runtime_error);
}

}   // namespace
}   // namespace br
