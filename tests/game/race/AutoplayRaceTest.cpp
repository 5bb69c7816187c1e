#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

#include "game/bot/AutoplayBot.h"
#include "game/characters/CharacterController.h"
#include "game/flow/LevelManager.h"
#include "game/level/BridgeStep.h"
#include "game/level/Level.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "game/scene/GameConfig.h"
#include "game/scene/GameSession.h"
#include "platform/core/Paths.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/GameSceneFixture.h"

namespace br::test {
namespace {

constexpr double kRaceLimit = 300.0;   // game seconds from play to the decision

// The real game scene, headless, with the autoplay bot, on a save at `level` / `layout`.
struct AutoplayGame {
    static std::string CodeWord() { return GameConfig::Load(Paths::AssetDirectory() / "config").saveCodeWord; }

    AutoplayGame(int level, int layout, std::uint64_t seed) {
        GameData save;
        save.levelNumber = std::to_string(level);
        save.currentLevelNumber = std::to_string(layout);
        FileDataHandler<GameData>(fixture.dir.Path(), "data.json", CodeWord()).Save(save);
        fixture.options.autoplay = true;
        fixture.options.seed = seed;
        fixture.Start();
    }
    LevelManager& Levels() { return *fixture.Refs().levelManager; }
    GameData Saved() {
        return FileDataHandler<GameData>(fixture.dir.Path(), "data.json", CodeWord()).Load().value_or(GameData{});
    }
    GameSceneFixture fixture;
};

// Where a live racer may be: over the level (the fall zone's extent, which reaches past
// every floor) and not below the fall zone.
bool InTheWorld(const Level& level, Vec3 p, std::string& why) {
    const SceneObject* zone = level.Object().Find("FallZone");
    const Collider* box = zone ? zone->GetComponent<Collider>() : nullptr;
    if (!box) {
        why = "the level has no fall zone";
        return false;
    }
    const Vec3 c = zone->Position();
    const Vec3 half = box->Size() * 0.5f;
    if (std::abs(p.x - c.x) > half.x || std::abs(p.z - c.z) > half.z || p.y < c.y - half.y - 1.0f) {
        std::ostringstream s;
        s << "at (" << p.x << ", " << p.y << ", " << p.z << "), the world is " << c.x - half.x << ".." << c.x + half.x
          << " x " << c.z - half.z << ".." << c.z + half.z << " above y " << c.y - half.y;
        why = s.str();
        return false;
    }
    return true;
}

// Plays until the race is decided or the limit passes. Checks the racers every frame.
void RaceLayout(int layout) {
    SCOPED_TRACE("layout " + std::to_string(layout));
    AutoplayGame game(layout, layout, 1000 + static_cast<std::uint64_t>(layout));
    LevelManager& lm = game.Levels();
    GameSession& session = *game.fixture.session;
    // Start: the bot presses play once the racers are set up.
    while (lm.race().playTime < 0.0 && session.Time() < 10.0) session.Step();
    ASSERT_GE(lm.race().playTime, 0.0) << "the bot never pressed play";
    ASSERT_EQ(lm.layoutInPlay(), layout);

    while (lm.race().outcome == RaceOutcome::None && session.Time() - lm.race().playTime < kRaceLimit) {
        session.Step();
        const Level* level = lm.currentLevel();
        ASSERT_NE(level, nullptr);
        for (std::size_t slot = 0; slot < lm.characters().size(); ++slot) {
            const CharacterController* racer = lm.characters()[slot];
            ASSERT_NE(racer, nullptr);
            std::string why;
            if (!racer->isDead() && !InTheWorld(*level, racer->Object().Position(), why))
                FAIL() << "racer " << slot << " left the world " << why << " at " << session.Time() << " s";
        }
    }
    const RaceRecord& race = lm.race();
    ASSERT_NE(race.outcome, RaceOutcome::None)
        << "undecided after " << kRaceLimit << " game seconds; the player is on stage "
        << lm.characters()[0]->stageNumber() << " with " << lm.characters()[0]->numberOfBricks() << " bricks";
    EXPECT_LE(race.endTime - race.playTime, kRaceLimit);

    const GameData saved = game.Saved();
    if (race.outcome == RaceOutcome::Won) {
        EXPECT_EQ(saved.levelNumber, std::to_string(layout + 1));
        EXPECT_EQ(saved.currentLevelNumber, std::to_string(layout % 60 + 1));
    } else {
        EXPECT_NE(saved.levelNumber, std::to_string(layout + 1)) << "only a win advances";
    }
    const char* outcome = race.outcome == RaceOutcome::Won ? "won"
        : race.outcome == RaceOutcome::Lost                ? "lost"
                                                           : "died";
    std::printf("layout %2d: %s after %.1f s\n", layout, outcome, race.endTime - race.playTime);
}

struct Batch {
    int first;
    int last;
};

class AutoplayAllLayouts : public ::testing::TestWithParam<Batch> {};

// Every layout raced by the bot and three opponents: decided in time, nobody leaves the world
// alive, and a win advances the saved numbers.
TEST_P(AutoplayAllLayouts, EveryRaceIsDecided) {
    for (int layout = GetParam().first; layout <= GetParam().last; ++layout) RaceLayout(layout);
}

INSTANTIATE_TEST_SUITE_P(Layouts, AutoplayAllLayouts,
                         ::testing::Values(Batch{1, 10}, Batch{11, 20}, Batch{21, 30}, Batch{31, 40}, Batch{41, 50},
                                           Batch{51, 55}, Batch{56, 60}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "to" + std::to_string(info.param.last);
                         });

// Two opponents after neighbouring bricks came to rest a little short of them (the crowd keeps
// agents apart) and waited there for the rest of the race. On these layouts that happened
// within the first 150 s; none may stand still that long while it may move.
TEST(AutoplayRace, OpponentsDoNotRestShortOfTheirTargets) {
    constexpr double kLongestRest = 20.0;
    for (int layout : {25, 29, 41, 52}) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        AutoplayGame game(layout, layout, 1000 + static_cast<std::uint64_t>(layout));
        LevelManager& lm = game.Levels();
        GameSession& session = *game.fixture.session;
        std::array<Vec3, LevelManager::kRacerCount> restAt{};
        std::array<double, LevelManager::kRacerCount> since{};
        while (lm.race().outcome == RaceOutcome::None && session.Time() < 150.0) {
            session.Step();
            for (std::size_t slot = 1; slot < lm.characters().size(); ++slot) {
                const CharacterController* racer = lm.characters()[slot];
                const Vec3 p = racer->Object().Position();
                if (!racer->CheckCanMove() || math::Distance(p, restAt[slot]) > 1.0f) {
                    restAt[slot] = p;
                    since[slot] = session.Time();
                }
                ASSERT_LT(session.Time() - since[slot], kLongestRest)
                    << "opponent " << slot << " rests at (" << p.x << ", " << p.y << ", " << p.z << ")";
            }
        }
    }
}

// A racer sharing the bridge lays over its first step while the bot climbs above it. The bot
// turns back for that step and comes to its lower edge, where the forward probe does not find
// it: it must step off and come onto it again, not stand there for the rest of the race.
TEST(AutoplayRace, TheBotLaysAgainAStepLaidOverBelowIt) {
    for (int layout : {11, 30}) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        AutoplayGame game(layout, layout, 5);
        LevelManager& lm = game.Levels();
        GameSession& session = *game.fixture.session;
        const CharacterController& player = *lm.characters()[0];
        BridgeStep* first = nullptr;
        while (!first && lm.race().outcome == RaceOutcome::None && session.Time() < 60.0) {
            session.Step();
            SceneObject* next = player.stageNumber() == 0 ? lm.QueriesFor(0).bridgeStep(0) : nullptr;
            SceneObject* foot = next && next->Parent() ? next->Parent()->Child(0) : nullptr;
            // On that bridge (the bot's claim moves when the bridge is shared) and above its foot.
            if (foot && player.currentBridgeStepIndex() >= 2 &&
                std::abs(foot->Position().x - player.Object().Position().x) < 0.5f)
                first = foot->GetComponent<BridgeStep>();
        }
        ASSERT_NE(first, nullptr) << "the bot never climbed its bridge";
        first->SetStep(3);
        const double laidOver = session.Time();
        while (first->colorNumber() != 0 && session.Time() - laidOver < 5.0) session.Step();
        EXPECT_EQ(first->colorNumber(), 0) << "the bot did not lay the step again within 5 s";
    }
}

// What one race leaves behind, to compare runs exactly.
std::string Fingerprint(LevelManager& lm, GameSession& session) {
    std::ostringstream s;
    s.precision(9);
    const RaceRecord& r = lm.race();
    s << static_cast<int>(r.outcome) << ' ' << r.winnerSlot << ' ' << r.playTime << ' ' << r.endTime << ' '
      << session.Frames() << '\n';
    for (const CharacterController* c : lm.characters()) {
        const Vec3 p = c->Object().Position();
        s << c->stageNumber() << ' ' << c->numberOfBricks() << ' ' << c->isDead() << ' ' << p.x << ' ' << p.y << ' '
          << p.z << '\n';
    }
    return s.str();
}

// Two runs with one seed play the same race to the same positions.
TEST(AutoplayRace, SameSeedSameRace) {
    std::string runs[2];
    for (std::string& run : runs) {
        AutoplayGame game(4, 4, 77);
        LevelManager& lm = game.Levels();
        GameSession& session = *game.fixture.session;
        while (lm.race().outcome == RaceOutcome::None && session.Time() < 60.0) session.Step();
        run = Fingerprint(lm, session);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

}   // namespace
}   // namespace br::test
