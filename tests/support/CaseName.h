#pragma once
#include <string>
#include <string_view>

namespace br::test {

// A parameterised case's name from its values: test names take only letters, digits and
// '_', so "-4" reads "Minus4", "4.5" "4Point5" and "" "Empty".
inline std::string CaseName(std::string_view text) {
    if (text.empty()) return "Empty";
    std::string out;
    for (char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out += c;
        else if (c == '-')
            out += "Minus";
        else if (c == '.')
            out += "Point";
        else
            out += '_';
    }
    return out;
}

}   // namespace br::test
