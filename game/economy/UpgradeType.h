#pragma once
#include <cstdint>

namespace br {

enum class UpgradeType : std::int32_t {
    Amount = 0,
    Speed = 1,
    Push = 2,
};

} // namespace br
