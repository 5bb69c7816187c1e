/*
 * Turns level layouts from JSON text into checked LevelLayout models and writes models back as
 * JSON text. ParseLevelLayout parses the text into a tree, the Read functions copy its fields out
 * through Reader, and Validator then applies the geometric rules if reading found no problem.
 * Reader and Validator append to the same issue list, so one run can report many mistakes with
 * their paths, and the result receives a layout only when that list is empty. Validator checks
 * sizes and finite numbers before the other rules, which sort, measure and pair up what they are
 * given. The writer has to use the same keys, choice strings and defaults as the reader for a
 * written file to read back.
 */
#include "game/level/LevelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/JsonInput.h"
#include "platform/core/JsonTree.h"

namespace br {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;
using JsonValue = JsonTree::Value;

// ---------------------------------------------------------------------------------------
// Geometry of the model

bool FloorLayout::ContainsXZ(Vec2 p, float margin) const {
    // Here a Vec2 is a ground position, so its y is the world z. The borders count as inside. A
    // positive margin shrinks the rectangle and a negative one grows it: with min.x = 0 and margin
    // 0.5, x must be at least 0.5, while with margin -0.02 an x of -0.01 still passes.
    return p.x >= min.x + margin && p.x <= max.x - margin && p.y >= min.y + margin && p.y <= max.y - margin;
}

// Compares the height with the floor's top surface y, in both directions, and leaves the
// horizontal test to ContainsXZ. The margin has no effect on the height.
bool FloorLayout::Contains(Vec3 p, float margin, float heightTolerance) const {
    return std::abs(p.y - y) <= heightTolerance && ContainsXZ({p.x, p.z}, margin);
}

// Unit vector of travel along the ground. Length, side and end points are built from it, so it
// must stay axis-aligned: Footprint describes a bridge by an axis-aligned box, which would be
// larger than the bridge for a slanted one.
Vec3 BridgeLayout::Direction() const {
    switch (direction) {
    case BridgeDirection::Forward: return {0.0f, 0.0f, 1.0f};
    case BridgeDirection::Back: return {0.0f, 0.0f, -1.0f};
    case BridgeDirection::Right: return {1.0f, 0.0f, 0.0f};
    case BridgeDirection::Left: return {-1.0f, 0.0f, 0.0f};
    }
    // Reached only when the enum holds a value outside its named constants; such a bridge is
    // treated as going forward.
    return {0.0f, 0.0f, 1.0f};
}

// Turns the direction a quarter turn in the ground plane: forward (0, 0, 1) gives (1, 0, 0), and
// right (1, 0, 0) gives (0, 0, -1). The sign therefore changes with the direction, so users step
// both ways from the centre line instead of relying on a left or a right.
Vec3 BridgeLayout::Side() const {
    Vec3 d = Direction();
    return {d.z, 0.0f, -d.x};
}

// The middle of the far end: the start moved by the full length along the ground and by the full
// height upward. BridgeEnds demands that a floor begins here.
Vec3 BridgeLayout::Top() const { return start + Direction() * Length() + Vec3{0.0f, Height(), 0.0f}; }

// Takes the smallest and largest x and z over the four corners, because Side() may point towards
// negative axes. For a bridge to the right of width 2 starting at the origin, half is (0, 0, -1),
// so start - half has z = 1 and start + half has z = -1; the min and max put them in order.
void BridgeLayout::Footprint(Vec2& lo, Vec2& hi) const {
    Vec3 half = Side() * (width * 0.5f);
    Vec3 a = start - half, b = start + half, c = Top() - half, d = Top() + half;
    lo = {std::min({a.x, b.x, c.x, d.x}), std::min({a.z, b.z, c.z, d.z})};
    hi = {std::max({a.x, b.x, c.x, d.x}), std::max({a.z, b.z, c.z, d.z})};
}

Quat PropLayout::YawRotation() const { return math::Euler(0.0f, yaw, 0.0f); }

// Where a racer lands: the offset is given in the slide's own frame and then turned by its yaw,
// which leaves the height alone. With position (0, 0, 0), yaw 0, length 5 and height -2 the end is
// (0, -2, 7.2). Validator::Prop requires a floor there, so a change to the 2.2 decides which
// layouts pass.
Vec3 PropLayout::SlideEnd() const {
    return position + YawRotation() * Vec3{0.0f, static_cast<float>(height), static_cast<float>(length) + 2.2f};
}

// Without an edge of its own the last stage uses the first metre of its floor, counted from min z
// where forward bridges arrive. A floor from z = 40 to 60 gives an edge from 40 to 41; a floor
// shallower than a metre gives its whole depth. The copy keeps the floor's height and thickness,
// while an edge read from a file has only its rectangle filled in.
FloorLayout LastStageLayout::Edge() const {
    if (edge) return *edge;
    FloorLayout e = floor;
    e.max.y = std::min(floor.max.y, floor.min.y + 1.0f);
    return e;
}

// Falls back in steps: the chest set on the last coin ground, else that ground's centre, else the
// centre of the last stage's floor when there are no coin grounds. A chest on an earlier ground is
// not looked at, and LastStage() reports it as a problem.
Vec3 LastStageLayout::ChestPosition() const {
    if (coinGrounds.empty()) return floor.Center();
    const CoinGroundLayout& last = coinGrounds.back();
    return last.chest ? *last.chest : last.floor.Center();
}

// Sums over the stages, since gates are limited for the layout as a whole. Run() compares the
// result with kMaxGatesPerLayout, the same number that bounds a single stage's list.
int LevelLayout::GateCount() const {
    int n = 0;
    for (const StageLayout& s : stages) n += static_cast<int>(s.gates.size());
    return n;
}

// Limits() uses this total before the rules that compare points with each other, because a layout
// can stay within the limit of each stage and still hold too many points in sum.
int LevelLayout::BrickPointCount() const {
    int n = 0;
    for (const StageLayout& s : stages) n += static_cast<int>(s.brickPoints.size());
    return n;
}

int LevelLayout::BridgeCount() const {
    int n = 0;
    for (const StageLayout& s : stages) n += static_cast<int>(s.bridges.size());
    return n;
}

int LevelLayout::PropCount() const {
    int n = 0;
    for (const StageLayout& s : stages) n += static_cast<int>(s.props.size());
    return n;
}

// Starts from the last stage's floor so that a layout without stages still gives a real height.
// Coin ground floors are not part of the search.
float LevelLayout::LowestFloor() const {
    float lowest = lastStage.floor.y;
    for (const StageLayout& s : stages)
        for (const FloorLayout& f : s.floors) lowest = std::min(lowest, f.y);
    return lowest;
}

// Grows a box around the last stage's floor, which gives a valid start even with no stages.
// Floors, stage bridges and coin ground floors widen it; props, walls and the bridges between coin
// grounds do not.
void LevelLayout::Bounds(Vec2& lo, Vec2& hi) const {
    lo = lastStage.floor.min;
    hi = lastStage.floor.max;
    // Each corner is merged separately, so the two arguments must already be ordered as low and
    // high corner. Footprint guarantees that for bridges, and the rules guarantee it for floors
    // read from a file.
    auto add = [&](Vec2 a, Vec2 b) {
        lo = glm::min(lo, a);
        hi = glm::max(hi, b);
    };
    for (const StageLayout& s : stages) {
        for (const FloorLayout& f : s.floors) add(f.min, f.max);
        for (const BridgeLayout& b : s.bridges) {
            Vec2 a, c;
            b.Footprint(a, c);
            add(a, c);
        }
    }
    for (const CoinGroundLayout& g : lastStage.coinGrounds) add(g.floor.min, g.floor.max);
}

std::string LevelIssue::Format(std::string_view file) const { return FormatProblem(file, path, message); }

// Puts line breaks between problems and none at the end, so an empty result means there were no
// issues.
std::string LevelParseResult::Describe(std::string_view file) const {
    std::string out;
    for (const LevelIssue& issue : issues) {
        if (!out.empty()) out += '\n';
        out += issue.Format(file);
    }
    return out;
}

// PropJson writes these strings and ReadProp accepts the same ones, so a rename here has to be
// made there too or written files stop loading.
std::string_view PropTypeName(PropType type) {
    switch (type) {
    case PropType::Trampoline: return "trampoline";
    case PropType::Fan: return "fan";
    case PropType::Slide: return "slide";
    case PropType::DeathZone: return "deathZone";
    case PropType::Magnet: return "magnet";
    case PropType::Door: return "door";
    case PropType::Scroll: return "scroll";
    }
    // For a value outside the enum. The reader knows no such type, so a file written with it would
    // be refused.
    return "?";
}

// These are the spellings ReadBridge offers as choices, where their position in the list also
// stands for the enum value.
std::string_view BridgeDirectionName(BridgeDirection direction) {
    switch (direction) {
    case BridgeDirection::Forward: return "+z";
    case BridgeDirection::Back: return "-z";
    case BridgeDirection::Right: return "+x";
    case BridgeDirection::Left: return "-x";
    }
    return "?";
}

namespace {

std::string Num(double v) { return NumberText(v); }

std::string Point(Vec3 p) {
    return std::string("(").append(Num(p.x)).append(", ").append(Num(p.y)).append(", ").append(Num(p.z)).append(")");
}

// An empty path means the document itself, so its fields are named "stages" and not ".stages".
// Deeper ones read like "lastStage.floor".
std::string Join(const std::string& path, std::string_view key) {
    if (path.empty()) return std::string(key);
    return path + "." + std::string(key);
}

// Counts from zero, as the arrays do: Index("stages", 2) gives "stages[2]".
std::string Index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

const char* TypeName(JsonValue j) {
    switch (j.GetKind()) {
    case JsonTree::Kind::Null: return "null";
    case JsonTree::Kind::Object: return "an object";
    case JsonTree::Kind::Array: return "an array";
    case JsonTree::Kind::String: return "a string";
    case JsonTree::Kind::Boolean: return "a boolean";
    case JsonTree::Kind::Integer:
    case JsonTree::Kind::Unsigned: return "an integer";
    case JsonTree::Kind::Float: return "a number";
    }
    return "something else";
}

// A bound left unset is not checked. With minExclusive the lower bound itself is refused, which
// suits values such as a step rise that must be more than 0; the upper bound is inclusive either
// way.
struct Range {
    std::optional<double> min, max;
    bool minExclusive = false;
};

// Walks the JSON document, keeping the path of what it reads and collecting problems.
class Reader {
public:
    // Keeps a reference to the caller's list, so that list must outlive the reader.
    explicit Reader(std::vector<LevelIssue>& issues) : _issues(issues) {}

    void Fail(const std::string& path, std::string message) { _issues.push_back({path, std::move(message)}); }
    // Lets a reading function compare the count before and after some fields and skip checks that
    // make no sense on values that failed to read.
    std::size_t IssueCount() const { return _issues.size(); }

    // True when `j` is an object; names any key that is not in `keys`.
    bool Object(JsonValue j, const std::string& path, std::initializer_list<std::string_view> keys) {
        if (!j.IsObject()) {
            Fail(path, std::string("must be an object, not ") + TypeName(j));
            return false;
        }
        // Named in key order, each once, as a sorted map of the members would list them.
        std::vector<std::string_view> unknown;
        for (JsonValue m : j.Children())
            if (std::find(keys.begin(), keys.end(), m.Key()) == keys.end()) unknown.push_back(m.Key());
        // std::unique removes only neighbours, so the names have to be sorted first. A key that
        // occurs twice in the file is then named once.
        std::sort(unknown.begin(), unknown.end());
        unknown.erase(std::unique(unknown.begin(), unknown.end()), unknown.end());
        for (std::string_view k : unknown) Fail(Join(path, QuoteForMessage(k)), "unknown key");
        // Unknown keys are reported but do not stop the reading, so the caller goes on and can
        // find the problems in the known fields in the same run.
        return true;
    }

    // Returns an empty value for a missing key and reports it only if the key is required. Callers
    // test the value and return, so a missing field gives one message and not a second one about
    // its type.
    JsonValue Get(JsonValue obj, const std::string& path, std::string_view key, bool required) {
        JsonValue v = obj.Find(key);
        if (!v && required) Fail(Join(path, key), "missing");
        return v;
    }

    // The quiet half of the range test: it builds no strings, so valid numbers cost nothing extra.
    // Every comparison with NaN is false and NaN would pass here, which is why Float tests
    // isfinite first.
    static bool InRange(double v, const Range& r) {
        const bool low = r.min && (r.minExclusive ? v <= *r.min : v < *r.min);
        return !low && !(r.max && v > *r.max);
    }

    // Repeats the test with a message that fits the bounds that exist. A rise of 0 against {0,
    // kMaxStepRise, exclusive} is reported as "must be > 0 and ≤ ...", while a range with an
    // inclusive minimum uses "between".
    bool CheckRange(double v, const std::string& path, const Range& r) {
        bool low = r.min && (r.minExclusive ? v <= *r.min : v < *r.min);
        bool high = r.max && v > *r.max;
        if (!low && !high) return true;
        if (r.min && r.max && !r.minExclusive)
            Fail(path, "must be between " + Num(*r.min) + " and " + Num(*r.max) + ", is " + Num(v));
        else if (r.min && r.max)
            Fail(path, "must be > " + Num(*r.min) + " and ≤ " + Num(*r.max) + ", is " + Num(v));
        else if (low)
            Fail(path, std::string(r.minExclusive ? "must be > " : "must be ≥ ") + Num(*r.min) + ", is " + Num(v));
        else
            Fail(path, "must be ≤ " + Num(*r.max) + ", is " + Num(v));
        return false;
    }

    // A number field; `out` keeps its default when the key is absent.
    void Float(JsonValue obj, const std::string& path, std::string_view key, float& out, bool required,
               Range range = {}) {
        JsonValue v = Get(obj, path, key, required);
        if (!v) return;
        if (!v.IsNumber()) {
            Fail(Join(path, key), std::string("must be a number, not ") + TypeName(v));
            return;
        }
        // The range is applied to the double as it stands in the file, before narrowing. The order
        // of the next conditions matters: finite first, then the quiet InRange, and only when that
        // fails CheckRange, whose path string is built just for the message. A refused number
        // leaves the default in place.
        const double d = v.Number();
        if (!std::isfinite(d))
            Fail(Join(path, key), "must be a finite number");
        else if (InRange(d, range) || CheckRange(d, Join(path, key), range))
            out = static_cast<float>(d);
    }

    // A whole number in [lo, hi]; `out` keeps its default when the key is absent.
    void Int(JsonValue obj, const std::string& path, std::string_view key, int& out, bool required, int lo, int hi) {
        JsonValue v = Get(obj, path, key, required);
        if (!v) return;
        long long n = 0;
        std::string problem;
        if (ReadWholeNumber(v, lo, hi, n, problem))
            out = static_cast<int>(n);
        else
            Fail(Join(path, key), problem);
    }

    void String(JsonValue obj, const std::string& path, std::string_view key, std::string& out, bool required) {
        JsonValue v = Get(obj, path, key, required);
        if (!v) return;
        if (!v.IsString()) {
            Fail(Join(path, key), std::string("must be a string, not ") + TypeName(v));
            return;
        }
        // Counts bytes and not characters, so a name with multi-byte UTF-8 letters reaches the
        // limit with fewer letters.
        if (v.Text().size() > kMaxNameLength) {
            Fail(Join(path, key), "must be at most " + std::to_string(kMaxNameLength) + " bytes long");
            return;
        }
        // Text() is a view into the parsed tree, and that tree is reused for the next file, so the
        // name needs its own copy.
        out = std::string(v.Text());
    }

    // A string from a fixed set; returns the index of the match or -1.
    int Choice(JsonValue obj, const std::string& path, std::string_view key, bool required,
               std::initializer_list<std::string_view> choices) {
        // An absent key gives -1 and a present but wrong value gives -2, the latter with its
        // problem already recorded. Callers test the sign, so both leave their default untouched.
        JsonValue v = Get(obj, path, key, required);
        if (!v) return -1;
        // Builds the quoted list of choices for a message, and is called only on the two failing
        // paths.
        const auto list = [&choices] {
            std::string out;
            for (std::string_view c : choices) out += (out.empty() ? "\"" : ", \"") + std::string(c) + "\"";
            return out;
        };
        if (!v.IsString()) {
            Fail(Join(path, key), "must be one of " + list());
            return -2;
        }
        const std::string_view s = v.Text();
        int i = 0;
        // The returned index is cast straight to an enum by the callers, so the choices must be
        // listed in the order of the enum's values. The comparison is exact, with upper and lower
        // case kept apart.
        for (std::string_view c : choices) {
            if (s == c) return i;
            ++i;
        }
        Fail(Join(path, key), "must be one of " + list() + ", is \"" + QuoteForMessage(s) + "\"");
        return -2;
    }

    // n coordinates, each finite and within kMaxCoordinate of the origin.
    // `path` spells where `v` is, asked only for a problem.
    template <class Path> bool Numbers(JsonValue v, const Path& path, std::size_t n, float* out) {
        // Checks the shape of the whole array before looking at a value, so [1, "a", 3] is
        // reported as a wrong array rather than as a bad element. The size test also keeps the
        // writes to `out` within the n floats the caller provides.
        bool ok = v.IsArray() && v.Size() == n;
        if (ok)
            for (JsonValue e : v.Children()) ok = ok && e.IsNumber();
        if (!ok) {
            Fail(path(), "must be an array of " + std::to_string(n) + " numbers");
            return false;
        }
        std::size_t i = 0;
        for (JsonValue e : v.Children()) {
            const double d = e.Number();
            // The limit is tested on the double, before the cast to float. The message names the
            // coordinate by index, such as "stages[0].brickPoints[4][1]" for the y of the fifth
            // point.
            if (!std::isfinite(d) || std::abs(d) > kMaxCoordinate) {
                Fail(Index(path(), i),
                     "must be between " + Num(-kMaxCoordinate) + " and " + Num(kMaxCoordinate) + ", is " + Num(d));
                // `out` may be partly filled at this point, so callers copy it into the model only
                // when the result is true.
                return false;
            }
            out[i++] = static_cast<float>(d);
        }
        return true;
    }

    // Reads into a local array first, so `out` changes only when all three numbers are good and no
    // half-read vector reaches the model.
    void Vec3Field(JsonValue obj, const std::string& path, std::string_view key, Vec3& out, bool required) {
        JsonValue v = Get(obj, path, key, required);
        if (!v) return;
        float f[3];
        if (Numbers(
                v, [&] { return Join(path, key); }, 3, f))
            out = {f[0], f[1], f[2]};
    }

    void Vec2Field(JsonValue obj, const std::string& path, std::string_view key, Vec2& out, bool required) {
        JsonValue v = Get(obj, path, key, required);
        if (!v) return;
        float f[2];
        if (Numbers(
                v, [&] { return Join(path, key); }, 2, f))
            out = {f[0], f[1]};
    }

    void Point(JsonValue v, const std::string& p, Vec3& out) {
        float f[3];
        if (Numbers(
                v, [&p] { return p; }, 3, f))
            out = {f[0], f[1], f[2]};
    }

    // An array field of at most `most` points, each spelling its path only for a problem: a
    // layout holds hundreds of brick points.
    void Points(JsonValue obj, const std::string& path, std::string_view key, bool required, std::size_t most,
                std::vector<Vec3>& out) {
        JsonValue v = Get(obj, path, key, required);
        // Tests the length before the first element is read, so an oversized list cannot make the
        // vector grow.
        if (!v || !Sized(v, Join(path, key), most)) return;
        std::size_t i = 0;
        for (JsonValue e : v.Children()) {
            float f[3];
            // The point is added before it is read, so that positions in the vector match
            // positions in the file even if an element is bad. The reported problem keeps such a
            // layout from being handed out.
            Vec3& point = out.emplace_back();
            if (Numbers(
                    e, [&] { return Index(Join(path, key), i); }, 3, f))
                point = {f[0], f[1], f[2]};
            ++i;
        }
    }

    // Calls fn(element, path) for every element of an array field of at most `most` elements.
    template <class Fn>
    void Array(JsonValue obj, const std::string& path, std::string_view key, bool required, std::size_t most, Fn fn) {
        JsonValue v = Get(obj, path, key, required);
        if (!v) return;
        std::string p = Join(path, key);
        if (!Sized(v, p, most)) return;
        std::size_t i = 0;
        // The path is made for each element up front, since the callbacks need it to name their
        // own fields. Points avoids this cost for the long lists.
        for (JsonValue e : v.Children()) fn(e, Index(p, i++));
    }

private:
    // Shared guard for the list fields: wrong type or too many elements gives one problem for the
    // field, and none of its elements are read. An empty array passes, because minimum counts
    // belong to Validator.
    bool Sized(JsonValue v, const std::string& p, std::size_t most) {
        if (!v.IsArray()) {
            Fail(p, std::string("must be an array, not ") + TypeName(v));
            return false;
        }
        if (v.Size() > most) {
            Fail(p, "must hold at most " + std::to_string(most) + ", has " + std::to_string(v.Size()));
            return false;
        }
        return true;
    }

    std::vector<LevelIssue>& _issues;
};

void ReadRect(Reader& r, JsonValue j, const std::string& path, FloorLayout& f) {
    // Remembers the count so that the comparison of the corners runs only when both were read.
    // Otherwise a corner left at its default could produce a second, misleading message.
    const std::size_t before = r.IssueCount();
    r.Vec2Field(j, path, "min", f.min, true);
    r.Vec2Field(j, path, "max", f.max, true);
    if (r.IssueCount() != before) return;   // the corners themselves are wrong
    // Equal values are refused too, so a rectangle that passes has a positive area. The size is
    // measured only after the order is right, so at most one of the two problems is reported.
    if (f.max.x <= f.min.x || f.max.y <= f.min.y)
        r.Fail(Join(path, "max"), "must be greater than min in x and z");
    else if (f.max.x - f.min.x > kMaxFloorSize || f.max.y - f.min.y > kMaxFloorSize)
        r.Fail(path,
               "must be at most " + Num(kMaxFloorSize) + " m across in x and z, is " + Num(f.max.x - f.min.x) + " x " +
                   Num(f.max.y - f.min.y));
}

// ReadRect looks at min and max only and does not check for unknown keys, so that check is done
// here with the floor's full list of keys.
void ReadFloor(Reader& r, JsonValue j, const std::string& path, FloorLayout& f) {
    if (!r.Object(j, path, {"min", "max", "y", "thickness"})) return;
    ReadRect(r, j, path, f);
    r.Float(j, path, "y", f.y, true, {-100.0, 200.0});
    r.Float(j, path, "thickness", f.thickness, false, {0.1, 10.0});
}

void ReadBridge(Reader& r, JsonValue j, const std::string& path, BridgeLayout& b) {
    if (!r.Object(j, path, {"start", "direction", "steps", "rise", "depth", "width", "kind"})) return;
    r.Vec3Field(j, path, "start", b.start, true);
    // The order must follow BridgeDirection, because the index becomes the enum value: "-z" is
    // index 1 and has to be Back. A missing or wrong value is negative and leaves the default
    // direction.
    int d = r.Choice(j, path, "direction", false, {"+z", "-z", "+x", "-x"});
    if (d >= 0) b.direction = static_cast<BridgeDirection>(d);
    r.Int(j, path, "steps", b.steps, true, 2, 200);
    // The third value makes the minimum exclusive: a rise of 0 is refused, so a bridge read from a
    // file climbs and its top lies above its start. RunsOverFloors relies on that order of
    // heights.
    r.Float(j, path, "rise", b.rise, false, {0.0, kMaxStepRise, true});
    r.Float(j, path, "depth", b.depth, false, {0.25, 2.0});
    r.Float(j, path, "width", b.width, false, {1.0, 8.0});
    int k = r.Choice(j, path, "kind", false, {"flat", "ladder"});
    if (k >= 0) b.kind = static_cast<BridgeKind>(k);
}

void ReadGate(Reader& r, JsonValue j, const std::string& path, GateLayout& g) {
    if (!r.Object(j, path, {"position", "width", "yaw"})) return;
    r.Vec3Field(j, path, "position", g.position, true);
    r.Float(j, path, "width", g.width, false, {1.0, 8.0});
    r.Float(j, path, "yaw", g.yaw, false, {-360.0, 360.0});
}

void ReadProp(Reader& r, JsonValue j, const std::string& path, PropLayout& p) {
    // Tests for an object by hand because the type has to be known before the permitted keys are.
    // The Object call with the right key list follows in each case.
    if (!j.IsObject()) {
        r.Fail(path, std::string("must be an object, not ") + TypeName(j));
        return;
    }
    // The list order must follow PropType, since the index is cast to it. A new type needs an
    // entry here, a case below, and its name in PropTypeName.
    int t = r.Choice(j, path, "type", true, {"trampoline", "fan", "slide", "deathZone", "magnet", "door", "scroll"});
    // Without a known type there is no way to tell which other keys belong, so the problem with
    // the type is the only one reported for this prop.
    if (t < 0) return;
    p.type = static_cast<PropType>(t);
    switch (p.type) {
    case PropType::Trampoline:
    case PropType::Fan:
        // The result is ignored, here and in the other cases, because the value is already known
        // to be an object; the call is made for its report of keys that do not fit this type.
        r.Object(j, path, {"type", "position", "end", "size"});
        r.Vec3Field(j, path, "position", p.position, true);
        r.Vec3Field(j, path, "end", p.end, true);
        r.Float(j, path, "size", p.size, false, {0.5, 4.0});
        break;
    case PropType::Slide:
        r.Object(j, path, {"type", "position", "yaw", "length", "height", "width"});
        r.Vec3Field(j, path, "position", p.position, true);
        r.Float(j, path, "yaw", p.yaw, false, {-360.0, 360.0});
        r.Int(j, path, "length", p.length, true, 1, 40);
        r.Int(j, path, "height", p.height, true, -20, 20);
        r.Float(j, path, "width", p.width, false, {0.6, 4.0});
        break;
    case PropType::DeathZone:
        r.Object(j, path, {"type", "min", "max"});
        r.Vec3Field(j, path, "min", p.boxMin, true);
        r.Vec3Field(j, path, "max", p.boxMax, true);
        break;
    case PropType::Magnet:
        r.Object(j, path, {"type", "position", "size"});
        r.Vec3Field(j, path, "position", p.position, true);
        r.Float(j, path, "size", p.size, false, {0.5, 4.0});
        break;
    case PropType::Door:
        r.Object(j, path, {"type", "position", "width", "yaw"});
        r.Vec3Field(j, path, "position", p.position, true);
        r.Float(j, path, "width", p.width, false, {1.0, 8.0});
        r.Float(j, path, "yaw", p.yaw, false, {-360.0, 360.0});
        break;
    case PropType::Scroll:
        r.Object(j, path, {"type", "min", "max", "speed"});
        r.Vec3Field(j, path, "min", p.boxMin, true);
        r.Vec3Field(j, path, "max", p.boxMax, true);
        r.Float(j, path, "speed", p.speed, false, {-1.0, 1.0});
        break;
    }
    // Compares the corners only when both keys are present. A missing one has been reported
    // already, and its default would otherwise be judged as if the file had given it.
    if ((p.type == PropType::DeathZone || p.type == PropType::Scroll) && j.Find("min") && j.Find("max") &&
        (p.boxMax.x <= p.boxMin.x || p.boxMax.y <= p.boxMin.y || p.boxMax.z <= p.boxMin.z))
        r.Fail(Join(path, "max"), "must be greater than min in x, y and z");
}

void ReadWall(Reader& r, JsonValue j, const std::string& path, WallLayout& w) {
    if (!r.Object(j, path, {"min", "max", "y", "height"})) return;
    // Borrows a floor to reuse the rectangle checks, then copies just the corners. The wall
    // thereby gets the same size limit and the same demand for a positive extent as a floor.
    FloorLayout rect;
    ReadRect(r, j, path, rect);
    w.min = rect.min;
    w.max = rect.max;
    r.Float(j, path, "y", w.y, true, {-100.0, 200.0});
    r.Float(j, path, "height", w.height, false, {0.2, 5.0});
}

// Each callback adds an element to the model and then fills it, so an index in the model is the
// index in the file. Validator depends on this when it builds paths such as "stages[1].bridges[0]"
// from vector positions.
void ReadStage(Reader& r, JsonValue j, const std::string& path, StageLayout& s) {
    if (!r.Object(j, path, {"floors", "brickPoints", "bridges", "gates", "props", "walls"})) return;
    r.Array(j, path, "floors", true, kMaxFloorsPerStage,
            [&](JsonValue e, const std::string& p) { ReadFloor(r, e, p, s.floors.emplace_back()); });
    r.Points(j, path, "brickPoints", true, kMaxBrickPointsPerStage, s.brickPoints);
    r.Array(j, path, "bridges", true, kMaxBridgesPerStage,
            [&](JsonValue e, const std::string& p) { ReadBridge(r, e, p, s.bridges.emplace_back()); });
    // The limit for the whole layout is used for one stage here; Run() checks the sum over the
    // stages.
    r.Array(j, path, "gates", false, kMaxGatesPerLayout,
            [&](JsonValue e, const std::string& p) { ReadGate(r, e, p, s.gates.emplace_back()); });
    r.Array(j, path, "props", false, kMaxPropsPerStage,
            [&](JsonValue e, const std::string& p) { ReadProp(r, e, p, s.props.emplace_back()); });
    r.Array(j, path, "walls", false, kMaxWallsPerStage,
            [&](JsonValue e, const std::string& p) { ReadWall(r, e, p, s.walls.emplace_back()); });
}

void ReadCoinGround(Reader& r, JsonValue j, const std::string& path, CoinGroundLayout& g) {
    if (!r.Object(j, path, {"bridge", "floor", "items", "chest"})) return;
    if (JsonValue b = r.Get(j, path, "bridge", true)) ReadBridge(r, b, Join(path, "bridge"), g.bridge);
    if (JsonValue f = r.Get(j, path, "floor", true)) ReadFloor(r, f, Join(path, "floor"), g.floor);
    r.Int(j, path, "items", g.items, false, 0, 20);
    // The chest is optional, so its presence is tested first and the field is read only if it
    // exists. A chest that fails to read is still set, to the origin, but its reported problem
    // stops the layout from being returned.
    if (j.Find("chest")) {
        Vec3 c{0.0f};
        r.Vec3Field(j, path, "chest", c, true);
        g.chest = c;
    }
}

void ReadLastStage(Reader& r, JsonValue j, const std::string& path, LastStageLayout& l) {
    if (!r.Object(j, path, {"floor", "edge", "podium", "effects", "coinGrounds"})) return;
    if (JsonValue f = r.Get(j, path, "floor", true)) ReadFloor(r, f, Join(path, "floor"), l.floor);
    if (JsonValue e = r.Get(j, path, "edge", false)) {
        std::string p = Join(path, "edge");
        FloorLayout edge;
        // An edge has corners only; a "y" or "thickness" is an unknown key. The optional is set
        // when the edge is an object, and it stays empty when there is none, which makes Edge()
        // derive a strip from the floor.
        if (r.Object(e, p, {"min", "max"})) {
            ReadRect(r, e, p, edge);
            l.edge = edge;
        }
    }
    if (JsonValue podium = r.Get(j, path, "podium", true)) {
        std::string p = Join(path, "podium");
        // The podium is a fixed array of kPodiumPoints, so the count is checked before the loop
        // writes through the index.
        if (!podium.IsArray() || podium.Size() != kPodiumPoints) {
            r.Fail(p, "must hold exactly 3 points, first place first");
        } else {
            std::size_t i = 0;
            for (JsonValue e : podium.Children()) {
                r.Point(e, Index(p, i), l.podium[i]);
                ++i;
            }
        }
    }
    r.Points(j, path, "effects", false, kMaxEffects, l.effects);
    // Up to twice the needed number is let through the read, so a file with a few too many gets
    // the rule's message about the exact count from Validator::LastStage.
    r.Array(j, path, "coinGrounds", true, 2 * kCoinGroundCount,
            [&](JsonValue e, const std::string& p) { ReadCoinGround(r, e, p, l.coinGrounds.emplace_back()); });
}

// ---------------------------------------------------------------------------------------
// Rules beyond the schema

constexpr float kTol = 0.02f;   // slack for authored coordinates

// One spot that hazards must keep clear of. The path is finished text for a message, such as
// "stages[0].bridges[1]'s top", and not just a JSON path.
struct Place {
    Vec3 point;
    std::string path;   // what stands there
};

// Made for one run over one layout. It keeps references to the layout and the issue list, so both
// must stay alive and the layout must not change while it works: the floor lists hold pointers
// into it and the places are cached.
class Validator {
public:
    Validator(const LevelLayout& l, std::vector<LevelIssue>& issues) : _l(l), _issues(issues) {}

    void Run() {
        // Past these the rules below would take minutes and the builder would hang the
        // navigation build or crash the physics world: stop at the first breach.
        const std::size_t before = _issues.size();
        Limits();
        if (_issues.size() != before) return;
        const auto& stages = _l.stages;
        // Two problems in the counts do not stop the run. The rules below cope with no stages at
        // all, so the last stage is still checked.
        if (stages.size() < 2) Fail("stages", "must hold at least 2 stages, has " + std::to_string(stages.size()));
        if (_l.GateCount() > kMaxGatesPerLayout)
            Fail("stages",
                 "hold " + std::to_string(_l.GateCount()) + " gates in all; at most " +
                     std::to_string(kMaxGatesPerLayout));
        for (std::size_t i = 0; i < stages.size(); ++i) Stage(i);
        StartPoints();
        LastStage();
        DeathZones();
        Walls();
    }

private:
    void Fail(const std::string& path, std::string message) { _issues.push_back({path, std::move(message)}); }
    static std::string StagePath(std::size_t i) { return "stages[" + std::to_string(i) + "]"; }

    // The same bounds as the reader's, for layouts made in code (the generator, tests). A path
    // is a string or something that spells one, asked only for a problem: a layout holds
    // thousands of numbers, and the start checks every layout.
    static std::string Spell(const std::string& p) { return p; }
    static std::string Spell(const char* p) { return p; }
    // Takes part only for things that can be called without arguments; for a string or a literal
    // the decltype is invalid and the overload drops out. This lets one template accept ready
    // paths and lambdas, and run the lambda only when a message is needed.
    template <class F> static auto Spell(const F& f) -> decltype(f(), std::string()) { return f(); }

    void Count(std::size_t n, std::size_t most, const std::string& path) {
        if (n > most) Fail(path, "must hold at most " + std::to_string(most) + ", has " + std::to_string(n));
    }
    // NaN is neither above nor below the limit, so the comparison alone would let it through;
    // isfinite catches it first.
    template <class P> void Coordinate(float v, const P& path) {
        if (!std::isfinite(v) || std::abs(v) > kMaxCoordinate)
            Fail(Spell(path),
                 "must be between " + Num(-kMaxCoordinate) + " and " + Num(kMaxCoordinate) + ", is " + Num(v));
    }
    // Works for Vec2 and Vec3, as length() gives the number of components. The path lambda is
    // called inside Coordinate at most once per component, and only for a bad one.
    template <class V, class P> void Coordinates(V p, const P& path) {
        for (int i = 0; i < V::length(); ++i)
            Coordinate(p[i], [&path, i] { return Index(Spell(path), static_cast<std::size_t>(i)); });
    }
    template <class P> void Size(float v, float most, const P& path) {
        if (!std::isfinite(v) || v < 0.0f || v > most)
            Fail(Spell(path), "must be between 0 and " + Num(most) + ", is " + Num(v));
    }
    template <class P> void Rect(Vec2 lo, Vec2 hi, const P& path) {
        Coordinates(lo, [&path] { return Join(Spell(path), "min"); });
        Coordinates(hi, [&path] { return Join(Spell(path), "max"); });
        // A NaN corner makes these comparisons false, but Coordinates has reported it by then. The
        // order of the corners is not tested here.
        if (hi.x - lo.x > kMaxFloorSize || hi.y - lo.y > kMaxFloorSize)
            Fail(Spell(path), "must be at most " + Num(kMaxFloorSize) + " m across in x and z");
    }
    template <class P> void FloorLimits(const FloorLayout& f, const P& path) {
        Rect(f.min, f.max, path);
        Coordinate(f.y, [&path] { return Join(Spell(path), "y"); });
        Size(f.thickness, 10.0f, [&path] { return Join(Spell(path), "thickness"); });
    }
    template <class P> void BridgeLimits(const BridgeLayout& b, const P& path) {
        Coordinates(b.start, [&path] { return Join(Spell(path), "start"); });
        if (b.steps < 2 || b.steps > 200)
            Fail(Join(Spell(path), "steps"), "must be between 2 and 200, is " + std::to_string(b.steps));
        Size(b.rise, kMaxStepRise, [&path] { return Join(Spell(path), "rise"); });
        Size(b.depth, 2.0f, [&path] { return Join(Spell(path), "depth"); });
        Size(b.width, 8.0f, [&path] { return Join(Spell(path), "width"); });
    }

    // Bounds the number of elements and the size of the values, so that the later rules work on
    // finite numbers and lists of known maximum length. It goes on after a breach to report
    // others; Run() then stops on the changed count.
    void Limits() {
        Count(_l.stages.size(), kMaxStages, "stages");
        if (_l.BrickPointCount() > kMaxBrickPoints)
            Fail("stages",
                 "hold " + std::to_string(_l.BrickPointCount()) + " brick points in all; at most " +
                     std::to_string(kMaxBrickPoints));
        // Looks at no more than kMaxStages stages, so a layout with far too many is reported by
        // the count above without walking through the rest.
        for (std::size_t i = 0; i < _l.stages.size() && i < static_cast<std::size_t>(kMaxStages); ++i) {
            const StageLayout& s = _l.stages[i];
            const std::string sp = StagePath(i);
            Count(s.floors.size(), kMaxFloorsPerStage, Join(sp, "floors"));
            Count(s.brickPoints.size(), kMaxBrickPointsPerStage, Join(sp, "brickPoints"));
            Count(s.bridges.size(), kMaxBridgesPerStage, Join(sp, "bridges"));
            Count(s.gates.size(), kMaxGatesPerLayout, Join(sp, "gates"));
            Count(s.props.size(), kMaxPropsPerStage, Join(sp, "props"));
            Count(s.walls.size(), kMaxWallsPerStage, Join(sp, "walls"));
            // Spells the path of a list element on demand. The lambdas below capture it by
            // reference, which is fine because they are used up within the same pass.
            const auto at = [&sp](const char* list, std::size_t k) { return Index(Join(sp, list), k); };
            for (std::size_t k = 0; k < s.floors.size(); ++k)
                FloorLimits(s.floors[k], [&at, k] { return at("floors", k); });
            for (std::size_t k = 0; k < s.brickPoints.size(); ++k)
                Coordinates(s.brickPoints[k], [&at, k] { return at("brickPoints", k); });
            for (std::size_t k = 0; k < s.bridges.size(); ++k)
                BridgeLimits(s.bridges[k], [&at, k] { return at("bridges", k); });
            for (std::size_t k = 0; k < s.gates.size(); ++k) {
                const auto gp = [&at, k](const char* key) { return Join(at("gates", k), key); };
                Coordinates(s.gates[k].position, [&gp] { return gp("position"); });
                Size(s.gates[k].width, 8.0f, [&gp] { return gp("width"); });
                Coordinate(s.gates[k].yaw, [&gp] { return gp("yaw"); });
            }
            for (std::size_t k = 0; k < s.props.size(); ++k) {
                const PropLayout& p = s.props[k];
                const auto pp = [&at, k](const char* key) { return Join(at("props", k), key); };
                // The fields are checked whatever the prop's type, including those the type does
                // not use. Their defaults therefore have to lie within these limits as well.
                Coordinates(p.position, [&pp] { return pp("position"); });
                Coordinates(p.end, [&pp] { return pp("end"); });
                Coordinates(p.boxMin, [&pp] { return pp("min"); });
                Coordinates(p.boxMax, [&pp] { return pp("max"); });
                Size(p.size, 4.0f, [&pp] { return pp("size"); });
                Size(p.width, 8.0f, [&pp] { return pp("width"); });
                Coordinate(p.yaw, [&pp] { return pp("yaw"); });
                if (!std::isfinite(p.speed) || std::abs(p.speed) > 1.0f) Fail(pp("speed"), "must be between -1 and 1");
                if (p.type == PropType::Slide && (p.length < 1 || p.length > 40 || p.height < -20 || p.height > 20))
                    Fail(at("props", k), "a slide's length must be 1 to 40 and its height -20 to 20");
            }
            for (std::size_t k = 0; k < s.walls.size(); ++k) {
                const WallLayout& w = s.walls[k];
                const auto wp = [&at, k] { return at("walls", k); };
                Rect(w.min, w.max, wp);
                Coordinate(w.y, [&wp] { return Join(wp(), "y"); });
                Size(w.height, 5.0f, [&wp] { return Join(wp(), "height"); });
            }
        }
        double area = 0.0;
        const auto add = [&area](const FloorLayout& f) {
            // A floor with its corners reversed adds nothing. Without this test one negative
            // extent would make the product negative and hide the area of other floors. A floor 10
            // wide and 20 deep adds 200.
            if (f.max.x > f.min.x && f.max.y > f.min.y) area += double(f.max.x - f.min.x) * double(f.max.y - f.min.y);
        };
        for (const StageLayout& s : _l.stages)
            for (const FloorLayout& f : s.floors) add(f);
        add(_l.lastStage.floor);
        for (const CoinGroundLayout& g : _l.lastStage.coinGrounds) add(g.floor);
        // Overlapping floors count twice, because the areas are simply added. The sum covers stage
        // floors, the last stage and the coin grounds.
        if (area > kMaxFloorArea)
            Fail("stages", "floors cover " + Num(area) + " m² in all; at most " + Num(kMaxFloorArea));
        const LastStageLayout& l = _l.lastStage;
        FloorLimits(l.floor, "lastStage.floor");
        if (l.edge) Rect(l.edge->min, l.edge->max, "lastStage.edge");
        for (std::size_t k = 0; k < kPodiumPoints; ++k) Coordinates(l.podium[k], Index("lastStage.podium", k));
        Count(l.effects.size(), kMaxEffects, "lastStage.effects");
        for (std::size_t k = 0; k < l.effects.size(); ++k) Coordinates(l.effects[k], Index("lastStage.effects", k));
        Count(l.coinGrounds.size(), 2 * kCoinGroundCount, "lastStage.coinGrounds");
        for (std::size_t k = 0; k < l.coinGrounds.size(); ++k) {
            const CoinGroundLayout& g = l.coinGrounds[k];
            const std::string gp = CoinPath(k);
            BridgeLimits(g.bridge, Join(gp, "bridge"));
            FloorLimits(g.floor, Join(gp, "floor"));
            if (g.items < 0 || g.items > 20) Fail(Join(gp, "items"), "must be between 0 and 20");
            if (g.chest) Coordinates(*g.chest, Join(gp, "chest"));
        }
    }

    // Floors a racer of stage `i` stands on; i == stage count means the last stage.
    std::vector<const FloorLayout*> FloorsOf(std::size_t i) const {
        // Returns pointers into the layout and not copies. Because an index past the stages gives
        // the last stage, callers can ask for i + 1 as "the next floor" without a special case for
        // the final stage.
        std::vector<const FloorLayout*> out;
        if (i < _l.stages.size())
            for (const FloorLayout& f : _l.stages[i].floors) out.push_back(&f);
        else
            out.push_back(&_l.lastStage.floor);
        return out;
    }

    // The first match wins when floors overlap. Heights must agree within kTol, so a floor above
    // or below the point does not count.
    static const FloorLayout* FloorAt(const std::vector<const FloorLayout*>& floors, Vec3 p, float margin) {
        for (const FloorLayout* f : floors)
            if (f->Contains(p, margin, kTol)) return f;
        return nullptr;
    }

    // A floor under `p`; with a positive margin the floor reaches that far around it, over
    // the seams between pieces too.
    static const FloorLayout* FloorUnder(const std::vector<const FloorLayout*>& floors, Vec3 p, float margin = -kTol) {
        // A negative margin is passed on and widens the floors a little, which accepts points
        // right on an edge. A positive one is replaced by 0 here and handled by the four probes
        // below.
        const FloorLayout* f = FloorAt(floors, p, std::min(margin, 0.0f));
        if (!f || margin <= 0.0f) return f;
        // Each probe may lie on a different piece. With floors meeting at x = 5 and margin 0.2, a
        // point at x = 4.9 passes because the probe at 5.1 finds the neighbour, where shrinking a
        // single floor would refuse it. The four axis directions are tested, not the diagonals.
        for (Vec3 d : {Vec3{margin, 0, 0}, Vec3{-margin, 0, 0}, Vec3{0, 0, margin}, Vec3{0, 0, -margin}})
            if (!FloorAt(floors, p + d, 0.0f)) return nullptr;
        return f;
    }

    std::string StageName(std::size_t i) const {
        return i < _l.stages.size() ? "stage " + std::to_string(i) : std::string("the last stage");
    }

    // The bridge leaves a floor of `from` at its start and arrives on a floor of `to`.
    void BridgeEnds(const BridgeLayout& b, const std::vector<const FloorLayout*>& from, const std::string& fromName,
                    const std::vector<const FloorLayout*>& to, const std::string& toName, const std::string& path) {
        Vec3 half = b.Side() * (b.width * 0.5f);
        Vec3 dir = b.Direction();
        // Tests both corners of the near end, so the full width has to meet the floor. The default
        // margin of -kTol accepts a start placed exactly on the border.
        bool startOn = FloorUnder(from, b.start - half) && FloorUnder(from, b.start + half);
        // A start on a floor is then probed 0.3 ahead. If the floor ends at z = 10, a forward
        // bridge starting at 10 probes 10.3 and finds nothing, which is right; one starting at 9
        // probes 9.3, is still over the floor and is refused.
        if (!startOn)
            Fail(Join(path, "start"), Point(b.start) + " is not on the edge of a floor of " + fromName);
        else if (FloorUnder(from, b.start + dir * 0.3f, kTol))
            Fail(Join(path, "start"), "must be at the edge of a floor of " + fromName + ", not inside it");
        Vec3 top = b.Top();
        // The reverse of the start: both corners touch the target floor and the probe 0.3 beyond
        // must be on it, so the floor goes on past the bridge and does not end there.
        bool topOn = FloorUnder(to, top - half) && FloorUnder(to, top + half) && FloorUnder(to, top + dir * 0.3f);
        if (!topOn) Fail(path, "top " + Point(top) + " does not meet a floor of " + toName);
    }

    void Stage(std::size_t i) {
        const StageLayout& s = _l.stages[i];
        std::string sp = StagePath(i);
        if (s.floors.empty()) Fail(Join(sp, "floors"), "must hold at least 1 floor");
        if (s.brickPoints.size() < static_cast<std::size_t>(kMinBrickPointsPerStage))
            Fail(Join(sp, "brickPoints"),
                 "must hold at least " + std::to_string(kMinBrickPointsPerStage) + " points, has " +
                     std::to_string(s.brickPoints.size()));
        if (s.bridges.size() < static_cast<std::size_t>(kMinBridgesPerStage))
            Fail(Join(sp, "bridges"),
                 "must hold at least " + std::to_string(kMinBridgesPerStage) + " bridges, has " +
                     std::to_string(s.bridges.size()));
        // These pointers stay valid for the whole method, since the layout is not changed.
        auto floors = FloorsOf(i);
        // Has to run before the loop, which reads _closeEarlier by point index. The vector is
        // refilled for each stage.
        FirstCloseEarlier(s.brickPoints, 0.5f);
        for (std::size_t k = 0; k < s.brickPoints.size(); ++k) {
            const Vec3 p = s.brickPoints[k];
            const auto pp = [&sp, k] { return Index(Join(sp, "brickPoints"), k); };
            // A point must have floor 0.2 around it in the four directions, but may sit across a
            // seam between two pieces.
            if (!FloorUnder(floors, p, 0.2f)) Fail(pp(), Point(p) + " is not on a floor of its stage");
            if (const std::size_t m = _closeEarlier[k]; m != kNone)
                Fail(pp(), "is closer than 0.5 to brickPoints[" + std::to_string(m) + "]");
        }
        // For the last of the stages this is the floor of the last stage, so the final bridges are
        // checked by the same code.
        auto next = FloorsOf(i + 1);
        for (std::size_t k = 0; k < s.bridges.size(); ++k) {
            const BridgeLayout& b = s.bridges[k];
            std::string bp = Index(Join(sp, "bridges"), k);
            BridgeEnds(b, floors, StageName(i), next, StageName(i + 1), bp);
            Vec2 lo, hi;
            b.Footprint(lo, hi);
            // Compares with earlier bridges only, so a pair is tested once and the problem is put
            // on the later one. The break limits the report to the first overlap.
            for (std::size_t m = 0; m < k; ++m) {
                Vec2 lo2, hi2;
                s.bridges[m].Footprint(lo2, hi2);
                if (Overlap(lo, hi, lo2, hi2, 0.05f)) {
                    Fail(bp, "overlaps bridges[" + std::to_string(m) + "]");
                    break;
                }
            }
            RunsOverFloors(lo, hi, b.start.y, b.Top().y, bp);
        }
        for (std::size_t k = 0; k < s.gates.size(); ++k) {
            const GateLayout& g = s.gates[k];
            // Half the width turned by the gate's yaw, giving the offset from the centre to an
            // end.
            Vec3 side = math::Euler(0.0f, g.yaw, 0.0f) * Vec3{g.width * 0.5f, 0.0f, 0.0f};
            // Checks the centre as well as both ends, since the ends alone could stand on two
            // floors with a gap between them. The space between these three points is not sampled.
            if (!FloorUnder(floors, g.position) || !FloorUnder(floors, g.position - side) ||
                !FloorUnder(floors, g.position + side))
                Fail(Index(Join(sp, "gates"), k), Point(g.position) + " is not on a floor of its stage");
        }
        for (std::size_t k = 0; k < s.props.size(); ++k) Prop(i, s.props[k], Index(Join(sp, "props"), k));
    }

    // For each point, the first one before it nearer than `spacing` (kNone if none), into
    // _closeEarlier. A stage holds hundreds of points and the start checks every layout, so
    // the points are swept in x order and only neighbours in x are measured.
    void FirstCloseEarlier(const std::vector<Vec3>& points, float spacing) {
        const std::size_t n = points.size();
        _byX.resize(n);
        for (std::size_t k = 0; k < n; ++k) _byX[k] = k;
        // Sorts indices and not the points, because the result is reported by original index. The
        // comparison needs numbers without NaN to be a valid order; Limits() has ensured that by
        // the time this runs.
        std::sort(_byX.begin(), _byX.end(), [&](std::size_t a, std::size_t b) { return points[a].x < points[b].x; });
        _closeEarlier.assign(n, kNone);
        for (std::size_t a = 0; a < n; ++a) {
            const Vec3 p = points[_byX[a]];
            for (std::size_t b = a + 1; b < n; ++b) {
                const Vec3 q = points[_byX[b]];
                // With the points sorted by x, those further on are at least as far away, so the
                // search can stop. A distance of exactly `spacing` is allowed.
                if (q.x - p.x >= spacing) break;
                // Nearer than the spacing means nearer along each axis, a cheaper test first.
                if (std::abs(p.z - q.z) >= spacing || std::abs(p.y - q.y) >= spacing) continue;
                if (math::Distance(p, q) >= spacing) continue;
                // Sweep order is not file order, so the two indices are put back in order first.
                // For points at x = 0, 3 and 0.3 with equal y and z and spacing 0.5, the sweep
                // visits 0, 2, 1; the pair 0 and 2 is 0.3 apart, so entry 2 becomes 0 and the
                // others stay kNone.
                const std::size_t later = std::max(_byX[a], _byX[b]), earlier = std::min(_byX[a], _byX[b]);
                _closeEarlier[later] = std::min(_closeEarlier[later], earlier);
            }
        }
    }

    void Prop(std::size_t i, const PropLayout& p, const std::string& path) {
        auto floors = FloorsOf(i);
        // Props that carry a racer may land on the same stage or the next one, so the landing test
        // uses the floors of both. The starting position has to be on the prop's own stage.
        auto reachable = floors;
        for (const FloorLayout* f : FloorsOf(i + 1)) reachable.push_back(f);
        std::string landing = StageName(i) + " or " + StageName(i + 1);
        switch (p.type) {
        case PropType::Trampoline:
        case PropType::Fan:
            // The pad must have floor out to its half size, less the slack: a size of 2 asks for
            // floor 0.98 from the centre, so a pad flush with the floor's edge passes.
            if (!FloorUnder(floors, p.position, p.size * 0.5f - kTol))
                Fail(Join(path, "position"), Point(p.position) + " is not on a floor of its stage");
            if (!FloorUnder(reachable, p.end, 0.3f))
                Fail(Join(path, "end"), Point(p.end) + " does not land on a floor of " + landing);
            break;
        case PropType::Slide:
            if (!FloorUnder(floors, p.position))
                Fail(Join(path, "position"), Point(p.position) + " is not on a floor of its stage");
            if (!FloorUnder(reachable, p.SlideEnd(), 0.3f))
                Fail(path, "end " + Point(p.SlideEnd()) + " does not land on a floor of " + landing);
            break;
        case PropType::Magnet:
        case PropType::Door:
            if (!FloorUnder(floors, p.position))
                Fail(Join(path, "position"), Point(p.position) + " is not on a floor of its stage");
            break;
        // No floor is required under these. Death zones get their own check in DeathZones(), after
        // the stages.
        case PropType::DeathZone:
        case PropType::Scroll: break;
        }
    }

    // Both rectangles are pulled in by `shrink` on every side, so they must overlap by more than
    // twice that on both axes. With 0.05, rectangles from 0 to 5 and from 4.95 to 9 do not overlap
    // in x, and floors or bridges that share a border pass.
    static bool Overlap(Vec2 aLo, Vec2 aHi, Vec2 bLo, Vec2 bHi, float shrink) {
        return aLo.x + shrink < bHi.x - shrink && bLo.x + shrink < aHi.x - shrink && aLo.y + shrink < bHi.y - shrink &&
            bLo.y + shrink < aHi.y - shrink;
    }

    // A bridge or ramp may not pass through a floor that stands within its height range.
    void RunsOverFloors(Vec2 lo, Vec2 hi, float y0, float y1, const std::string& path) {
        auto check = [&](const FloorLayout& f, const std::string& name) {
            // Skips floors well clear in height: with y0 = 0 and y1 = 3, a floor at -2.5 is too
            // far below, and one at 7 with thickness 1 has its underside at 6, above the 5.5
            // needed for headroom. The test expects y0 to be the lower end.
            if (f.y < y0 - 2.0f || f.y - f.thickness > y1 + 2.5f) return false;
            // The floors at the bridge's own ends lie within its height range too. They pass
            // because a properly placed bridge just touches them at the border.
            if (!Overlap(lo, hi, f.min, f.max, 0.05f)) return false;
            Fail(path, "runs through a floor of " + name);
            return true;
        };
        // Goes through the floors of every stage and then the last stage, and stops at the first
        // hit so that a bridge gets one message. Coin ground floors are not among them.
        for (std::size_t s = 0; s <= _l.stages.size(); ++s)
            for (const FloorLayout* f : FloorsOf(s))
                if (check(*f, StageName(s))) return;
    }

    void StartPoints() {
        // Without stages there is no stage 0 to ask about; the missing stages have been reported
        // in Run().
        if (_l.stages.empty()) return;
        auto floors = FloorsOf(0);
        for (Vec3 p : kRacerStartPoints)
            if (!FloorUnder(floors, p, 0.5f))
                Fail("stages[0].floors", "must cover the racers' start point " + Point(p));
    }

    std::string CoinPath(std::size_t k) const { return "lastStage.coinGrounds[" + std::to_string(k) + "]"; }

    void LastStage() {
        const LastStageLayout& l = _l.lastStage;
        std::vector<const FloorLayout*> last{&l.floor};
        FloorLayout edge = l.Edge();
        // Matters for an edge given in the layout, as a derived strip lies within the floor by
        // construction. The path in the message depends on which of the two it is.
        if (edge.min.x < l.floor.min.x - kTol || edge.max.x > l.floor.max.x + kTol ||
            edge.min.y < l.floor.min.y - kTol || edge.max.y > l.floor.max.y + kTol)
            Fail(l.edge ? "lastStage.edge" : "lastStage.floor", "the edge must lie on the last stage's floor");
        if (!_l.stages.empty()) {
            const StageLayout& top = _l.stages.back();
            for (std::size_t k = 0; k < top.bridges.size(); ++k) {
                const BridgeLayout& b = top.bridges[k];
                Vec3 arrive = b.Top() + b.Direction() * 0.3f;
                // BridgeEnds has already matched the arrival with the last stage's floor, height
                // included. This narrower test asks that the point 0.3 past the top is over the
                // edge strip, so only x and z are compared.
                if (!edge.ContainsXZ({arrive.x, arrive.z}, -kTol))
                    Fail(Index(Join(StagePath(_l.stages.size() - 1), "bridges"), k),
                         "arrives beside the last stage's edge");
            }
        }
        for (std::size_t k = 0; k < kPodiumPoints; ++k) {
            Vec3 p = l.podium[k];
            // A podium point needs 0.5 of floor around it and may stand up to 1.5 above the floor,
            // which leaves room for raised steps. FloorUnder would refuse that height.
            if (!l.floor.ContainsXZ({p.x, p.z}, 0.5f) || p.y < l.floor.y - kTol || p.y > l.floor.y + 1.5f)
                Fail(Index("lastStage.podium", k), Point(p) + " is not on the last stage's floor");
        }
        if (l.coinGrounds.size() != static_cast<std::size_t>(kCoinGroundCount)) {
            Fail("lastStage.coinGrounds",
                 "must hold exactly " + std::to_string(kCoinGroundCount) + " coin grounds, has " +
                     std::to_string(l.coinGrounds.size()));
            // The loop below treats the grounds as a complete chain, with the chest on the last
            // one, so it is skipped when the number is wrong.
            return;
        }
        // The winner walks straight ahead (+z) from the first podium point over every bridge.
        float walkX = l.podium[0].x;
        // Follows the chain: the first bridge leaves the last stage's floor, and each later one
        // leaves the coin ground before it. The pointer refers to the layout itself, so it stays
        // valid from one pass to the next.
        const FloorLayout* previous = &l.floor;
        std::string previousName = "the last stage";
        for (std::size_t k = 0; k < l.coinGrounds.size(); ++k) {
            const CoinGroundLayout& g = l.coinGrounds[k];
            std::string gp = CoinPath(k);
            std::string bp = Join(gp, "bridge");
            if (g.bridge.direction != BridgeDirection::Forward)
                Fail(Join(bp, "direction"), "must be +z: the winner walks forward onto the coin grounds");
            BridgeEnds(g.bridge, {previous}, previousName, {&g.floor}, "coin ground " + std::to_string(k), bp);
            // Keeps the straight path at least 0.3 inside the bridge's sides. For a width of 2,
            // the path may be at most 0.7 from the bridge's centre line in x.
            if (std::abs(walkX - g.bridge.start.x) > g.bridge.width * 0.5f - 0.3f)
                Fail(bp, "misses the winner's path at x = " + Num(walkX) + " (lastStage.podium[0])");
            // The walk goes towards +z, so the first podium point needs a smaller z than the start
            // of the first bridge; an equal z is refused.
            if (k == 0 && l.podium[0].z >= g.bridge.start.z)
                Fail("lastStage.podium[0]", "must stand before the first coin ground's bridge");
            if (g.chest && k + 1 != l.coinGrounds.size())
                Fail(Join(gp, "chest"), "only the last coin ground holds the chest");
            // The chest must be 0.3 inside its ground and at its height within kTol. The index
            // test keeps a chest on an earlier ground from being reported twice.
            if (g.chest && k + 1 == l.coinGrounds.size() && !g.floor.Contains(*g.chest, 0.3f, kTol))
                Fail(Join(gp, "chest"), Point(*g.chest) + " is not on its coin ground");
            previous = &g.floor;
            previousName = "coin ground " + std::to_string(k);
        }
    }

    // Everything a racer must reach or stand on, with its path, for the hazard checks.
    std::vector<Place> Places() const {
        std::vector<Place> out;
        for (Vec3 p : kRacerStartPoints) out.push_back({p, "the racers' start point " + Point(p)});
        for (std::size_t i = 0; i < _l.stages.size(); ++i) {
            const StageLayout& s = _l.stages[i];
            std::string sp = StagePath(i);
            for (std::size_t k = 0; k < s.brickPoints.size(); ++k)
                out.push_back({s.brickPoints[k], Index(Join(sp, "brickPoints"), k)});
            for (std::size_t k = 0; k < s.bridges.size(); ++k) {
                std::string bp = Index(Join(sp, "bridges"), k);
                const BridgeLayout& b = s.bridges[k];
                // Stays 0.2 inside each side. A width of 2 gives samples at -0.8, 0 and 0.8 across
                // the bridge.
                Vec3 half = b.Side() * (b.width * 0.5f - 0.2f);
                for (float t : {-1.0f, 0.0f, 1.0f}) {
                    // The samples lie on the floors at either end, half a metre before the start
                    // and half a metre past the top, so a hazard or wall in front of a bridge is
                    // found even when it does not touch the bridge.
                    out.push_back({b.start - b.Direction() * 0.5f + half * t, bp + "'s start"});
                    out.push_back({b.Top() + b.Direction() * 0.5f + half * t, bp + "'s top"});
                }
            }
            for (std::size_t k = 0; k < s.gates.size(); ++k)
                out.push_back({s.gates[k].position, Index(Join(sp, "gates"), k)});
            for (std::size_t k = 0; k < s.props.size(); ++k) {
                const PropLayout& p = s.props[k];
                std::string pp = Index(Join(sp, "props"), k);
                // Death zones and scrolling surfaces are not spots a racer has to reach. Leaving
                // them out also keeps a death zone from being found to cover itself.
                if (p.type == PropType::DeathZone || p.type == PropType::Scroll) continue;
                out.push_back({p.position, pp});
                if (p.type == PropType::Trampoline || p.type == PropType::Fan) out.push_back({p.end, pp + "'s end"});
                if (p.type == PropType::Slide) out.push_back({p.SlideEnd(), pp + "'s end"});
            }
        }
        const LastStageLayout& l = _l.lastStage;
        for (std::size_t k = 0; k < kPodiumPoints; ++k) out.push_back({l.podium[k], Index("lastStage.podium", k)});
        return out;
    }

    // Made once, and only for a layout with death zones or walls to check them against.
    const std::vector<Place>& AllPlaces() {
        // The flag is separate from the list so that the list is built just once for both
        // DeathZones() and Walls(). The returned reference stays good because nothing changes the
        // list afterwards.
        if (!_placesMade) _places = Places();
        _placesMade = true;
        return _places;
    }

    void DeathZones() {
        for (std::size_t i = 0; i < _l.stages.size(); ++i) {
            const StageLayout& s = _l.stages[i];
            for (std::size_t k = 0; k < s.props.size(); ++k) {
                const PropLayout& z = s.props[k];
                if (z.type != PropType::DeathZone) continue;
                std::string zp = Index(Join(StagePath(i), "props"), k);
                for (const Place& p : AllPlaces()) {
                    // The zone is widened by 0.3 in x and z, so a place beside it counts as
                    // covered too.
                    bool inside = p.point.x > z.boxMin.x - 0.3f && p.point.x < z.boxMax.x + 0.3f &&
                        p.point.z > z.boxMin.z - 0.3f && p.point.z < z.boxMax.z + 0.3f;
                    // Compares the zone with the span from 1 below the place to 2 above it. For a
                    // place at y = 0, a zone from -5 to -1.5 passes, while one from -5 to -0.5
                    // covers it.
                    if (inside && z.boxMax.y > p.point.y - 1.0f && z.boxMin.y < p.point.y + 2.0f) {
                        Fail(zp, "covers " + p.path);
                        break;
                    }
                }
                // A death zone sits in a hole or below the floors, never on a walkable floor:
                // the navigation mesh cannot see it.
                for (std::size_t s2 = 0; s2 <= _l.stages.size(); ++s2)
                    for (const FloorLayout* f : FloorsOf(s2))
                        if (Overlap({z.boxMin.x, z.boxMin.z}, {z.boxMax.x, z.boxMax.z}, f->min, f->max, 0.05f) &&
                            z.boxMax.y > f->y - f->thickness && z.boxMin.y < f->y + 2.0f) {
                            Fail(zp, "reaches above a floor of " + StageName(s2));
                            // The break leaves only the loop over the floors. Moving s2 past its
                            // limit ends the outer loop as well, so a zone gets one such message.
                            s2 = _l.stages.size() + 1;
                            break;
                        }
            }
        }
    }

    void Walls() {
        for (std::size_t i = 0; i < _l.stages.size(); ++i) {
            const StageLayout& s = _l.stages[i];
            for (std::size_t k = 0; k < s.walls.size(); ++k) {
                const WallLayout& w = s.walls[k];
                std::string wp = Index(Join(StagePath(i), "walls"), k);
                for (const Place& p : AllPlaces()) {
                    // Walls keep 0.4 away from places in x and z. WallLayout corners are Vec2, so
                    // their y is compared with the point's z.
                    bool inside = p.point.x > w.min.x - 0.4f && p.point.x < w.max.x + 0.4f &&
                        p.point.z > w.min.y - 0.4f && p.point.z < w.max.y + 0.4f;
                    // A wall blocks when its span in height meets the space from 0.5 below the
                    // place to 2 above it. One whose top is at least 0.5 below the place, or whose
                    // base is 2 or more above it, is left alone.
                    if (inside && w.y < p.point.y + 2.0f && w.y + w.height > p.point.y - 0.5f) {
                        Fail(wp, "blocks " + p.path);
                        break;
                    }
                }
            }
        }
    }

    const LevelLayout& _l;
    std::vector<LevelIssue>& _issues;
    std::vector<Place> _places;
    bool _placesMade = false;
    // The largest std::size_t, so std::min in FirstCloseEarlier replaces it with whatever real
    // index comes first.
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Scratch space kept as members so that the stages of a layout reuse the same memory.
    std::vector<std::size_t> _byX, _closeEarlier;
};

// ---------------------------------------------------------------------------------------
// Writing

double Round(float v) {
    // Rounds to thousandths in double, so that a float such as 0.1f, which widens to
    // 0.10000000149, is written as 0.1. A layout that is written and read back can thus differ
    // from the original by up to 0.0005 per value.
    double d = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    return d == 0.0 ? 0.0 : d;   // no "-0.0"
}

// Vec2 corners are written as x then z, in the order in which Vec2Field reads them.
ordered_json Arr(Vec3 v) { return ordered_json::array({Round(v.x), Round(v.y), Round(v.z)}); }
ordered_json Arr(Vec2 v) { return ordered_json::array({Round(v.x), Round(v.y)}); }

ordered_json FloorJson(const FloorLayout& f) {
    ordered_json j;
    j["min"] = Arr(f.min);
    j["max"] = Arr(f.max);
    j["y"] = Round(f.y);
    // Left out at 1, which relies on FloorLayout having that default: the reader keeps the default
    // for an absent key. If the default changes, this number has to change with it.
    if (f.thickness != 1.0f) j["thickness"] = Round(f.thickness);
    return j;
}

ordered_json BridgeJson(const BridgeLayout& b) {
    ordered_json j;
    j["start"] = Arr(b.start);
    j["direction"] = std::string(BridgeDirectionName(b.direction));
    j["steps"] = b.steps;
    j["rise"] = Round(b.rise);
    j["depth"] = Round(b.depth);
    j["width"] = Round(b.width);
    // Whatever is not a ladder is written as "flat". A further kind would need its own word here
    // and in ReadBridge.
    j["kind"] = b.kind == BridgeKind::Ladder ? "ladder" : "flat";
    return j;
}

ordered_json PropJson(const PropLayout& p) {
    ordered_json j;
    j["type"] = std::string(PropTypeName(p.type));
    // Writes just the fields that belong to the type, because ReadProp reports other keys as
    // unknown. A field added to a type has to appear in both switches.
    switch (p.type) {
    case PropType::Trampoline:
    case PropType::Fan:
        j["position"] = Arr(p.position);
        j["end"] = Arr(p.end);
        j["size"] = Round(p.size);
        break;
    case PropType::Slide:
        j["position"] = Arr(p.position);
        j["yaw"] = Round(p.yaw);
        j["length"] = p.length;
        j["height"] = p.height;
        j["width"] = Round(p.width);
        break;
    case PropType::DeathZone:
        j["min"] = Arr(p.boxMin);
        j["max"] = Arr(p.boxMax);
        break;
    case PropType::Magnet:
        j["position"] = Arr(p.position);
        j["size"] = Round(p.size);
        break;
    case PropType::Door:
        j["position"] = Arr(p.position);
        j["width"] = Round(p.width);
        j["yaw"] = Round(p.yaw);
        break;
    case PropType::Scroll:
        j["min"] = Arr(p.boxMin);
        j["max"] = Arr(p.boxMax);
        j["speed"] = Round(p.speed);
        break;
    }
    return j;
}

// Uses ordered_json, which keeps keys in the order they are added, so the same layout gives the
// same text. Lists the reader requires are written even when empty; the optional gates, props,
// walls and effects are left out then.
ordered_json ToJsonTree(const LevelLayout& l) {
    ordered_json root;
    root["format"] = l.format;
    root["layout"] = l.layout;
    if (!l.name.empty()) root["name"] = l.name;
    ordered_json stages = ordered_json::array();
    for (const StageLayout& s : l.stages) {
        ordered_json js;
        // An explicit array makes an empty list come out as [], since a value that is merely
        // created would be null and fail the reader's type check.
        js["floors"] = ordered_json::array();
        for (const FloorLayout& f : s.floors) js["floors"].push_back(FloorJson(f));
        js["brickPoints"] = ordered_json::array();
        for (Vec3 p : s.brickPoints) js["brickPoints"].push_back(Arr(p));
        js["bridges"] = ordered_json::array();
        for (const BridgeLayout& b : s.bridges) js["bridges"].push_back(BridgeJson(b));
        if (!s.gates.empty()) {
            js["gates"] = ordered_json::array();
            for (const GateLayout& g : s.gates) {
                ordered_json jg;
                jg["position"] = Arr(g.position);
                jg["width"] = Round(g.width);
                if (g.yaw != 0.0f) jg["yaw"] = Round(g.yaw);
                js["gates"].push_back(jg);
            }
        }
        if (!s.props.empty()) {
            js["props"] = ordered_json::array();
            for (const PropLayout& p : s.props) js["props"].push_back(PropJson(p));
        }
        if (!s.walls.empty()) {
            js["walls"] = ordered_json::array();
            for (const WallLayout& w : s.walls) {
                ordered_json jw;
                jw["min"] = Arr(w.min);
                jw["max"] = Arr(w.max);
                jw["y"] = Round(w.y);
                jw["height"] = Round(w.height);
                js["walls"].push_back(jw);
            }
        }
        stages.push_back(js);
    }
    root["stages"] = stages;
    const LastStageLayout& ls = l.lastStage;
    ordered_json jl;
    jl["floor"] = FloorJson(ls.floor);
    if (ls.edge) {
        // Only the corners are written, although the edge is a FloorLayout, because the reader
        // accepts no height or thickness for an edge.
        ordered_json je;
        je["min"] = Arr(ls.edge->min);
        je["max"] = Arr(ls.edge->max);
        jl["edge"] = je;
    }
    jl["podium"] = ordered_json::array();
    for (Vec3 p : ls.podium) jl["podium"].push_back(Arr(p));
    if (!ls.effects.empty()) {
        jl["effects"] = ordered_json::array();
        for (Vec3 p : ls.effects) jl["effects"].push_back(Arr(p));
    }
    jl["coinGrounds"] = ordered_json::array();
    for (const CoinGroundLayout& g : ls.coinGrounds) {
        ordered_json jg;
        jg["bridge"] = BridgeJson(g.bridge);
        jg["floor"] = FloorJson(g.floor);
        jg["items"] = g.items;
        if (g.chest) jg["chest"] = Arr(*g.chest);
        jl["coinGrounds"].push_back(jg);
    }
    root["lastStage"] = jl;
    return root;
}

// True for an array without nested arrays or objects, and so for an empty one. Print puts such
// arrays on one line, which keeps a point like [1.0, 0.0, 2.5] together.
bool Flat(const ordered_json& j) {
    if (!j.is_array()) return false;
    for (const auto& e : j)
        if (e.is_structured()) return false;
    return true;
}

// Appends to `out` and calls itself with an indent 2 deeper for nested values. The caller has
// already written the padding or key in front of the value, so nothing is indented before the
// opening bracket; only the inner lines and the closing bracket are.
void Print(const ordered_json& j, std::string& out, int indent) {
    std::string pad(static_cast<std::size_t>(indent) + 2, ' ');
    if (j.is_object() && !j.empty()) {
        out += "{\n";
        std::size_t n = 0;
        for (auto it = j.begin(); it != j.end(); ++it) {
            out += pad;
            // Turns the key into a JSON string value to get its quotes and escapes from the
            // library.
            out += json(it.key()).dump();
            out += ": ";
            Print(it.value(), out, indent + 2);
            // Counts the members as they are written, so that a comma follows every one but the
            // last, as JSON allows no trailing comma.
            out += ++n < j.size() ? ",\n" : "\n";
        }
        out += std::string(static_cast<std::size_t>(indent), ' ') + "}";
    } else if (j.is_array() && !j.empty() && !Flat(j)) {
        out += "[\n";
        for (std::size_t i = 0; i < j.size(); ++i) {
            out += pad;
            Print(j[i], out, indent + 2);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        out += std::string(static_cast<std::size_t>(indent), ' ') + "]";
    } else if (j.is_array()) {
        out += "[";
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (i) out += ", ";
            out += j[i].dump();
        }
        out += "]";
    } else {
        // Handles plain values, and an empty object, which comes out as {}. The library throws on
        // text that is not valid UTF-8, so a layout's name has to be valid when it is written.
        out += j.dump();
    }
}

}   // namespace

// Adds to the list without clearing it. Problems already in it do no harm, because Run() compares
// the count before and after its limits.
void ValidateLevelLayout(const LevelLayout& layout, std::vector<LevelIssue>& issues) {
    Validator(layout, issues).Run();
}

LevelParseResult ParseLevelLayout(std::string_view jsonText) {
    LevelParseResult result;
    JsonLimits limits;
    limits.maxBytes = kMaxLayoutBytes;
    limits.maxDepth = 16;   // a layout nests 7 deep
    limits.maxStringBytes = 4096;
    JsonProblem problem;
    // One tree per thread, kept: the start reads every layout, and a fresh one per file would
    // take its memory from the system again each time.
    thread_local JsonTree tree;
    // A hostile file's tree is not kept: only what a real layout needs (a few hundred KiB).
    const auto keepSmall = [] {
        // Checked when the tree is no longer needed. Assigning an empty one drops the storage of
        // an unusually large file, while a tree of normal size stays for the next parse on this
        // thread.
        if (tree.HeldBytes() > kMaxLayoutBytes) tree = JsonTree();
    };
    if (!tree.Parse(jsonText, limits, problem)) {
        keepSmall();
        result.issues.push_back({problem.path, problem.message});
        return result;
    }
    const JsonValue doc = tree.Root();
    // Writes problems straight into the result, while the layout is built in a local and handed
    // over at the end only if it is good.
    Reader r(result.issues);
    LevelLayout layout;
    if (r.Object(doc, "", {"format", "layout", "name", "stages", "lastStage"})) {
        // Lower and upper bound are the same, so exactly the current format version is accepted
        // and an older or newer file is reported.
        r.Int(doc, "", "format", layout.format, true, kLevelFormatVersion, kLevelFormatVersion);
        r.Int(doc, "", "layout", layout.layout, true, 1, kLayoutCount);
        r.String(doc, "", "name", layout.name, false);
        r.Array(doc, "", "stages", true, kMaxStages,
                [&](JsonValue e, const std::string& p) { ReadStage(r, e, p, layout.stages.emplace_back()); });
        if (JsonValue l = r.Get(doc, "", "lastStage", true)) ReadLastStage(r, l, "lastStage", layout.lastStage);
    }
    // Must come after the last read: doc and the values taken from it refer to the tree. The
    // layout holds its own copies by now, so the checks below do not need it.
    keepSmall();
    // The rules read a whole model; on schema errors they would only repeat them.
    if (result.issues.empty()) ValidateLevelLayout(layout, result.issues);
    // The list is tested again because the rules may have added to it. A caller therefore finds
    // either a layout or at least one issue, not both.
    if (result.issues.empty()) result.layout = std::move(layout);
    return result;
}

LevelParseResult LoadLevelLayoutFile(const std::string& path) {
    std::string text, problem;
    if (!ReadTextFile(path, kMaxLayoutBytes, text, problem)) {
        LevelParseResult result;
        // The empty path marks a problem with the file as a whole, such as one that could not be
        // read, rather than with a place in the JSON.
        result.issues.push_back({"", problem});
        return result;
    }
    return ParseLevelLayout(text);
}

// Writes the layout as it is, without checking it; ValidateLevelLayout has to be called separately
// for a layout made in code. The text ends with a line break.
std::string LevelLayoutToJson(const LevelLayout& layout) {
    std::string out;
    Print(ToJsonTree(layout), out, 0);
    out += '\n';
    return out;
}

}   // namespace br
