#pragma once
#include <string>

namespace br {

// An Android intent as the game starts one: an action, a data URI, and the one app package
// allowed to handle it.
struct AndroidIntent {
    std::string action;    // e.g. "android.intent.action.VIEW"
    std::string data;      // the data URI, e.g. "myket://comment?id=com.example.game"
    std::string package;   // e.g. "ir.mservices.market"
    bool operator==(const AndroidIntent&) const = default;
};

// Starting activities of other apps (the stores' review pages).
class IntentService {
public:
    virtual ~IntentService();
    // Starts the activity; an app that is missing fails in the platform and the game goes on.
    virtual void StartActivity(const AndroidIntent& intent) = 0;
};

}   // namespace br
