#pragma once
#include "platform/services/UrlService.h"

namespace br {

// Opens web addresses in a new browser tab.
class WebUrlOpener : public UrlService {
public:
    ~WebUrlOpener() override;
    bool OpenUrl(std::string_view url) override;
};

}   // namespace br
