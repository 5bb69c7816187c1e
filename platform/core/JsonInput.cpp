#include "platform/core/JsonInput.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace br {
namespace {

constexpr std::size_t kQuoteLimit = 40;   // characters of a bad token quoted in a message

// A piece of the file for a message: short, and without control characters that would
// garble a terminal.
std::string Quote(std::string_view token) {
    std::string s = Log::Shorten(token, kQuoteLimit);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return s;
}

template <class Json> const char* KindOf(const Json& v) {
    switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    default: return "a number";
    }
}

std::string Bytes(std::size_t n) {
    if (n >= (1u << 20) && n % (1u << 20) == 0) return std::to_string(n >> 20) + " MiB";
    if (n >= 1024 && n % 1024 == 0) return std::to_string(n >> 10) + " KiB";
    return std::to_string(n) + " bytes";
}

// Builds the document from the parser's events, keeping the path of what it reads so a
// failure can say where, and holding every limit as it goes: a hostile file never gets
// to build a tree deeper or wider than the limits allow.
template <class Json> class BoundedBuilder {
public:
    using Int = typename Json::number_integer_t;
    using Unsigned = typename Json::number_unsigned_t;
    using Float = typename Json::number_float_t;
    using String = typename Json::string_t;
    using Binary = typename Json::binary_t;

    BoundedBuilder(const JsonLimits& limits, Json& root, JsonProblem& problem)
        : _limits(limits), _root(root), _problem(problem) {}

    bool null() { return Value(Json(nullptr)); }
    bool boolean(bool v) { return Value(Json(v)); }
    bool number_integer(Int v) { return Value(Json(v)); }
    bool number_unsigned(Unsigned v) { return Value(Json(v)); }
    bool number_float(Float v, const String&) { return Value(Json(v)); }
    bool binary(Binary&) { return Value(Json(nullptr)); }   // JSON text has none
    bool string(String& v) {
        if (_skip > 0) return true;
        if (v.size() > _limits.maxStringBytes) {
            if (!_limits.tolerant)
                return Fail("a string of " + std::to_string(v.size()) + " bytes; at most " +
                            Bytes(_limits.maxStringBytes) + " are allowed");
            return Value(Json(nullptr));
        }
        return Value(Json(std::move(v)));
    }

    bool start_object(std::size_t) { return Open(Json::value_t::object); }
    bool start_array(std::size_t) { return Open(Json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(String& k) {
        if (_skip > 0) return true;
        Frame& f = _frames.back();
        if (k.size() > _limits.maxStringBytes) {
            if (!_limits.tolerant) return Fail("a key of " + std::to_string(k.size()) + " bytes is too long");
            f.key = "(too long)";
            f.dropNext = true;
            return true;
        }
        f.key = std::move(k);
        f.dropNext = false;
        return true;
    }

    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) {
        if (e.id == 406) return Fail("the number " + Quote(token) + " is beyond the range of a double");
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> "line 3, ..."
        const auto cut = what.find("] ");
        if (cut != std::string::npos) what = what.substr(cut + 2);
        if (what.rfind("parse error at ", 0) == 0) what = what.substr(15);
        if (what.size() > 200) what = what.substr(0, 200) + "...";
        for (char& c : what)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        // A syntax error is placed by its line and column: the path of a broken text means little.
        Fail("not valid JSON: " + what);
        _problem.path.clear();
        return false;
    }

private:
    struct Frame {
        Json* container = nullptr;
        bool array = false;
        std::size_t count = 0;   // items read so far
        String key;
        bool dropNext = false;   // the pending member's key was too long
    };

    // Where the next value goes: nothing when it is to be left out.
    Json* Slot() {
        if (_frames.empty()) return &_root;
        Frame& f = _frames.back();
        if (f.count >= _limits.maxItems) return nullptr;
        ++f.count;
        if (f.array) {
            f.container->push_back(Json());
            return &f.container->back();
        }
        if (f.dropNext) return nullptr;
        return &(*f.container)[f.key];
    }

    // Names the object or array itself, not the item that overflowed it.
    bool TooMany() {
        Fail("holds more than " + std::to_string(_limits.maxItems) + " items");
        _problem.path = Path(false);
        return false;
    }

    bool Value(Json&& v) {
        if (_skip > 0) return true;
        if (!_frames.empty() && _frames.back().count >= _limits.maxItems && !_limits.tolerant) return TooMany();
        if (Json* slot = Slot()) *slot = std::move(v);
        return true;
    }

    bool Open(typename Json::value_t type) {
        if (_skip > 0) {
            ++_skip;
            return true;
        }
        if (!_frames.empty() && _frames.back().count >= _limits.maxItems && !_limits.tolerant) return TooMany();
        if (_frames.size() >= _limits.maxDepth && !_limits.tolerant)
            return Fail("nested deeper than " + std::to_string(_limits.maxDepth) + " levels");
        Json* slot = Slot();
        if (!slot || _frames.size() >= _limits.maxDepth) {
            // Left out, or too deep to keep: read as null and skip what is inside.
            if (slot) *slot = nullptr;
            _skip = 1;
            return true;
        }
        *slot = Json(type);
        Frame frame;
        frame.container = slot;
        frame.array = type == Json::value_t::array;
        _frames.push_back(std::move(frame));
        return true;
    }

    bool Close() {
        if (_skip > 0) {
            --_skip;
            return true;
        }
        if (!_frames.empty()) _frames.pop_back();
        return true;
    }

    // The path of the value being read; without `pending`, of the container it goes into.
    std::string Path(bool pending = true) const {
        std::string p;
        const std::size_t n = _frames.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Frame& f = _frames[i];
            const bool innermost = i + 1 == n;
            if (innermost && !pending) break;
            if (f.array) {
                // An open child sits at the last index; the value being read comes next.
                const std::size_t index = innermost ? f.count : (f.count == 0 ? 0 : f.count - 1);
                p += "[" + std::to_string(index) + "]";
            } else if (innermost && f.count == 0 && f.key.empty()) {
                // Nothing read in this object yet.
            } else {
                if (!p.empty()) p += '.';
                p += Quote(f.key);
            }
        }
        return p;
    }

    bool Fail(std::string message) {
        _problem.path = Path();
        _problem.message = std::move(message);
        return false;
    }

    const JsonLimits& _limits;
    Json& _root;
    JsonProblem& _problem;
    std::vector<Frame> _frames;
    std::size_t _skip = 0;   // depth inside a value that is being skipped
};

// nlohmann's parser stops at a number beyond a double's range; a tolerant read takes it as
// null, so the number tokens that overflow are turned into `null` (padded with spaces)
// first. Text inside strings is left alone.
std::string NullHugeNumbers(std::string_view text) {
    std::string out;
    bool changed = false;
    std::string token;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            std::size_t j = i + 1;
            while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
            i = j + 1;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && std::strchr("0123456789+-.eE", text[j]) != nullptr && text[j] != '\0') ++j;
        token.assign(text.substr(i, j - i));
        const double v = std::strtod(token.c_str(), nullptr);
        if (std::isinf(v) && token.size() >= 4) {
            if (!changed) out.assign(text);
            changed = true;
            out.replace(i, token.size(), "null" + std::string(token.size() - 4, ' '));
        }
        i = j;
    }
    return changed ? out : std::string();
}

template <class Json> bool Parse(std::string_view text, const JsonLimits& limits, Json& out, JsonProblem& problem) {
    out = Json();
    problem = {};
    if (text.size() > limits.maxBytes) {
        problem.message = "is larger than " + Bytes(limits.maxBytes) + " (" + std::to_string(text.size()) + " bytes)";
        return false;
    }
    std::string patched;
    if (limits.tolerant) patched = NullHugeNumbers(text);
    const std::string_view input = patched.empty() ? text : std::string_view(patched);
    BoundedBuilder<Json> builder(limits, out, problem);
    try {
        if (Json::sax_parse(input.begin(), input.end(), &builder)) return true;
    } catch (const std::exception& e) {
        // The parser reports through the builder; anything else (memory) is a failure too.
        problem.message = std::string("cannot be read: ") + e.what();
    }
    if (problem.message.empty()) problem.message = "not valid JSON";
    out = Json();
    return false;
}

template <class Json>
bool WholeNumber(const Json& v, long long lo, long long hi, long long& out, std::string& problem) {
    const std::string range = lo == hi
        ? "must be " + std::to_string(lo) + ", is "
        : "must be between " + std::to_string(lo) + " and " + std::to_string(hi) + ", is ";
    if (v.is_number_unsigned()) {
        const auto u = v.template get<typename Json::number_unsigned_t>();
        if (hi < 0 || u > static_cast<unsigned long long>(hi) || (lo > 0 && u < static_cast<unsigned long long>(lo))) {
            problem = range + std::to_string(u);
            return false;
        }
        out = static_cast<long long>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto n = v.template get<typename Json::number_integer_t>();
        if (n < lo || n > hi) {
            problem = range + std::to_string(n);
            return false;
        }
        out = n;
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.template get<double>();
        if (!std::isfinite(d) || std::floor(d) != d) {
            problem = "must be a whole number, not " + NumberText(d);
            return false;
        }
        if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) {
            problem = range + NumberText(d);
            return false;
        }
        out = static_cast<long long>(d);
        return true;
    }
    problem = std::string("must be a whole number, not ") + KindOf(v);
    return false;
}

}   // namespace

std::string QuoteForMessage(std::string_view text) { return Quote(text); }

std::string FormatProblem(std::string_view file, std::string_view path, std::string_view message) {
    std::string s(file);
    s += ": ";
    s += path.empty() ? std::string_view("(root)") : path;
    s += ": ";
    s += message;
    return s;
}

std::string JsonProblem::Format(std::string_view file) const { return FormatProblem(file, path, message); }

bool ParseJson(std::string_view text, const JsonLimits& limits, nlohmann::json& out, JsonProblem& problem) {
    return Parse(text, limits, out, problem);
}

bool ParseJson(std::string_view text, const JsonLimits& limits, nlohmann::ordered_json& out, JsonProblem& problem) {
    return Parse(text, limits, out, problem);
}

bool ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out, std::string& problem) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        problem = "is a directory, not a file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot be read";
        return false;
    }
    // In pieces until the end or one byte past the limit, instead of trusting the size a
    // special file reports.
    out.clear();
    char piece[64 * 1024];
    while (in) {
        in.read(piece, sizeof piece);
        out.append(piece, static_cast<std::size_t>(in.gcount()));
        if (out.size() > maxBytes) {
            problem = "is larger than " + Bytes(maxBytes);
            out.clear();
            return false;
        }
    }
    if (in.bad()) {
        problem = std::string("cannot be read: ") + std::strerror(errno);
        out.clear();
        return false;
    }
    return true;
}

bool ReadWholeNumber(const nlohmann::json& v, long long lo, long long hi, long long& out, std::string& problem) {
    return WholeNumber(v, lo, hi, out, problem);
}

bool ReadWholeNumber(const nlohmann::ordered_json& v, long long lo, long long hi, long long& out,
                     std::string& problem) {
    return WholeNumber(v, lo, hi, out, problem);
}

bool ReadNumber(const nlohmann::json& v, double lo, double hi, double& out, std::string& problem) {
    if (!v.is_number()) {
        problem = std::string("must be a number, not ") + KindOf(v);
        return false;
    }
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) {
        problem = "must be between " + NumberText(lo) + " and " + NumberText(hi) + ", is " + NumberText(d);
        return false;
    }
    out = d;
    return true;
}

std::string NumberText(double v) {
    char buf[64];
    if (!std::isfinite(v) || std::abs(v) >= 1e9) {
        std::snprintf(buf, sizeof buf, "%.6g", v);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

}   // namespace br
