/*
 * Checks what a racer shows and what it plays. The animation tests start with the plain mapping
 * from a requested animation and a ground name to the one shown, then cover firing a trigger only
 * on a change, then a racer climbing in a running world. The sound tests rest on a single lock per
 * racer: a sound that plays closes it for a time of its own, and sounds asked for meanwhile are
 * dropped, while vibrations still go through. The world records clips and vibrations, and the
 * tests step its time to either side of the lock's end.
 */
#include "tests/game/characters/RacerWorld.h"

namespace br::test {
namespace {

using A = CharacterAnimationType;

// Only on a ladder do Idle and Walk lead to different results. On Null both become Fall and on
// Slide both become Slide, while a name without a rule, the empty one included, leaves the request
// as it is.
TEST(CharacterAnimation, IdleAndWalkAreCorrectedByTheGroundOthersPassAsAsked) {
    struct Case {
        A asked;
        const char* ground;
        A shown;
    };
    const Case cases[] = {
        {A::Idle, "Ladder", A::IdleLadder},
        {A::Walk, "Ladder", A::ClimbLadder},
        {A::Idle, "Trampoline", A::Fall},
        {A::Walk, "Fan", A::Fall},
        {A::Idle, "Null", A::Fall},
        {A::Walk, "Null", A::Fall},
        {A::Idle, "Slide", A::Slide},
        {A::Walk, "Slide", A::Slide},
        {A::Idle, "Ground", A::Idle},
        {A::Walk, "BridgeStep", A::Walk},
        {A::Walk, "", A::Walk},
        {A::Walk, "Magnet", A::Walk},
        {A::SadIdle, "Null", A::SadIdle},
        {A::Victory, "Ladder", A::Victory},
        {A::Death, "Slide", A::Death},
        {A::StandUp, "Fan", A::StandUp},
        {A::Fall, "Ground", A::Fall},
    };
    for (const Case& k : cases)
        EXPECT_EQ(CharacterAnimationController::FixedAnimationType(k.asked, k.ground), k.shown)
            << CharacterAnimationName(k.asked) << " on " << k.ground;
}

TEST(CharacterAnimation, TheTriggerFiresOnlyWhenTheAnimationChanges) {
    Scene scene;
    SceneObject& o = scene.CreateObject("Racer");
    Animator& animator = o.AddComponent<Animator>();
    CharacterAnimationController& c = o.AddComponent<CharacterAnimationController>();
    c.animator = &animator;
    scene.FinishAssembly();
    // The same request may come every step; it is compared with what is already shown, so fifty
    // calls give one trigger.
    for (int i = 0; i < 50; ++i) c.SetAnimation(A::Walk, "Ground");
    EXPECT_EQ(animator.TriggerCount("Walk"), 1);
    // Walk is asked for again, yet a trigger fires: the comparison is made after the correction
    // for the ground, and Walk on a ladder is ClimbLadder.
    c.SetAnimation(A::Walk, "Ladder");
    c.SetAnimation(A::Idle, "Ladder");
    c.SetAnimation(A::Idle, "Ladder");
    EXPECT_EQ(animator.TriggerCount("ClimbLadder"), 1);
    EXPECT_EQ(animator.TriggerCount("IdleLadder"), 1);
    // Idle is where it starts: asking for it first fires nothing.
    CharacterAnimationController& fresh = scene.CreateObject("Other").AddComponent<CharacterAnimationController>();
    // Sharing the animator does not spoil the count below: the first controller asked for Idle
    // only on a ladder, which fired IdleLadder.
    fresh.animator = &animator;
    fresh.SetAnimation(A::Idle, "Ground");
    EXPECT_EQ(animator.TriggerCount("Idle"), 0);
}

TEST(CharacterAnimation, TheRacerShowsItsLadderPoseOnRungs) {
    LevelLayout l = FixtureLevel::Make();
    // The layout has to be changed before the world is built from it.
    for (BridgeLayout& b : l.stages[0].bridges) b.kind = BridgeKind::Ladder;
    RacerWorld w(l);
    w.Start();
    RacerParts& r = w.PlayerParts();
    r.character->AddBrick(12);
    w.Place(0, {-2.0f, 0.0f, 4.8f});
    w.joystick->SetScriptedInput({0.0f, 1.0f});
    ASSERT_TRUE(w.StepUntil([&] { return r.character->characterBottom() == "Ladder"; }, 2.0f));
    // One more step, so that the animation and the model follow the new ground name.
    w.Step();
    EXPECT_EQ(r.animation->currentAnimation(), A::ClimbLadder);
    const Vec3 p = r.root->Position();
    // On rungs only the model is moved: half a unit back in z from the root and tilted 45 degrees
    // about x. The root keeps its own position.
    EXPECT_NEAR(glm::length(r.model->Position() - Vec3(p.x, p.y, p.z - 0.5f)), 0.0f, 1e-4f);
    EXPECT_TRUE(math::RotationsEqual(r.model->Rotation(), math::Euler(45.0f, 0.0f, 0.0f)));
    w.joystick->SetScriptedInput({0.0f, 0.0f});
    w.Step();
    EXPECT_EQ(r.animation->currentAnimation(), A::IdleLadder);
    // Off the ladder the model is back in place.
    ASSERT_TRUE(w.StepUntil(
        [&] {
            // The stick was released above, so the condition pushes it forward again each time it
            // is asked.
            w.joystick->SetScriptedInput({0.0f, 1.0f});
            return r.character->stageNumber() == 1;
        },
        3.0f));
    w.Step();
    // Local values, so zero means that no ladder offset is left between the model and its parent.
    EXPECT_EQ(r.model->LocalPosition(), Vec3(0.0f));
    EXPECT_TRUE(math::RotationsEqual(r.model->LocalRotation(), math::kIdentity));
}

// One racer's sound player with the game's sound and vibration managers.
struct SoundRig {
    RacerWorld w{FixtureLevel::Make()};
    // Points into the world held by the same rig, and is set only after Start.
    CharacterSoundController* sound = nullptr;
    SoundRig() {
        w.Start();
        sound = w.PlayerParts().sound;
    }
};

TEST(CharacterSound, OneLockPerRacerDropsSoundsButNotVibrations) {
    SoundRig r;
    r.sound->PlayPickupSound();
    // 0.03 s is inside the pickup's 0.05 s lock, so the second pickup is silent but still
    // vibrates. After 0.05 s more the lock has run out and the drop is heard.
    r.w.StepSeconds(0.03f);
    r.sound->PlayPickupSound();
    EXPECT_EQ(r.w.Played(), std::vector<std::string>{"pickup"});
    EXPECT_EQ(r.w.vibration.Vibrations(), (std::vector<long>{20, 20}));
    r.w.StepSeconds(0.05f);
    r.sound->PlayDropSound();
    EXPECT_EQ(r.w.Played(), (std::vector<std::string>{"pickup", "drop"}));
}

TEST(CharacterSound, EachEffectHasItsLockTime) {
    struct Case {
        void (CharacterSoundController::*play)();
        const char* clip;
        float lock;
        long vibration;
    };
    const Case cases[] = {
        {&CharacterSoundController::PlayHitSound, "hit", 0.05f, 25},
        {&CharacterSoundController::PlayFallSound, "fall", 0.05f, 25},
        {&CharacterSoundController::PlayTrampolineSound, "trampoline", 0.25f, 25},
        {&CharacterSoundController::PlayFanSound, "fan", 0.25f, 25},
        {&CharacterSoundController::PlaySlideSound, "slide", 1.5f, 25},
        {&CharacterSoundController::PlayPickupSound, "pickup", 0.05f, 20},
        {&CharacterSoundController::PlayDropSound, "drop", 0.05f, 20},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.clip);
        // A new rig for each row, so that no lock or recorded sound carries over from the one
        // before.
        SoundRig r;
        (r.sound->*k.play)();
        EXPECT_EQ(r.w.Played(), std::vector<std::string>{k.clip});
        EXPECT_EQ(r.w.vibration.Vibrations(), std::vector<long>{k.vibration});
        // Just inside the lock a pickup is dropped; just past it, heard.
        r.w.StepSeconds(k.lock - 0.02f);
        r.sound->PlayPickupSound();
        // The std::string makes this compare text; two char pointers would compare addresses. In
        // the pickup row the effect under test is itself a pickup, so its counts are one higher.
        EXPECT_EQ(r.w.PlayedCount("pickup"), k.clip == std::string("pickup") ? 1 : 0);
        // Crosses the end of the lock: for the slide, the tries come at about 1.48 s and 1.52 s,
        // on either side of 1.5 s.
        r.w.StepSeconds(0.04f);
        r.sound->PlayPickupSound();
        EXPECT_EQ(r.w.PlayedCount("pickup"), k.clip == std::string("pickup") ? 2 : 1);
    }
}

TEST(CharacterSound, GateSoundsFollowTheDirection) {
    SoundRig r;
    r.sound->PlayGateSound(true);
    // Long enough for the first gate sound's lock to end; otherwise the second would be dropped.
    r.w.StepSeconds(0.1f);
    r.sound->PlayGateSound(false);
    EXPECT_EQ(r.w.Played(), (std::vector<std::string>{"gatePositive", "gateNegative"}));
}

TEST(CharacterSound, OpponentsPlayButNeverVibrate) {
    RacerWorld w(FixtureLevel::Make(), RacerWorldOptions::Racers(false, 1));
    w.Start();
    w.Racer(1).sound->PlayHitSound();
    EXPECT_EQ(w.Played(), std::vector<std::string>{"hit"});
    EXPECT_TRUE(w.vibration.Vibrations().empty());
}

TEST(CharacterSound, WithSoundOffNothingPlaysAndNoLockIsSet) {
    SoundRig r;
    // The sound switch announces "off" as the settings' button would.
    r.w.settings->soundButton = nullptr;
    // LoadData brings the status in and OnStart announces it, so the order of the two calls
    // matters.
    GameData data;
    data.soundStatus = false;
    r.w.settings->LoadData(data);
    r.w.settings->OnStart();
    r.sound->PlayPickupSound();
    EXPECT_TRUE(r.w.Played().empty());
    // The lock is still open: a sound that was not played must not hold back later ones. The
    // vibration below does not depend on the sound switch.
    EXPECT_TRUE(r.sound->endDelay());
    EXPECT_EQ(r.w.vibration.Vibrations(), std::vector<long>{20});
}

}   // namespace
}   // namespace br::test
