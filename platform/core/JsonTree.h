#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace br {

struct JsonLimits;
struct JsonProblem;

// A JSON document held flat: its values in one array in document order, its strings in one
// buffer. The game reads all 60 level layouts at every start, and a tree of heap objects per
// value cost more than the rest of the start; this one is kept and reused from file to file.
// It reads exactly what ParseJson reads, with the same problems: a document its own reader
// leaves (anything odd, or any problem) is read by ParseJson and copied in.
class JsonTree {
public:
    enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    // A value of the tree, valid while the tree is neither read again nor destroyed. An object's
    // members are values with a key; a missing member is an empty Value (false).
    class Value {
    public:
        Value() = default;
        explicit operator bool() const { return _tree != nullptr; }

        Kind GetKind() const;
        bool IsObject() const { return GetKind() == Kind::Object; }
        bool IsArray() const { return GetKind() == Kind::Array; }
        bool IsString() const { return GetKind() == Kind::String; }
        bool IsNumber() const;

        double Number() const;           // any number as a double
        std::string_view Text() const;   // a string's decoded text
        std::string_view Key() const;    // an object member's key
        std::size_t Size() const;        // members or elements; 0 for others
        // The member with `key`, or an empty Value. A tree's keys are unique: its own reader
        // leaves a duplicate to ParseJson, which keeps the last.
        Value Find(std::string_view key) const;
        // The same value as an nlohmann document, members and elements included.
        nlohmann::json ToJson() const;

        // Members or elements in order: `for (JsonTree::Value e : v.Children())`.
        class Iterator {
        public:
            Value operator*() const { return {_tree, _index}; }
            Iterator& operator++();
            bool operator!=(const Iterator& o) const { return _index != o._index; }

        private:
            friend class Value;
            Iterator(const JsonTree* tree, std::uint32_t index) : _tree(tree), _index(index) {}
            const JsonTree* _tree;
            std::uint32_t _index;
        };
        struct Range {
            Iterator first, last;
            Iterator begin() const { return first; }
            Iterator end() const { return last; }
        };
        Range Children() const;

    private:
        friend class JsonTree;
        Value(const JsonTree* tree, std::uint32_t index) : _tree(tree), _index(index) {}
        const JsonTree* _tree = nullptr;
        std::uint32_t _index = 0;
    };

    // Reads one document within `limits`; false with the problem ParseJson gives otherwise.
    // Never throws for any input.
    bool Parse(std::string_view text, const JsonLimits& limits, JsonProblem& problem);
    Value Root() const;
    // Whether the last document was read by the tree's own reader (not left to ParseJson).
    bool ReadQuickly() const { return _quick; }
    // The memory the tree keeps for the next document.
    std::size_t HeldBytes() const { return _nodes.capacity() * sizeof(Node) + _strings.capacity(); }

private:
    struct Node {
        Kind kind = Kind::Null;
        bool boolean = false;
        std::uint32_t end = 0;     // one past the last node of this value's subtree
        std::uint32_t count = 0;   // members or elements
        std::uint32_t key = 0, keyLength = 0;
        std::uint32_t text = 0, textLength = 0;
        double number = 0.0;
        std::uint64_t whole = 0;   // an Integer's two's complement, an Unsigned's value
    };
    class QuickReader;

    void Clear();
    void Copy(const nlohmann::json& j, std::uint32_t key, std::uint32_t keyLength);
    std::uint32_t AddString(std::string_view s);

    std::vector<Node> _nodes;
    std::string _strings;
    bool _quick = false;
};

// ReadWholeNumber of JsonInput.h for a value of a tree.
bool ReadWholeNumber(JsonTree::Value v, long long lo, long long hi, long long& out, std::string& problem);

}   // namespace br
