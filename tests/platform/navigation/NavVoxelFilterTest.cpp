// NavVoxelFilter stands in for Recast's filters, compaction and erosion: its results must be
// Recast's own, to the bit, on whatever the voxels hold.
#include <gtest/gtest.h>

#include <recastnavigation/Recast.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/navigation/NavVoxelFilter.h"

namespace br {
namespace {

constexpr int kSize = 40;   // cells a side
constexpr float kCell = 0.2f, kCellHeight = 0.05f;
// The agent in cells: the racers' (1.6 m high, climbing 0.4 m), and a squat climber for whom
// two climbs are more than its height, which lets neighbours reach different layers.
struct Agent {
    int height, climb;
};
constexpr Agent kAgents[] = {{32, 8}, {10, 8}};

// A solid column range in cells, walkable on top or not.
struct Block {
    int x0, x1, z0, z1;
    int bottom, top;
    bool walkable = true;
};

struct Voxels {
    std::vector<Block> blocks;
    std::vector<float> vertices;   // world space, the field's corner at the origin
    std::vector<int> triangles;
    std::vector<unsigned char> areas;
};

struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, HeightfieldFree>;
using Compact = std::unique_ptr<rcCompactHeightfield, CompactFree>;

Heightfield Voxelise(rcContext& ctx, const Voxels& v, int climb) {
    Heightfield hf(rcAllocHeightfield());
    const float bmin[3] = {0, 0, 0}, bmax[3] = {kSize * kCell, 20.0f, kSize * kCell};
    EXPECT_TRUE(rcCreateHeightfield(&ctx, *hf, kSize, kSize, bmin, bmax, kCell, kCellHeight));
    for (const Block& b : v.blocks)
        for (int z = b.z0; z <= b.z1; ++z)
            for (int x = b.x0; x <= b.x1; ++x)
                rcAddSpan(&ctx, *hf, x, z, static_cast<unsigned short>(b.bottom), static_cast<unsigned short>(b.top),
                          b.walkable ? RC_WALKABLE_AREA : RC_NULL_AREA, climb);
    if (!v.triangles.empty())
        rcRasterizeTriangles(&ctx, v.vertices.data(), static_cast<int>(v.vertices.size() / 3), v.triangles.data(),
                             v.areas.data(), static_cast<int>(v.areas.size()), *hf, climb);
    return hf;
}

// The first difference between two compact fields, or "".
std::string Difference(const rcCompactHeightfield& a, const rcCompactHeightfield& b) {
    if (a.width != b.width || a.height != b.height) return "size";
    if (a.spanCount != b.spanCount)
        return "span count " + std::to_string(a.spanCount) + " vs " + std::to_string(b.spanCount);
    if (a.walkableHeight != b.walkableHeight || a.walkableClimb != b.walkableClimb || a.borderSize != b.borderSize ||
        a.maxRegions != b.maxRegions)
        return "parameters";
    for (int k = 0; k < 3; ++k)
        if (a.bmin[k] != b.bmin[k] || a.bmax[k] != b.bmax[k]) return "bounds";
    if (a.cs != b.cs || a.ch != b.ch) return "cell size";
    for (int c = 0; c < a.width * a.height; ++c) {
        if (a.cells[c].count != b.cells[c].count) return "count of column " + std::to_string(c);
        if (a.cells[c].count > 0 && a.cells[c].index != b.cells[c].index) return "index of column " + std::to_string(c);
    }
    for (int i = 0; i < a.spanCount; ++i) {
        const rcCompactSpan &p = a.spans[i], &q = b.spans[i];
        if (p.y != q.y || p.h != q.h) return "height of span " + std::to_string(i);
        if (p.con != q.con) return "links of span " + std::to_string(i);
        if (p.reg != q.reg) return "region of span " + std::to_string(i);
        if (a.areas[i] != b.areas[i]) return "area of span " + std::to_string(i);
    }
    return "";
}

// With `kept`, the filter and the compact field it fills are the ones given, carried over
// from earlier cases (their arrays reused); else fresh ones each time.
struct Kept {
    NavVoxelFilter filter;
    Compact field{rcAllocCompactHeightfield()};
};

// With `poolsHidden`, the filter is shown a heightfield whose spans are in no pool it knows
// of (as in one put together by hand): it cannot size its arrays up front and grows them as
// it goes.
void ExpectSameAsRecast(const Voxels& v, Kept* kept = nullptr, bool poolsHidden = false) {
    for (const Agent& agent : kAgents) {
        SCOPED_TRACE("agent " + std::to_string(agent.height) + " cells high, climbing " + std::to_string(agent.climb));
        rcContext ctx(false);
        Heightfield recast = Voxelise(ctx, v, agent.climb), ours = Voxelise(ctx, v, agent.climb);
        rcFilterLowHangingWalkableObstacles(&ctx, agent.climb, *recast);
        rcFilterLedgeSpans(&ctx, agent.height, agent.climb, *recast);
        rcFilterWalkableLowHeightSpans(&ctx, agent.height, *recast);
        for (int radius = 0; radius <= NavVoxelFilter::kMaxErodeRadius; ++radius) {
            SCOPED_TRACE("erosion radius " + std::to_string(radius));
            Compact expected(rcAllocCompactHeightfield()), fresh(rcAllocCompactHeightfield());
            ASSERT_TRUE(rcBuildCompactHeightfield(&ctx, agent.height, agent.climb, *recast, *expected));
            NavVoxelFilter freshFilter;
            NavVoxelFilter& filter = kept ? kept->filter : freshFilter;
            rcCompactHeightfield* actual = kept ? kept->field.get() : fresh.get();
            rcSpanPool* pools = std::exchange(ours->pools, poolsHidden ? nullptr : ours->pools);
            const bool filtered = filter.FilterAndCompact(*ours, agent.height, agent.climb, *actual);
            ours->pools = pools;
            ASSERT_TRUE(filtered);
            EXPECT_EQ(Difference(*expected, *actual), "") << "after filtering";
            ASSERT_GT(expected->spanCount, 0);
            ASSERT_TRUE(rcErodeWalkableArea(&ctx, radius, *expected));
            filter.Erode(radius, *actual);
            EXPECT_EQ(Difference(*expected, *actual), "") << "after erosion";
        }
    }
}

// A small generator of its own, so the cases never change.
struct Dice {
    std::uint32_t state;
    int Roll(int lo, int hi) {
        state = state * 1664525u + 1013904223u;
        return lo + static_cast<int>((state >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
    }
};

TEST(NavVoxelFilter, GivesRecastsOwnResults) {
    struct Case {
        const char* name;
        std::function<void(Voxels&)> build;
    };
    const std::vector<Case> cases = {
        {"a floor to the field's edges",
         [](Voxels& v) {
             v.blocks.push_back({0, kSize - 1, 0, kSize - 1, 0, 20});
         }},
        {"a floor with a kerb, a wall and a pillar",
         [](Voxels& v) {
             v.blocks.push_back({2, 37, 2, 37, 0, 20});
             v.blocks.push_back({10, 30, 10, 11, 20, 26, false});   // kerb, stepped onto
             v.blocks.push_back({5, 34, 20, 21, 20, 80});           // wall
             v.blocks.push_back({25, 27, 25, 27, 20, 60, false});   // pillar
         }},
        {"stairs, steep steps and thin rungs",
         [](Voxels& v) {
             v.blocks.push_back({2, 37, 2, 8, 0, 20});
             for (int i = 0; i < 8; ++i) {
                 v.blocks.push_back({2, 10, 9 + 2 * i, 10 + 2 * i, 0, 26 + 6 * i});            // rises of 6
                 v.blocks.push_back({14, 22, 9 + 2 * i, 10 + 2 * i, 0, 30 + 10 * i});          // rises of 10
                 v.blocks.push_back({26, 34, 9 + 3 * i, 9 + 3 * i, 20 + 4 * i, 22 + 4 * i});   // rungs
             }
         }},
        {"overhangs and low ceilings",
         [](Voxels& v) {
             v.blocks.push_back({0, 39, 0, 39, 0, 20});
             v.blocks.push_back({5, 15, 5, 15, 40, 44});    // 1 m over the floor: too low
             v.blocks.push_back({20, 30, 5, 15, 60, 64});   // 2 m: room enough
             v.blocks.push_back({5, 30, 25, 30, 52, 54});   // 1.6 m exactly
             v.blocks.push_back({8, 12, 26, 28, 54, 62});   // a step up onto it
         }},
        {"a ramp of triangles over a gap",
         [](Voxels& v) {
             v.blocks.push_back({0, 39, 0, 9, 0, 20});
             v.blocks.push_back({0, 39, 30, 39, 40, 60});
             v.vertices = {2, 1, 2, 6, 1, 2, 2, 3, 6, 6, 3, 6};
             v.triangles = {0, 2, 1, 1, 2, 3};
             v.areas = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Voxels v;
        c.build(v);
        ExpectSameAsRecast(v);
    }
}

// One filter filling one field over and over, as a build does tile after tile: what an
// earlier clutter, with more spans or fewer, left in the arrays never shows.
TEST(NavVoxelFilter, GivesRecastsOwnResultsOnRandomClutter) {
    Kept kept;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Dice d{seed};
        Voxels v;
        v.blocks.push_back({0, kSize - 1, 0, kSize - 1, 0, 20});
        for (int i = 0; i < 60; ++i) {
            const int x = d.Roll(0, kSize - 1), z = d.Roll(0, kSize - 1), bottom = d.Roll(0, 80);
            v.blocks.push_back({x, std::min(kSize - 1, x + d.Roll(0, 8)), z, std::min(kSize - 1, z + d.Roll(0, 8)),
                                bottom, bottom + d.Roll(1, 40), d.Roll(0, 3) != 0});
        }
        for (int i = 0; i < 8; ++i) {
            const int base = static_cast<int>(v.vertices.size() / 3);
            for (int k = 0; k < 3; ++k)
                v.vertices.insert(v.vertices.end(),
                                  {static_cast<float>(d.Roll(0, 80)) * 0.1f, static_cast<float>(d.Roll(10, 60)) * 0.1f,
                                   static_cast<float>(d.Roll(0, 80)) * 0.1f});
            v.triangles.insert(v.triangles.end(), {base, base + 1, base + 2});
            v.areas.push_back(d.Roll(0, 1) ? RC_WALKABLE_AREA : RC_NULL_AREA);
        }
        ExpectSameAsRecast(v);
        ExpectSameAsRecast(v, &kept);
        if (seed <= 3) ExpectSameAsRecast(v, nullptr, true);
    }
}

}   // namespace
}   // namespace br
