#include "tools/levels/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace br {

namespace {

// splitmix64: small, and the same numbers on every platform.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _s(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (_s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [lo, hi], both included.
    int Int(int lo, int hi) {
        return hi <= lo ? lo : lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    // A multiple of `step` in [lo, hi].
    float Step(float lo, float hi, float step) {
        int n = static_cast<int>(std::floor((hi - lo) / step + 0.5f));
        return lo + static_cast<float>(Int(0, n)) * step;
    }
    bool Chance(int percent) { return Int(0, 99) < percent; }

private:
    std::uint64_t _s;
};

// Every coordinate sits on a 5 cm grid so the files read cleanly and stay byte-stable.
float Snap(float v) {
    float s = std::round(v * 20.0f) / 20.0f;
    return s == 0.0f ? 0.0f : s;
}
Vec3 Snap(Vec3 v) { return {Snap(v.x), Snap(v.y), Snap(v.z)}; }

struct Keepout {
    Vec2 min, max;   // x, z
};

bool Inside(const Keepout& k, Vec2 p) { return p.x > k.min.x && p.x < k.max.x && p.y > k.min.y && p.y < k.max.y; }

Keepout Around(Vec3 p, float r) { return {{p.x - r, p.z - r}, {p.x + r, p.z + r}}; }

struct Hole {
    float x0, x1, z0, z1;
};

// Everything decided for one stage before its pieces are laid out.
struct StagePlan {
    int bridges = 4;
    float width = 1.8f;     // bridge width
    float spacing = 2.0f;   // between neighbouring bridges
    int steps = 12;
    float rise = 0.2f;
    float depth = 0.5f;
    float length = 16.0f;   // floor depth along z
    int bricks = 16;
    int gates = 0;
    bool magnet = false;
    int island = 0;   // 0 none, 1 trampoline island, 2 raised fan island
    bool islandSlide = false;
    int hole = 0;   // 0 none, 1 side passages, 2 centre passage
    int ladders = 0;
    int doors = 0;
    float half = 8.0f;   // half the floor width
    float Span() const { return static_cast<float>(bridges) * width + static_cast<float>(bridges - 1) * spacing; }
};

constexpr int kFirstSteps = 36;   // layout 1's bridges
constexpr int kMostSteps = 52;
// Most gates stand on the first floor, where all four racers are still together: an opponent
// that runs through a good one carries more than the player and can knock it down there.
constexpr int kFirstStageGates = 12;
// Gates from layout 6 are wider, so racers run into them on their way and not only on purpose.
constexpr float kWideGate = 3.6f;
constexpr float kGateFloor = 20.0f;
// From layout 11 the first floor has fewer bridges than racers: two racers share each, lay
// over each other's steps and meet at the same feet, where the one carrying less is knocked
// down. Three from layout 41, whose longer climbs already test the player.
constexpr int kSharedBridgesFrom = 11;
constexpr int kThreeSharedBridgesFrom = 41;
// Brick points per colour and stage against the steps of the stage's bridges, by stage.
// Layout 1 has the first row, layout 60 the second; the layouts between lie on the way.
constexpr float kSlack[2][4] = {{2.2f, 1.6f, 1.3f, 1.0f}, {3.4f, 2.0f, 1.45f, 1.05f}};
constexpr float kFieldDepth = 4.0f;   // the shallowest brick field
constexpr float kFloorHalfWidth = 7.0f;
constexpr int kShortestFloor = 14, kLongestFloor = 18;

const char* const kFirstWords[] = {"Copper", "Amber",  "Cobalt", "Misty", "Sunny", "Windy",  "Quiet", "Crimson",
                                   "Jade",   "Frosty", "Golden", "Coral", "Slate", "Velvet", "Rusty", "Lunar"};
const char* const kSecondWords[] = {"Steps", "Climb", "Terrace", "Ramparts", "Ladders", "Heights", "Stairs",
                                    "Ridge", "Tower", "Bastion", "Ascent",   "Summit",  "Ledges",  "Spire"};

class Builder {
public:
    explicit Builder(int n) : _n(n), _rng(0xB71C5E00ull + static_cast<std::uint64_t>(n) * 0x1F123BB5ull) {}

    LevelLayout Make() {
        _layout.layout = _n;
        // 37 is prime to the 224 word pairs, so the 60 names differ.
        int pair = (_n * 37) % 224;
        _layout.name =
            _n == 1 ? std::string("First Steps") : std::string(kFirstWords[pair % 16]) + " " + kSecondWords[pair / 16];
        PlanStages();
        float y = 0.0f, z = -4.0f;
        for (std::size_t k = 0; k < _plans.size(); ++k) {
            StageLayout& s = _layout.stages.emplace_back();
            LayStage(k, s, y, z);
            const StagePlan& p = _plans[k];
            y = Snap(y + static_cast<float>(p.steps) * p.rise);
            z = Snap(z + p.length + static_cast<float>(p.steps) * p.depth);
        }
        LayLastStage(y, z);
        return _layout;
    }

private:
    // The longer the climb, the surer the better player is to win, and the more gates, the
    // likelier an opponent is to: a new player's first layouts are long climbs of two stages,
    // later ones three stages on longer floors with deeper steps, the races growing longer
    // along the layouts while the whole table of gates keeps the opponents in them.
    int StageCount() {
        if (_n <= 10) return 2;
        return 3;
    }
    // Steps of all the stages' bridges together.
    int ClimbSteps() const {
        if (_n <= 3) return 104;
        if (_n <= 5) return 90;
        if (_n <= 10) return 56 - (_n - 6) * 2;
        if (_n <= 40) return 26 + (_n - 11) / 5;
        return 33 + (_n - 41) / 5;
    }
    // Floors lengthen along the layouts: more ground to cross between the bridges.
    float FloorLength() {
        if (_n <= 5) return static_cast<float>(_rng.Int(22, 26));
        return static_cast<float>(_rng.Int(kShortestFloor, kLongestFloor) + (_n - 6) / 3);
    }

    void PlanStages() {
        int count = StageCount();
        int gatesLeft = kMaxGatesPerLayout;
        for (int k = 0; k < count; ++k) {
            StagePlan p;
            if (_n == 1) {
                p.width = 2.6f;
                p.spacing = 2.4f;
                p.steps = kFirstSteps;
                p.depth = 0.6f;
                p.length = 24.0f;
            } else {
                p.bridges = 4 + (_n >= 15 && _n < 30 ? _rng.Int(0, 1) : 0);
                if (k == 0 && _n >= kSharedBridgesFrom) p.bridges = _n >= kThreeSharedBridgesFrom ? 3 : 2;
                float widest = std::max(1.6f, 2.4f - static_cast<float>(_n) * 0.012f);
                p.width = _rng.Step(1.6f, widest, 0.1f);
                p.spacing = _rng.Step(1.6f, _n < 30 ? 3.0f : 2.2f, 0.2f);
                p.steps = std::min(kMostSteps, (ClimbSteps() + count - 1) / count + _rng.Int(0, 1));
                // The ground ray starts 0.25 above the feet; a rise of 0.2 keeps it above the step
                // a racer stands on wherever it is on the ramp.
                p.rise = _n < 10 && _rng.Chance(40) ? 0.15f : 0.2f;
                // Deeper steps later: a longer walk up for the same bricks, which the faster opponents gain on.
                p.depth = _rng.Step(0.5f, 0.6f, 0.05f) + (_n >= 11 ? Snap(static_cast<float>(_n - 11) * 0.008f) : 0.0f);
                p.length = FloorLength();
                // Room on the first floor for most of the gate table.
                if (k == 0 && _n >= 6) p.length = std::max(p.length, kGateFloor);
            }
            p.bricks = 4 * PointsPerColour(k, p.steps);
            // Gates from layout 2 on; from layout 6 the whole table of 21 is dealt over the stages,
            // most of it on the first: each gate is a gamble that whoever runs into it first takes.
            if (_n >= 2) {
                int want = _n <= 5
                    ? (k == 0 ? _rng.Int(1, 2) : _rng.Int(0, 1))
                    : (k == 0 ? kFirstStageGates : (kMaxGatesPerLayout - kFirstStageGates + count - 2) / (count - 1));
                p.gates = std::min(want, gatesLeft);
                gatesLeft -= p.gates;
            }
            // Magnet pads where they are free (layouts 2 and 3) and now and then later.
            p.magnet = (k == 0 && (_n == 2 || _n == 3)) || (k == 1 && _n >= 9 && _n % 7 == 2);
            if (_n >= 8 && _rng.Chance(25 + _n)) {
                p.island = (_n >= 14 && _rng.Chance(50)) ? 2 : 1;
                p.islandSlide = p.island == 2 && _n >= 20;
            }
            if (_n >= 25 && _rng.Chance(30 + _n / 2)) p.hole = _rng.Int(1, 2);
            if (_n >= 30 && _rng.Chance(40 + _n / 2)) p.ladders = _rng.Int(1, _n >= 45 ? 2 : 1);
            if (_n >= 35 && _rng.Chance(40)) p.doors = 1;
            _plans.push_back(p);
        }
        // Each floor is wide enough for its own bridges and for the tops of the ones below.
        for (std::size_t k = 0; k < _plans.size(); ++k) {
            float need = _plans[k].Span() * 0.5f + 2.5f;
            // Shared bridges leave the floor as wide as four would: room for the gates.
            if (_plans[k].bridges < 4) {
                StagePlan four = _plans[k];
                four.bridges = 4;
                need = std::max(need, four.Span() * 0.5f + 2.5f);
            }
            if (k > 0) need = std::max(need, _plans[k - 1].Span() * 0.5f + 2.0f);
            _plans[k].half = std::max(kFloorHalfWidth, std::ceil(need));
        }
        _lastHalf = std::max(8.0f, std::ceil(_plans.back().Span() * 0.5f + 2.0f));
    }

    // Each colour gets at least as many brick points on a stage as its bridge has steps: an
    // opponent wants a share of its points before it builds (all of them from the fourth stage
    // on), so with this slack it lays a bridge in one or two trips. The slack grows along the
    // layouts, and with it the opponents' pace.
    int PointsPerColour(int stage, int steps) const {
        const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(stage), 3);
        const float t = static_cast<float>(_n - 1) / static_cast<float>(kLayoutCount - 1);
        const float slack = kSlack[0][k] + (kSlack[1][k] - kSlack[0][k]) * t;
        return static_cast<int>(std::ceil(static_cast<float>(steps) * slack));
    }

    std::vector<float> BridgeXs(const StagePlan& p) const {
        std::vector<float> xs;
        float x = -p.Span() * 0.5f + p.width * 0.5f;
        for (int i = 0; i < p.bridges; ++i) xs.push_back(Snap(x + static_cast<float>(i) * (p.width + p.spacing)));
        return xs;
    }

    void LayStage(std::size_t k, StageLayout& s, float y, float z0) {
        const StagePlan& p = _plans[k];
        const float half = p.half;
        const float z1 = Snap(z0 + p.length);
        std::vector<Keepout> keep;   // where no brick point goes
        Keepout floorArea{{-half, z0}, {half, z1}};

        // Floor, with a hole across it when the stage has one.
        Hole holes[2];
        int holeCount = 0;
        // With an island the hole moves back so the pads and landings stay clear of it.
        float hz0 = Snap(std::max(z0 + p.length * (p.island != 0 ? 0.62f : 0.45f), k == 0 ? 3.0f : z0 + 4.0f));
        float hz1 = hz0 + 2.0f;
        if (p.hole != 0 && hz1 < z1 - 4.0f) {
            if (p.hole == 1) {
                holes[holeCount++] = {-half + 3.0f, half - 3.0f, hz0, hz1};
                s.floors.push_back({{-half, z0}, {half, hz0}, y, 1.0f});
                s.floors.push_back({{-half, hz0}, {-half + 3.0f, hz1}, y, 1.0f});
                s.floors.push_back({{half - 3.0f, hz0}, {half, hz1}, y, 1.0f});
                s.floors.push_back({{-half, hz1}, {half, z1}, y, 1.0f});
            } else {
                holes[holeCount++] = {-half, -1.5f, hz0, hz1};
                holes[holeCount++] = {1.5f, half, hz0, hz1};
                s.floors.push_back({{-half, z0}, {half, hz0}, y, 1.0f});
                s.floors.push_back({{-1.5f, hz0}, {1.5f, hz1}, y, 1.0f});
                s.floors.push_back({{-half, hz1}, {half, z1}, y, 1.0f});
            }
            for (int h = 0; h < holeCount; ++h) {
                const Hole& o = holes[h];
                PropLayout zone;
                zone.type = PropType::DeathZone;
                zone.boxMin = {o.x0, Snap(y - 2.0f), o.z0};
                zone.boxMax = {o.x1, Snap(y - 1.2f), o.z1};
                s.props.push_back(zone);
                PropLayout lava;
                lava.type = PropType::Scroll;
                lava.boxMin = {o.x0, Snap(y - 1.3f), o.z0};
                lava.boxMax = {o.x1, Snap(y - 1.2f), o.z1};
                lava.speed = _rng.Step(0.2f, 0.6f, 0.1f);
                s.props.push_back(lava);
                keep.push_back({{o.x0 - 1.0f, o.z0 - 1.0f}, {o.x1 + 1.0f, o.z1 + 1.0f}});
            }
        } else {
            s.floors.push_back({{-half, z0}, {half, z1}, y, 1.0f});
        }

        // Bridges at the far edge; ladders start from a jetty, being steeper and shorter.
        std::vector<float> xs = BridgeXs(p);
        std::vector<int> ladderAt;
        for (int l = 0; l < p.ladders; ++l) {
            int i = _rng.Int(0, p.bridges - 1);
            if (std::find(ladderAt.begin(), ladderAt.end(), i) == ladderAt.end()) ladderAt.push_back(i);
        }
        std::vector<std::pair<float, float>> openings;   // x ranges of the far edge racers leave by
        for (int i = 0; i < p.bridges; ++i) {
            BridgeLayout b;
            b.steps = p.steps;
            b.rise = p.rise;
            b.depth = p.depth;
            b.width = p.width;
            b.start = {xs[static_cast<std::size_t>(i)], y, z1};
            bool ladder = std::find(ladderAt.begin(), ladderAt.end(), i) != ladderAt.end();
            if (ladder) {
                b.kind = BridgeKind::Ladder;
                b.depth = 0.3f;
                float jetty = Snap(static_cast<float>(p.steps) * (p.depth - 0.3f));
                float jx0 = Snap(b.start.x - p.width * 0.5f - 0.4f), jx1 = Snap(b.start.x + p.width * 0.5f + 0.4f);
                s.floors.push_back({{jx0, z1}, {jx1, Snap(z1 + jetty)}, y, 1.0f});
                b.start.z = Snap(z1 + jetty);
                openings.push_back({jx0, jx1});
            } else {
                openings.push_back({b.start.x - p.width * 0.5f, b.start.x + p.width * 0.5f});
            }
            s.bridges.push_back(b);
            keep.push_back({{b.start.x - p.width, z1 - 1.8f}, {b.start.x + p.width, z1 + 1.0f}});
        }
        // Where the bridges from below arrive.
        std::vector<std::pair<float, float>> arrivals;
        if (k > 0) {
            const StageLayout& below = _layout.stages[k - 1];
            for (const BridgeLayout& b : below.bridges) {
                arrivals.push_back({b.start.x - b.width * 0.5f, b.start.x + b.width * 0.5f});
                keep.push_back({{b.start.x - b.width, z0 - 1.0f}, {b.start.x + b.width, z0 + 2.5f}});
            }
        } else {
            for (Vec3 sp : kRacerStartPoints) keep.push_back(Around(sp, 1.2f));
        }

        // A side island, reached by trampoline or (raised) by fan, left by trampoline or slide.
        int side = _rng.Chance(50) ? 1 : -1;
        float sx = static_cast<float>(side);
        if (p.island != 0) {
            const float gap = 3.0f, iw = static_cast<float>(_rng.Int(5, 6));
            float il = std::min(7.0f, p.length - 7.0f);
            if (holeCount > 0) il = std::min(il, Snap(hz0 - 1.5f - (z0 + 3.0f)));
            float iz0 = Snap(z0 + 3.0f), iz1 = Snap(iz0 + il);
            float zc = Snap((iz0 + iz1) * 0.5f);
            float iy = p.island == 2 ? y + 2.0f : y;
            float inner = half + gap, outer = half + gap + iw;
            FloorLayout island{{side > 0 ? inner : -outer, iz0}, {side > 0 ? outer : -inner, iz1}, iy, 1.0f};
            s.floors.push_back(island);
            PropLayout go;
            go.type = p.island == 2 ? PropType::Fan : PropType::Trampoline;
            go.position = Snap(Vec3{sx * (half - 1.6f), y, zc - 1.5f});
            go.end = Snap(Vec3{sx * (inner + iw * 0.5f), iy, zc - 1.5f});
            s.props.push_back(go);
            keep.push_back(Around(go.position, 1.8f));
            keep.push_back(Around(go.end, 1.5f));
            PropLayout back;
            if (p.islandSlide) {
                back.type = PropType::Slide;
                back.position = Snap(Vec3{sx * (inner + 0.8f), iy, zc + 1.5f});
                back.yaw = side > 0 ? -90.0f : 90.0f;
                back.length = static_cast<int>(std::ceil(gap + 0.1f));
                back.height = -2;
                back.width = 1.4f;
                keep.push_back(Around(back.SlideEnd(), 1.5f));
            } else {
                back.type = PropType::Trampoline;
                back.position = Snap(Vec3{sx * (inner + 1.2f), iy, zc + 1.5f});
                back.end = Snap(Vec3{sx * (half - 3.0f), y, zc + 1.5f});
                keep.push_back(Around(back.end, 1.5f));
            }
            s.props.push_back(back);
            keep.push_back(Around(back.position, 1.8f));
            // A few bricks on the island are the reward for going there.
            for (float ix = inner + 1.5f; ix <= outer - 1.0f; ix += 1.6f)
                for (float iz = iz0 + 1.0f; iz <= iz1 - 1.0f; iz += 1.6f) {
                    Vec3 c = Snap(Vec3{sx * ix, iy, iz});
                    bool free = true;
                    for (const Keepout& o : keep) free = free && !Inside(o, {c.x, c.z});
                    if (free) _islandCandidates.push_back(c);
                }
        }

        if (p.magnet) {
            PropLayout m;
            m.type = PropType::Magnet;
            m.position = k == 0 ? Vec3{0.0f, y, 3.0f} : Snap(Vec3{-sx * (half - 2.5f), y, z0 + 4.0f});
            s.props.push_back(m);
            keep.push_back(Around(m.position, 1.6f));
        }

        if (p.doors > 0) {
            PropLayout d;
            d.type = PropType::Door;
            if (holeCount > 0 && p.hole == 1) {
                d.position = Snap(Vec3{-sx * (half - 1.5f), y, hz0 + 1.0f});
                d.width = 2.6f;
            } else if (k > 0) {
                const BridgeLayout& b = _layout.stages[k - 1].bridges[static_cast<std::size_t>(
                    _rng.Int(0, static_cast<int>(_layout.stages[k - 1].bridges.size()) - 1))];
                d.position = Snap(Vec3{b.start.x, y, z0 + 1.5f});
                d.width = Snap(b.width + 0.8f);
            } else {
                d.position = Snap(Vec3{0.0f, y, 2.5f});
                d.width = 3.0f;
            }
            s.props.push_back(d);
            keep.push_back(Around(d.position, 1.5f));
        }

        // Gates across the open floor, apart from each other and from everything else.
        // Gates that found no room here are offered to the stage above.
        const int gates = p.gates + _gateCarry;
        int g = 0;
        const float gw = _n >= 6 ? kWideGate : 2.4f, gh = gw * 0.5f;
        for (int tries = 0; g < gates && tries < 800; ++tries) {
            float gx = _rng.Step(-half + gh + 1.3f, half - gh - 1.3f, 0.5f);
            float gz = _rng.Step(z0 + 3.5f, z1 - 3.0f, 0.5f);
            Vec2 c{gx, gz};
            bool free = true;
            for (const Keepout& o : keep)
                free = free && !Inside(o, c) && !Inside(o, {gx - gh, gz}) && !Inside(o, {gx + gh, gz});
            for (int h = 0; h < holeCount; ++h) free = free && !(gz > holes[h].z0 - 1.5f && gz < holes[h].z1 + 1.5f);
            for (const GateLayout& other : s.gates)
                free = free &&
                    (std::abs(other.position.x - gx) > (other.width + gw) * 0.5f + 0.5f ||
                     std::abs(other.position.z - gz) > 2.0f);
            if (!free) continue;
            s.gates.push_back({Snap(Vec3{gx, y, gz}), gw, 0.0f});
            keep.push_back({{gx - gh - 0.4f, gz - 0.8f}, {gx + gh + 0.4f, gz + 0.8f}});
            ++g;
        }
        _gateCarry = gates - g;

        LayBricks(s, p, floorArea, keep, y, holes, holeCount);

        if (_n <= 20) LayWalls(k, s, y, z0, z1, half, openings, arrivals, holes, holeCount);
    }

    void LayBricks(StageLayout& s, const StagePlan& p, const Keepout& area, const std::vector<Keepout>& keep, float y,
                   const Hole* holes, int holeCount) {
        std::vector<Vec3> candidates;
        // The field is the band of floor before the bridges, no deeper and no sparser than the
        // points need (a third more places than points): a trip for bricks stays short, and
        // every racer collects on the same ground, crossing the others' ways.
        auto fill = [&](float depth, float gridStep) {
            candidates.clear();
            const float front = std::max(area.min.y, area.max.y - depth);
            for (float z = area.max.y - 1.2f; z >= front + 1.2f - 1e-3f; z -= gridStep)
                for (float x = area.min.x + 1.2f; x <= area.max.x - 1.2f; x += gridStep) {
                    Vec2 c{x, z};
                    bool free = true;
                    for (const Keepout& o : keep) free = free && !Inside(o, c);
                    for (int h = 0; h < holeCount; ++h)
                        free = free &&
                            !(x > holes[h].x0 - 1.0f && x < holes[h].x1 + 1.0f && z > holes[h].z0 - 1.0f &&
                              z < holes[h].z1 + 1.0f);
                    if (free) candidates.push_back(Snap(Vec3{x, y, z}));
                }
            return candidates.size() * 3 >= static_cast<std::size_t>(p.bricks) * 4;
        };
        bool enough = false;
        const float floorDepth = area.max.y - area.min.y;
        for (float depth = std::min(kFieldDepth, floorDepth); !enough && depth < floorDepth + 2.0f; depth += 2.0f)
            for (float gridStep : {1.6f, 1.4f, 1.2f, 1.0f, 0.8f})
                if (!enough) enough = fill(depth, gridStep);
        // Shuffle, take what the stage wants, then keep a readable order.
        for (std::size_t i = candidates.size(); i > 1; --i)
            std::swap(candidates[i - 1], candidates[static_cast<std::size_t>(_rng.Int(0, static_cast<int>(i) - 1))]);
        std::size_t want = static_cast<std::size_t>(p.bricks);
        if (!_islandCandidates.empty()) {
            std::size_t onIsland = std::min<std::size_t>(_islandCandidates.size(), 4);
            for (std::size_t i = 0; i < onIsland; ++i) s.brickPoints.push_back(_islandCandidates[i]);
            want -= std::min(want, onIsland);
            _islandCandidates.clear();
        }
        if (candidates.size() < want) want = candidates.size();
        s.brickPoints.insert(s.brickPoints.end(), candidates.begin(),
                             candidates.begin() + static_cast<std::ptrdiff_t>(want));
        std::sort(s.brickPoints.begin(), s.brickPoints.end(),
                  [](Vec3 a, Vec3 b) { return a.z != b.z ? a.z < b.z : a.x < b.x; });
    }

    // Low walls along the sides, the back between arrivals and the front between bridges.
    void LayWalls(std::size_t k, StageLayout& s, float y, float z0, float z1, float half,
                  std::vector<std::pair<float, float>> openings, std::vector<std::pair<float, float>> arrivals,
                  const Hole* holes, int holeCount) {
        const float t = 0.3f, h = 1.0f;
        auto alongX = [&](float zA, float zB, std::vector<std::pair<float, float>> gaps) {
            std::sort(gaps.begin(), gaps.end());
            float x = -half;
            for (const auto& g : gaps) {
                float end = g.first - 0.7f;
                if (end - x >= 0.5f) s.walls.push_back({{Snap(x), zA}, {Snap(end), zB}, y, h});
                x = std::max(x, g.second + 0.7f);
            }
            if (half - x >= 0.5f) s.walls.push_back({{Snap(x), zA}, {half, zB}, y, h});
        };
        // Sides, broken where a hole reaches the edge or a pad sits near it.
        for (float sx : {-1.0f, 1.0f}) {
            float x0 = sx < 0 ? -half : half - t, x1 = sx < 0 ? -half + t : half;
            float za = z0;
            for (int i = 0; i < holeCount; ++i) {
                bool reaches = sx < 0 ? holes[i].x0 <= -half + 0.01f : holes[i].x1 >= half - 0.01f;
                if (!reaches) continue;
                if (holes[i].z0 - za >= 0.5f) s.walls.push_back({{x0, Snap(za)}, {x1, holes[i].z0}, y, h});
                za = holes[i].z1;
            }
            if (z1 - za >= 0.5f) s.walls.push_back({{x0, Snap(za)}, {x1, z1}, y, h});
        }
        if (k == 0)
            alongX(z0, z0 + t, {});
        else
            alongX(z0, z0 + t, arrivals);
        alongX(z1 - t, z1, openings);
        // Drop segments that would stand in a racer's way (pads near the edge, ladder jetties).
        std::erase_if(s.walls, [&](const WallLayout& w) {
            for (const PropLayout& p : s.props) {
                if (p.type == PropType::DeathZone || p.type == PropType::Scroll) continue;
                for (Vec3 q : {p.position, p.end, p.SlideEnd()})
                    if (q.x > w.min.x - 0.6f && q.x < w.max.x + 0.6f && q.z > w.min.y - 0.6f && q.z < w.max.y + 0.6f &&
                        std::abs(q.y - y) < 2.0f)
                        return true;
            }
            return false;
        });
    }

    void LayLastStage(float y, float z0) {
        LastStageLayout& l = _layout.lastStage;
        const float half = _lastHalf;
        const float z1 = z0 + 12.0f;
        l.floor = {{-half, z0}, {half, z1}, y, 1.0f};
        // Steps a good stride apart in height, so first, second and third read at a glance.
        l.podium = {Vec3{0.0f, Snap(y + 0.8f), z0 + 7.0f}, Vec3{-2.2f, Snap(y + 0.5f), z0 + 7.0f},
                    Vec3{2.2f, Snap(y + 0.25f), z0 + 7.0f}};
        l.effects = {Vec3{-4.0f, Snap(y + 1.5f), z0 + 5.0f}, Vec3{4.0f, Snap(y + 1.5f), z0 + 5.0f},
                     Vec3{-4.0f, Snap(y + 1.5f), z0 + 9.0f}, Vec3{4.0f, Snap(y + 1.5f), z0 + 9.0f}};
        float gy = y, gz = z1;
        for (int k = 0; k < kCoinGroundCount; ++k) {
            CoinGroundLayout g;
            g.bridge.start = Snap(Vec3{0.0f, gy, gz});
            g.bridge.steps = 5;   // five bricks a ground: the winner's walk counts on it
            g.bridge.rise = 0.2f;
            g.bridge.depth = 0.6f;
            g.bridge.width = 2.4f;
            Vec3 top = g.bridge.Top();
            g.floor = {{-2.5f, Snap(top.z)}, {2.5f, Snap(top.z + 3.5f)}, Snap(top.y), 1.0f};
            g.items = 4 + k;
            gy = g.floor.y;
            gz = g.floor.max.y;
            l.coinGrounds.push_back(g);
        }
    }

    int _n;
    Rng _rng;
    LevelLayout _layout;
    std::vector<StagePlan> _plans;
    std::vector<Vec3> _islandCandidates;
    float _lastHalf = 8.0f;
    int _gateCarry = 0;
};

}   // namespace

LevelLayout LevelGenerator::Generate(int number) {
    if (number < 1 || number > kLayoutCount)
        throw std::out_of_range("layout number " + std::to_string(number) + " is outside 1.." +
                                std::to_string(kLayoutCount));
    return Builder(number).Make();
}

}   // namespace br
