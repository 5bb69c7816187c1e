/*
 * Converts a GameData record to and from JSON while carrying along keys it does not know. FromJson
 * reads each known key on its own, leaving the default where a value is absent or of the wrong
 * type, and KeepUnknown stores other keys, within limits, as printed text with their position.
 * AppendJson writes the text directly through Printer, while ToJson builds a JSON tree; both put
 * the stored keys back in place. A new field has to be added to kKeys, FromJson, ToJson and
 * AppendJson together, in the same order in both writers.
 */
#include "game/persistence/GameData.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace br {
namespace {
using Json = nlohmann::ordered_json;

constexpr std::size_t kIndent = 4;
// A field missing from this list would be taken for an unknown key, and AppendJson would print it
// twice: once from its member and once from the kept text.
constexpr std::array<const char*, 13> kKeys = {"numberOfCoins",
                                               "levelNumber",
                                               "currentLevelNumber",
                                               "soundStatus",
                                               "vibrationStatus",
                                               "hatData",
                                               "brickData",
                                               "colorData",
                                               "amountUpgradeLevelNumber",
                                               "speedUpgradeLevelNumber",
                                               "pushUpgradeLevelNumber",
                                               "numberOfKey",
                                               "keyLevelNumber"};
constexpr std::array<const char*, 2> kSkinKeys = {"skins", "skinNumber"};

template <std::size_t N> bool IsKnown(const std::array<const char*, N>& keys, const std::string& key) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

// `"name": value` as the serializer prints it inside an object at `depth`; the first line
// carries no indentation.
std::string RenderMember(const std::string& name, const Json& value, std::size_t depth) {
    Json one = Json::object();
    one[name] = value;
    // For the name a and the value 1 the dump has 14 characters: 6 before the member and 2 after
    // it, so substr(6, 6) leaves `"a": 1`. The last argument asks for ASCII output, to match
    // Printer::String.
    const std::string dumped = one.dump(static_cast<int>(kIndent), ' ', true);
    // "{\n    " ... "\n}" around the member at depth 1.
    std::string text = dumped.substr(2 + kIndent, dumped.size() - (2 + kIndent) - 2);
    // Adds 4 spaces after each line break for each level beyond the first. Breaks inside strings
    // are dumped as escapes, so only layout breaks match. The search resumes after the inserted
    // text, or it would find the same break again.
    if (depth > 1) {
        std::string deeper(1, '\n');
        deeper.append((depth - 1) * kIndent, ' ');
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + deeper.size()))
            text.replace(at, 1, deeper);
    }
    return text;
}

// Limits on what is kept of keys this version does not know: printing is recursive, so a
// hostile file nested a hundred thousand deep must not reach it, and a huge value would be
// rewritten by every save.
constexpr std::size_t kUnknownDepthLimit = 64;
constexpr std::size_t kUnknownTextLimit = 64 * 1024;

// Counted without recursion, stopping at `limit`.
std::size_t NestingDepth(const Json& value, std::size_t limit) {
    // A plain value has depth 1 and [[1]] has depth 3. The walk stops at the first value past the
    // limit, so the result is then limit + 1 and not the true depth.
    std::vector<std::pair<const Json*, std::size_t>> stack{{&value, 1}};
    std::size_t deepest = 0;
    while (!stack.empty()) {
        const auto [v, depth] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, depth);
        if (deepest > limit) return deepest;
        if (v->is_structured())
            for (const Json& child : *v) stack.push_back({&child, depth + 1});
    }
    return deepest;
}

// Keys of `j` outside `known`, each with the number of known keys before it.
template <std::size_t N> void KeepUnknown(const Json& j, const std::array<const char*, N>& known, std::size_t depth,
                                          std::vector<UnknownKey>& out) {
    out.clear();
    // This count gives the key its place in the next save: in a file with numberOfCoins, x,
    // levelNumber, x is stored with 1 and is printed between the two again.
    std::size_t seen = 0;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (IsKnown(known, it.key())) {
            ++seen;
            continue;
        }
        // Stays empty when the value is too deep, so the recursive dump is not reached and the
        // test below drops the key.
        std::string text;
        if (NestingDepth(it.value(), kUnknownDepthLimit) <= kUnknownDepthLimit)
            text = RenderMember(it.key(), it.value(), depth);
        if (text.empty() || text.size() > kUnknownTextLimit) {
            Log::Warning("Saved game: the unknown key " + Log::Quote(it.key()) +
                         " is too deep or too large to keep; it is left out of the next save");
            continue;
        }
        out.push_back({seen, it.key(), std::move(text)});
    }
}

Json ValueOf(const UnknownKey& u) {
    // The stored text is a bare `"name": value` pair; braces make it an object that parses, and
    // front() returns its one value.
    std::string object(1, '{');
    object.append(u.text);
    object.push_back('}');
    return Json::parse(object).front();
}

Json SkinToJson(const SkinData& s) {
    Json skins = Json::array();
    for (bool b : s.skins) skins.push_back(b);
    Json o = Json::object();
    std::size_t known = 0;
    // Inserts the keys whose position equals the count so far. It therefore has to run before each
    // known key and once after the last, with `known` at 0, 1 and 2.
    auto others = [&] {
        for (const UnknownKey& u : s.unknownKeys)
            if (u.after == known) o[u.name] = ValueOf(u);
    };
    others();
    o["skins"] = std::move(skins);
    ++known;
    others();
    o["skinNumber"] = s.skinNumber;
    ++known;
    others();
    return o;
}

void WrongType(const std::string& key) {
    Log::Warning("Saved game: \"" + key + "\" has the wrong type; its default is used");
}

// Leaves `out` untouched on failure, so the default set by GameData stands. `path` only completes
// the name in the log, as in hatData.skinNumber.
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
    if (it->is_boolean())
        out = it->get<bool>();
    else
        WrongType(key);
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
        // The list is taken whole or not at all: [true, 1] is refused and the default flags stay.
        // Only the first n entries are checked, as the others are not read.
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
    // Depth 2, because a skin is an object inside the record and its members are indented by 8
    // spaces.
    KeepUnknown(*it, kSkinKeys, 2, out.unknownKeys);
}

// The pretty printer, by hand so that a save allocates nothing once its buffer has room.
class Printer {
public:
    // Appends to `out` and never clears it, so the caller starts with the buffer it wants. Key
    // must be followed by one value (String, Bool, Flags, or Open to Close), while Raw takes a
    // finished member with its key.
    explicit Printer(std::string& out) : _out(out) {}

    void Open() {
        _out += '{';
        ++_depth;
        _first = true;
    }
    void Close() {
        --_depth;
        _out += '\n';
        Indent();
        _out += '}';
        // The closed object is itself a member of its parent, so the parent's next key needs a
        // comma.
        _first = false;
    }
    void Key(std::string_view key) {
        Next();
        String(key);
        _out += ": ";
    }
    void Raw(std::string_view text) {
        Next();
        _out += text;
    }
    void Bool(bool b) { _out += b ? "true" : "false"; }
    void Flags(const std::vector<bool>& flags) {
        if (flags.empty()) {
            _out += "[]";
            return;
        }
        // Entries are separated here and not through Next, because _first belongs to the enclosing
        // object and must keep its value.
        _out += '[';
        ++_depth;
        for (std::size_t i = 0; i < flags.size(); ++i) {
            _out += i == 0 ? "\n" : ",\n";
            Indent();
            Bool(flags[i]);
        }
        --_depth;
        _out += '\n';
        Indent();
        _out += ']';
    }
    void Others(const std::vector<UnknownKey>& others, std::size_t after) {
        for (const UnknownKey& u : others)
            if (u.after == after) Raw(u.text);
    }
    // As the serializer escapes with ensure_ascii: every code point from 0x7F up as \uXXXX
    // (surrogate pairs above 0xFFFF); a byte that is not UTF-8 becomes U+FFFD.
    void String(std::string_view s) {
        _out += '"';
        for (std::size_t i = 0; i < s.size();) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            std::uint32_t cp = c;
            std::size_t len = 1;
            if (c >= 0x80) {
                // The lead byte gives the length; 0x80 to 0xBF cannot start a character and gives
                // 0. The size test keeps a sequence cut off at the end from being read past the
                // text.
                len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
                bool valid = len > 0 && c < 0xF5 && i + len <= s.size();
                cp = valid ? c & (0x3Fu >> (len - 1)) : 0xFFFD;
                for (std::size_t k = 1; valid && k < len; ++k) {
                    const unsigned char d = static_cast<unsigned char>(s[i + k]);
                    valid = (d & 0xC0) == 0x80;
                    cp = (cp << 6) | (d & 0x3Fu);
                }
                // The smallest code point each length may carry: C0 80 decodes to 0, below 0x80,
                // and is refused as overlong. A refused sequence advances by one byte only, so the
                // bytes after it are decoded afresh.
                const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
                if (!valid || cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                    cp = 0xFFFD;
                    len = 1;
                }
            }
            i += len;
            switch (cp) {
            case '"': _out += "\\\""; continue;
            case '\\': _out += "\\\\"; continue;
            case '\b': _out += "\\b"; continue;
            case '\f': _out += "\\f"; continue;
            case '\n': _out += "\\n"; continue;
            case '\r': _out += "\\r"; continue;
            case '\t': _out += "\\t"; continue;
            default: break;
            }
            if (cp < 0x20 || cp >= 0x7F) {
                if (cp <= 0xFFFF) {
                    Escape(cp);
                } else {
                    // U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give d83d and its
                    // lower ten, 0x200, give de00.
                    Escape(0xD800 + ((cp - 0x10000) >> 10));
                    Escape(0xDC00 + ((cp - 0x10000) & 0x3FF));
                }
            } else {
                _out += static_cast<char>(cp);
            }
        }
        _out += '"';
    }

private:
    void Next() {
        _out += _first ? "\n" : ",\n";
        _first = false;
        Indent();
    }
    void Indent() { _out.append(_depth * kIndent, ' '); }
    void Escape(std::uint32_t unit) {
        static constexpr char kHex[] = "0123456789abcdef";
        const char text[6] = {
            '\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF], kHex[unit & 0xF]};
        _out.append(text, sizeof text);
    }

    std::string& _out;
    std::size_t _depth = 0;
    bool _first = true;
};

}   // namespace

Json GameData::ToJson() const {
    Json j = Json::object();
    std::size_t known = 0;
    // Unknown keys go in ahead of the known key they preceded, so the calls below must keep the
    // order AppendJson uses.
    auto field = [&](const char* key, Json value) {
        for (const UnknownKey& u : unknownKeys)
            if (u.after == known) j[u.name] = ValueOf(u);
        j[key] = std::move(value);
        ++known;
    };
    field("numberOfCoins", numberOfCoins);
    field("levelNumber", levelNumber);
    field("currentLevelNumber", currentLevelNumber);
    field("soundStatus", soundStatus);
    field("vibrationStatus", vibrationStatus);
    field("hatData", SkinToJson(hatData));
    field("brickData", SkinToJson(brickData));
    field("colorData", SkinToJson(colorData));
    field("amountUpgradeLevelNumber", amountUpgradeLevelNumber);
    field("speedUpgradeLevelNumber", speedUpgradeLevelNumber);
    field("pushUpgradeLevelNumber", pushUpgradeLevelNumber);
    field("numberOfKey", numberOfKey);
    field("keyLevelNumber", keyLevelNumber);
    // What followed the last known key: with all 13 present in the file, `after` is 13 and no call
    // above matched it.
    for (const UnknownKey& u : unknownKeys)
        if (u.after >= known) j[u.name] = ValueOf(u);
    return j;
}

void GameData::AppendJson(std::string& out) const {
    Printer p(out);
    std::size_t known = 0;
    // The three lambdas share `known`: Others receives the count before this key, and the
    // increment then readies it for the next. Each field therefore takes exactly one call.
    auto text = [&](const char* key, const std::string& value) {
        p.Others(unknownKeys, known++);
        p.Key(key);
        p.String(value);
    };
    auto flag = [&](const char* key, bool value) {
        p.Others(unknownKeys, known++);
        p.Key(key);
        p.Bool(value);
    };
    auto skin = [&](const char* key, const SkinData& s) {
        p.Others(unknownKeys, known++);
        p.Key(key);
        p.Open();
        p.Others(s.unknownKeys, 0);
        p.Key("skins");
        p.Flags(s.skins);
        p.Others(s.unknownKeys, 1);
        p.Key("skinNumber");
        p.String(s.skinNumber);
        for (const UnknownKey& u : s.unknownKeys)
            if (u.after >= 2) p.Raw(u.text);
        p.Close();
    };
    p.Open();
    text("numberOfCoins", numberOfCoins);
    text("levelNumber", levelNumber);
    text("currentLevelNumber", currentLevelNumber);
    flag("soundStatus", soundStatus);
    flag("vibrationStatus", vibrationStatus);
    skin("hatData", hatData);
    skin("brickData", brickData);
    skin("colorData", colorData);
    text("amountUpgradeLevelNumber", amountUpgradeLevelNumber);
    text("speedUpgradeLevelNumber", speedUpgradeLevelNumber);
    text("pushUpgradeLevelNumber", pushUpgradeLevelNumber);
    text("numberOfKey", numberOfKey);
    text("keyLevelNumber", keyLevelNumber);
    for (const UnknownKey& u : unknownKeys)
        if (u.after >= known) p.Raw(u.text);
    p.Close();
}

GameData GameData::FromJson(const Json& j) {
    // Only text that is not an object is refused as a whole, and Load then reports the file as
    // damaged. A bad field costs just that field.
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
    KeepUnknown(j, kKeys, 1, d.unknownKeys);
    return d;
}

}   // namespace br
