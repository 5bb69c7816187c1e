#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/game/race/RaceWorld.h"

namespace br::test {
namespace {

using Access = LevelManagerTestAccess;

// The game events in the order they were raised after Listen().
struct EventLog {
    std::vector<GameEventType> events;
    Subscriptions held;
    void Listen(GameManager& gm) {
        for (GameEventType t : {GameEventType::Reset, GameEventType::LoadLevel, GameEventType::PlayGame,
                                GameEventType::GameOver, GameEventType::LevelWon, GameEventType::LevelWonPanel})
            held += gm.SubscribeEvent(t, [this, t] { events.push_back(t); });
    }
    int Count(GameEventType t) const {
        int n = 0;
        for (GameEventType e : events) n += e == t ? 1 : 0;
        return n;
    }
};

// Stands a racer on a brick point of `stage` and lets it probe the ground until it knows
// where it is (the race runs meanwhile; the caller stops it again).
void StandOnStage(RaceWorld& w, int slot, int stage) {
    const Vec3 point = w.CurrentLevel().stages()[static_cast<std::size_t>(stage)]->GetRandomPoint();
    w.Place(slot, point + Vec3(0.0f, 0.05f, 0.0f));
    ASSERT_TRUE(w.StepUntil([&] { return w.Racer(slot).stageNumber() == stage; }, 1.0f))
        << "slot " << slot << " did not arrive on stage " << stage;
}

void SetBricks(RaceWorld& w, int slot, int n) {
    CharacterController& racer = w.Racer(slot);
    racer.AddBrick(n - racer.numberOfBricks());
    ASSERT_EQ(racer.numberOfBricks(), n);
}

// Kills a racer in the fall zone under the level.
void Kill(RaceWorld& w, int slot) {
    SceneObject* zone = w.CurrentLevel().Object().Find("FallZone");
    ASSERT_NE(zone, nullptr);
    w.Place(slot, zone->Position());
    ASSERT_TRUE(w.StepUntil([&] { return w.Racer(slot).isDead(); }, 1.0f)) << "slot " << slot << " did not die";
}

struct FirstCase {
    const char* name;
    int first;    // the slot that touches the last stage first
    int second;   // the one touching it in the same step
};

class FirstOnLastStage : public ::testing::TestWithParam<FirstCase> {};

// Two racers report the last stage in the same step: the first ends the race, the second is
// ignored; the player winning sets the reward to 50 before any coin ground and shows the
// coin grounds 1.4 s later.
TEST_P(FirstOnLastStage, EndsTheRaceOnce) {
    const FirstCase& c = GetParam();
    RaceWorld w({SaveAt(1, 1)});
    w.Start();
    EventLog log;
    log.Listen(*w.game);
    w.game->PlayGame();
    w.Step(1);
    Access::EndLevel(*w.levelManager, w.Racer(c.first));
    Access::EndLevel(*w.levelManager, w.Racer(c.second));
    EXPECT_FALSE(w.levelManager->isPlaying());
    EXPECT_EQ(w.levelManager->race().winnerSlot, c.first);
    const bool won = c.first == 0;
    EXPECT_EQ(log.Count(GameEventType::LevelWon), won ? 1 : 0);
    EXPECT_EQ(log.Count(GameEventType::GameOver), won ? 0 : 1);
    EXPECT_EQ(w.levelManager->race().outcome, won ? RaceOutcome::Won : RaceOutcome::Lost);

    if (won) {
        EXPECT_EQ(w.levelCoins->coinCount(), 50);
        EXPECT_EQ(w.Saved().levelNumber, "2");
        EXPECT_EQ(w.Saved().currentLevelNumber, "2");
        CoinGroundManager* grounds = w.CurrentLevel().lastStage->coinGroundManager();
        ASSERT_TRUE(grounds && grounds->coinGroundsParentObject);
        w.StepSeconds(1.35f);
        EXPECT_FALSE(grounds->coinGroundsParentObject->ActiveSelf()) << "coin grounds shown before 1.4 s";
        w.StepSeconds(0.1f);
        EXPECT_TRUE(grounds->coinGroundsParentObject->ActiveSelf()) << "coin grounds not shown 1.4 s after the win";
    } else {
        EXPECT_EQ(w.Saved().levelNumber, "1");
        EXPECT_EQ(w.flow.panelManager->currentPanel(), w.flow.gameOverPanel);
    }
    // A later arrival, and the player's death after the end, change nothing.
    Access::EndLevel(*w.levelManager, w.Racer(3));
    Kill(w, 0);
    EXPECT_EQ(log.Count(GameEventType::GameOver) + log.Count(GameEventType::LevelWon), 1);
    EXPECT_EQ(w.levelManager->race().winnerSlot, c.first);
}

INSTANTIATE_TEST_SUITE_P(Racers, FirstOnLastStage,
                         ::testing::Values(FirstCase{"Player", 0, 2}, FirstCase{"Opponent", 2, 0},
                                           FirstCase{"TwoOpponents", 1, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// An opponent wins while the player stands on stage 2 with 7 bricks and the others on stage 2
// with 3 and on stage 1 with 30: the player (207) takes podium place 2, the opponent with 203
// place 3, the one with 130 stops where it is; the steps take the three colours.
TEST(RaceRules, PodiumRanksTheOthersByScore) {
    RaceWorld w({SaveAt(1, 1), 41});   // a layout of three stages
    w.Start();
    ASSERT_GE(w.CurrentLevel().stageCount(), 3);
    w.game->PlayGame();
    StandOnStage(w, 0, 2);
    StandOnStage(w, 2, 2);
    StandOnStage(w, 3, 1);
    Access::SetPlaying(*w.levelManager, false);
    SetBricks(w, 0, 7);
    SetBricks(w, 2, 3);
    SetBricks(w, 3, 30);
    ASSERT_EQ(w.Racer(0).score(), 207);
    ASSERT_EQ(w.Racer(2).score(), 203);
    ASSERT_EQ(w.Racer(3).score(), 130);
    const Vec3 thirdWasAt = w.Racer(3).Object().Position();

    Access::SetPlaying(*w.levelManager, true);
    Access::EndLevel(*w.levelManager, w.Racer(1));
    EXPECT_FALSE(w.levelManager->race().podiumFilled) << "the podium waits a frame";
    w.Step(1);
    ASSERT_TRUE(w.levelManager->race().podiumFilled);
    EXPECT_EQ(w.levelManager->race().podium, (std::array<int, 3>{1, 0, 2}));

    const std::vector<Vec3> steps = w.CurrentLevel().GetStepPositions();
    ASSERT_GE(steps.size(), 3u);
    EXPECT_LT(math::Distance(w.Racer(1).Object().Position(), steps[0]), 0.05f);
    EXPECT_LT(math::Distance(w.Racer(0).Object().Position(), steps[1]), 0.05f);
    EXPECT_LT(math::Distance(w.Racer(2).Object().Position(), steps[2]), 0.05f);
    EXPECT_LT(math::Distance(w.Racer(3).Object().Position(), thirdWasAt), 0.05f);
}

// The leaderboard order: score first, equal scores by slot, the dead last and marked.
TEST(RaceRules, LeaderboardRanksByScoreTiesBySlotDeadLast) {
    RaceWorld w({SaveAt(1, 1)});
    w.Start();
    SetBricks(w, 0, 2);
    SetBricks(w, 1, 6);
    SetBricks(w, 2, 4);
    SetBricks(w, 3, 4);
    Access::SetTopCharacters(*w.levelManager);
    auto rowOf = [&](int slot) { return w.flow.leaderboardItems[static_cast<std::size_t>(slot)]; };
    auto placeOf = [&](int slot) { return rowOf(slot)->Object().SiblingIndex(); };
    EXPECT_EQ(placeOf(1), 0);
    EXPECT_EQ(placeOf(2), 1) << "a tie keeps the lower slot first";
    EXPECT_EQ(placeOf(3), 2);
    EXPECT_EQ(placeOf(0), 3);
    EXPECT_EQ(rowOf(1)->text->text, "1.");
    EXPECT_EQ(rowOf(0)->text->text, "4.");

    Kill(w, 1);
    ASSERT_EQ(w.Racer(1).score(), -1);
    Access::SetTopCharacters(*w.levelManager);
    EXPECT_EQ(placeOf(1), 3);
    EXPECT_EQ(rowOf(1)->text->text, "4.");
    EXPECT_TRUE(rowOf(1)->deadObject->ActiveSelf());
    EXPECT_FALSE(rowOf(2)->deadObject->ActiveSelf());
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(rowOf(slot)->mainObject->ActiveSelf(), slot == 0);
}

// The leaderboard ends on the finish order: whoever touched the last stage first leads, the
// others follow by score, and that order stays while the winner walks the coin grounds,
// however few bricks the winner carried when it arrived.
TEST(RaceRules, LeaderboardKeepsTheFinishOrderAfterTheRace) {
    struct Case {
        int winner;
        std::array<int, 4> expected;   // slots from the top row down
    };
    // Carried bricks per slot: the player fewest, so it ranks last by score.
    const std::array<int, 4> bricks{1, 9, 5, 7};
    for (const Case& c : {Case{0, {0, 1, 3, 2}}, Case{2, {2, 1, 3, 0}}}) {
        SCOPED_TRACE("winner " + std::to_string(c.winner));
        RaceWorld w({SaveAt(1, 1)});
        w.Start();
        w.game->PlayGame();
        w.Step(1);
        Access::SetPlaying(*w.levelManager, false);
        for (int slot = 0; slot < 4; ++slot) SetBricks(w, slot, bricks[static_cast<std::size_t>(slot)]);
        Access::SetTopCharacters(*w.levelManager);   // the last frame of the race
        Access::SetPlaying(*w.levelManager, true);
        Access::EndLevel(*w.levelManager, w.Racer(c.winner));
        w.StepSeconds(4.0f);   // the podium, and after a win the coin walk

        for (int place = 0; place < 4; ++place) {
            const LeaderboardItem* row = w.flow.leaderboardItems[static_cast<std::size_t>(c.expected[place])];
            EXPECT_EQ(row->Object().SiblingIndex(), place) << "slot " << c.expected[place];
            EXPECT_EQ(row->text->text, std::to_string(place + 1) + ".");
        }
    }
}

// A racer knocked down by the player and dying later hands its lying bricks to the player's
// colour; one never knocked down takes its bricks out of the race on every stage.
TEST(RaceRules, DeadRacersBricksGoToTheirLastHitter) {
    RaceWorld w({SaveAt(1, 1)});
    w.Start();
    const int oneBefore = w.LooseBricks(1, 0);
    const int playerBefore = w.LooseBricks(0, 0);
    ASSERT_GT(oneBefore, 0);
    ASSERT_GT(w.LooseBricks(2, 0), 0);

    w.Racer(1).Hit(w.Racer(0).Object().Position(), 0);
    ASSERT_EQ(w.Racer(1).hitColorNumber(), 0);
    ASSERT_TRUE(w.StepUntil([&] { return !w.Racer(1).hitting(); }, 6.0f)) << "the knocked-down racer never stood up";
    Kill(w, 1);
    EXPECT_EQ(w.LooseBricks(1, 0), 0);
    EXPECT_EQ(w.LooseBricks(0, 0), playerBefore + oneBefore);

    Kill(w, 2);
    for (int stage = 0; stage < w.CurrentLevel().stageCount(); ++stage) EXPECT_EQ(w.LooseBricks(2, stage), 0);
    EXPECT_EQ(w.LooseBricks(0, 0), playerBefore + oneBefore) << "bricks of a racer nobody hit go to no one";
}

// The player's death ends the race with GameOver and no podium; an opponent arriving later
// does not end it again.
TEST(RaceRules, PlayersDeathEndsTheRaceWithoutPodium) {
    RaceWorld w({SaveAt(1, 1)});
    w.Start();
    EventLog log;
    log.Listen(*w.game);
    w.game->PlayGame();
    Kill(w, 0);
    EXPECT_EQ(log.Count(GameEventType::GameOver), 1);
    EXPECT_EQ(w.levelManager->race().outcome, RaceOutcome::Died);
    Access::EndLevel(*w.levelManager, w.Racer(2));
    w.Step(3);
    EXPECT_EQ(log.Count(GameEventType::GameOver), 1);
    EXPECT_EQ(log.Count(GameEventType::LevelWon), 0);
    EXPECT_FALSE(w.levelManager->race().podiumFilled);
    EXPECT_EQ(w.flow.panelManager->currentPanel(), w.flow.gameOverPanel);
}

}   // namespace
}   // namespace br::test
