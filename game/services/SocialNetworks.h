#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace br {

// Opens the maker's social-network page from a button.
class SocialNetworks : public Component {
public:
    std::string instagramPage;   // set by the assembly: the page's web address

    // Asks the platform to open the page; bound to a button of the scene.
    void Instagram();
};

}   // namespace br
