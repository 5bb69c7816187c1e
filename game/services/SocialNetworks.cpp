/*
 * Passes the page address unchanged to the platform's URL service.
 */
#include "game/services/SocialNetworks.h"

#include "platform/services/Services.h"
#include "platform/services/UrlService.h"

namespace br {

void SocialNetworks::Instagram() { Services::Urls().OpenUrl(instagramPage); }

}   // namespace br
