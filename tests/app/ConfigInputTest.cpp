// Config files anyone may have edited: every reader names the file and the setting, and
// none aborts on a number it cannot hold.
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/appearance/EnvironmentConfig.h"
#include "game/economy/EconomyConfig.h"
#include "game/economy/UpgradeConfig.h"
#include "game/resources/ConfigFile.h"
#include "game/scene/GameConfig.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/core/Log.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {

// One broken config: the text, the reader it is given to and the complaint expected.
struct ConfigCase {
    const char* name;
    std::function<void(const ConfigFile&)> read;
    const char* json;
    // Only the start of the message, so an entry may stop before wording it does not want to pin
    // down.
    const char* error;
};

// Each text is parsed and read in the same try block, so the table covers errors found while
// parsing as well as those found by a reader. The numbers overflow at different stages: 1e400 does
// not fit a double at all, while 1e300 fits a double but no float and so has to be caught by the
// setting's own range.
TEST(ConfigInput, BadNumbersNameTheFileAndTheSetting) {
    // The lambdas give readers with different result types one signature. The result is dropped,
    // because only the exception matters here.
    const auto game = [](const ConfigFile& f) { (void)GameConfig::From(f); };
    const auto economy = [](const ConfigFile& f) { (void)EconomyConfig::From(f); };
    const auto upgrades = [](const ConfigFile& f) { (void)UpgradeConfig::From(f); };
    const auto environment = [](const ConfigFile& f) { (void)EnvironmentConfig::From(f); };
    const ConfigCase cases[] = {
        {"number beyond a double", game, R"({"musicVolume": 1e400})",
         "config/test.json: musicVolume the number 1e400 is beyond the range of a double"},
        {"deep inside a table", upgrades, R"({"amount": [{"price": 10, "value": -1e999}]})",
         "config/test.json: amount[0].value the number -1e999 is beyond the range of a double"},
        {"whole number as a huge float", environment, R"({"levelIndicatorCount": 1e10})",
         "config/test.json: levelIndicatorCount must be between"},
        {"whole number with a fraction", environment, R"({"levelIndicatorCount": 2.5})",
         "config/test.json: levelIndicatorCount must be a whole number, not 2.5"},
        {"coefficient past 64 bits", economy, R"({"coefficients": [2, 18446744073709551615]})",
         "config/test.json: coefficients entries must be between 1 and 1000, is 18446744073709551615"},
        {"price as a huge float", upgrades, R"({"amount": [{"price": 1e300, "value": 1}]})",
         "config/test.json: amount[0].price must be between 0 and 1000000000, is 1e+300"},
        {"number a float cannot hold", game, R"({"musicVolume": 1e300})",
         "config/test.json: musicVolume must be between -1e9 and 1e9, is 1e+300"},
        {"not JSON", game, R"({"musicVolume": )", "config/test.json: is not valid JSON: line 1"},
        {"nested past any config", game,
         R"({"music": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
         "config/test.json: music[0]"},
    };
    for (const ConfigCase& c : cases) {
        // Adds the case's name to a failure, which would otherwise point at the same line for the
        // whole table.
        SCOPED_TRACE(c.name);
        try {
            c.read(ConfigFile::Parse(c.json, "config/test.json"));
            // Reached only when neither the parser nor the reader threw.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const ConfigError& e) {
            // rfind with position 0 can match only at the very start, so a result of 0 means the
            // message begins with c.error. An exception of another type is not caught here and
            // fails the test.
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
    // Whole numbers written with a zero fraction are whole numbers.
    EXPECT_EQ(ConfigFile::Parse(R"({"n": 3.0})", "t.json").Integer("n", 0), 3);
}

// The sound library reports a bad file by returning false and logging, where the config readers
// above throw. An exception escaping Load would fail this test.
TEST(ConfigInput, ASoundsFileWithAHugeNumberIsLoggedNotThrown) {
    test::TempDir dir;
    test::WriteBytes(dir / "sounds.json",
                     R"({"click": {"waveform": "sine", "frequencyStart": 1e400, "duration": 0.1}})");
    // Created before Load, so that it is in place when the message is logged.
    LogCapture log;
    AudioLibrary library;
    EXPECT_FALSE(library.Load(dir / "sounds.json"));
    EXPECT_TRUE(log.Contains("sounds.json: click.frequencyStart: the number 1e400 is beyond the range of a double"))
        << (log.Errors().empty() ? "" : log.Errors()[0]);
}

}   // namespace
}   // namespace br
