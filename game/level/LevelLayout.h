#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MathUtil.h"

namespace br {

// A level layout as read from assets/levels/N.json (the keys, units and defaults are
// documented in assets/levels/FORMAT.md). Positions are in the level's own frame, which is
// the world frame when the level object sits at the origin; y is up and the level climbs
// along +z. Heights of floors, points and bridge starts are the height of a racer's feet.

inline constexpr int kLevelFormatVersion = 1;
inline constexpr int kLayoutCount = 60;
inline constexpr int kMaxGatesPerLayout = 21;   // the gate value table has 21 entries
inline constexpr int kMinBrickPointsPerStage = 4;
inline constexpr int kMinBridgesPerStage = 2;   // with fewer than four, racers share them
inline constexpr int kCoinGroundCount = 5;
inline constexpr int kPodiumPoints = 3;
// Bounds that keep a hostile or mistyped layout from hanging or crashing the game: the
// navigation build, the physics world and the rules all grow with them. Each is many times
// what a real level needs (assets/levels/FORMAT.md lists them).
inline constexpr float kMaxCoordinate = 1000.0f;    // every x, y and z, metres from the origin
inline constexpr float kMaxFloorSize = 200.0f;      // floors and walls across, in x and in z
inline constexpr float kMaxFloorArea = 100000.0f;   // all floors together, m²: the navigation build grows with it
inline constexpr int kMaxStages = 16;
inline constexpr int kMaxFloorsPerStage = 64;
inline constexpr int kMaxBrickPointsPerStage = 500;
inline constexpr int kMaxBrickPoints = 2000;   // in the whole layout
inline constexpr int kMaxBridgesPerStage = 32;
inline constexpr int kMaxPropsPerStage = 64;
inline constexpr int kMaxWallsPerStage = 128;
inline constexpr int kMaxEffects = 32;
inline constexpr std::size_t kMaxNameLength = 200;
inline constexpr std::size_t kMaxLayoutBytes = 1u << 20;
// The ground ray starts this far above the feet: a step higher than this above the ramp
// would swallow the ray's origin and the racer would not see the step it stands on.
inline constexpr float kMaxStepRise = 0.25f;

// Where the game scene stands the four racers (their start objects); every layout's first
// stage has floor under them.
inline constexpr std::array<Vec3, 4> kRacerStartPoints{Vec3{-3.0f, 0.0f, 0.0f}, Vec3{-1.0f, 0.0f, 0.0f},
                                                       Vec3{1.0f, 0.0f, 0.0f}, Vec3{3.0f, 0.0f, 0.0f}};

// A floor piece: the rectangle [min, max] in x/z whose top is at height y.
struct FloorLayout {
    Vec2 min{0.0f};   // x, z
    Vec2 max{0.0f};
    float y = 0.0f;
    float thickness = 1.0f;

    bool Contains(Vec3 p, float margin = 0.0f, float heightTolerance = 0.01f) const;
    bool ContainsXZ(Vec2 p, float margin = 0.0f) const;
    Vec3 Center() const { return {(min.x + max.x) * 0.5f, y, (min.y + max.y) * 0.5f}; }
};

enum class BridgeDirection { Forward, Back, Right, Left };   // +z, -z, +x, -x
enum class BridgeKind { Flat, Ladder };

// A row of steps from `start` (the middle of its lower edge, at the height of the floor it
// leaves) along `direction`, each step `depth` long and `rise` higher than the one before.
struct BridgeLayout {
    Vec3 start{0.0f};
    BridgeDirection direction = BridgeDirection::Forward;
    int steps = 10;
    float rise = 0.25f;
    float depth = 0.5f;
    float width = 1.6f;
    BridgeKind kind = BridgeKind::Flat;

    Vec3 Direction() const;   // unit, horizontal
    Vec3 Side() const;        // unit, horizontal, to the right of the direction
    Vec3 Top() const;         // middle of the upper edge, at the height of the floor reached
    float Length() const { return static_cast<float>(steps) * depth; }
    float Height() const { return static_cast<float>(steps) * rise; }
    // Footprint on the ground plane (x/z), corners sorted.
    void Footprint(Vec2& min, Vec2& max) const;
};

struct GateLayout {
    Vec3 position{0.0f};   // middle of the gate at floor height
    float width = 2.4f;
    float yaw = 0.0f;   // degrees about +y; 0 means racers pass it along z
};

enum class PropType { Trampoline, Fan, Slide, DeathZone, Magnet, Door, Scroll };

// One prop; which fields count depends on the type (see FORMAT.md).
struct PropLayout {
    PropType type = PropType::Trampoline;
    Vec3 position{0.0f};   // pad, slide start, magnet, door: at floor height
    Vec3 end{0.0f};        // trampoline, fan: where the jump lands (feet height)
    float size = 1.4f;     // pad edge length
    float yaw = 0.0f;      // slide, door
    int length = 4;        // slide: horizontal length (the body runs length + 2)
    int height = -2;       // slide: height of its end above its start
    float width = 1.4f;    // slide, door
    Vec3 boxMin{0.0f};     // death zone, scroll
    Vec3 boxMax{0.0f};
    float speed = 0.5f;   // scroll: texture offset per second, -1..1

    // Where a racer riding the slide is taken: its end point moved 0.2 along the slide.
    Vec3 SlideEnd() const;
    Quat YawRotation() const;
};

// A wall segment created on the stage when the level number allows walls.
struct WallLayout {
    Vec2 min{0.0f};   // x, z
    Vec2 max{0.0f};
    float y = 0.0f;   // foot of the wall
    float height = 1.2f;
};

struct StageLayout {
    std::vector<FloorLayout> floors;
    std::vector<Vec3> brickPoints;
    std::vector<BridgeLayout> bridges;
    std::vector<GateLayout> gates;
    std::vector<PropLayout> props;
    std::vector<WallLayout> walls;
};

struct CoinGroundLayout {
    BridgeLayout bridge;   // leads onto this ground
    FloorLayout floor;
    int items = 5;               // reward items shown when the ground is reached
    std::optional<Vec3> chest;   // only on the last ground; its centre when left out
};

struct LastStageLayout {
    FloorLayout floor;
    // The strip whose touch ends the race; the floor's near (low z) metre when left out.
    std::optional<FloorLayout> edge;
    std::array<Vec3, kPodiumPoints> podium{};
    std::vector<Vec3> effects;
    std::vector<CoinGroundLayout> coinGrounds;

    FloorLayout Edge() const;
    Vec3 ChestPosition() const;   // on the last coin ground
};

struct LevelLayout {
    int format = kLevelFormatVersion;
    int layout = 0;   // the layout number, 1..60
    std::string name;
    std::vector<StageLayout> stages;
    LastStageLayout lastStage;

    int GateCount() const;
    int BrickPointCount() const;
    int BridgeCount() const;
    int PropCount() const;
    // Floor height of stage `stage`'s lowest floor; the last stage counts as stage count.
    float LowestFloor() const;
    // Bounds (x/z) of everything walkable, the coin grounds included.
    void Bounds(Vec2& min, Vec2& max) const;
};

// One problem found in a layout: where (a JSON path such as "stages[2].bridges[1].steps",
// or "(root)") and what.
struct LevelIssue {
    std::string path;
    std::string message;
    // "levels/17.json: stages[2].bridges[1].steps: must be ≥ 2"
    std::string Format(std::string_view file) const;
};

struct LevelParseResult {
    std::optional<LevelLayout> layout;   // set only when there are no issues
    std::vector<LevelIssue> issues;
    bool Ok() const { return layout.has_value(); }
    // Every issue on its own line, each prefixed with the file label.
    std::string Describe(std::string_view file) const;
};

// Reads and checks a layout: JSON syntax, keys and types, value ranges, then the rules a
// level must keep (ValidateLevelLayout). Collects every problem it finds.
LevelParseResult ParseLevelLayout(std::string_view jsonText);
// Reads the file; a missing or unreadable file is an issue at "(root)".
LevelParseResult LoadLevelLayoutFile(const std::string& path);

// The rules every layout keeps beyond its schema: stage and point counts, gates, podium,
// coin grounds, start points on the first floor, points and pads on floors, bridges that
// leave one floor and meet the next, hazards clear of what racers must reach.
void ValidateLevelLayout(const LevelLayout& layout, std::vector<LevelIssue>& issues);

// Writes the layout as the canonical text of the files (keys in a fixed order, defaults
// left out, short arrays on one line), ending with a newline. Same layout, same bytes.
std::string LevelLayoutToJson(const LevelLayout& layout);

std::string_view PropTypeName(PropType type);
std::string_view BridgeDirectionName(BridgeDirection direction);

}   // namespace br
