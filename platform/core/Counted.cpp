/*
 * Puts a count before its noun: the singular for exactly 1, otherwise the given plural or the
 * singular plus "s".
 */
#include "platform/core/Counted.h"

namespace br {

std::string Counted(std::uint64_t count, std::string_view singular, std::string_view plural) {
    std::string out = std::to_string(count);
    out += ' ';
    if (count == 1)
        out += singular;
    else if (!plural.empty())
        out += plural;
    else
        (out += singular) += 's';
    return out;
}

}   // namespace br
