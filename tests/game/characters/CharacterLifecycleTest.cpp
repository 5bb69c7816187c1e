/*
 * Covers what happens to a racer around the race itself: reset, death, score, pickups and the loss
 * of its navigation mesh. Tests that need one exact contact turn playing off, place the racer,
 * step once so that physics knows the new position, then turn playing on for a single direct call
 * to CheckAllCollision. Pickup tests run once with only a player, in slot 0, and once with only an
 * opponent, in slot 1.
 */
#include "game/boosters/MagnetController.h"
#include "game/economy/ChestKey.h"
#include "game/economy/ChestKeyManager.h"
#include "tests/game/characters/RacerWorld.h"

namespace br::test {
namespace {

TEST(CharacterLifecycle, ResetPutsTheRacerBackAtItsStartWithNothingLeft) {
    LevelLayout l = FixtureLevel::Make();
    // The trampoline is there only to get a jump under way that Reset must cut short.
    PropLayout pad;
    pad.type = PropType::Trampoline;
    pad.position = {0.0f, 0.0f, 1.0f};
    pad.end = {0.0f, 2.0f, 14.0f};
    l.stages[0].props.push_back(pad);
    RacerWorld w(l);
    w.Start();
    RacerParts& r = w.PlayerParts();
    CharacterController& c = *r.character;
    c.AddBrick(6);
    c.Hit(c.Object().Position() + Vec3(0.0f, 0.0f, -1.0f), 2);
    w.Step(3);
    ASSERT_EQ(c.hitColorNumber(), 2);
    // The knockdown must be over before the racer can walk onto the pad.
    ASSERT_TRUE(w.StepUntil([&] { return !c.hitting(); }, 4.0f));
    c.SetBooster(BoosterType::Shield);
    // Mid-jump when the level resets.
    w.Place(0, {0.0f, 0.0f, -1.0f});
    w.Step(2);
    w.joystick->SetScriptedInput({0.0f, 1.0f});
    // moving() turning true means the jump has begun. The stick is released right after, so that
    // input cannot explain any later movement.
    ASSERT_TRUE(w.StepUntil([&] { return c.moving(); }, 3.0f));
    w.joystick->SetScriptedInput({0.0f, 0.0f});
    c.AddBrick(3);
    // Cleared after the three bricks are added, so the log checked below holds just the three
    // removals made by Reset.
    w.log.removed.clear();

    c.Reset();
    // Relative to its parent, so zero is the racer's own start and not the world's origin.
    EXPECT_EQ(c.Object().LocalPosition(), Vec3(0.0f));
    EXPECT_TRUE(math::RotationsEqual(c.Object().LocalRotation(), math::kIdentity));
    EXPECT_EQ(c.stageNumber(), 0);
    EXPECT_EQ(c.targetY(), 0.0f);
    EXPECT_EQ(c.hitColorNumber(), -1);
    EXPECT_EQ(c.characterBottom(), "");
    EXPECT_FALSE(c.isDead());
    EXPECT_FALSE(r.boosterManager->activeShield());
    EXPECT_EQ(r.animation->currentAnimation(), CharacterAnimationType::Idle);
    EXPECT_EQ(c.numberOfBricks(), 0);
    EXPECT_EQ(w.log.removed, (std::vector<std::pair<int, bool>>(3, {0, false})));
    // The jump that was under way does not carry the racer off again.
    EXPECT_FALSE(c.moving());
    EXPECT_FALSE(r.body->IsKinematic());
    w.playing = false;
    // Gives a leftover jump time to show itself; it would carry the racer far beyond the 0.3
    // allowed below.
    w.StepSeconds(1.5f);
    // (The bricks it scattered when knocked down lie around the start and may nudge it.)
    EXPECT_LT(glm::length(c.Object().Position() - w.starts[0]->Position()), 0.3f);
}

TEST(CharacterLifecycle, AnOpponentsAgentIsOffDuringResetAndOnAfterwards) {
    RacerWorld w(FixtureLevel::Make(), RacerWorldOptions::Racers(false, 1));
    w.Start();
    RacerParts& r = w.Racer(1);
    w.StepSeconds(1.0f);
    r.character->Reset();
    EXPECT_TRUE(r.agent->Enabled());
    // Enabled is checked straight after Reset, but being on the mesh only after a step.
    w.Step();
    EXPECT_TRUE(r.agent->IsOnNavMesh());
    EXPECT_LT(glm::length(r.root->Position() - w.starts[1]->Position()), 0.05f);
}

TEST(CharacterLifecycle, DeathOnADeadRacerReportsAgainButScattersNothingMore) {
    RacerWorld w(FixtureLevel::Make());
    w.Start();
    CharacterController& c = w.PlayerCharacter();
    c.AddBrick(3);
    // Near the side of the floor, so that walking in +x takes the racer over the edge.
    w.Place(0, {7.0f, 0.0f, 0.0f});
    w.joystick->SetScriptedInput({1.0f, 0.0f});
    ASSERT_TRUE(w.StepUntil([&] { return c.isDead(); }, 5.0f));
    // Taken after the first death, so it already includes the bricks that one scattered.
    const std::size_t removed = w.log.removed.size();
    // Still inside the fall zone: a second touch of it dies again.
    w.Place(0, c.Object().Position() + Vec3(0.0f, 6.0f, 0.0f));
    ASSERT_TRUE(w.StepUntil([&] { return w.log.deaths.size() == 2; }, 5.0f));
    EXPECT_EQ(w.log.removed.size(), removed);
    // A dead racer's score is -1, however far it got.
    EXPECT_EQ(c.score(), -1);
}

TEST(CharacterLifecycle, ScoreCountsStagesAsHundredBricks) {
    RacerWorld w(FixtureLevel::Make(3, 10, 8));
    w.Start();
    CharacterController& c = w.PlayerCharacter();
    w.Place(0, {0.0f, FixtureLevel::FloorY(2, 10), FixtureLevel::FloorFront(2) + 2.0f});
    w.Step(3);
    c.AddBrick(7);
    EXPECT_EQ(c.stageNumber(), 2);
    // Stage index 2 counts 2 * 100, plus the 7 bricks carried.
    EXPECT_EQ(c.score(), 207);
}

TEST(ChestKeys, ThePlayerPicksAKeyUpOpponentsWalkThrough) {
    for (bool player : {true, false}) {
        SCOPED_TRACE(player);
        RacerWorld w(FixtureLevel::Make(), RacerWorldOptions::Racers(player, player ? 0 : 1));
        ChestKeyManager* keys = w.Refs().economy.chestKeyManager;
        w.Start();
        const int slot = player ? 0 : 1;
        CharacterController& c = *w.Racer(slot).character;
        w.playing = false;
        w.Place(slot, {0.0f, 0.0f, 0.0f});
        SceneObject& key = w.GetScene().CreateObject("Key", w.levelParent);
        key.SetTag("ChestKey");
        key.SetPosition({0.0f, 0.0f, 0.55f});
        key.AddComponent<Collider>().SetBox({0.4f, 0.6f, 0.2f}, {0.0f, 0.3f, 0.0f});
        // A trigger reports the contact without blocking the racer.
        key.GetComponent<Collider>()->SetTrigger(true);
        key.AddComponent<ChestKey>();
        // The key is created after the scene was assembled, so it is brought in before the step
        // that has to see its collider.
        w.GetScene().FlushCreated();
        w.Step();
        w.playing = true;
        c.CheckAllCollision();
        w.playing = false;
        EXPECT_EQ(keys->numberOfKey(), player ? 1 : 0);
        // The object can still be asked here, because a destroyed one remains until the next tick.
        EXPECT_EQ(key.IsDestroyed(), player);
    }
}

TEST(MagnetPad, ThePlayerStandingOnAFreePadGetsAMagnetAndThePadGoes) {
    for (bool player : {true, false}) {
        SCOPED_TRACE(player);
        LevelLayout l = FixtureLevel::Make();
        PropLayout pad;
        pad.type = PropType::Magnet;
        pad.position = {0.0f, 0.0f, 2.0f};
        l.stages[0].props.push_back(pad);
        RacerWorld w(l, RacerWorldOptions::Racers(player, player ? 0 : 1));
        w.Start();
        const int slot = player ? 0 : 1;
        RacerParts& r = w.Racer(slot);
        // This is the pad lying in the level; the racer's own magnet is r.magnet.
        MagnetController* magnet = w.GetScene().FindComponent<MagnetController>();
        ASSERT_NE(magnet, nullptr);
        w.playing = false;
        w.Place(slot, {0.0f, 0.0f, 2.0f});
        w.Step();
        w.playing = true;
        r.character->CheckAllCollision();
        w.playing = false;
        EXPECT_EQ(r.magnet->isActive(), player);
        // The pad is switched off and not destroyed, so its pointer stays good.
        EXPECT_EQ(magnet->Object().ActiveSelf(), !player);
    }
}

TEST(NavigationRebuild, AnOpponentLandingOffTheMeshAsksTheLevelToRebuildIt) {
    RacerWorld w(FixtureLevel::Make(), RacerWorldOptions::Racers(false, 1));
    w.Start();
    RacerParts& r = w.Racer(1);
    // Start has its own builds, so only an increase over this count shows a rebuild.
    const int builds = w.navMeshBuilds;
    w.surface->RemoveData();
    ASSERT_FALSE(r.character->CheckAgent());
    // Placed a little above the floor, because it is the landing that makes the racer check its
    // agent and ask for the mesh.
    w.Place(1, {0.0f, 0.6f, 0.0f});
    ASSERT_TRUE(w.StepUntil([&] { return w.navMeshBuilds > builds; }, 2.0f));
    EXPECT_TRUE(w.surface->HasData());
}

}   // namespace
}   // namespace br::test
