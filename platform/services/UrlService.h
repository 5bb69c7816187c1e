#pragma once
#include <string_view>

namespace br {

// Opening a web address in the platform's browser.
class UrlService {
public:
    virtual ~UrlService();
    // True when the browser was asked to open it; an address that is not http(s) is refused.
    virtual bool OpenUrl(std::string_view url) = 0;

    // http:// or https:// (any letter case) with a host, and no spaces or control characters.
    static bool IsWebAddress(std::string_view url);
};

}   // namespace br
