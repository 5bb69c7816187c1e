/*
 * Tells the two kinds of currency apart by fixed 32-bit numbers.
 */
#pragma once
#include <cstdint>

namespace br {

enum class CurrencyType : std::int32_t {
    Coin = 0,
    Key = 1,
};

}   // namespace br
