/*
 * Reads the settings over the struct's defaults and checks each one before the result is returned,
 * so a caller gets a complete configuration or an exception.
 */
#include "game/services/ServicesConfig.h"

#include <algorithm>
#include <cctype>

#include "game/resources/ConfigFile.h"
#include "platform/core/JsonInput.h"
#include "platform/services/UrlService.h"

namespace br {

ServicesConfig ServicesConfig::From(const ConfigFile& file) {
    ServicesConfig c;
    // The default goes in as its name, so a missing setting passes through the same parsing as a
    // written one.
    const std::string store = file.String("store", StoreTypeName(c.store));
    const auto parsed = ParseStoreType(store);
    if (!parsed)
        file.Fail("store", "must be \"Bazaar\", \"Myket\" or \"GooglePlay\", got \"" + QuoteForMessage(store) + "\"");
    // Relies on Fail not returning, since an empty parsed must not be dereferenced.
    c.store = *parsed;
    c.applicationId = file.String("applicationId", c.applicationId);
    if (!IsApplicationId(c.applicationId))
        file.Fail("applicationId",
                  "must be an Android package name such as com.example.game, got \"" +
                      QuoteForMessage(c.applicationId) + "\"");
    c.socialPage = file.String("socialPage", c.socialPage);
    if (!UrlService::IsWebAddress(c.socialPage))
        file.Fail("socialPage", "must be an http or https address, got \"" + QuoteForMessage(c.socialPage) + "\"");
    return c;
}

ServicesConfig ServicesConfig::Load(const std::filesystem::path& configDir) {
    return From(ConfigFile::Load(configDir / "services.json"));
}

bool ServicesConfig::IsApplicationId(std::string_view id) {
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        // The last part has no dot after it, so find gives npos and min turns that into the end of
        // the text. In "com.example.game" the ends are 3, 11 and 16; "com." leaves an empty second
        // part and is refused.
        const std::size_t end = std::min(id.find('.', start), id.size());
        const std::string_view part = id.substr(start, end - start);
        if (part.empty() || !std::isalpha(static_cast<unsigned char>(part[0]))) return false;
        for (char ch : part) {
            const auto u = static_cast<unsigned char>(ch);
            // isalnum depends on the locale, so bytes from 0x80 up are refused separately.
            if (!(std::isalnum(u) || ch == '_') || u >= 0x80) return false;
        }
        ++parts;
        if (end == id.size()) break;
        start = end + 1;
    }
    return parts >= 2;
}

}   // namespace br
