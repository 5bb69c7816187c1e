#pragma once
#include <optional>
#include <string_view>

namespace br {

// The store a build is made for.
enum class StoreType { Bazaar = 0, Myket = 1, GooglePlay = 2 };

// "Bazaar", "Myket", "GooglePlay".
const char* StoreTypeName(StoreType store);
// The name as StoreTypeName writes it; nothing for any other text.
std::optional<StoreType> ParseStoreType(std::string_view name);

}   // namespace br
