#include <gtest/gtest.h>

#include <string>

#include "game/flow/LevelManager.h"
#include "platform/navigation/NavMeshSurface.h"
#include "tests/game/race/RaceWorld.h"

namespace br::test {
namespace {

// A small layout's navigation mesh is built in the frame after the level is laid out, as it
// always was; a large one's over a few frames. The racers are set up on the frame after the
// mesh is there, so that neither takes a frame over budget. Either way it is the mesh one
// whole build makes over the level. Layout 5 fits one frame's budget; layout 60, the tallest
// and longest, does not; layout 1 spreads under a tenth of the budget.
TEST(LevelLoad, ALargeLayoutBuildsItsMeshOverFramesBeforeTheRacersAreSetUp) {
    struct Case {
        int layout;
        long cellsPerFrame;
        bool spread;
    };
    for (const Case& c : {Case{5, 80000, false}, Case{60, 80000, true}, Case{1, 8000, true}}) {
        SCOPED_TRACE("layout " + std::to_string(c.layout));
        RaceWorld w({SaveAt(c.layout, c.layout)});
        w.levelManager->navMeshCellsPerFrame = c.cellsPerFrame;
        NavMeshSurface& surface = *w.flow.navMeshSurface;
        w.Create();
        w.Step(2);
        EXPECT_EQ(surface.HasData(), !c.spread);
        EXPECT_FALSE(w.levelManager->charactersReady()) << "the racers wait a frame after the mesh";
        int frames = 0;
        bool meshTheFrameBefore = false;
        for (; frames < RaceWorld::kLoadFrames && !w.levelManager->charactersReady(); ++frames) {
            meshTheFrameBefore = surface.HasData();
            w.Step(1);
        }
        ASSERT_TRUE(w.levelManager->charactersReady());
        EXPECT_TRUE(meshTheFrameBefore) << "the racers are set up on the frame after the mesh is installed";
        EXPECT_EQ(frames > 1, c.spread);
        EXPECT_TRUE(surface.HasData());
        EXPECT_FALSE(surface.Building());
        const int polygons = surface.PolygonCount();
        ASSERT_TRUE(surface.BuildNavMesh());
        EXPECT_TRUE(surface.LastBuildReused()) << "a whole build finds the same input";
        EXPECT_EQ(surface.PolygonCount(), polygons);
    }
}

// A load asked between frames (a button clicked in the window) is laid out before the next
// frame, which must not also build the mesh; one asked inside a frame (the first load, a bot's
// press) builds it on the next frame, as above.
TEST(LevelLoad, ALoadAskedBetweenFramesBuildsItsMeshAFrameLater) {
    RaceWorld w({SaveAt(5, 5)});
    w.Start();
    NavMeshSurface& surface = *w.flow.navMeshSurface;
    w.game->LoadLevel();
    EXPECT_FALSE(surface.HasData());
    w.Step(1);
    EXPECT_FALSE(surface.HasData()) << "the frame that paid for the level also built the mesh";
    w.Step(1);
    EXPECT_TRUE(surface.HasData());
    EXPECT_FALSE(w.levelManager->charactersReady());
    w.Step(1);
    EXPECT_TRUE(w.levelManager->charactersReady());
}

}   // namespace
}   // namespace br::test
