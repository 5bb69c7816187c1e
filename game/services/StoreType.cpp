/*
 * Converts stores to their names and back, with the spelling kept in StoreTypeName alone; matching
 * is exact, including case.
 */
#include "game/services/StoreType.h"

namespace br {

const char* StoreTypeName(StoreType store) {
    switch (store) {
    case StoreType::Bazaar: return "Bazaar";
    case StoreType::Myket: return "Myket";
    case StoreType::GooglePlay: return "GooglePlay";
    }
    return "?";
}

std::optional<StoreType> ParseStoreType(std::string_view name) {
    // A new store must join this list too, or its name will not parse.
    for (StoreType s : {StoreType::Bazaar, StoreType::Myket, StoreType::GooglePlay})
        if (name == StoreTypeName(s)) return s;
    return std::nullopt;
}

}   // namespace br
