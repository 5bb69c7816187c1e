#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace br {

// "1 layout", "2 layouts", "0 layouts": a count with its noun in the right number.
// `plural` where adding an "s" is wrong ("1 match", "2 matches").
std::string Counted(std::uint64_t count, std::string_view singular, std::string_view plural = {});

}   // namespace br
