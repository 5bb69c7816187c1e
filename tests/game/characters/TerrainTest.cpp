/*
 * Drives racers through a small fixture level and checks what the ground below them, the bricks on
 * it and the brick gates do to their state. Each test builds and starts its own RacerWorld, puts a
 * racer at a chosen spot, and then steps the world so that the probe can notice the new
 * surroundings. Walking tests feed the joystick a fixed direction and step until the racer is past
 * the point of interest. Results are read from the character, from the world's event log and from
 * the recorded sounds and vibrations, which pile up over a test unless cleared.
 */
#include "game/level/BrickGate.h"
#include "tests/game/characters/RacerWorld.h"

namespace br::test {
namespace {

// Stage 0's floor: x [-8, 8], z [-4, 6], y 0; stage 1's: z [11, 21], y 2 (see FixtureLevel).

TEST(GroundProbe, FindsTheFloorAtPointNineBelowButNotAtOnePointOne) {
    // The two heights bracket the probe's reach from both sides: at 0.9 the floor is reported as
    // "Ground" and at 1.1 as "Null". The boosters' visibility has to follow the same answer.
    struct Case {
        float height;
        const char* bottom;
        bool boostersShown;
    };
    for (const Case& c : {Case{0.9f, "Ground", true}, Case{1.1f, "Null", false}}) {
        SCOPED_TRACE(c.height);
        // A new world for each height keeps the result of the first case from carrying over into
        // the second.
        RacerWorld w(FixtureLevel::Make());
        w.Start();
        RacerParts& r = w.PlayerParts();
        r.body->SetKinematic(true);   // held in the air while the probe runs
        w.Place(0, {0.0f, c.height, 0.0f});
        w.Step(2);
        EXPECT_EQ(r.character->characterBottom(), c.bottom);
        EXPECT_EQ(r.boosterManager->boostersObject->ActiveSelf(), c.boostersShown);
        // The stage number stays 0 even when no floor is found, so losing the ground alone does
        // not count as a stage change.
        EXPECT_EQ(r.character->stageNumber(), 0);
    }
}

TEST(GroundProbe, ClimbingToTheNextStageChangesStageWithoutDeathAndAFallKillsFirst) {
    RacerWorld w(FixtureLevel::Make());
    w.Start();
    CharacterController& c = w.PlayerCharacter();
    // Up: standing on stage 1's floor.
    w.Place(0, {0.0f, 2.0f, 14.0f});
    w.Step(3);
    EXPECT_EQ(c.stageNumber(), 1);
    // Going up logs the stage change and nothing else; a "death" entry here would mean the climb
    // was taken for a fall.
    EXPECT_EQ(w.log.order, (std::vector<std::string>{"stage 0 -> 1"}));
    EXPECT_FALSE(c.isDead());

    // Down: dropped onto stage 0's floor from stage 1, it dies, then reports the stage change.
    w.Place(0, {0.0f, 0.4f, 2.0f});
    w.Step(3);
    EXPECT_TRUE(c.isDead());
    EXPECT_EQ(c.stageNumber(), 0);
    EXPECT_EQ(c.currentBridgeStepIndex(), 0);
    // The log still holds the entry from the climb. The racer went from stage 1 to stage 0, yet
    // the last entry reads "0 -> 0", so its left number is the racer and not the stage left
    // behind. The order matters too: the death comes before the stage change.
    EXPECT_EQ(w.log.order, (std::vector<std::string>{"stage 0 -> 1", "death 0", "stage 0 -> 0"}));
    EXPECT_EQ(w.PlayerParts().animation->currentAnimation(), CharacterAnimationType::Death);
}

TEST(GroundProbe, WalkingOffTheLevelEndsInTheFallZone) {
    RacerWorld w(FixtureLevel::Make());
    w.Start();
    CharacterController& c = w.PlayerCharacter();
    // Four bricks and a shield give the fall something to take away, so that the checks for zero
    // bricks and no shield mean something.
    c.AddBrick(4);
    c.SetBooster(BoosterType::Shield);
    w.Place(0, {7.0f, 0.0f, 0.0f});
    w.joystick->SetScriptedInput({1.0f, 0.0f});
    // The floor ends at x 8 and the racer starts at 7 heading for larger x, so it has one unit to
    // walk before it drops; five seconds cover the walk and the fall.
    ASSERT_TRUE(w.StepUntil([&] { return c.isDead(); }, 5.0f));
    EXPECT_EQ(c.numberOfBricks(), 0);
    EXPECT_EQ(w.LooseBricks(-1), 4) << "the column scatters as neutral bricks";
    EXPECT_EQ(c.score(), -1);
    EXPECT_FALSE(w.PlayerParts().boosterManager->boostersObject->ActiveSelf());
    EXPECT_FALSE(w.PlayerParts().boosterManager->activeShield()) << "death turns the boosters off";
    EXPECT_EQ(w.PlayedCount("fall"), 1);
}

TEST(BrickPickup, OwnColourAndNeutralBricksAreCollectedOthersStay) {
    RacerWorld w(FixtureLevel::Make());
    w.Start();
    CharacterController& c = w.PlayerCharacter();
    w.Place(0, {0.0f, 0.0f, -3.0f});
    w.Step(2);
    // The second argument of LayBrick is the colour: 0 matches the player, 2 belongs to another
    // racer and -1 is neutral. The three bricks lie in one line along z, so a straight walk meets
    // them all.
    NewBrick* own = w.LayBrick({0.0f, 0.0f, -2.0f}, 0);
    NewBrick* other = w.LayBrick({0.0f, 0.0f, -1.0f}, 2);
    NewBrick* neutral = w.LayBrick({0.0f, 0.0f, 0.0f}, -1);
    w.joystick->SetScriptedInput({0.0f, 1.0f});
    // The last brick lies at z 0, so at z 1 the racer has passed all three.
    ASSERT_TRUE(w.StepUntil([&] { return c.Object().Position().z > 1.0f; }, 2.0f));
    EXPECT_EQ(c.numberOfBricks(), 2);
    EXPECT_FALSE(own->Object().ActiveSelf());
    EXPECT_TRUE(other->Object().ActiveSelf());
    EXPECT_FALSE(neutral->Object().ActiveSelf());
    EXPECT_EQ(w.PlayedCount("pickup"), 2);
    // One vibration of 20 for each of the two bricks taken; the brick left lying adds none.
    EXPECT_EQ(w.vibration.Vibrations(), (std::vector<long>{20, 20}));
    // The carried bricks take the racer's colour and fly to their slots in the column.
    w.StepSeconds(1.0f);
    const auto& carried = w.PlayerParts().brickHolder->bricks();
    ASSERT_EQ(carried.size(), 2u);
    const SceneObject& holder = w.PlayerParts().brickHolder->Object();
    // The brick at index 1 belongs one slot of 0.16 above the holder, measured along the holder's
    // own up direction.
    EXPECT_NEAR(glm::length(carried[1]->Object().Position() - (holder.Position() + holder.Up() * 0.16f)), 0.0f, 1e-3f);
}

TEST(BrickPickup, AnOpponentIgnoresAnotherColourButTakesNeutral) {
    RacerWorld w(FixtureLevel::Make(), RacerWorldOptions::Racers(false, 1));
    w.Start();
    w.playing = false;   // the agent stays put; the probe is called by hand
    CharacterController& c = *w.Racer(1).character;
    w.Place(1, {0.0f, 0.0f, -3.0f});
    w.Step(2);
    NewBrick* other = w.LayBrick({0.0f, 0.0f, -2.3f}, 0);
    w.Step();   // queries see the brick from the next physics step on
    w.playing = true;
    c.CheckAllCollision();
    w.playing = false;
    EXPECT_EQ(c.numberOfBricks(), 0);
    EXPECT_TRUE(other->Object().ActiveSelf());
    // The neutral brick goes on the same spot as the refused one, which still lies there. A count
    // of 1 afterwards therefore shows that only the neutral one was taken.
    w.LayBrick({0.0f, 0.0f, -2.3f}, -1);
    w.Step();
    w.playing = true;
    c.CheckAllCollision();
    EXPECT_EQ(c.numberOfBricks(), 1);
    EXPECT_EQ(w.PlayedCount("pickup"), 0) << "only the player's pickups are heard";
}

// The new count follows integer arithmetic with a floor of zero: 5 - 8 gives 0 and 7 / 2 gives 3.
// The sound follows the result and not just the operation, since doubling 0 bricks gains nothing
// and plays "gateNegative", while doubling 3 plays "gatePositive".
TEST(BrickGates, ChangeTheCountWithTheSoundOfTheirDirectionAndAreGoneAfterwards) {
    struct Case {
        int start;
        TypeOfOperation op;
        int number;
        int expected;
        const char* sound;
    };
    const Case cases[] = {
        {5, TypeOfOperation::Addition, 8, 13, "gatePositive"},
        {5, TypeOfOperation::Subtraction, 8, 0, "gateNegative"},
        {7, TypeOfOperation::Division, 2, 3, "gateNegative"},
        {0, TypeOfOperation::Multiplication, 2, 0, "gateNegative"},
        {3, TypeOfOperation::Multiplication, 2, 6, "gatePositive"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.start << " op " << static_cast<int>(k.op) << " " << k.number);
        LevelLayout l = FixtureLevel::Make();
        l.stages[0].gates.push_back({{0.0f, 0.0f, 1.0f}, 2.4f, 0.0f});
        RacerWorld w(l);
        w.Start();
        CharacterController& c = w.PlayerCharacter();
        BrickGate* gate = w.GetScene().FindComponent<BrickGate>();
        ASSERT_NE(gate, nullptr);
        // The gate's operation is set after Start, so that the case's values replace whatever the
        // level start gave it.
        gate->Init(k.op, k.number);
        c.AddBrick(k.start);
        // Handing out the starting bricks may leave traces of its own, so both records are emptied
        // to leave only what the gate causes.
        w.log.removed.clear();
        w.audio.Clear();
        w.Place(0, {0.0f, 0.0f, -1.0f});
        w.joystick->SetScriptedInput({0.0f, 1.0f});
        ASSERT_TRUE(w.StepUntil([&] { return c.Object().Position().z > 2.0f; }, 2.0f));
        EXPECT_EQ(c.numberOfBricks(), k.expected);
        EXPECT_EQ(w.Played(), std::vector<std::string>{k.sound});
        EXPECT_FALSE(gate->Object().ActiveSelf());
        // Removed bricks are logged one by one: 5 to 0 logs five and 7 to 3 logs four. A gate that
        // adds bricks would give a negative difference, which max turns into zero.
        const std::size_t removed = static_cast<std::size_t>(std::max(0, k.start - k.expected));
        EXPECT_EQ(w.log.removed.size(), removed);
    }
}

}   // namespace
}   // namespace br::test
