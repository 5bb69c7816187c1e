#include <gtest/gtest.h>

#include "game/resources/ConfigFile.h"
#include "game/services/ServicesConfig.h"
#include "platform/core/Paths.h"

namespace br {
namespace {

// No file is opened here. The name only labels the text, and the refusal test looks for it in the
// message.
ServicesConfig Parse(const std::string& text) { return ServicesConfig::From(ConfigFile::Parse(text, "services.json")); }

TEST(ServicesConfig, ReadsTheStoreTheApplicationAndTheSocialPage) {
    const ServicesConfig c = Parse(R"({"store": "Myket", "applicationId": "ir.example.brick_rise2",
                                       "socialPage": "https://www.instagram.com/example/"})");
    EXPECT_EQ(c.store, StoreType::Myket);
    EXPECT_EQ(c.applicationId, "ir.example.brick_rise2");
    EXPECT_EQ(c.socialPage, "https://www.instagram.com/example/");

    const ServicesConfig shipped = ServicesConfig::Load(Paths::AssetDirectory() / "config");
    // Only the form of the id is checked, so the configured value can change without touching this
    // test.
    EXPECT_TRUE(ServicesConfig::IsApplicationId(shipped.applicationId));
}

TEST(ServicesConfig, RefusesSettingsThatCannotBeUsedNamingThem) {
    struct Case {
        const char* text;
        const char* key;
    };
    // Each case holds a single setting, so the error must be about that one and not about those
    // left out. The ids fail for a lone segment, a foreign character, an empty segment in the
    // middle or at the end, a leading digit and empty text.
    const Case cases[] = {
        {R"({"store": "Amazon"})", "store"},
        {R"({"store": "bazaar"})", "store"},
        {R"({"store": 0})", "store"},
        // The id goes unencoded into the store URI: nothing but a package name may pass.
        {R"({"applicationId": "game"})", "applicationId"},
        {R"({"applicationId": "com.example.game&id=evil"})", "applicationId"},
        {R"({"applicationId": "com..game"})", "applicationId"},
        {R"({"applicationId": "com.1game"})", "applicationId"},
        {R"({"applicationId": "com.example.game."})", "applicationId"},
        {R"({"applicationId": ""})", "applicationId"},
        {R"x({"socialPage": "javascript:alert(1)"})x", "socialPage"},
        {R"({"socialPage": "www.instagram.com/x"})", "socialPage"},
    };
    for (const Case& c : cases) {
        try {
            // Only the throw counts. Another exception type is not caught below and fails the test
            // too.
            Parse(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const ConfigError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("services.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.key), std::string::npos) << what;
        }
    }
}

}   // namespace
}   // namespace br
