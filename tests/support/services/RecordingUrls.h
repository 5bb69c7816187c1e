#pragma once
#include <string>
#include <vector>

#include "platform/services/UrlService.h"

namespace br {

// Test double: remembers every address asked for, and opens those a real opener would.
class RecordingUrls : public UrlService {
public:
    bool OpenUrl(std::string_view url) override {
        _requested.emplace_back(url);
        return IsWebAddress(url);
    }
    const std::vector<std::string>& Requested() const { return _requested; }
    void Clear() { _requested.clear(); }

private:
    std::vector<std::string> _requested;
};

}   // namespace br
