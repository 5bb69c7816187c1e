/*
 * Tests the loading of the upgrade tables from two sides. The tables shipped with the game must
 * rise in price and value and hold prices on both sides of the ad limit. Small JSON texts then go
 * through ConfigFile::Parse and UpgradeConfig::From, where a table that cannot be used must raise
 * a ConfigError naming the table and, where there is one, the entry and field.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/economy/UpgradeConfig.h"
#include "game/resources/ConfigFile.h"
#include "platform/core/Paths.h"

namespace br {
namespace {

TEST(UpgradeConfig, TheShippedTablesRunFromCheapToBeyondTheAdLimit) {
    const UpgradeConfig config = UpgradeConfig::Load(Paths::Asset("config"));
    for (UpgradeType type : {UpgradeType::Amount, UpgradeType::Speed, UpgradeType::Push}) {
        SCOPED_TRACE(UpgradeTypeName(type));
        const std::vector<PriceValue>& table = config.Of(type);
        ASSERT_GE(table.size(), 11u);   // at least ten levels to buy, then the maximum
        // Prices of the levels that can be bought (every entry but the last).
        bool offeredForAd = false, beyondAd = false;
        // The last entry is the maximum and is never bought, so its price is left out here; its
        // value is checked after the loop.
        for (std::size_t i = 0; i + 1 < table.size(); ++i) {
            offeredForAd |= table[i].price <= UpgradeManager::_maxCoinForAd;
            beyondAd |= table[i].price > UpgradeManager::_maxCoinForAd;
            if (i > 0) {
                EXPECT_GT(table[i].price, table[i - 1].price) << i;
                EXPECT_GT(table[i].value, table[i - 1].value) << i;
            }
        }
        EXPECT_GT(table.back().value, table[table.size() - 2].value);
        EXPECT_TRUE(offeredForAd);
        EXPECT_TRUE(beyondAd);
        EXPECT_EQ(table[0].value, 0.0f);   // a fresh game plays without upgrades
    }
}

TEST(UpgradeConfig, UnusableTablesAreNamed) {
    const char* good = R"([{"price": 10, "value": 0}])";
    struct Case {
        std::string json;
        const char* error;   // nullptr: accepted
    };
    // Wraps an amount table in an otherwise valid document, so an error can only come from the
    // amount part.
    auto with = [&](const std::string& amount) {
        return std::string(R"({"amount": )") + amount + R"(, "speed": )" + good + R"(, "push": )" + good + "}";
    };
    // The second case is accepted although its price falls to 0 and its values start at 3: rising
    // prices and a first value of 0 are demanded of the shipped tables, not by the loader.
    const Case cases[] = {
        {with(good), nullptr},
        {with(R"([{"price": 10, "value": 3}, {"price": 0, "value": 5}])"), nullptr},
        {R"({"speed": [], "push": []})", "upgrades.json: amount is missing"},
        {with("[]"), "amount must be a non-empty array"},
        {with(R"([{"price": -1, "value": 0}])"), "amount[0].price must be between 0 and"},
        {with(R"([{"price": 1.5, "value": 0}])"), "amount[0].price must be a whole number"},
        {with(R"([{"value": 0}])"), "amount[0].price must be a whole number"},
        {with(R"([{"price": 1, "value": "fast"}])"), "amount[0].value must be a number"},
        {with(R"([{"price": 1, "value": 2.5}])"), "amount[0].value must be a whole number of bricks"},
        {with(R"([{"price": 1, "value": -2}])"), "amount[0].value must be a whole number of bricks"},
        {with(R"([5])"), "amount[0] must be an object"},
    };
    for (const Case& c : cases) {
        try {
            UpgradeConfig::From(ConfigFile::Parse(c.json, "upgrades.json"));
            // Reached only when nothing was thrown, so a case that expects an error fails here.
            EXPECT_EQ(c.error, nullptr) << c.json;
        } catch (const ConfigError& e) {
            // Has to stop the test on nullptr, since the search below needs a real string. That
            // search looks for a part of the message, so the cases need not spell out the whole
            // text.
            ASSERT_NE(c.error, nullptr) << c.json << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
    // Speed and push may be fractions.
    const UpgradeConfig fractions = UpgradeConfig::From(ConfigFile::Parse(
        R"({"amount": [{"price": 0, "value": 0}], "speed": [{"price": 5, "value": 0.25}], "push": [{"price": 5, "value": 1.5}]})",
        "upgrades.json"));
    // 0.25 is exact in binary, so plain equality is enough.
    EXPECT_EQ(fractions.speed[0].value, 0.25f);
}

}   // namespace
}   // namespace br
