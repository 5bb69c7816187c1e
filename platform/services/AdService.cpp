/*
 * Gives ad types their text names, with "?" for a value outside the enum, and unregisters a dying
 * service.
 */
#include "platform/services/AdService.h"

#include "platform/services/Services.h"

namespace br {

const char* AdTypeName(AdType type) {
    switch (type) {
    case AdType::Rewarded: return "Rewarded";
    case AdType::Interstitial: return "Interstitial";
    case AdType::Banner: return "Banner";
    }
    return "?";
}

AdService::~AdService() { Services::Forget(this); }

}   // namespace br
