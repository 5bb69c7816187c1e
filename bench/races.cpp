// Many races in a row, as `brickrise --headless --autoplay --races K` plays them: the real game
// scene with the autoplay bot going on after each race (reward or reload, chests, shopping).
//   BM_RacesInARow/200 - 200 races from a fresh data directory. Counters: the resident memory
//                        and what the heap holds (malloc may keep freed memory resident; its
//                        large blocks, mapped on their own, apart)
//                        after races 1, 10, 50, 70, 100, 130 and 200 (KiB; the 60 layouts are read
//                        once and kept, so memory may rise until every layout has been played,
//                        about race 65, and should not grow after that), the scene's
//                        object and routine counts at races 10, 70, 130 and 200, races won, and
//                        the wall time per race. What the object count holds beyond the current
//                        level (its objects depend on the layout and on how far the race went)
//                        is pools that grow to a peak and stop: at races 10, 70, 130 and 200 the
//                        level's own objects, the loose bricks made (bounded by the most any
//                        race had out at once), the carried bricks made (bounded by the tallest
//                        columns) and the routine frames taken from the heap (bounded by the most
//                        routines alive at once). As `brickrise --race-limit` does, a race
//                        undecided 600 game seconds after play is a timeout (counted, and the
//                        level is loaded again), and a decided race whose level has not moved
//                        on 600 s later is counted as stalled and the level loaded; both should
//                        stay 0. A timeout counts toward the 200. Also the most pairs Bullet
//                        worked on at once against the room its pools hold (past it a step
//                        allocates).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "game/bricks/Brick.h"
#include "game/bricks/BrickHolder.h"
#include "game/bricks/NewBrickManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/level/Level.h"
#include "game/scene/GameSession.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/RoutineFramePool.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace br {
namespace {

double ResidentKiB() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// What the program holds on the heap now (malloc's arenas may keep more, freed, as resident).
double HeapInUseKiB() { return static_cast<double>(mallinfo2().uordblks) / 1024.0; }

std::size_t SubtreeSize(const SceneObject& object) {
    std::size_t n = 1;
    for (const SceneObject* child : object.Children()) n += SubtreeSize(*child);
    return n;
}

void BM_RacesInARow(benchmark::State& state) {
    const int races = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("brickrise-races-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        GameSceneOptions options;
        options.dataDir = dir;
        options.seed = 11;
        options.autoplay = true;
        options.autoplayContinues = true;
        {
            GameSession session(options);
            session.Start();
            LevelManager& levels = *session.Refs().levelManager;
            const std::map<int, const char*> marks{{1, "1"},     {10, "10"},   {50, "50"},  {70, "070"},
                                                   {100, "100"}, {130, "130"}, {200, "200"}};
            constexpr double kRaceLimit = 600.0;
            int decided = 0, won = 0, timeouts = 0, stalled = 0;
            double notedEnd = -1.0;
            const auto start = std::chrono::steady_clock::now();
            // A run that never ends would stop here rather than hang.
            const std::uint64_t frameLimit = static_cast<std::uint64_t>(races) * 60 * 60 * 20;
            for (std::uint64_t frame = 0; decided < races && frame < frameLimit; ++frame) {
                session.Step();
                const RaceRecord& race = levels.race();
                const double now = session.Time();
                if (race.outcome != RaceOutcome::None && race.endTime != notedEnd) {
                    notedEnd = race.endTime;
                    ++decided;
                    won += race.outcome == RaceOutcome::Won ? 1 : 0;
                } else if (race.outcome == RaceOutcome::None && race.playTime >= 0.0 &&
                           now - race.playTime > kRaceLimit) {
                    ++timeouts;
                    ++decided;
                    session.Refs().gameManager->LoadLevel();
                } else if (race.outcome != RaceOutcome::None && now - race.endTime > kRaceLimit) {
                    ++stalled;
                    session.Refs().gameManager->LoadLevel();
                    continue;
                } else {
                    continue;
                }
                if (auto it = marks.find(decided);
                    it != marks.end() && state.counters.count("rss_KiB_after_" + std::string(it->second)) == 0) {
                    const std::string at = it->second;
                    state.counters["rss_KiB_after_" + at] = ResidentKiB();
                    state.counters["heap_KiB_after_" + at] = HeapInUseKiB();
                    state.counters["heap_mapped_KiB_after_" + at] = static_cast<double>(mallinfo2().hblkhd) / 1024.0;
                    const Scene& scene = session.GetScene();
                    if (decided != 50 && decided != 100) {
                        state.counters["objects_after_" + at] = static_cast<double>(scene.ObjectCount());
                        state.counters["routines_after_" + at] = static_cast<double>(scene.RoutineCount());
                    }
                    if (decided == 10 || decided == 70 || decided == 130 || decided == races) {
                        const Level* level = levels.currentLevel();
                        state.counters["level_objects_after_" + at] =
                            level ? static_cast<double>(SubtreeSize(level->Object())) : 0.0;
                        const NewBrickManager* loose = NewBrickManager::Instance();
                        state.counters["loose_bricks_made_after_" + at] =
                            loose ? static_cast<double>(loose->pool().CountCreated()) : 0.0;
                        std::size_t carried = 0;
                        for (const BrickHolder* holder : scene.FindComponents<BrickHolder>(true))
                            carried += holder->pool ? holder->pool->CountCreated() : 0;
                        state.counters["carried_bricks_made_after_" + at] = static_cast<double>(carried);
                        state.counters["routine_frames_made_after_" + at] =
                            static_cast<double>(RoutineFramePool::GetStats().fromHeap);
                    }
                }
            }
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.counters["races"] = decided;
            state.counters["won"] = won;
            state.counters["timeouts"] = timeouts;
            state.counters["stalled"] = stalled;
            state.counters["level_reached"] = levels.levelNumber();
            state.counters["wall_s_per_race"] = decided > 0 ? seconds / decided : 0.0;
            // Past the room Bullet's steps take manifolds from the heap.
            if (const PhysicsWorld* world = session.GetScene().GetSystem<PhysicsWorld>()) {
                state.counters["peak_manifolds"] = static_cast<double>(world->PeakManifolds());
                state.counters["manifold_room"] = static_cast<double>(PhysicsWorld::ManifoldRoom());
            }
        }
        std::filesystem::remove_all(dir);
    }
}
BENCHMARK(BM_RacesInARow)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);

}   // namespace
}   // namespace br

BENCHMARK_MAIN();
