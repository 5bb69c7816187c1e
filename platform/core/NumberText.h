#pragma once
#include <string_view>

namespace br {

// Reads a whole text as a decimal floating-point number ("2", "-0.5", "1e3"), as
// std::from_chars does, and only such: no leading blanks or '+', no "inf" or "nan", nothing
// after the number, nothing out of range. False otherwise.
bool ParseDouble(std::string_view text, double& out);
// The same through strtod, for standard libraries whose from_chars reads integers only
// (Emscripten's); ParseDouble uses it there.
bool ParseDoubleByStrtod(std::string_view text, double& out);

}   // namespace br
