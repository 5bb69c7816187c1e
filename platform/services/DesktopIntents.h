#pragma once
#include <string>

#include "platform/services/IntentService.h"

namespace br {

// A desktop has no store apps to start. A store intent it knows (Bazaar's and Myket's pages of
// an app) opens the store's web page of that app instead, through the installed URL opener
// (http and https only, no shell); anything else is written to the log as what would be
// started.
class DesktopIntents : public IntentService {
public:
    void StartActivity(const AndroidIntent& intent) override;
    // The store's web page for an intent, or "" for one it does not know or whose
    // application id is not a plain package name.
    static std::string WebPageOf(const AndroidIntent& intent);
};

}   // namespace br
