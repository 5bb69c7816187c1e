#include "game/persistence/GameData.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace br {
namespace {
using Json = nlohmann::ordered_json;

Json SkinToJson(const SkinData& s) {
    Json skins = Json::array();
    for (bool b : s.skins) skins.push_back(b);
    Json o = Json::object();
    o["skins"] = std::move(skins);
    o["skinNumber"] = s.skinNumber;
    return o;
}

void WrongType(const std::string& key) {
    Log::Warning("Saved game: \"" + key + "\" has the wrong type; its default is used");
}

void ReadString(const Json& j, const char* key, std::string& out, const std::string& path = "") {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_string()) {
        WrongType(path + key);
    } else if (it->get_ref<const std::string&>().size() > GameData::kMaxTextLength) {
        // Every text of the record is a counter; a long one cannot be a number and would be
        // written back on every save.
        Log::Warning("Saved game: \"" + path + key + "\" is too long to be a number; its default is used");
    } else {
        out = it->get<std::string>();
    }
}

void ReadBool(const Json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_boolean()) out = it->get<bool>();
    else WrongType(key);
}

void ReadSkin(const Json& j, const char* key, SkinData& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_object()) {
        WrongType(key);
        return;
    }
    const std::string prefix = std::string(key) + ".";
    if (auto s = it->find("skins"); s != it->end()) {
        // Flags past any catalogue are not worth reading (a hostile save holds millions).
        const std::size_t n = s->is_array() ? std::min(s->size(), SkinData::kMaxFlags) : 0;
        bool allBools = s->is_array();
        for (std::size_t i = 0; allBools && i < n; ++i) allBools = (*s)[i].is_boolean();
        if (allBools) {
            out.skins.assign(n, false);
            for (std::size_t i = 0; i < n; ++i) out.skins[i] = (*s)[i].get<bool>();
        } else {
            WrongType(prefix + "skins");
        }
    }
    ReadString(*it, "skinNumber", out.skinNumber, prefix);
}
} // namespace

Json GameData::ToJson() const {
    Json j = Json::object();
    j["numberOfCoins"] = numberOfCoins;
    j["levelNumber"] = levelNumber;
    j["currentLevelNumber"] = currentLevelNumber;
    j["soundStatus"] = soundStatus;
    j["vibrationStatus"] = vibrationStatus;
    j["hatData"] = SkinToJson(hatData);
    j["brickData"] = SkinToJson(brickData);
    j["colorData"] = SkinToJson(colorData);
    j["amountUpgradeLevelNumber"] = amountUpgradeLevelNumber;
    j["speedUpgradeLevelNumber"] = speedUpgradeLevelNumber;
    j["pushUpgradeLevelNumber"] = pushUpgradeLevelNumber;
    j["numberOfKey"] = numberOfKey;
    j["keyLevelNumber"] = keyLevelNumber;
    return j;
}

GameData GameData::FromJson(const Json& j) {
    if (!j.is_object()) throw std::runtime_error("the saved text is not a JSON object");
    GameData d;
    ReadString(j, "numberOfCoins", d.numberOfCoins);
    ReadString(j, "levelNumber", d.levelNumber);
    ReadString(j, "currentLevelNumber", d.currentLevelNumber);
    ReadBool(j, "soundStatus", d.soundStatus);
    ReadBool(j, "vibrationStatus", d.vibrationStatus);
    ReadSkin(j, "hatData", d.hatData);
    ReadSkin(j, "brickData", d.brickData);
    ReadSkin(j, "colorData", d.colorData);
    ReadString(j, "amountUpgradeLevelNumber", d.amountUpgradeLevelNumber);
    ReadString(j, "speedUpgradeLevelNumber", d.speedUpgradeLevelNumber);
    ReadString(j, "pushUpgradeLevelNumber", d.pushUpgradeLevelNumber);
    ReadString(j, "numberOfKey", d.numberOfKey);
    ReadString(j, "keyLevelNumber", d.keyLevelNumber);
    return d;
}

} // namespace br
