/*
 * Grants boosters to the player's racer through SetBooster and checks the effects in a running
 * physics world: bricks taken, opponents knocked down, coins, looks, sound and vibration.
 * BoosterWorld brings the race to a known state; a test then lays bricks or places an opponent and
 * runs a few steps. The steps matter because the magnet and the fist work through the physics
 * probe, while the brick and coin boosters act inside the call. Reset and the podium end what is
 * active.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "game/economy/CurrencyObject.h"
#include "game/economy/CurrencyObjectManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/characters/RacerWorld.h"

namespace br::test {
namespace {

// The player at the origin of stage 0, facing +z, the race running but the stick idle: each
// physics step runs the forward probe and with it the boosters.
struct BoosterWorld {
    RacerWorld w;
    RacerParts* player = nullptr;

    // The number of opponents is fixed here because the level and its racers are built with the
    // world. player points into w and is valid as long as w is.
    explicit BoosterWorld(int opponents = 0) : w(FixtureLevel::Make(), RacerWorldOptions::Racers(true, opponents)) {
        w.Start();
        player = &w.Racer(0);
        w.Place(0, {0.0f, 0.0f, 0.0f});
        w.Step(2);
        // Starting the race may already leave entries in the recorders. Clearing them last makes
        // later counts cover only what the test itself causes.
        w.audio.Clear();
        w.vibration.Clear();
    }
};

TEST(MagnetBooster, ANormalMagnetPullsInMatchingAndNeutralBricksWithinItsReach) {
    BoosterWorld b;
    CharacterController& c = *b.player->character;
    c.SetBooster(BoosterType::Magnet);
    EXPECT_FLOAT_EQ(b.player->magnet->radius, 1.5f);
    // The distances are about 1.3 for this brick and 1.8 for the neutral one. Both are taken
    // although the radius is 1.5, so the reach goes somewhat beyond the bare radius; 2.6 lies
    // outside it.
    NewBrick* own = b.w.LayBrick({1.2f, 0.0f, -0.5f}, 0);
    NewBrick* neutral = b.w.LayBrick({0.0f, 0.0f, -1.8f}, -1);
    // At 1.2 this brick is closer than the two that are taken, so only its colour can keep it on
    // the floor.
    NewBrick* other = b.w.LayBrick({-1.2f, 0.0f, 0.0f}, 2);
    NewBrick* far = b.w.LayBrick({0.0f, 0.0f, 2.6f}, 0);
    b.w.Step(2);
    EXPECT_EQ(c.numberOfBricks(), 2);
    EXPECT_FALSE(own->Object().ActiveSelf());
    EXPECT_FALSE(neutral->Object().ActiveSelf());
    EXPECT_TRUE(other->Object().ActiveSelf());
    EXPECT_TRUE(far->Object().ActiveSelf());
}

TEST(MagnetBooster, ASecondMagnetMakesItStrongAThirdChangesNothingAndResetStartsOver) {
    BoosterWorld b;
    CharacterController& c = *b.player->character;
    MagnetBooster& magnet = *b.player->magnet;
    SceneObject* look = magnet.scaleTransforms.front();
    c.SetBooster(BoosterType::Magnet);
    EXPECT_TRUE(magnet.isActive());
    EXPECT_FALSE(magnet.magnetObject2->ActiveSelf());
    EXPECT_EQ(look->LocalScale(), Vec3(1.0f));
    c.SetBooster(BoosterType::Magnet);
    // The second grant doubles the radius from 1.5 to 3.0 and the look from 1 to 2. The third must
    // leave 3.0 as it is rather than go on growing.
    EXPECT_FLOAT_EQ(magnet.radius, 3.0f);
    EXPECT_EQ(look->LocalScale(), Vec3(2.0f));
    EXPECT_TRUE(magnet.magnetObject2->ActiveSelf());
    c.SetBooster(BoosterType::Magnet);
    EXPECT_FLOAT_EQ(magnet.radius, 3.0f);

    // The strong magnet reaches the brick the normal one left.
    NewBrick* far = b.w.LayBrick({0.0f, 0.0f, 2.6f}, 0);
    b.w.Step(2);
    EXPECT_FALSE(far->Object().ActiveSelf());

    b.player->boosterManager->Reset();
    EXPECT_FALSE(magnet.isActive());
    // After a reset the next grant counts as the first again and gives 1.5; a leftover count would
    // give 3.0.
    c.SetBooster(BoosterType::Magnet);
    EXPECT_FLOAT_EQ(magnet.radius, 1.5f);
    EXPECT_EQ(look->LocalScale(), Vec3(1.0f));
}

TEST(MagnetBooster, WithoutTheBoosterTheSweepTakesNothing) {
    BoosterWorld b;
    // The same spot from which the magnet takes a brick in the first test, so the missing booster
    // is the only difference.
    NewBrick* own = b.w.LayBrick({1.2f, 0.0f, -0.5f}, 0);
    b.w.Step(2);
    EXPECT_TRUE(own->Object().ActiveSelf());
    EXPECT_EQ(b.player->character->numberOfBricks(), 0);
}

TEST(FistBooster, TheFistKnocksDownTheRacersItTouchesButNotAShieldedOneNorItsOwner) {
    for (bool shielded : {false, true}) {
        SCOPED_TRACE(shielded);
        // Each pass gets its own world, so neither a shield nor a fall carries over from the
        // other.
        BoosterWorld b(1);
        RacerParts& opponent = b.w.Racer(1);
        CharacterController& c = *b.player->character;
        c.SetBooster(BoosterType::Fist);
        if (shielded) opponent.character->SetBooster(BoosterType::Shield);
        // The three bricks make the outcome measurable: a racer knocked down drops to 0, a
        // shielded one keeps all 3.
        opponent.character->AddBrick(3);
        // About 1.04 from the player and on its +x side, so a push away from the fist's owner
        // shows as positive x velocity.
        b.w.Place(1, {1.0f, 0.0f, -0.3f});
        b.w.Step(2);
        EXPECT_EQ(opponent.character->hitting(), !shielded);
        EXPECT_EQ(opponent.character->numberOfBricks(), shielded ? 3 : 0);
        EXPECT_FALSE(c.hitting());
        if (!shielded) {
            // The racer that was hit keeps the colour number of the one who hit it, here the
            // player's 0.
            EXPECT_EQ(opponent.character->hitColorNumber(), 0);
            EXPECT_GT(opponent.body->Velocity().x, 2.0f) << "away from the fist's owner";
        }
    }
}

TEST(CharacterBoosters, BrickAndCoinBoostersActAtOnce) {
    BoosterWorld b;
    CharacterController& c = *b.player->character;
    c.AddBrick(3);
    c.SetBooster(BoosterType::Brick);
    // 3 bricks plus the booster's 20, with no physics step in between.
    EXPECT_EQ(c.numberOfBricks(), 23);
}

TEST(CharacterBoosters, TheCoinBoosterAddsTwoHundredAndSendsTwentyOneCoins) {
    BoosterWorld b;
    SceneObject& flyingParent = b.w.Refs().economy.currencyObjectManager->Object();
    // The parent has to start empty, or the 21 children counted below could include coins from
    // elsewhere.
    ASSERT_EQ(flyingParent.ChildCount(), 0u);
    const int before = b.w.coins->numberOfCoins();
    b.player->character->SetBooster(BoosterType::Coin);
    EXPECT_EQ(b.w.coins->numberOfCoins(), before + 200);
    EXPECT_EQ(flyingParent.ChildCount(), 21u);
}

// The coins burst where the player sees the racer, projected to the screen, not from the
// screen's corner.
TEST(CharacterBoosters, TheCoinBoostersCoinsBurstFromTheRacerOnTheScreen) {
    BoosterWorld b;
    ASSERT_NE(b.w.camera.camera, nullptr);
    SceneObject& flyingParent = b.w.Refs().economy.currencyObjectManager->Object();
    b.w.Step(30);   // the camera settles behind the racer
    // Aims 1.5 above the racer's root and is taken before the grant, so the expected point doesn't
    // depend on the coins.
    const Vec3 racer = b.w.camera.camera->WorldToScreenPoint(b.player->root->Position() + Vec3(0.0f, 1.5f, 0.0f));
    // A point behind the camera also projects to some x and y, but these would say nothing about
    // where the racer is seen.
    ASSERT_GT(racer.z, 0.0f);   // in front of the camera
    // Keeps the test meaningful: coins may lie up to 150 + 60 = 210 from the racer, so with the
    // racer more than 300 from the corner, a coin starting at the corner fails.
    ASSERT_GT(glm::length(Vec2(racer)), 300.0f) << "the racer should not stand in the screen's corner";
    ASSERT_EQ(flyingParent.ChildCount(), 0u);
    b.player->character->SetBooster(BoosterType::Coin);
    ASSERT_EQ(flyingParent.ChildCount(), 21u);
    for (const SceneObject* coin : flyingParent.Children())
        EXPECT_LT(glm::distance(Vec2(coin->Position()), Vec2(racer)), 150.0f + 60.0f)
            << "a coin starts at " << coin->Position().x << ", " << coin->Position().y;
}

// Each booster's look has a material of its own colour; the shield's is see-through, so the
// racer shows inside it on every floor. None darkens the floor with a shadow.
TEST(CharacterBoosters, EachLookHasItsOwnColouredMaterialAndTheShieldIsSeeThrough) {
    BoosterWorld b;
    struct Case {
        const char* name;
        const SceneObject* look;
        bool seeThrough;
    };
    const Case cases[] = {
        {"magnet", b.player->magnet->boosterObjects.front(), false},
        {"strong magnet", b.player->magnet->magnetObject2, false},
        {"shield", b.player->shield->boosterObjects.front(), true},
        {"fist", b.player->fist->boosterObjects.front(), false},
    };
    std::vector<Color> colours;
    for (const Case& c : cases) {
        ASSERT_NE(c.look, nullptr) << c.name;
        const MeshRenderer* r = c.look->GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr) << c.name;
        const std::shared_ptr<Material> m = r->SharedMaterial();
        ASSERT_NE(m, nullptr) << c.name << " has no material";
        const Color& k = m->mainColor;
        // The gap between the strongest and the weakest channel measures how coloured the material
        // is. Grey gives 0, while for example (0.9, 0.5, 0.2) gives 0.7.
        EXPECT_GT(std::max({k.r, k.g, k.b}) - std::min({k.r, k.g, k.b}), 0.3f) << c.name << " is not coloured";
        if (c.seeThrough) {
            EXPECT_GT(k.a, 0.1f) << c.name;
            EXPECT_LT(k.a, 0.6f) << c.name;
        } else {
            EXPECT_EQ(k.a, 1.0f) << c.name;
        }
        EXPECT_FALSE(r->castShadows) << c.name;
        // Filled in the order of the cases, so index 0 is the magnet and index 1 the strong magnet
        // in the comparison after the loop.
        colours.push_back(k);
    }
    EXPECT_NE(colours[0], colours[1]);   // the strong magnet's ring stands out from the magnet
}

TEST(CharacterBoosters, EveryGrantIsHeardAndFeltEvenARepeatedShield) {
    BoosterWorld b;
    CharacterController& c = *b.player->character;
    c.SetBooster(BoosterType::Shield);
    // The shield is already on and stays on, but the grant must still be heard and felt, which
    // makes three of each with the fist.
    c.SetBooster(BoosterType::Shield);
    c.SetBooster(BoosterType::Fist);
    EXPECT_EQ(b.w.PlayedCount("booster"), 3);
    EXPECT_EQ(b.w.vibration.Vibrations(), (std::vector<long>{25, 25, 25}));
    EXPECT_TRUE(b.player->boosterManager->activeShield());
    b.player->boosterManager->Reset();
    EXPECT_FALSE(b.player->boosterManager->activeShield());
    EXPECT_FALSE(b.player->shield->boosterObjects.front()->ActiveSelf());
}

TEST(CharacterBoosters, ThePodiumTurnsTheBoostersOff) {
    BoosterWorld b;
    CharacterController& c = *b.player->character;
    c.SetBooster(BoosterType::Shield);
    c.SetWinnerPosition({0.0f, 0.0f, 2.0f}, true);
    EXPECT_FALSE(b.player->boosterManager->activeShield());
    EXPECT_EQ(b.player->animation->currentAnimation(), CharacterAnimationType::Victory);
    // The racer faced +z before; 180 degrees about y turns it round to face -z.
    EXPECT_NEAR(math::EulerAngles(c.Object().Rotation()).y, 180.0f, 0.01f);
    EXPECT_EQ(c.characterBottom(), "");
}

}   // namespace
}   // namespace br::test
