#pragma once
#include <cstddef>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/persistence/SkinData.h"

namespace br {

// The saved record. Counters are decimal text ("100", not 100). Fields are in the order of
// the keys in the save file.
struct GameData {
    std::string numberOfCoins = "100";
    std::string levelNumber = "1";
    std::string currentLevelNumber = "1";
    bool soundStatus = true;
    bool vibrationStatus = true;
    SkinData hatData;
    SkinData brickData;
    SkinData colorData;
    std::string amountUpgradeLevelNumber = "0";
    std::string speedUpgradeLevelNumber = "0";
    std::string pushUpgradeLevelNumber = "0";
    std::string numberOfKey = "0";
    std::string keyLevelNumber = "0";
    std::vector<UnknownKey> unknownKeys;   // top-level keys this version does not read

    // Longer texts are not counters: such a field keeps its default.
    static constexpr std::size_t kMaxTextLength = 32;

    nlohmann::ordered_json ToJson() const;
    // Appends the record as pretty-printed JSON with an indent of 4, exactly as
    // ToJson().dump(4, ' ', true) prints it, unknown keys in their places. Allocates nothing
    // when `out` has the room.
    void AppendJson(std::string& out) const;
    // The record the object describes. A missing field keeps its default; a field of the
    // wrong type keeps its default with a logged warning, so one bad field cannot wipe the
    // rest; keys it does not know are kept. Throws std::runtime_error when `json` is not an
    // object.
    static GameData FromJson(const nlohmann::ordered_json& json);

    friend bool operator==(const GameData&, const GameData&) = default;
};

}   // namespace br
