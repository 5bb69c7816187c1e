#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace br {

// A key of the save file that this version does not read, kept so that a save puts it back
// where it was (a newer version's fields survive a run of an older one).
struct UnknownKey {
    std::size_t after = 0;   // how many known keys of its object come before it
    std::string name;
    std::string text;   // `"name": value` as pretty-printed at its depth, first line unindented

    friend bool operator==(const UnknownKey&, const UnknownKey&) = default;
};

// The saved state of one skin type: an unlock flag per item (index = skin number) and the
// selected skin number as decimal text.
struct SkinData {
    // A save's flags past this many are not read: far more than any catalogue holds.
    static constexpr std::size_t kMaxFlags = 1024;

    std::vector<bool> skins;
    std::string skinNumber = "0";
    std::vector<UnknownKey> unknownKeys;

    SkinData() = default;
    SkinData(std::vector<bool> skins_, std::string skinNumber_)
        : skins(std::move(skins_)), skinNumber(std::move(skinNumber_)) {}

    // skinNumber parsed; 0 when it is not a decimal integer.
    int intSkinNumber() const;

    friend bool operator==(const SkinData&, const SkinData&) = default;
};

}   // namespace br
