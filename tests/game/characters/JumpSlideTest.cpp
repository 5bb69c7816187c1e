/*
 * Checks how trampolines, fans and slides carry the player's racer. Each test adds one prop to
 * stage 0 before the RacerWorld is built from the layout, steers the player onto it with scripted
 * input and releases the stick once moving() is true, so that the ride alone moves the racer. The
 * first two time the ride in scene time and check its end, animation and sound. The last uses the
 * slide's sound to show how long it silences a pickup.
 */
#include <cmath>

#include "tests/game/characters/RacerWorld.h"

namespace br::test {
namespace {

PropLayout Pad(PropType type, Vec3 position, Vec3 end) {
    PropLayout p;
    p.type = type;
    p.position = position;
    p.end = end;
    return p;
}

// No end is set here; the slide test takes it from SlideEnd(). With height 0 the slide is level.
PropLayout SlideProp(Vec3 position, int length, float yaw) {
    PropLayout p;
    p.type = PropType::Slide;
    p.position = position;
    p.length = length;
    p.height = 0;
    p.yaw = yaw;
    return p;
}

// The player walks onto a pad and lets go of the stick as the jump starts.
TEST(PlayerJump, TrampolineAndFanCarryThePlayerToTheLinkEndInOneAndOneAndAHalfSeconds) {
    struct Case {
        PropType type;
        float duration;
        const char* sound;
    };
    for (const Case& k : {Case{PropType::Trampoline, 1.0f, "trampoline"}, Case{PropType::Fan, 1.5f, "fan"}}) {
        SCOPED_TRACE(k.sound);
        LevelLayout l = FixtureLevel::Make();
        const Vec3 end{0.0f, 2.0f, 14.0f};   // on stage 1's floor
        l.stages[0].props.push_back(Pad(k.type, {0.0f, 0.0f, 1.0f}, end));
        RacerWorld w(l);
        w.Start();
        RacerParts& r = w.PlayerParts();
        CharacterController& c = *r.character;
        w.Place(0, {0.0f, 0.0f, -1.0f});
        w.joystick->SetScriptedInput({0.0f, 1.0f});
        ASSERT_TRUE(w.StepUntil([&] { return c.moving(); }, 2.0f));
        w.joystick->SetScriptedInput({0.0f, 0.0f});
        // A kinematic body is not moved by gravity or contacts, so the arc alone sets the position
        // until the jump ends.
        EXPECT_TRUE(r.body->IsKinematic());
        EXPECT_EQ(r.animation->currentAnimation(), CharacterAnimationType::Fall);
        const double start = w.GetScene().Time();

        // Arrives above the end point when the arc's time reaches 1.
        double arrived = -1.0;
        float peak = 0.0f;
        // Ticks single frames instead of whole steps, so that the peak and the moment of arrival
        // are not missed; 150 frames is only a cap.
        for (int f = 0; f < 150 && c.moving(); ++f) {
            w.GetScene().Tick(Time::kHeadlessFrame);
            const Vec3 p = c.Object().Position();
            peak = std::max(peak, p.y);
            // Only the first match is kept. If there is none, arrived stays -1 and the duration
            // check fails.
            if (arrived < 0.0 && std::abs(p.x - end.x) < 1e-3f && std::abs(p.z - end.z) < 1e-3f)
                arrived = w.GetScene().Time() - start;
        }
        EXPECT_FALSE(c.moving());
        EXPECT_FALSE(r.body->IsKinematic());
        // Two and a half frames of a sixtieth of a second, about 0.04 s.
        EXPECT_NEAR(arrived, k.duration, 2.5 / 60.0);
        EXPECT_GT(peak, end.y + 1.0f) << "the arc rises above the line to the target";
        // The jump ends above the end point, so the racer gets half a second to settle on the
        // floor.
        w.StepSeconds(0.5f);
        EXPECT_NEAR(c.Object().Position().y, end.y, 0.02f);
        EXPECT_EQ(c.stageNumber(), 1);
        EXPECT_FALSE(c.isDead());
        EXPECT_EQ(w.PlayedCount(k.sound), 1);
    }
}

TEST(PlayerSlide, SlidesToTheEndAtTwelveAndOnlyALongSlideIsHeard) {
    struct Case {
        int length;
        int sounds;
    };
    for (const Case& k : {Case{8, 1}, Case{1, 0}}) {
        SCOPED_TRACE(k.length);
        LevelLayout l = FixtureLevel::Make();
        const PropLayout slide = SlideProp({-6.0f, 0.0f, -2.0f}, k.length, 90.0f);   // along +x
        l.stages[0].props.push_back(slide);
        RacerWorld w(l);
        w.Start();
        RacerParts& r = w.PlayerParts();
        CharacterController& c = *r.character;
        // Starts 1.5 in front of the slide's start, at the same x, so that walking along +z leads
        // onto it although the slide itself runs along +x.
        w.Place(0, {-6.0f, 0.0f, -3.5f});
        w.joystick->SetScriptedInput({0.0f, 1.0f});
        ASSERT_TRUE(w.StepUntil([&] { return c.moving(); }, 2.0f));
        w.joystick->SetScriptedInput({0.0f, 0.0f});
        EXPECT_EQ(r.animation->currentAnimation(), CharacterAnimationType::Slide);
        EXPECT_EQ(c.characterBottom(), "Slide");
        // This is what speed() reports on the slide; the ride itself goes at 12, as the time below
        // shows.
        EXPECT_FLOAT_EQ(c.speed(), 12.5f);
        const Vec3 from = c.Object().Position();
        const Vec3 target = slide.SlideEnd() - Vec3(0.0f, 0.0f, 0.0f);
        const double start = w.GetScene().Time();
        ASSERT_TRUE(w.StepUntil([&] { return !c.moving(); }, 4.0f));
        const double took = w.GetScene().Time() - start;
        EXPECT_NEAR(c.Object().Position().x, target.x - 0.0f, 0.15f);
        // The expected time is the distance from where the ride was noticed, divided by 12: 6
        // units would take 0.5 s. Measuring from there leaves out the walk to the slide.
        EXPECT_NEAR(took, glm::length(target - from) / 12.0, 0.06);
        EXPECT_EQ(w.PlayedCount("slide"), k.sounds);
        EXPECT_FALSE(r.body->IsKinematic());
    }
}

TEST(PlayerSlide, TheSlideSoundHoldsTheLockForOneAndAHalfSeconds) {
    LevelLayout l = FixtureLevel::Make();
    l.stages[0].props.push_back(SlideProp({-6.0f, 0.0f, -2.0f}, 8, 90.0f));
    RacerWorld w(l);
    w.Start();
    CharacterController& c = w.PlayerCharacter();
    w.Place(0, {-6.0f, 0.0f, -3.5f});
    w.joystick->SetScriptedInput({0.0f, 1.0f});
    ASSERT_TRUE(w.StepUntil([&] { return c.moving(); }, 2.0f));
    w.joystick->SetScriptedInput({0.0f, 0.0f});
    ASSERT_TRUE(w.StepUntil([&] { return !c.moving(); }, 4.0f));
    // A brick picked up within 1.5 s of the slide's start is silent; one after it is heard.
    const Vec3 at = c.Object().Position();
    // Laid just ahead in the racer's own colour: the slide and this short walk together have to
    // stay below 1.5 s for the silence to be tested.
    w.LayBrick(at + Vec3(0.0f, 0.0f, 0.6f), 0);
    w.joystick->SetScriptedInput({0.0f, 1.0f});
    ASSERT_TRUE(w.StepUntil([&] { return c.numberOfBricks() == 1; }, 1.0f));
    w.joystick->SetScriptedInput({0.0f, 0.0f});
    EXPECT_EQ(w.PlayedCount("pickup"), 0);
    // The lock counts from the start of the slide, so another 1.5 s is certain to outlast it.
    w.StepSeconds(1.5f);
    w.LayBrick(c.Object().Position() + Vec3(0.0f, 0.0f, 0.6f), 0);
    w.joystick->SetScriptedInput({0.0f, 1.0f});
    ASSERT_TRUE(w.StepUntil([&] { return c.numberOfBricks() == 2; }, 1.0f));
    // Exactly one: the silent pickup was dropped and not played later.
    EXPECT_EQ(w.PlayedCount("pickup"), 1);
}

}   // namespace
}   // namespace br::test
