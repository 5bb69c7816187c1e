#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/level/Level.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "game/scene/GameConfig.h"
#include "game/scene/GameSession.h"
#include "platform/core/Paths.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/GameSceneFixture.h"

namespace br::test {
namespace {

// What a level load must hand back: whatever the old level made goes with it. The level's own
// objects and colliders are left out: a load may pick a different prop for a spot.
struct Footprint {
    std::size_t objectsBesideTheLevel = 0;
    std::size_t routines = 0;
    std::size_t bodies = 0;
    std::array<std::size_t, 6> listeners{};

    bool operator==(const Footprint&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Footprint& f) {
    out << "objects beside the level " << f.objectsBesideTheLevel << ", routines " << f.routines << ", bodies "
        << f.bodies << ", listeners";
    for (std::size_t n : f.listeners) out << ' ' << n;
    return out;
}

std::size_t SubtreeSize(const SceneObject& object) {
    std::size_t n = 1;
    for (const SceneObject* child : object.Children()) n += SubtreeSize(*child);
    return n;
}

Footprint Measure(GameSession& session) {
    Footprint f;
    Scene& scene = session.GetScene();
    const Level* level = session.Refs().levelManager->currentLevel();
    f.objectsBesideTheLevel = scene.ObjectCount() - (level ? SubtreeSize(level->Object()) : 0);
    f.routines = scene.RoutineCount();
    if (PhysicsWorld* world = scene.GetSystem<PhysicsWorld>()) f.bodies = world->BodyCount();
    const GameManager& gm = *session.Refs().gameManager;
    for (std::size_t t = 0; t < f.listeners.size(); ++t)
        f.listeners[t] = gm.gameEvent.ListenerCount(static_cast<GameEventType>(t));
    return f;
}

struct ReloadCase {
    int layout;
    double playSeconds;   // how long the race runs before each reload; 0: never started
};

class LevelReload : public ::testing::TestWithParam<ReloadCase> {};

// Loading the level again and again, from the home panel or in the middle of a race, leaves
// the scene as the first reload left it: no objects, routines, bodies or listeners pile up.
TEST_P(LevelReload, LeavesTheSameFootprint) {
    const ReloadCase c = GetParam();
    GameSceneFixture fixture;
    GameData save;
    save.levelNumber = std::to_string(c.layout);
    save.currentLevelNumber = std::to_string(c.layout);
    const std::string codeWord = GameConfig::Load(Paths::AssetDirectory() / "config").saveCodeWord;
    FileDataHandler<GameData>(fixture.dir.Path(), "data.json", codeWord).Save(save);
    fixture.options.seed = 5;
    GameSession& session = fixture.Start();
    GameManager& gm = *fixture.Refs().gameManager;
    constexpr int kSettleFrames = 120;

    auto cycle = [&] {
        if (c.playSeconds > 0.0) {
            gm.PlayGame();
            const double until = session.Time() + c.playSeconds;
            while (session.Time() < until) session.Step();
        }
        gm.LoadLevel();
        fixture.Step(kSettleFrames);
        ASSERT_NE(fixture.Refs().levelManager->currentLevel(), nullptr);
    };

    fixture.Step(kSettleFrames);
    cycle();
    const Footprint first = Measure(session);
    for (int i = 2; i <= 5; ++i) {
        cycle();
        EXPECT_EQ(Measure(session), first) << "after reload " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, LevelReload,
                         ::testing::Values(ReloadCase{1, 0.0}, ReloadCase{14, 0.0}, ReloadCase{52, 0.0},
                                           ReloadCase{1, 6.0}, ReloadCase{40, 6.0}),
                         [](const ::testing::TestParamInfo<ReloadCase>& info) {
                             return "Layout" + std::to_string(info.param.layout) +
                                 (info.param.playSeconds > 0.0 ? "MidRace" : "AtHome");
                         });

}   // namespace
}   // namespace br::test
