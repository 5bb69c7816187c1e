/*
 * Stands in for Android activities on the desktop. An intent aimed at a known store app is
 * translated into that store's web page and opened through the URL service; anything else is only
 * logged.
 */
#include "platform/services/DesktopIntents.h"

#include <string_view>

#include "platform/core/Log.h"
#include "platform/services/Services.h"
#include "platform/services/UrlService.h"

namespace br {
namespace {

// An Android package name: letters, digits, underscores and dots; nothing that could bend
// the address built from it.
bool IsPackageName(std::string_view id) {
    // The loop below would accept an empty id, so it is refused here.
    if (id.empty() || id.size() > 255) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.'))
            return false;
    return true;
}

// Ties a store's package to the prefix its intents carry and the web prefix that replaces it.
struct StorePage {
    std::string_view package;
    std::string_view dataPrefix;
    std::string_view webPrefix;
};

constexpr StorePage kStorePages[] = {
    {"com.farsitel.bazaar", "bazaar://details?id=", "https://cafebazaar.ir/app/"},
    {"ir.mservices.market", "myket://comment?id=", "https://myket.ir/app/"},
};

}   // namespace

std::string DesktopIntents::WebPageOf(const AndroidIntent& intent) {
    for (const StorePage& page : kStorePages) {
        if (intent.package != page.package) continue;
        const std::string_view data = intent.data;
        // Once the package matches, that store alone decides: another prefix gives no page. Data
        // shorter than the prefix simply fails to match, since substr clamps the length.
        if (data.substr(0, page.dataPrefix.size()) != page.dataPrefix) return {};
        const std::string_view id = data.substr(page.dataPrefix.size());
        if (!IsPackageName(id)) return {};
        return std::string(page.webPrefix).append(id);
    }
    return {};
}

void DesktopIntents::StartActivity(const AndroidIntent& intent) {
    const std::string page = WebPageOf(intent);
    // An empty result means no page was found.
    if (!page.empty()) {
        Services::Urls().OpenUrl(page);
        return;
    }
    Log::Info("Would start activity: action " + intent.action + ", data " + intent.data + ", package " +
              intent.package);
}

}   // namespace br
