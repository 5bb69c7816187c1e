#pragma once
#include <cstdint>

namespace br {

// What a brick gate does to the carried brick count.
enum class TypeOfOperation : std::int32_t {
    Addition = 0,
    Subtraction = 1,
    Multiplication = 2,
    Division = 3,
};

}   // namespace br
