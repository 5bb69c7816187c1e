#include "platform/core/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace br {
namespace {
// Only the characters of a decimal number, starting with a digit, '.' or '-': both readers
// know other forms (strtod blanks, '+' and hexadecimal; both "inf" and "nan").
bool DecimalCharacters(std::string_view text) {
    if (text.empty() || text.front() == 'e' || text.front() == 'E') return false;
    for (char c : text) {
        const bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E';
        if (!ok) return false;
    }
    return true;
}
}   // namespace

bool ParseDouble(std::string_view text, double& out) {
#if defined(__cpp_lib_to_chars)
    if (!DecimalCharacters(text)) return false;
    double v = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
#else
    return ParseDoubleByStrtod(text, out);
#endif
}

bool ParseDoubleByStrtod(std::string_view text, double& out) {
    if (!DecimalCharacters(text)) return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(copy.c_str(), &end);
    // Out of range is a failure, as from_chars reports it.
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
    out = v;
    return true;
}

}   // namespace br
