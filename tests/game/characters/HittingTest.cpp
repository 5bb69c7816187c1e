/*
 * Tests knock-downs: who falls on contact, how the victim flies, lands and gets up, what protects
 * it and how its bricks scatter. Many tests start from Duel, which sets up the player and one
 * opponent out of reach of each other, then either bring them together with Touch or call Hit
 * directly with a hitter's position and colour number. Stepping on takes the victim through its
 * states: a trigger collider in flight, solid again, standing up after a floor contact, free to
 * move. FallAllBricks is also tested alone.
 */
#include <algorithm>
#include <cmath>

#include "tests/game/characters/RacerWorld.h"

namespace br::test {
namespace {

// The player and opponent 1 on stage 0, the race stopped so that only contacts act.
struct Duel {
    RacerWorld w{FixtureLevel::Make(), RacerWorldOptions::Racers(true, 1)};
    RacerParts* player = nullptr;
    RacerParts* opponent = nullptr;

    Duel(int playerBricks, int opponentBricks) {
        w.Start();
        w.playing = false;
        player = &w.Racer(0);
        opponent = &w.Racer(1);
        w.Place(0, {0.0f, 0.0f, 0.0f});
        // 3 units apart, so the two do not meet while they settle and nobody is knocked down
        // before the test begins.
        w.Place(1, {3.0f, 0.0f, 0.0f});
        w.Step(3);
        player->character->AddBrick(playerBricks);
        opponent->character->AddBrick(opponentBricks);
        // Drops whatever the setup logged, so that a test counts only its own removals.
        w.log.removed.clear();
    }
    // Moves the opponent against the player from +x; returns once they touched.
    void Touch() {
        // The player must still be at x = 0: the centres are then 0.58 apart, and a single step is
        // enough for the contact to act.
        w.Place(1, {0.58f, 0.0f, 0.0f});
        w.Step();
    }
};

TEST(Hitting, ContactKnocksDownTheRacerWithFewerBricksUnlessThePlayerHasFewerThanFive) {
    struct Case {
        int playerBricks, opponentBricks;
        bool playerDown, opponentDown;
    };
    const Case cases[] = {
        {4, 9, false, false},   // the player below 5 is never knocked down
        {5, 9, true, false},
        {1, 0, false, true},    // an opponent has no lower limit
        {6, 6, false, false},   // equal counts: nothing on either side
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.playerBricks << " vs " << k.opponentBricks);
        // A new Duel for each row, because a knock-down empties a column and leaves its victim in
        // the hitting state.
        Duel d(k.playerBricks, k.opponentBricks);
        d.Touch();
        EXPECT_EQ(d.player->character->hitting(), k.playerDown);
        EXPECT_EQ(d.opponent->character->hitting(), k.opponentDown);
        // The fallen racer loses its whole column and the other keeps its own: 5 against 9 ends as
        // 0 and 9.
        EXPECT_EQ(d.player->character->numberOfBricks(), k.playerDown ? 0 : k.playerBricks);
        EXPECT_EQ(d.opponent->character->numberOfBricks(), k.opponentDown ? 0 : k.opponentBricks);
        // Holds the hitter's colour number: 1 for the opponent, 0 for the player. Since 0 is a
        // valid hitter, "not hit" is -1.
        EXPECT_EQ(d.player->character->hitColorNumber(), k.playerDown ? 1 : -1);
        EXPECT_EQ(d.opponent->character->hitColorNumber(), k.opponentDown ? 0 : -1);
    }
}

TEST(Hitting, TheKnockedDownPlayerScattersFliesAwayLandsAndStandsUp) {
    Duel d(5, 9);
    CharacterController& c = *d.player->character;
    d.Touch();
    ASSERT_TRUE(c.hitting());
    // Away from the opponent (at +x): horizontal 3, up 4.5 without the Push upgrade.
    const Vec3 v = d.player->body->Velocity();
    EXPECT_NEAR(v.x, -3.0f, 0.05f);
    EXPECT_NEAR(v.z, 0.0f, 0.05f);
    EXPECT_NEAR(v.y, 4.5f, 1e-3f);
    // A trigger collider reports overlaps but does not push back, so nothing solid stops the
    // flight at its start.
    EXPECT_TRUE(d.player->collider->IsTrigger());
    // Scattered bricks become neutral, number -1, and each of the five removals is logged for
    // racer 0 with the flag set.
    EXPECT_EQ(d.w.LooseBricks(-1), 5);
    ASSERT_EQ(d.w.log.removed.size(), 5u);
    for (const auto& r : d.w.log.removed) EXPECT_EQ(r, std::make_pair(0, true));
    EXPECT_TRUE(d.player->hitEffect->ActiveSelf());
    EXPECT_FALSE(d.player->boosterManager->boostersObject->ActiveSelf());
    EXPECT_EQ(d.player->animation->currentAnimation(), CharacterAnimationType::Fall);
    EXPECT_EQ(d.w.PlayedCount("hit"), 1);
    EXPECT_FALSE(c.CheckCanMove());

    // Solid again after 0.75 s; it has landed by then and stands up after its next floor contact.
    const double hitAt = d.w.GetScene().Time();
    ASSERT_TRUE(d.w.StepUntil([&] { return !d.player->collider->IsTrigger(); }, 2.0f));
    // Time passes in whole steps, so the change is noticed slightly late; 0.03 s allows for that.
    EXPECT_NEAR(d.w.GetScene().Time() - hitAt, 0.75, 0.03);
    ASSERT_TRUE(d.w.StepUntil([&] { return c.standingUp(); }, 2.0f));
    EXPECT_EQ(d.player->animation->currentAnimation(), CharacterAnimationType::StandUp);
    EXPECT_TRUE(d.player->groundHitEffect->ActiveSelf());
    EXPECT_NEAR(c.Object().Position().y, 0.0f, 0.05f);
    // 3 units per second over 0.75 s would be 2.25, so 1.5 leaves room for an earlier landing.
    EXPECT_LT(c.Object().Position().x, -1.5f);
    const double upAt = d.w.GetScene().Time();
    ASSERT_TRUE(d.w.StepUntil([&] { return !c.hitting(); }, 2.0f));
    // Standing up takes its own 0.75 s, counted from the floor contact and not from the hit.
    EXPECT_NEAR(d.w.GetScene().Time() - upAt, 0.75, 0.03);
    EXPECT_FALSE(c.standingUp());
    // The race runs again before the check, so that only a leftover of the knock-down could still
    // hold the racer.
    d.w.playing = true;
    EXPECT_TRUE(c.CheckCanMove());
}

// High up the level the racer still flies, lands and stands up upright, facing back along
// its flight (towards the one who hit it).
TEST(Hitting, OnAHighStageTheRacerLandsAndStandsUpright) {
    RacerWorld w(FixtureLevel::Make(3, 10, 8));
    w.Start();
    CharacterController& c = w.PlayerCharacter();
    // The 10 repeats the second argument of Make above; if they differ, the height is not that of
    // the stage's floor.
    w.Place(0, {0.0f, FixtureLevel::FloorY(2, 10), FixtureLevel::FloorFront(2) + 5.0f});
    w.Step(3);
    c.AddBrick(6);
    c.Hit(c.Object().Position() + Vec3(1.0f, 0.0f, 0.0f), 1);
    w.Step(5);
    // The dot product of two unit vectors is the cosine of the tilt, so 1 means upright. It is
    // checked in flight and again after standing up, since either turn could tip the racer over.
    EXPECT_NEAR(glm::dot(c.Object().Up(), math::kUp), 1.0f, 1e-4f);
    EXPECT_NEAR(c.Object().Forward().x, 1.0f, 1e-3f) << "it faces the hitter while flying off";
    ASSERT_TRUE(w.StepUntil([&] { return !c.hitting(); }, 4.0f));
    EXPECT_NEAR(glm::dot(c.Object().Up(), math::kUp), 1.0f, 1e-4f);
    EXPECT_NEAR(c.Object().Position().y, FixtureLevel::FloorY(2, 10), 0.02f);
    EXPECT_EQ(c.stageNumber(), 2);
}

TEST(Hitting, PushPowerScalesTheFlightAndTheTimeAsATrigger) {
    Duel d(5, 9);
    CharacterController& c = *d.player->character;
    c.SetAdditionalHitPower(2.0f);   // p = 5
    // The hitter is behind, at -z, so the flight goes to +z. With p = 5 the horizontal speed is p,
    // the upward speed 1.5 p = 7.5 and the trigger time p / 4 = 1.25 s; without the upgrade p is
    // 3, giving 3, 4.5 and 0.75 s.
    c.Hit(c.Object().Position() + Vec3(0.0f, 0.0f, -1.0f), 1);
    const Vec3 v = d.player->body->Velocity();
    EXPECT_NEAR(v.z, 5.0f, 1e-3f);
    EXPECT_NEAR(v.y, 7.5f, 1e-3f);
    const double at = d.w.GetScene().Time();
    ASSERT_TRUE(d.w.StepUntil([&] { return !d.player->collider->IsTrigger(); }, 3.0f));
    EXPECT_NEAR(d.w.GetScene().Time() - at, 1.25, 0.03);
}

TEST(Hitting, FromTheSamePointTheRacerGoesStraightUp) {
    Duel d(5, 9);
    CharacterController& c = *d.player->character;
    // The direction away from the hitter has zero length here, and normalising it would give NaN.
    // The horizontal speed must be exactly 0 while the upward speed stays as usual.
    c.Hit(c.Object().Position(), 1);
    const Vec3 v = d.player->body->Velocity();
    EXPECT_FLOAT_EQ(v.x, 0.0f);
    EXPECT_FLOAT_EQ(v.z, 0.0f);
    EXPECT_NEAR(v.y, 4.5f, 1e-3f);
}

TEST(Hitting, ShieldFistOrAlreadyDownRefuseTheKnockDown) {
    enum class Guard { Shield, Fist, AlreadyDown };
    for (Guard g : {Guard::Shield, Guard::Fist, Guard::AlreadyDown}) {
        SCOPED_TRACE(static_cast<int>(g));
        Duel d(5, 9);
        CharacterController& c = *d.player->character;
        if (g == Guard::Shield) c.SetBooster(BoosterType::Shield);
        if (g == Guard::Fist) c.SetBooster(BoosterType::Fist);
        if (g == Guard::AlreadyDown) {
            // The first hit comes from colour 2 and the one under test from colour 1, so a refused
            // second hit shows as a number that stays 2. The log is cleared afterwards because
            // this first fall did scatter bricks.
            c.Hit(c.Object().Position() + Vec3(1.0f, 0.0f, 0.0f), 2);
            ASSERT_TRUE(c.hitting());
            d.w.log.removed.clear();
        }
        c.Hit(c.Object().Position() + Vec3(0.0f, 0.0f, 1.0f), 1);
        EXPECT_EQ(c.hitting(), g == Guard::AlreadyDown);
        EXPECT_EQ(c.hitColorNumber(), g == Guard::AlreadyDown ? 2 : -1);
        EXPECT_TRUE(d.w.log.removed.empty());
    }
}

TEST(Hitting, ARacerHigherUpItsBridgeCannotBeKnockedDown) {
    LevelLayout l = FixtureLevel::Make();
    RacerWorld w(l);
    w.Start();
    CharacterController& c = w.PlayerCharacter();
    c.AddBrick(8);
    // Lays the bridge in the racer's colour without spending its bricks, so it still has all 8 to
    // lose.
    for (int i = 0; i < 10; ++i) w.Step(0, 1, i).SetStep(0);
    // Steps are 0.5 deep from z = 6, and 0.25 more is the middle of one: step 3 gives z = 7.75.
    // Its top is at 4 * 0.2 = 0.8.
    w.Place(0, {-2.0f, 0.8f, 6.0f + 3 * 0.5f + 0.25f});   // on step 3
    w.Step(3);
    // Without standing on that step the refusal below would prove nothing, so the test stops here.
    ASSERT_EQ(c.currentBridgeStepIndex(), 3);
    c.Hit(c.Object().Position() + Vec3(1.0f, 0.0f, 0.0f), 1);
    EXPECT_FALSE(c.hitting());
    EXPECT_EQ(c.numberOfBricks(), 8);
}

// Reset starts the racer's next level on the floor: the index of the step it ended on must not
// shelter it there.
TEST(Hitting, AfterAResetARacerThatEndedHighOnABridgeCanBeKnockedDownOnTheFloor) {
    RacerWorld w(FixtureLevel::Make());
    w.Start();
    CharacterController& c = w.PlayerCharacter();
    c.AddBrick(8);
    for (int i = 0; i < 10; ++i) w.Step(0, 1, i).SetStep(0);
    // By the same sum as for step 3: z = 9.75, height 8 * 0.2 = 1.6.
    w.Place(0, {-2.0f, 1.6f, 6.0f + 7 * 0.5f + 0.25f});   // on step 7
    w.Step(3);
    ASSERT_EQ(c.currentBridgeStepIndex(), 7);
    c.Reset();
    // Checked before the racer is moved, so it is Reset that clears the index and not a later
    // contact with the floor.
    EXPECT_EQ(c.currentBridgeStepIndex(), 0);
    w.Place(0, {0.0f, 0.0f, 0.0f});
    w.Step(3);
    c.AddBrick(8);
    c.Hit(c.Object().Position() + Vec3(1.0f, 0.0f, 0.0f), 1);
    EXPECT_TRUE(c.hitting());
    EXPECT_EQ(c.numberOfBricks(), 0);
}

// The race report counts knock-downs per racer, and which of them a computer opponent dealt.
TEST(Hitting, KnockDownsAreCountedByWhoDealtThemUntilTheNextReset) {
    struct Case {
        const char* name;
        int victim;
        int hitter;
        bool refused;   // the victim carries a shield
        int knockDowns, byOpponent;
    };
    // The hitter is only a colour number: 2 and 3 have no racer in a Duel. Number 0 is the player,
    // so its hits count as knock-downs but not as dealt by an opponent.
    const Case cases[] = {
        {"player by opponent", 0, 1, false, 1, 1},
        {"opponent by player", 1, 0, false, 1, 0},
        {"opponent by opponent", 1, 2, false, 1, 1},
        {"refused", 0, 3, true, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Equal columns, so a chance contact would knock nobody down and only the direct hits are
        // counted.
        Duel d(6, 6);
        CharacterController& victim = k.victim == 0 ? *d.player->character : *d.opponent->character;
        if (k.refused) victim.SetBooster(BoosterType::Shield);
        victim.Hit(victim.Object().Position() + Vec3(1.0f, 0.0f, 0.0f), k.hitter);
        EXPECT_EQ(victim.knockDowns(), k.knockDowns);
        EXPECT_EQ(victim.knockedDownByOpponent(), k.byOpponent);
        // Stood up and knocked down again: it adds up.
        if (!k.refused) {
            // It has to be up again first, since a hit on a racer that is down is refused and
            // would not be counted.
            ASSERT_TRUE(d.w.StepUntil([&] { return !victim.hitting(); }, 4.0f));
            victim.AddBrick(6);
            victim.Hit(victim.Object().Position() + Vec3(1.0f, 0.0f, 0.0f), k.hitter);
            EXPECT_EQ(victim.knockDowns(), 2 * k.knockDowns);
            EXPECT_EQ(victim.knockedDownByOpponent(), 2 * k.byOpponent);
        }
        // In the rows that were not refused, the victim is still down from its second hit when
        // Reset clears both counts.
        victim.Reset();
        EXPECT_EQ(victim.knockDowns(), 0);
        EXPECT_EQ(victim.knockedDownByOpponent(), 0);
    }
}

TEST(Hitting, AKnockedDownRacerTouchingAnotherRacerDoesNotStandUp) {
    Duel d(5, 9);
    CharacterController& c = *d.player->character;
    c.Hit(c.Object().Position() + Vec3(0.0f, 0.0f, 1.0f), 1);
    // Waits until the collider is solid, because as a trigger it would make no ordinary contact
    // with the opponent.
    ASSERT_TRUE(d.w.StepUntil([&] { return !d.player->collider->IsTrigger(); }, 2.0f));
    // Still in the air: bring the opponent against it.
    ASSERT_GT(c.Object().Position().y, 0.3f);
    const Vec3 at = c.Object().Position();
    // With its agent off and its body kinematic the opponent hangs where it is placed, neither
    // pulled back to the ground nor falling, so the contact happens in the air.
    d.opponent->agent->SetEnabled(false);
    d.w.Place(1, at + Vec3(0.5f, -0.2f, 0.0f));
    d.opponent->body->SetKinematic(true);
    d.w.Step();
    EXPECT_TRUE(c.hitting());
    EXPECT_FALSE(c.standingUp());
}

TEST(Scatter, AColumnOfThreeFallsAsNeutralBricksAboveTheBottomBrick) {
    RacerWorld w(FixtureLevel::Make());
    w.Start();
    CharacterController& c = w.PlayerCharacter();
    w.Place(0, {0.0f, 0.0f, 0.0f});
    w.Step(2);
    c.AddBrick(3);
    w.StepSeconds(1.0f);   // the bricks reach their slots
    // Read before the scatter, which empties the column; the expected places are measured from
    // this brick.
    const Vec3 bottom = w.PlayerParts().brickHolder->bricks().front()->Object().Position();
    w.log.removed.clear();
    c.FallAllBricks();
    std::vector<NewBrick*> fallen;
    for (SceneObject* child : w.level->GetNeutralBrickParent(0)->Children())
        if (NewBrick* b = child->GetComponent<NewBrick>(); b && child->ActiveSelf()) fallen.push_back(b);
    ASSERT_EQ(fallen.size(), 3u);
    // No step runs after the scatter, so the heights are still exact: 1.0, 1.2 and 1.4 above the
    // bottom brick. This relies on the children being in the order they fell.
    for (std::size_t i = 0; i < 3; ++i) {
        const Vec3 p = fallen[i]->Object().Position();
        EXPECT_NEAR(p.y, bottom.y + 1.0f + 0.2f * static_cast<float>(i), 1e-4f);
        EXPECT_LE(std::abs(p.x - bottom.x), 0.5f);
        EXPECT_LE(std::abs(p.z - bottom.z), 0.25f);
        EXPECT_EQ(fallen[i]->brickNumber(), -1);
        // Not kinematic, so that physics lets the bricks drop from there.
        EXPECT_FALSE(fallen[i]->myRigidbody->IsKinematic());
    }
    EXPECT_EQ(c.numberOfBricks(), 0);
    EXPECT_EQ(w.log.removed, (std::vector<std::pair<int, bool>>(3, {0, true})));
    // Scattering nothing does nothing.
    c.FallAllBricks();
    EXPECT_EQ(w.log.removed.size(), 3u);
}

}   // namespace
}   // namespace br::test
