#pragma once
#include <vector>

#include "platform/services/IntentService.h"

namespace br {

// Test double: remembers the started intents in order.
class RecordingIntents : public IntentService {
public:
    void StartActivity(const AndroidIntent& intent) override { _started.push_back(intent); }
    const std::vector<AndroidIntent>& Started() const { return _started; }
    void Clear() { _started.clear(); }

private:
    std::vector<AndroidIntent> _started;
};

}   // namespace br
