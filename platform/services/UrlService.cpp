/*
 * Judges a web address by its text alone, and takes a service out of Services when it is
 * destroyed.
 */
#include "platform/services/UrlService.h"

#include <cctype>

#include "platform/services/Services.h"

namespace br {

UrlService::~UrlService() { Services::Forget(this); }

bool UrlService::IsWebAddress(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    std::size_t hostAt = 0;
    if (startsWith("https://"))
        hostAt = 8;
    else if (startsWith("http://"))
        hostAt = 7;
    else
        return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    const std::size_t hostEnd = url.find_first_of("/?#", hostAt);
    return (hostEnd == std::string_view::npos ? url.size() : hostEnd) > hostAt;
}

}   // namespace br
