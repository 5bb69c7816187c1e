#pragma once
#include "platform/services/IntentService.h"

namespace br {

// A desktop has no store apps to start: the intent is written to the log as what would be
// started, so a tester sees which store page the button leads to.
class DesktopIntents : public IntentService {
public:
    void StartActivity(const AndroidIntent& intent) override;
};

} // namespace br
