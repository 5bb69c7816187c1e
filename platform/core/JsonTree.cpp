/*
 * Turns JSON text into a flat array of nodes in document order, with decoded keys and strings held
 * in one shared buffer and referred to by offset and length. A container's node comes just before
 * its descendants, and its end index is one past the last of them, so a walk over siblings jumps
 * from end to end. Parse tries the recursive quick reader first; when that gives up, the tree is
 * cleared and ParseJson builds a document that Copy flattens into the same layout. A Value is a
 * tree pointer with a node index, so it depends on the tree staying alive and unparsed.
 */
#include "platform/core/JsonTree.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/JsonInput.h"
#include "platform/core/NumberText.h"

namespace br {

// ---------------------------------------------------------------------------------------
// The quick reader: plain JSON as the game's files are written. It gives up (false) on any
// problem and on what it leaves to ParseJson: a limit reached, a duplicate key, an integer
// beyond 64 bits, a number strtod reads out of range, a deep document. It may give up on
// more than ParseJson refuses, never on less, and what it reads is what ParseJson reads.

class JsonTree::QuickReader {
public:
    // Keeps pointers into the text and a reference to the limits, so both must outlive the reader.
    QuickReader(JsonTree& tree, std::string_view text, const JsonLimits& limits)
        : _tree(tree), _p(text.data()), _end(text.data() + text.size()), _limits(limits) {}

    bool Run() {
        // A byte-order mark before the document, as ParseJson allows.
        if (_p != _end && static_cast<unsigned char>(*_p) == 0xEF) {
            if (_end - _p < 3 || static_cast<unsigned char>(_p[1]) != 0xBB || static_cast<unsigned char>(_p[2]) != 0xBF)
                return false;
            _p += 3;
        }
        SkipBlanks();
        // The root has no key, which is written as offset 0 and length 0; array elements do the
        // same.
        if (!ReadValue(0, 0, 0)) return false;
        SkipBlanks();
        // One value must use up the whole text: "1 2" stops at the 2 and is refused here.
        return _p == _end;
    }

private:
    // Deeper documents are left to ParseJson, which does not recurse.
    static constexpr std::size_t kMostDepth = 64;
    // Objects with more members are left to ParseJson rather than checked pair by pair for
    // duplicate keys.
    static constexpr std::uint32_t kMostMembersChecked = 64;

    void SkipBlanks() {
        while (_p != _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
    }

    // Returns an index, not a reference, because the next push_back may move the nodes.
    std::uint32_t NewNode(Kind kind, std::uint32_t key, std::uint32_t keyLength) {
        Node n;
        n.kind = kind;
        n.key = key;
        n.keyLength = keyLength;
        _tree._nodes.push_back(n);
        return static_cast<std::uint32_t>(_tree._nodes.size() - 1);
    }

    // Must run after all the node's descendants are added, since the end is taken from the current
    // size. For [1,[2]] the four nodes 0 to 3 get the ends 4, 2, 4 and 4.
    void Close(std::uint32_t node, std::uint32_t count) {
        Node& n = _tree._nodes[node];
        n.count = count;
        n.end = static_cast<std::uint32_t>(_tree._nodes.size());
    }

    // Chooses the reader by the first character. The key and its length locate the member's name,
    // already decoded into the string buffer.
    bool ReadValue(std::size_t depth, std::uint32_t key, std::uint32_t keyLength) {
        if (_p == _end) return false;
        switch (*_p) {
        case '{': return ReadItems(Kind::Object, depth, key, keyLength);
        case '[': return ReadItems(Kind::Array, depth, key, keyLength);
        case '"': {
            // The node exists before its text is known to be good; if ReadString fails, Parse
            // clears the half-made node with the rest.
            const std::uint32_t node = NewNode(Kind::String, key, keyLength);
            std::uint32_t at = 0, length = 0;
            if (!ReadString(at, length)) return false;
            _tree._nodes[node].text = at;
            _tree._nodes[node].textLength = length;
            Close(node, 0);
            return true;
        }
        case 't': return ReadWord("true", Kind::Boolean, true, key, keyLength);
        case 'f': return ReadWord("false", Kind::Boolean, false, key, keyLength);
        case 'n': return ReadWord("null", Kind::Null, false, key, keyLength);
        default: return ReadNumber(key, keyLength);
        }
    }

    // Does not look at what follows the word: "truex" passes here, then the caller refuses the x,
    // as it expects a comma, a closing bracket or the end of the text.
    bool ReadWord(std::string_view word, Kind kind, bool value, std::uint32_t key, std::uint32_t keyLength) {
        if (static_cast<std::size_t>(_end - _p) < word.size() || std::string_view(_p, word.size()) != word)
            return false;
        _p += word.size();
        const std::uint32_t node = NewNode(kind, key, keyLength);
        _tree._nodes[node].boolean = value;
        Close(node, 0);
        return true;
    }

    // Steps over the opening bracket and checks the depth, which is the number of containers
    // already open around this one. With maxDepth 32, depths 0 to 31 pass, the same bound that
    // ParseJson applies.
    bool Open(std::size_t depth) {
        ++_p;
        SkipBlanks();
        return depth < _limits.maxDepth && depth < kMostDepth;
    }

    // An object or an array, from its opening bracket.
    bool ReadItems(Kind kind, std::size_t depth, std::uint32_t key, std::uint32_t keyLength) {
        const bool object = kind == Kind::Object;
        const char close = object ? '}' : ']';
        const std::uint32_t node = NewNode(kind, key, keyLength);
        if (!Open(depth)) return false;
        std::uint32_t count = 0;
        // Emptiness is settled before the loop because the loop demands an item after each comma;
        // that is what makes "[1,]" fail.
        if (_p != _end && *_p == close) {
            ++_p;
            Close(node, 0);
            return true;
        }
        for (;;) {
            std::uint32_t at = 0, length = 0;
            if (object) {
                if (_p == _end || *_p != '"' || !ReadString(at, length)) return false;
                SkipBlanks();
                if (_p == _end || *_p != ':') return false;
                ++_p;
                SkipBlanks();
                // Tested before counting this member, so 64 members pass and the 65th gives up.
                // The pairwise key check therefore compares at most 2016 pairs per object.
                if (count >= kMostMembersChecked) return false;
            }
            // Going over the limit gives no message here; ParseJson reads the text again and
            // reports the path.
            if (++count > _limits.maxItems) return false;
            if (!ReadValue(depth + 1, at, length)) return false;
            SkipBlanks();
            if (_p == _end) return false;
            if (*_p == close) break;
            if (*_p != ',') return false;
            ++_p;
            SkipBlanks();
        }
        ++_p;
        Close(node, count);
        // The key check needs the end index that Close has just set.
        return !object || !HasDuplicateKey(node);
    }

    // Compares each member with the later ones, stepping by end so that nested members are not
    // mistaken for siblings. Keys are compared decoded, so a name written with an escape matches
    // the same name written plainly.
    bool HasDuplicateKey(std::uint32_t object) const {
        const auto& nodes = _tree._nodes;
        const std::uint32_t end = nodes[object].end;
        for (std::uint32_t a = object + 1; a < end; a = nodes[a].end)
            for (std::uint32_t b = nodes[a].end; b < end; b = nodes[b].end)
                if (KeyOf(a) == KeyOf(b)) return true;
        return false;
    }

    // The view points into the string buffer and is good until the next append, so it is used once
    // the object's members are all read.
    std::string_view KeyOf(std::uint32_t node) const {
        const Node& n = _tree._nodes[node];
        return std::string_view(_tree._strings).substr(n.key, n.keyLength);
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // Checks the JSON grammar by hand before converting anything. It also receives any character
    // ReadValue does not recognise, and refuses it unless it is a minus sign or a digit.
    bool ReadNumber(std::uint32_t key, std::uint32_t keyLength) {
        const char* start = _p;
        const bool negative = *_p == '-';
        if (negative) ++_p;
        if (_p == _end) return false;
        if (*_p == '0') {
            // A leading zero ends the integer part: "01" reads as 0 and the caller then refuses
            // the 1.
            ++_p;
        } else if (*_p >= '1' && *_p <= '9') {
            while (_p != _end && Digit(*_p)) ++_p;
        } else {
            return false;
        }
        const char* integerEnd = _p;
        bool fraction = false;
        if (_p != _end && *_p == '.') {
            ++_p;
            if (_p == _end || !Digit(*_p)) return false;
            while (_p != _end && Digit(*_p)) ++_p;
            fraction = true;
        }
        if (_p != _end && (*_p == 'e' || *_p == 'E')) {
            ++_p;
            if (_p != _end && (*_p == '+' || *_p == '-')) ++_p;
            if (_p == _end || !Digit(*_p)) return false;
            while (_p != _end && Digit(*_p)) ++_p;
            // An exponent alone is enough to make the number a Float: 1e3 is kept as 1000.0, not
            // as a whole number.
            fraction = true;
        }
        const std::uint32_t node = NewNode(Kind::Float, key, keyLength);
        // The reference stays good because no node is added before Close.
        Node& n = _tree._nodes[node];
        if (!fraction) {
            // As ParseJson: a whole number is an Unsigned, or an Integer with a sign.
            std::uint64_t v = 0;
            constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
            for (const char* d = negative ? start + 1 : start; d != integerEnd; ++d) {
                const auto digit = static_cast<std::uint64_t>(*d - '0');
                // Tests for overflow before multiplying. With v at 1844674407370955161, a digit of
                // 5 still fits and gives the 64-bit maximum, while a 6 is refused.
                if (v > (kMost - digit) / 10) return false;
                v = v * 10 + digit;
            }
            if (!negative) {
                n.kind = Kind::Unsigned;
                n.whole = v;
                n.number = static_cast<double>(v);
            } else {
                // The magnitude may be one more than the signed maximum, so that
                // -9223372036854775808 is accepted.
                if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1) return false;
                n.kind = Kind::Integer;
                n.whole = ~v + 1;   // the two's complement of -v
                // Through the integer, as ParseJson has it: "-0" is 0, not -0.0.
                n.number = static_cast<double>(static_cast<std::int64_t>(n.whole));
            }
        } else if (!ParseDouble(std::string_view(start, static_cast<std::size_t>(_p - start)), n.number)) {
            return false;
        }
        Close(node, 0);
        return true;
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Moves on only when all four digits are good. "00e9" builds up as 0, 0, 14, then 14 * 16 + 9
    // = 233.
    bool ReadHex4(std::uint32_t& code) {
        if (_end - _p < 4) return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = Hex(_p[i]);
            if (h < 0) return false;
            code = code * 16 + static_cast<std::uint32_t>(h);
        }
        _p += 4;
        return true;
    }

    // Expects a code that is no surrogate and at most 0x10FFFF, which ReadEscape ensures. For
    // example, 0xE9 takes the two-byte form: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
    void AppendUtf8(std::uint32_t code) {
        std::string& s = _tree._strings;
        if (code < 0x80) {
            s += static_cast<char>(code);
        } else if (code < 0x800) {
            s += static_cast<char>(0xC0 | (code >> 6));
            s += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            s += static_cast<char>(0xE0 | (code >> 12));
            s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (code >> 18));
            s += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Starts just after the backslash and appends the decoded character to the string buffer.
    bool ReadEscape() {
        if (_p == _end) return false;
        const char c = *_p++;
        switch (c) {
        case '"': _tree._strings += '"'; return true;
        case '\\': _tree._strings += '\\'; return true;
        case '/': _tree._strings += '/'; return true;
        case 'b': _tree._strings += '\b'; return true;
        case 'f': _tree._strings += '\f'; return true;
        case 'n': _tree._strings += '\n'; return true;
        case 'r': _tree._strings += '\r'; return true;
        case 't': _tree._strings += '\t'; return true;
        case 'u': break;
        default: return false;
        }
        std::uint32_t code = 0;
        if (!ReadHex4(code)) return false;
        if (code >= 0xDC00 && code <= 0xDFFF) return false;   // a low surrogate alone
        if (code >= 0xD800 && code <= 0xDBFF) {
            std::uint32_t low = 0;
            if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u') return false;
            _p += 2;
            if (!ReadHex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(code);
        return true;
    }

    // One well-formed UTF-8 sequence of two to four bytes, copied as it is.
    bool ReadUtf8() {
        const auto b0 = static_cast<unsigned char>(*_p);
        int more = 0;
        unsigned char lo = 0x80, hi = 0xBF;   // the range of the second byte
        // C0 and C1 could only start overlong forms, so two-byte sequences begin at C2. The
        // narrower second-byte ranges below shut out overlong forms after E0 and F0, surrogates
        // after ED, and codes above 0x10FFFF after F4.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            more = 1;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            more = 2;
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            more = 3;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        // The sequence needs more + 1 bytes, so having just "more" bytes left is already too few.
        if (_end - _p <= more) return false;
        for (int i = 1; i <= more; ++i) {
            const auto b = static_cast<unsigned char>(_p[i]);
            if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) return false;
        }
        _tree._strings.append(_p, static_cast<std::size_t>(more + 1));
        _p += more + 1;
        return true;
    }

    // A string from its opening quote; its decoded text goes to the end of the tree's buffer.
    bool ReadString(std::uint32_t& at, std::uint32_t& length) {
        // Decoded text is appended as it is read, and a failure part way leaves it there for Parse
        // to clear.
        std::string& s = _tree._strings;
        const std::size_t begin = s.size();
        ++_p;
        for (;;) {
            const char* run = _p;
            while (_p != _end && *_p != '"' && *_p != '\\' && static_cast<unsigned char>(*_p) >= 0x20 &&
                   static_cast<unsigned char>(*_p) < 0x80)
                ++_p;
            // Plain ASCII is copied a run at a time; the loop stops for a quote, an escape, a
            // control character or a multi-byte sequence.
            s.append(run, static_cast<std::size_t>(_p - run));
            if (_p == _end) return false;
            const auto c = static_cast<unsigned char>(*_p);
            if (c == '"') break;
            if (c < 0x20) return false;
            if (c == '\\') {
                ++_p;
                if (!ReadEscape()) return false;
            } else if (!ReadUtf8()) {
                return false;
            }
        }
        ++_p;
        const std::size_t n = s.size() - begin;
        // The limit applies to the decoded bytes, as in ParseJson, not to the length with escapes.
        // The second test keeps offsets within 32 bits.
        if (n > _limits.maxStringBytes || s.size() > std::numeric_limits<std::uint32_t>::max()) return false;
        // An offset survives the buffer being reallocated by later strings, which a pointer would
        // not.
        at = static_cast<std::uint32_t>(begin);
        length = static_cast<std::uint32_t>(n);
        return true;
    }

    JsonTree& _tree;
    const char* _p;
    const char* _end;
    const JsonLimits& _limits;
};

// ---------------------------------------------------------------------------------------

bool JsonTree::Parse(std::string_view text, const JsonLimits& limits, JsonProblem& problem) {
    problem = {};
    Clear();
    // A tolerant read replaces or drops what breaks a limit, which the quick reader cannot do, so
    // it goes straight to ParseJson. Oversized text goes there too, for its message. Each node
    // takes at least one character of text, so the size test also keeps node indices within 32
    // bits.
    if (!limits.tolerant && text.size() <= limits.maxBytes && text.size() < std::numeric_limits<std::uint32_t>::max()) {
        // The quick reader leaves no nodes on success beyond the document's own.
        _quick = QuickReader(*this, text, limits).Run();
        if (_quick) return true;
        // The failed attempt may have left half-read nodes and strings, and Copy must start from
        // an empty tree because the root is node 0.
        Clear();
    }
    nlohmann::json doc;
    // On failure the tree stays empty, so Root gives a Value without a tree.
    if (!ParseJson(text, limits, doc, problem)) return false;
    Copy(doc, 0, 0);
    return true;
}

// Values and text views taken earlier refer to what is dropped here, so they must not be used
// afterwards.
void JsonTree::Clear() {
    _quick = false;
    _nodes.clear();
    _strings.clear();
}

std::uint32_t JsonTree::AddString(std::string_view s) {
    const auto at = static_cast<std::uint32_t>(_strings.size());
    _strings.append(s);
    return at;
}

void JsonTree::Copy(const nlohmann::json& j, std::uint32_t key, std::uint32_t keyLength) {
    // The slot is taken before the children are copied, so that a container precedes its items.
    // The node is filled in as a local and stored last, because the recursive calls may move the
    // array.
    const auto node = static_cast<std::uint32_t>(_nodes.size());
    _nodes.emplace_back();
    Node n;
    n.key = key;
    n.keyLength = keyLength;
    switch (j.type()) {
    case nlohmann::json::value_t::boolean:
        n.kind = Kind::Boolean;
        n.boolean = j.get<bool>();
        break;
    case nlohmann::json::value_t::number_integer:
        n.kind = Kind::Integer;
        // The cast keeps the two's complement bits, the same form the quick reader stores for a
        // negative number.
        n.whole = static_cast<std::uint64_t>(j.get<std::int64_t>());
        n.number = j.get<double>();
        break;
    case nlohmann::json::value_t::number_unsigned:
        n.kind = Kind::Unsigned;
        n.whole = j.get<std::uint64_t>();
        n.number = j.get<double>();
        break;
    case nlohmann::json::value_t::number_float:
        n.kind = Kind::Float;
        n.number = j.get<double>();
        break;
    case nlohmann::json::value_t::string: {
        const std::string& s = j.get_ref<const std::string&>();
        n.kind = Kind::String;
        n.text = AddString(s);
        n.textLength = static_cast<std::uint32_t>(s.size());
        break;
    }
    case nlohmann::json::value_t::array:
        n.kind = Kind::Array;
        for (const nlohmann::json& e : j) Copy(e, 0, 0);
        break;
    case nlohmann::json::value_t::object:
        n.kind = Kind::Object;
        // nlohmann::json iterates members sorted by key, so after this route they come in that
        // order, while the quick reader keeps the order of the text.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::uint32_t k = AddString(it.key());
            Copy(it.value(), k, static_cast<std::uint32_t>(it.key().size()));
        }
        break;
    default: break;   // null
    }
    // Counts direct items, not all descendants. The is_structured test matters because size() of a
    // plain value such as a number is 1.
    n.count = static_cast<std::uint32_t>(j.is_structured() ? j.size() : 0);
    // Taken after the recursion, when all descendants are in place; a plain value ends right after
    // itself.
    n.end = static_cast<std::uint32_t>(_nodes.size());
    _nodes[node] = n;
}

JsonTree::Value JsonTree::Root() const { return _nodes.empty() ? Value() : Value(this, 0); }

// ---------------------------------------------------------------------------------------

JsonTree::Kind JsonTree::Value::GetKind() const { return _tree ? _tree->_nodes[_index].kind : Kind::Null; }

bool JsonTree::Value::IsNumber() const {
    const Kind k = GetKind();
    return k == Kind::Integer || k == Kind::Unsigned || k == Kind::Float;
}

double JsonTree::Value::Number() const { return _tree ? _tree->_nodes[_index].number : 0.0; }

// The view points into the tree's buffer and lasts until the tree is parsed again or destroyed. A
// value that is not a string gives an empty view.
std::string_view JsonTree::Value::Text() const {
    if (!IsString()) return {};
    const Node& n = _tree->_nodes[_index];
    return std::string_view(_tree->_strings).substr(n.text, n.textLength);
}

std::string_view JsonTree::Value::Key() const {
    if (!_tree) return {};
    const Node& n = _tree->_nodes[_index];
    return std::string_view(_tree->_strings).substr(n.key, n.keyLength);
}

std::size_t JsonTree::Value::Size() const { return _tree ? _tree->_nodes[_index].count : 0; }

// A linear search over the direct members, so its cost grows with their number. Neither way of
// filling the tree keeps duplicate keys, so the first match is the sole one.
JsonTree::Value JsonTree::Value::Find(std::string_view key) const {
    if (!IsObject()) return {};
    for (Value m : Children())
        if (m.Key() == key) return m;
    return {};
}

// Rebuilds a separate document by recursion, copying keys and strings, so the result does not
// depend on the tree.
nlohmann::json JsonTree::Value::ToJson() const {
    if (!_tree) return nullptr;
    const Node& n = _tree->_nodes[_index];
    switch (n.kind) {
    case Kind::Boolean: return n.boolean;
    // The type returned decides the kind of JSON number, so signed and unsigned values stay
    // distinct.
    case Kind::Integer: return static_cast<std::int64_t>(n.whole);
    case Kind::Unsigned: return n.whole;
    case Kind::Float: return n.number;
    case Kind::String: return std::string(Text());
    case Kind::Array: {
        nlohmann::json a = nlohmann::json::array();
        for (Value e : Children()) a.push_back(e.ToJson());
        return a;
    }
    case Kind::Object: {
        nlohmann::json o = nlohmann::json::object();
        for (Value m : Children()) o[std::string(m.Key())] = m.ToJson();
        return o;
    }
    case Kind::Null: break;
    }
    return nullptr;
}

JsonTree::Value::Range JsonTree::Value::Children() const {
    if (!_tree) return {Iterator(nullptr, 0), Iterator(nullptr, 0)};
    const Node& n = _tree->_nodes[_index];
    // A value without items starts at its own end, which makes the range empty.
    const std::uint32_t first = n.kind == Kind::Array || n.kind == Kind::Object ? _index + 1 : n.end;
    return {Iterator(_tree, first), Iterator(_tree, n.end)};
}

// Jumps over the whole subtree of the current node: in [1,[2]] the root's children are visited as
// 1, 2 and then the end, 4, without stopping at the nested node 3.
JsonTree::Value::Iterator& JsonTree::Value::Iterator::operator++() {
    _index = _tree->_nodes[_index].end;
    return *this;
}

// Goes through the JSON document overload, so the range rules and messages are the same: a Float
// of 2.0 is accepted as 2, and 2.5 is refused.
bool ReadWholeNumber(JsonTree::Value v, long long lo, long long hi, long long& out, std::string& problem) {
    // A number copies without allocating; anything else here is a broken file.
    return ReadWholeNumber(v.ToJson(), lo, hi, out, problem);
}

}   // namespace br
