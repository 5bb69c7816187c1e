#pragma once
#include <cstdint>

namespace br {

enum class UpgradeType : std::int32_t {
    Amount = 0,
    Speed = 1,
    Push = 2,
};

// The enumeration's own name: the upgrade button's title.
constexpr const char* UpgradeTypeName(UpgradeType type) {
    switch (type) {
    case UpgradeType::Speed: return "Speed";
    case UpgradeType::Push: return "Push";
    case UpgradeType::Amount: break;
    }
    return "Amount";
}

}   // namespace br
