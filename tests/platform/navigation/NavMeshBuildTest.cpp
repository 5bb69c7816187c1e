#include <DetourAlloc.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "NavFixture.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"

namespace br::navtest {
namespace {

TEST(NavMeshBuild, TwoFloorsJoinedByARampMakeOneWalkableMesh) {
    NavScene s;
    TwoFloorsWithRamp(s);
    ASSERT_TRUE(s.surface.BuildNavMesh()) << s.surface.LastError();
    EXPECT_TRUE(s.surface.HasData());
    EXPECT_EQ(s.surface.BoxCount(), 2);         // the floors
    EXPECT_EQ(s.surface.TriangleCount(), 10);   // the tilted ramp, underside left out
    EXPECT_GT(s.surface.PolygonCount(), 0);

    Vec3 onUpper;
    ASSERT_TRUE(NavMesh::SamplePosition(s.scene, kUpperPoint + Vec3(0, 0.5f, 0), 1.0f, onUpper));
    EXPECT_NEAR(onUpper.y, 2.0f, 0.1f);

    std::vector<Vec3> corners;
    ASSERT_EQ(NavMesh::CalculatePath(s.scene, kLowerPoint, kUpperPoint, corners), NavPathStatus::Complete);
    ASSERT_GE(corners.size(), 3u);   // it has to turn onto the ramp
    EXPECT_NEAR(corners.back().y, 2.0f, 0.1f);
    // Up the ramp, not through the air: no corner lies beyond the ramp's sides.
    for (const Vec3& c : corners) {
        if (c.z > 5.2f && c.z < 8.8f) {
            EXPECT_LE(std::fabs(c.x), 1.5f) << c.x;
        }
    }
    EXPECT_GT(NavMesh::PathLength(corners), glm::distance(kLowerPoint, kUpperPoint));

    // Built from the colliders' bare triangles instead, the mesh answers the same.
    std::vector<Vec3> v;
    std::vector<int> idx;
    for (const Collider* c : s.scene.FindComponents<Collider>()) c->GetWorldTriangles(v, idx);
    const int polygons = s.surface.PolygonCount();
    ASSERT_TRUE(s.surface.BuildFromTriangles(v, idx));
    EXPECT_NEAR(s.surface.PolygonCount(), polygons, 4);
    std::vector<Vec3> again;
    ASSERT_EQ(NavMesh::CalculatePath(s.scene, kLowerPoint, kUpperPoint, again), NavPathStatus::Complete);
    EXPECT_NEAR(NavMesh::PathLength(again), NavMesh::PathLength(corners), 0.2f);
    for (const Vec3& p : {Vec3(0, 0, 0), Vec3(3, 2, 15), Vec3(0, 1, 7)}) {
        Vec3 a, b;
        ASSERT_TRUE(NavMesh::SamplePosition(s.scene, p, 0.5f, b));
        ASSERT_TRUE(s.surface.BuildNavMesh());
        ASSERT_TRUE(NavMesh::SamplePosition(s.scene, p, 0.5f, a));
        EXPECT_NEAR(a.y, b.y, 0.02f);
        ASSERT_TRUE(s.surface.BuildFromTriangles(v, idx));
    }
}

TEST(NavMeshBuild, FloorsWithoutAConnectionAreNotReachableFromEachOther) {
    NavScene s;
    s.Floor({0, 0, 0}, 10, 10);
    s.Floor({0, 2, 14}, 10, 10);
    ASSERT_TRUE(s.surface.BuildNavMesh());
    std::vector<Vec3> corners;
    EXPECT_EQ(NavMesh::CalculatePath(s.scene, kLowerPoint, kUpperPoint, corners), NavPathStatus::Partial);
    ASSERT_FALSE(corners.empty());
    EXPECT_NEAR(corners.back().y, 0.0f, 0.1f);   // stops at the lower floor's edge
    EXPECT_GT(corners.back().z, 4.0f);
    EXPECT_FALSE(s.Reachable(kLowerPoint, kUpperPoint));
}

// What the default settings let a racer walk between a floor (top y = 0, far edge z = 5) and
// a second floor beyond it.
struct Connector {
    const char* name;
    std::function<void(NavScene&)> build;   // builds the second floor and what joins it
    Vec3 target;
    bool walkable;
};

void UpperAt(NavScene& s, float height, float nearEdgeZ) { s.Floor({0, height, nearEdgeZ + 5.0f}, 10, 10); }

void Ramp(NavScene& s, float degrees) {
    const float run = 2.0f / std::tan(glm::radians(degrees));
    UpperAt(s, 2.0f, 5.0f + run);
    const float dz = 0.1f, dy = dz * std::tan(glm::radians(degrees));
    s.Slab({0, -dy, 5.0f - dz}, {0, 2.0f + dy, 5.0f + run + dz}, 3.0f);
}

void Steps(NavScene& s, float rise, float depth, int count, float width = 3.0f) {
    s.Stairs({0, 0, 5.0f}, count - 1, rise, depth, width);
    UpperAt(s, rise * static_cast<float>(count), 5.0f + depth * static_cast<float>(count - 1));
}

TEST(NavMeshBuild, DefaultSettingsWalkRampsStairsAndLaddersOfTheLevels) {
    const std::vector<Connector> cases = {
        {"ramp 20 degrees", [](NavScene& s) { Ramp(s, 20.0f); }, {0, 2, 14}, true},
        {"ramp 35 degrees", [](NavScene& s) { Ramp(s, 35.0f); }, {0, 2, 12}, true},
        {"ramp 52 degrees", [](NavScene& s) { Ramp(s, 52.0f); }, {0, 2, 11}, false},
        {"steps 0.2 high 0.5 deep", [](NavScene& s) { Steps(s, 0.2f, 0.5f, 10); }, {0, 2, 14}, true},
        {"steps 0.35 high 1 deep", [](NavScene& s) { Steps(s, 0.35f, 1.0f, 6); }, {0, 2.1f, 14}, true},
        {"ladder rungs 0.35 high 0.4 deep", [](NavScene& s) { Steps(s, 0.35f, 0.4f, 6); }, {0, 2.1f, 12}, true},
        {"ladder rungs 0.2 high 0.3 deep", [](NavScene& s) { Steps(s, 0.2f, 0.3f, 10); }, {0, 2, 12}, true},
        // Under two cells deep a rung sits between a drop and a rise that together pass the climb.
        {"ladder rungs 0.35 high 0.3 deep", [](NavScene& s) { Steps(s, 0.35f, 0.3f, 6); }, {0, 2.1f, 12}, false},
        {"steps 0.5 high", [](NavScene& s) { Steps(s, 0.5f, 1.0f, 4); }, {0, 2, 14}, false},
        {"bridge 1.2 m wide",
         [](NavScene& s) {
             UpperAt(s, 0.0f, 8.0f);
             s.Slab({0.05f, 0, 4.9f}, {0.05f, 0, 8.1f}, 1.2f);
         },
         {0, 0, 14},
         true},
        {"bridge 1 m wide",
         [](NavScene& s) {
             UpperAt(s, 0.0f, 8.0f);
             s.Slab({0, 0, 4.9f}, {0, 0, 8.1f}, 1.0f);
         },
         {0, 0, 14},
         false},
        {"gap of 1 m", [](NavScene& s) { UpperAt(s, 0.0f, 6.0f); }, {0, 0, 14}, false},
        {"wall across the way",
         [](NavScene& s) {
             UpperAt(s, 0.0f, 5.0f);
             s.Box({0, 3.0f, 5.0f}, {10.0f, 3.0f, 0.3f});
         },
         {0, 0, 14},
         false},
    };
    for (const Connector& c : cases) {
        SCOPED_TRACE(c.name);
        NavScene s;
        s.Floor({0, 0, 0}, 10, 10);
        c.build(s);
        ASSERT_TRUE(s.surface.BuildNavMesh()) << s.surface.LastError();
        Vec3 onTarget;
        ASSERT_TRUE(NavMesh::SamplePosition(s.scene, c.target, 0.5f, onTarget)) << "the far floor has no mesh";
        EXPECT_EQ(s.Reachable({0, 0, -2}, c.target), c.walkable);
    }
}

// Tiles of 16 cells (3.2 m) put tile borders across every stair, ramp and link of these
// scenes; each tile voxelises a border of its neighbours' geometry so that nothing along the
// border is lost.
TEST(NavMeshBuild, TiledBuildsWalkWhatOneTileWalks) {
    struct Case {
        const char* name;
        std::function<void(NavScene&)> build;
        Vec3 from, to;
        bool walkable;
    };
    const std::vector<Case> cases = {
        {"stairs", [](NavScene& s) { Steps(s, 0.2f, 0.5f, 10); }, {0, 0, -2}, {0, 2, 14}, true},
        {"ladder rungs", [](NavScene& s) { Steps(s, 0.2f, 0.3f, 10); }, {0, 0, -2}, {0, 2, 12}, true},
        {"steps too high", [](NavScene& s) { Steps(s, 0.5f, 1.0f, 4); }, {0, 0, -2}, {0, 2, 14}, false},
        {"ramp", [](NavScene& s) { Ramp(s, 20.0f); }, {0, 0, -2}, {0, 2, 14}, true},
        {"bridge 1.2 m wide",
         [](NavScene& s) {
             UpperAt(s, 0.0f, 8.0f);
             s.Slab({0.05f, 0, 4.9f}, {0.05f, 0, 8.1f}, 1.2f);
         },
         {0, 0, -2},
         {0, 0, 14},
         true},
        // Detour joins a link's ends only within a tile or its neighbours: the tiles grow.
        {"link longer than the tiles",
         [](NavScene& s) {
             UpperAt(s, 2.0f, 9.0f);
             s.Link({0, 0, 2}, {0, 2, 9});
         },
         {0, 0, -2},
         {0, 2, 16},
         true},
    };
    for (const Case& c : cases)
        for (const auto& [tileSize, detail] : {std::pair{0, false}, std::pair{16, false}, std::pair{16, true}}) {
            SCOPED_TRACE(std::string(c.name) + ", tiles of " + std::to_string(tileSize) +
                         (detail ? ", detail mesh" : ""));
            NavScene s;
            s.surface.tileSize = tileSize;
            s.surface.detailMesh = detail;
            s.Floor({0, 0, 0}, 10, 10);
            c.build(s);
            ASSERT_TRUE(s.surface.BuildNavMesh()) << s.surface.LastError();
            if (tileSize > 0) {
                EXPECT_GT(s.surface.TileCount(), 2);
            }
            Vec3 p;
            ASSERT_TRUE(NavMesh::SamplePosition(s.scene, c.to, 0.5f, p)) << "the far floor has no mesh";
            EXPECT_EQ(s.Reachable(c.from, c.to), c.walkable);
        }
}

// The bridges' ramps: a wedge from a floor's edge over a gap up onto the next floor, as one
// closed mesh collider. Its bottom face must not become floor inside the wedge.
TEST(NavMeshBuild, AClosedMeshLeavesItsUndersideOut) {
    const float w = 0.85f, length = 8.0f, height = 2.0f;
    const std::vector<Vec3> wedge{{-w, 0, 0},          {w, 0, 0},       {-w, height, length},
                                  {w, height, length}, {-w, 0, length}, {w, 0, length}};
    const std::vector<std::uint32_t> outward{0, 2, 1, 1, 2, 3, 0, 4, 2, 1, 3, 5, 4, 5, 2, 2, 5, 3, 0, 1, 4, 1, 5, 4};
    std::vector<std::uint32_t> inward = outward;
    for (std::size_t t = 0; t < inward.size(); t += 3) std::swap(inward[t + 1], inward[t + 2]);
    for (const auto& [name, idx] : {std::pair{"wound outwards", outward}, std::pair{"wound inwards", inward}}) {
        SCOPED_TRACE(name);
        NavScene s;
        s.Floor({0, 0, 0}, 10, 10);   // its far edge at z = 5
        UpperAt(s, height, 5.0f + length);
        SceneObject& ramp = s.scene.CreateObject("Ramp", &s.level);
        ramp.SetPosition({0, 0, 5});
        ramp.AddComponent<Collider>().SetMesh(wedge, idx);
        s.scene.FlushCreated();
        ASSERT_TRUE(s.surface.BuildNavMesh()) << s.surface.LastError();
        EXPECT_EQ(s.surface.TriangleCount(), 6);   // the bottom's two left out
        EXPECT_TRUE(s.Reachable({0, 0, -2}, {0, height, 16}));
        // Inside the wedge, over the gap, where it is high enough to stand under its slope.
        Vec3 p;
        EXPECT_FALSE(NavMesh::SamplePosition(s.scene, {0, 0, 11.5f}, 0.3f, p)) << p.y;
    }
}

// A long floor in tiles of 32 cells (6.4 m): moving a pillar at one end builds that end again
// and copies the other tiles.
TEST(NavMeshBuild, ARebuildBuildsOnlyTheTilesThatChanged) {
    auto scene = [](NavScene& s, float pillarX) {
        s.surface.tileSize = 32;
        s.Floor({0, 0, 20}, 6, 40);
        s.Box({pillarX, 1, 2}, {1, 1, 1}, math::kIdentity, "Pillar");
    };
    NavScene s;
    scene(s, 0.0f);
    ASSERT_TRUE(s.surface.BuildNavMesh());
    const int tiles = s.surface.TileCount();
    ASSERT_GE(tiles, 6);
    EXPECT_EQ(s.surface.ReusedTileCount(), 0);

    s.level.Find("Pillar")->SetPosition({1.5f, 0.5f, 2});
    ASSERT_TRUE(s.surface.BuildNavMesh());
    EXPECT_FALSE(s.surface.LastBuildReused());
    EXPECT_GE(s.surface.ReusedTileCount(), tiles - 2);
    EXPECT_LT(s.surface.ReusedTileCount(), tiles);

    // It answers as a mesh built afresh over the moved pillar.
    NavScene fresh;
    scene(fresh, 1.5f);
    ASSERT_TRUE(fresh.surface.BuildNavMesh());
    EXPECT_EQ(s.surface.PolygonCount(), fresh.surface.PolygonCount());
    for (const Vec3& p : {Vec3(0, 0, 2), Vec3(1.5f, 0, 2), Vec3(-1.5f, 0, 2), Vec3(1.5f, 0, 3.5f), Vec3(0, 0, 30)}) {
        Vec3 a(0.0f), b(0.0f);
        EXPECT_EQ(NavMesh::SamplePosition(s.scene, p, 0.3f, a), NavMesh::SamplePosition(fresh.scene, p, 0.3f, b))
            << p.x << " " << p.z;
        EXPECT_EQ(a, b);
    }
    std::vector<Vec3> x, y;
    EXPECT_EQ(NavMesh::CalculatePath(s.scene, {-2, 0, 0.5f}, {2, 0, 38}, x), NavPathStatus::Complete);
    EXPECT_EQ(NavMesh::CalculatePath(fresh.scene, {-2, 0, 0.5f}, {2, 0, 38}, y), NavPathStatus::Complete);
    EXPECT_EQ(x, y);

    // Other settings fit no tile of before.
    s.surface.agentRadius = 0.4f;
    ASSERT_TRUE(s.surface.BuildNavMesh());
    EXPECT_EQ(s.surface.ReusedTileCount(), 0);
}

// Terraced floors in a 24 x 24 m field, each with a pillar, steps between neighbours, a ramp
// of triangles and a plank turned off the axes, and two links: 25 tiles of 24 cells.
struct Terraces {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    std::vector<NavBox> boxes;
    std::vector<NavLinkSpec> links;

    explicit Terraces(int side) {
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j) {
                const float x = 6.0f * static_cast<float>(i), z = 6.0f * static_cast<float>(j);
                const float top = 0.3f * static_cast<float>((i * 3 + j * 5) % 4);
                boxes.push_back({{x, top - 0.5f, z}, {x + 5.6f, top, z + 5.6f}});
                boxes.push_back({{x + 2.0f, top, z + 2.0f}, {x + 2.6f, top + 2.0f, z + 2.6f}});
                boxes.push_back({{x + 5.6f, top - 0.5f, z + 1.0f}, {x + 6.0f, top + 0.1f, z + 2.4f}});
            }
        auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
            const int n = static_cast<int>(vertices.size());
            vertices.insert(vertices.end(), {a, b, c, d});
            indices.insert(indices.end(), {n, n + 1, n + 2, n, n + 2, n + 3});
        };
        quad({0.5f, 0.0f, 0.5f}, {0.5f, 1.5f, 4.5f}, {1.5f, 1.5f, 4.5f}, {1.5f, 0.0f, 0.5f});      // ramp
        quad({7.0f, 0.6f, 7.0f}, {9.0f, 0.9f, 11.5f}, {10.0f, 0.9f, 11.0f}, {8.0f, 0.6f, 6.5f});   // plank
        // Short enough to leave the tiles at 24 cells, across a tile's border.
        links.push_back({{4.0f, 0.0f, 1.0f}, {6.5f, 0.3f, 1.0f}, 0.5f, false, 0});
        links.push_back({{7.0f, 0.3f, 14.0f}, {7.0f, 0.6f, 16.5f}, 0.5f, true, 1});
    }

    bool Build(const NavBuildSettings& s, int threads, NavMeshBlob& out, std::string& error) const {
        return NavMeshBuilder::Build(vertices, indices, boxes, links, s, out, error, nullptr, threads);
    }
};

std::vector<std::vector<unsigned char>> TileBytes(const NavMeshBlob& blob) {
    std::vector<std::vector<unsigned char>> tiles;
    for (int t = 0; t < blob.TileCount(); ++t)
        tiles.emplace_back(blob.TileData(t), blob.TileData(t) + blob.TileBytes(t));
    return tiles;
}

// Tiles are built on several threads at once: the mesh is the one a single thread makes, to
// the byte, whatever the settings.
TEST(NavMeshBuild, TilesOnManyThreadsMakeTheMeshOneThreadMakes) {
    const Terraces level(4);
    struct Case {
        const char* name;
        NavPartition partition;
        bool detail;
    };
    for (const Case& c :
         {Case{"monotone", NavPartition::Monotone, false}, Case{"watershed", NavPartition::Watershed, false},
          Case{"monotone with the detail mesh", NavPartition::Monotone, true}}) {
        SCOPED_TRACE(c.name);
        NavBuildSettings s;
        s.tileSize = 24;
        s.partition = c.partition;
        s.detailMesh = c.detail;
        NavMeshBlob serial;
        std::string error;
        ASSERT_TRUE(level.Build(s, 1, serial, error)) << error;
        ASSERT_GT(serial.TileCount(), 20);
        ASSERT_EQ(serial.linkCount, 2);
        for (int threads : {2, 3, 8, 0}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            NavMeshBlob parallel;
            ASSERT_TRUE(level.Build(s, threads, parallel, error)) << error;
            EXPECT_EQ(parallel.polygonCount, serial.polygonCount);
            EXPECT_EQ(parallel.linkCount, serial.linkCount);
            EXPECT_EQ(parallel.boundsMin, serial.boundsMin);
            EXPECT_EQ(parallel.boundsMax, serial.boundsMax);
            EXPECT_EQ(parallel.maxPolysPerTile, serial.maxPolysPerTile);
            EXPECT_TRUE(TileBytes(parallel) == TileBytes(serial));
        }
    }
}

// A build spread over runs of a few tiles (a level load over frames) makes the mesh one build
// makes, to the byte, however the tiles were split and on however many threads, and so does a
// rebuild that copies the unchanged tiles of the mesh before.
TEST(NavMeshBuild, ABuildSpreadOverRunsMakesTheMeshOneBuildMakes) {
    Terraces level(4);
    NavBuildSettings s;
    s.tileSize = 24;
    NavMeshBlob whole;
    std::string error;
    ASSERT_TRUE(level.Build(s, 1, whole, error)) << error;
    Terraces changed = level;
    changed.boxes[0].max.y += 0.3f;   // one floor raised: its tiles only are built again
    NavMeshBlob rebuilt;
    ASSERT_TRUE(NavMeshBuilder::Build(changed.vertices, changed.indices, changed.boxes, changed.links, s, rebuilt,
                                      error, &whole, 1))
        << error;
    ASSERT_GT(rebuilt.ReusedTileCount(), 0);

    struct Case {
        const char* name;
        long cells;
        int threads;
    };
    for (const Case& c : {Case{"a tile a run", 1, 1}, Case{"a few tiles a run", 4000, 1},
                          Case{"a few tiles a run on two threads", 4000, 2}, Case{"all in one run", 0, 1}}) {
        SCOPED_TRACE(c.name);
        int firstTiles = 0;
        for (const bool again : {false, true}) {
            SCOPED_TRACE(again ? "rebuild" : "first build");
            const Terraces& input = again ? changed : level;
            const NavMeshBlob& expected = again ? rebuilt : whole;
            NavMeshBuildJob job;
            ASSERT_TRUE(
                job.Start(input.vertices, input.indices, input.boxes, input.links, s, error, again ? &whole : nullptr))
                << error;
            const int tiles = job.TilesToBuild();
            if (again) {
                EXPECT_LT(tiles, firstTiles) << "the unchanged tiles are copied, not built";
            } else {
                firstTiles = tiles;
            }
            int runs = 1;
            while (!job.Run(c.cells, c.threads)) {
                ++runs;
                ASSERT_LT(job.TilesLeft(), tiles);
            }
            if (c.cells == 1) {
                EXPECT_EQ(runs, tiles);
            } else if (c.cells == 0) {
                EXPECT_EQ(runs, 1);
            }
            NavMeshBlob spread;
            ASSERT_TRUE(job.Finish(spread, error)) << error;
            EXPECT_FALSE(job.Started());
            EXPECT_EQ(spread.polygonCount, expected.polygonCount);
            EXPECT_EQ(spread.linkCount, expected.linkCount);
            EXPECT_EQ(spread.ReusedTileCount(), expected.ReusedTileCount());
            EXPECT_TRUE(TileBytes(spread) == TileBytes(expected));
        }
    }
}

// Detour's allocations made while this lives and not freed yet.
class DetourAllocations {
public:
    DetourAllocations() { dtAllocSetCustom(&Alloc, &Free); }
    ~DetourAllocations() { dtAllocSetCustom(nullptr, nullptr); }
    DetourAllocations(const DetourAllocations&) = delete;
    DetourAllocations& operator=(const DetourAllocations&) = delete;
    static std::size_t Live() { return Blocks().size(); }

private:
    static std::set<void*>& Blocks() {
        static std::set<void*> blocks;
        return blocks;
    }
    static void* Alloc(std::size_t size, dtAllocHint) {
        void* p = std::malloc(size);
        if (p) Blocks().insert(p);
        return p;
    }
    static void Free(void* p) {
        Blocks().erase(p);
        std::free(p);
    }
};

// A build given up part way (the level reloaded, or the scene gone, while its mesh is built
// over frames) frees the tiles it had built.
TEST(NavMeshBuild, ABuildGivenUpPartWayFreesTheTilesItBuilt) {
    Terraces level(4);
    NavBuildSettings s;
    s.tileSize = 24;
    std::string error;
    DetourAllocations allocations;
    {
        NavMeshBuildJob job;
        ASSERT_TRUE(job.Start(level.vertices, level.indices, level.boxes, level.links, s, error)) << error;
        ASSERT_GT(job.TilesToBuild(), 2);
        ASSERT_FALSE(job.Run(1));
        ASSERT_FALSE(job.Run(1));
        ASSERT_GT(DetourAllocations::Live(), 0u) << "the built tiles are held by the job";
    }
    EXPECT_EQ(DetourAllocations::Live(), 0u);
}

// Builds keep their working memory for the next one: a build after a larger or a smaller one
// comes out as it did the first time.
TEST(NavMeshBuild, ABuildDoesNotDependOnTheBuildsBeforeIt) {
    const Terraces small(1), large(4);
    for (int tileSize : {0, 24}) {
        SCOPED_TRACE("tiles of " + std::to_string(tileSize));
        NavBuildSettings s;
        s.tileSize = tileSize;
        std::string error;
        NavMeshBlob small1, large1, small2, large2;
        ASSERT_TRUE(small.Build(s, 1, small1, error)) << error;
        ASSERT_TRUE(large.Build(s, 1, large1, error)) << error;
        ASSERT_TRUE(small.Build(s, 1, small2, error)) << error;
        ASSERT_TRUE(large.Build(s, 1, large2, error)) << error;
        EXPECT_EQ(small2.polygonCount, small1.polygonCount);
        EXPECT_TRUE(TileBytes(small2) == TileBytes(small1));
        EXPECT_EQ(large2.polygonCount, large1.polygonCount);
        EXPECT_TRUE(TileBytes(large2) == TileBytes(large1));
    }
}

TEST(NavMeshBuild, OnlySolidStaticActiveCollidersInScopeAreGround) {
    // A floor each: static solid (kept), trigger, dynamic body, kinematic body, inactive,
    // disabled, outside the surface's subtree.
    NavScene s;
    s.Floor({0, 0, 0}, 4, 4);
    std::vector<std::pair<const char*, Vec3>> left;
    auto floorAt = [&](const char* name, float x) -> Collider& {
        left.push_back({name, {x, 0, 0}});
        return s.Floor({x, 0, 0}, 4, 4);
    };
    floorAt("trigger", 10).SetTrigger(true);
    floorAt("dynamic body", 20).Object().AddComponent<Rigidbody>();
    Rigidbody& kinematic = floorAt("kinematic body", 30).Object().AddComponent<Rigidbody>();
    kinematic.SetKinematic(true);
    floorAt("inactive", 40).Object().SetActive(false);
    floorAt("disabled", 50).SetEnabled(false);
    {
        SceneObject& outside = s.scene.CreateObject("Outside");
        outside.SetPosition({60, -0.25f, 0});
        outside.AddComponent<Collider>().SetBox({4, 0.5f, 4});
        left.push_back({"outside the subtree", {60, 0, 0}});
    }
    s.Agent({70, 0, 0}).Object().AddComponent<Collider>().SetBox({4, 0.5f, 4}, {0, -0.25f, 0});
    left.push_back({"on an agent", {70, 0, 0}});
    s.scene.FlushCreated();

    ASSERT_TRUE(s.surface.BuildNavMesh());
    Vec3 p;
    EXPECT_TRUE(NavMesh::SamplePosition(s.scene, {0, 0, 0}, 0.5f, p));
    for (const auto& [name, at] : left) EXPECT_FALSE(NavMesh::SamplePosition(s.scene, at, 0.5f, p)) << name;

    // The whole scene when not limited to the subtree.
    s.surface.collectChildrenOnly = false;
    ASSERT_TRUE(s.surface.BuildNavMesh());
    EXPECT_TRUE(NavMesh::SamplePosition(s.scene, {60, 0, 0}, 0.5f, p));
}

TEST(NavMeshBuild, LinksConnectSeparateFloorsInTheirDirection) {
    struct Case {
        const char* name;
        bool bidirectional;
        bool up, down;
    };
    for (const Case& c : {Case{"one way", false, true, false}, Case{"both ways", true, true, true}}) {
        SCOPED_TRACE(c.name);
        NavScene s;
        s.Floor({0, 0, 0}, 10, 10);
        s.Floor({0, 2, 14}, 10, 10);
        // A trampoline near the lower floor's edge throwing onto the upper floor.
        NavLink& link = s.Link({0, 0, 3}, {0, 2, 8}, c.bidirectional);
        ASSERT_TRUE(s.surface.BuildNavMesh());
        EXPECT_EQ(s.surface.LinkCount(), 1);
        EXPECT_EQ(link.WorldEnd(), Vec3(0, 2, 11));
        EXPECT_EQ(s.Reachable(kLowerPoint, kUpperPoint), c.up);
        EXPECT_EQ(s.Reachable(kUpperPoint, kLowerPoint), c.down);
    }
}

TEST(NavMeshBuild, InactiveLinksAndLinksStartingInTheAirAreLeftOut) {
    NavScene s;
    s.Floor({0, 0, 0}, 10, 10);
    s.Floor({0, 2, 14}, 10, 10);
    s.Link({0, 0, 3}, {0, 2, 8}).Object().SetActive(false);
    s.Link({2, 6, 3}, {0, -4, 8});   // starts 6 m above the floor
    LogCapture log;
    ASSERT_TRUE(s.surface.BuildNavMesh());
    EXPECT_EQ(s.surface.LinkCount(), 0);
    EXPECT_TRUE(log.Contains("left out"));
    EXPECT_FALSE(s.Reachable(kLowerPoint, kUpperPoint));
}

TEST(NavMeshBuild, RemoveDataAndRebuild) {
    NavScene s;
    TwoFloorsWithRamp(s);
    ASSERT_TRUE(s.surface.BuildNavMesh());
    s.surface.RemoveData();
    EXPECT_FALSE(s.surface.HasData());
    Vec3 p;
    EXPECT_FALSE(NavMesh::SamplePosition(s.scene, kLowerPoint, 1.0f, p));
    EXPECT_FALSE(s.Reachable(kLowerPoint, kUpperPoint));
    s.surface.RemoveData();   // twice is harmless

    // The rebuild sees what changed meanwhile: the ramp is gone.
    s.level.Find("Slab")->SetActive(false);
    ASSERT_TRUE(s.surface.BuildNavMesh());
    EXPECT_TRUE(NavMesh::SamplePosition(s.scene, kLowerPoint, 1.0f, p));
    EXPECT_FALSE(s.Reachable(kLowerPoint, kUpperPoint));
}

TEST(NavMeshBuild, BuildingAgainOverTheSameSceneReusesTheMesh) {
    NavScene s;
    TwoFloorsWithRamp(s);
    ASSERT_TRUE(s.surface.BuildNavMesh());
    EXPECT_FALSE(s.surface.LastBuildReused());
    const int polygons = s.surface.PolygonCount();

    ASSERT_TRUE(s.surface.BuildNavMesh());
    EXPECT_TRUE(s.surface.LastBuildReused());
    EXPECT_EQ(s.surface.PolygonCount(), polygons);

    // Removed, then asked again for the same scene: the kept mesh comes back.
    s.surface.RemoveData();
    ASSERT_TRUE(s.surface.BuildNavMesh());
    EXPECT_TRUE(s.surface.LastBuildReused());
    EXPECT_TRUE(s.surface.HasData());
    EXPECT_TRUE(s.Reachable(kLowerPoint, kUpperPoint));

    // Any change is built afresh: a moved box, a new link, another setting.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"moved", [&] { s.level.Find("Slab")->SetActive(false); }},
        {"link",
         [&] {
             s.Link({0, 0, 3}, {0, 2, 8});
         }},
        {"setting", [&] { s.surface.agentRadius = 0.4f; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        ASSERT_TRUE(s.surface.BuildNavMesh());
        EXPECT_FALSE(s.surface.LastBuildReused());
    }
    EXPECT_TRUE(s.Reachable(kLowerPoint, kUpperPoint));   // over the link now
}

// The surface's build spread over calls installs the mesh its whole build installs, only once
// the last tile is built; a whole build asked meanwhile replaces it.
TEST(NavMeshBuild, TheSurfaceBuildsOverCallsWhatItBuildsAtOnce) {
    NavScene whole;
    TwoFloorsWithRamp(whole);
    whole.surface.tileSize = 24;
    ASSERT_TRUE(whole.surface.BuildNavMesh());
    const int polygons = whole.surface.PolygonCount();
    const int tiles = whole.surface.TileCount();
    ASSERT_GT(tiles, 1);

    NavScene s;
    TwoFloorsWithRamp(s);
    s.surface.tileSize = 24;
    s.surface.StartBuildNavMesh();
    ASSERT_TRUE(s.surface.Building());
    int calls = 0;
    while (!s.surface.ContinueBuild(1)) {
        ++calls;
        EXPECT_FALSE(s.surface.HasData()) << "no mesh before its last tile";
    }
    EXPECT_GE(calls, 1);
    EXPECT_FALSE(s.surface.Building());
    EXPECT_FALSE(s.surface.LastBuildReused());
    EXPECT_TRUE(s.surface.HasData());
    EXPECT_EQ(s.surface.PolygonCount(), polygons);
    EXPECT_EQ(s.surface.TileCount(), tiles);
    EXPECT_TRUE(s.Reachable(kLowerPoint, kUpperPoint));

    // Over the same scene again: the mesh is taken back at once, nothing to spread.
    s.surface.RemoveData();
    s.surface.StartBuildNavMesh();
    EXPECT_TRUE(s.surface.ContinueBuild(1));
    EXPECT_TRUE(s.surface.LastBuildReused());
    EXPECT_TRUE(s.surface.HasData());

    // A whole build while one is under way drops the one under way.
    s.surface.agentRadius = 0.5f;
    s.surface.StartBuildNavMesh();
    ASSERT_TRUE(s.surface.Building());
    ASSERT_TRUE(s.surface.BuildNavMesh());
    EXPECT_FALSE(s.surface.Building());
    EXPECT_TRUE(s.surface.ContinueBuild(1));
}

TEST(NavMeshBuild, AFailedBuildReportsWhyAndDropsTheOldMesh) {
    struct Case {
        const char* name;
        std::function<void(NavScene&)> setup;
    };
    const std::vector<Case> cases = {
        {"no colliders", [](NavScene& s) { s.level.Find("Box")->SetActive(false); }},
        {"only walls",
         [](NavScene& s) {
             s.level.Find("Box")->SetActive(false);
             s.Box({0, 3, 0}, {10, 3, 0.3f});
         }},
        {"cell size zero", [](NavScene& s) { s.surface.cellSize = 0.0f; }},
        {"slope of 90 degrees", [](NavScene& s) { s.surface.agentMaxSlope = 90.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavScene s;
        s.Floor({0, 0, 0}, 10, 10);
        ASSERT_TRUE(s.surface.BuildNavMesh());
        c.setup(s);
        LogCapture log;
        EXPECT_FALSE(s.surface.BuildNavMesh());
        EXPECT_FALSE(s.surface.LastError().empty());
        EXPECT_FALSE(log.Errors().empty());
        EXPECT_FALSE(s.surface.HasData());
        EXPECT_FALSE(NavMesh::HasMesh(s.scene));
    }
}

TEST(NavMeshBuild, TrianglesAreWalkableWhicheverWayTheyWind) {
    NavScene s;
    const std::vector<Vec3> v = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    for (const std::vector<int>& tris : {std::vector<int>{0, 2, 1, 0, 3, 2}, std::vector<int>{0, 1, 2, 0, 2, 3}}) {
        ASSERT_TRUE(s.surface.BuildFromTriangles(v, tris)) << s.surface.LastError();
        Vec3 p;
        EXPECT_TRUE(NavMesh::SamplePosition(s.scene, {0, 0, 0}, 0.5f, p));
    }
    EXPECT_FALSE(s.surface.BuildFromTriangles(v, {0, 1, 7}));
    EXPECT_FALSE(s.surface.BuildFromTriangles(v, {0, 1}));
}

TEST(NavMeshBuild, TheMeshAsTrianglesCoversTheFloorEroded) {
    NavScene s;
    s.Floor({0, 0, 0}, 10, 10);
    ASSERT_TRUE(s.surface.BuildNavMesh());
    std::vector<Vec3> v;
    std::vector<int> idx;
    s.World().Triangulate(v, idx);
    ASSERT_FALSE(idx.empty());
    float area = 0.0f;
    Vec3 lo(1e9f), hi(-1e9f);
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const Vec3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
        area += 0.5f * glm::length(glm::cross(b - a, c - a));
        for (const Vec3& p : {a, b, c}) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    // Kept agentRadius (0.3, rounded up to two 0.2 cells) away from the edges.
    EXPECT_NEAR(lo.x, -4.6f, 0.21f);
    EXPECT_NEAR(hi.z, 4.6f, 0.21f);
    EXPECT_GT(area, 8.8f * 8.8f);
    EXPECT_LT(area, 9.4f * 9.4f);
}

}   // namespace
}   // namespace br::navtest
