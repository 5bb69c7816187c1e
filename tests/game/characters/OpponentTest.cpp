#include <algorithm>
#include <cmath>

#include "tests/game/characters/RacerWorld.h"

namespace br::test {
namespace {

TEST(Opponent, TheWantedCountGrowsWithTheStage) {
    struct Case {
        int stage;
        int n;
        int low, high;
    };
    // Each row holds a stage, the count the callback reports and the range the draws must stay in.
    // For the same count of 10 the lower bound climbs 3, 5, 7 over stages 0 to 2; on stage 3 both
    // bounds are 12, so all draws there must agree.
    const Case cases[] = {{0, 10, 3, 8}, {1, 10, 5, 8}, {2, 10, 7, 9}, {3, 12, 12, 12}};
    RacerWorld w(FixtureLevel::Make(4, 4, 8), RacerWorldOptions::Racers(false, 1));
    w.Start();
    RacerParts& r = w.Racer(1);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stage);
        // The racer is put 2 units inside the floor's front edge and stepped, so that its stage
        // number is up to date before the draws. Stage 2, for example, has its floor at y 1.6 and
        // its front at z 20, which gives z 22.
        w.Place(1, {0.0f, FixtureLevel::FloorY(k.stage, 4), FixtureLevel::FloorFront(k.stage, 4) + 2.0f});
        w.Step(2);
        ASSERT_EQ(r.character->stageNumber(), k.stage);
        const int n = k.n;
        r.nonPlayer->Init(nullptr, nullptr, [n](int) { return n; });
        int lowest = 1000, highest = -1;
        for (int i = 0; i < 400; ++i) {
            const int wanted = r.nonPlayer->GetNumberOfBrick();
            lowest = std::min(lowest, wanted);
            highest = std::max(highest, wanted);
        }
        // Drawn as a float and truncated: the top of the range is reached only by an exact draw.
        EXPECT_EQ(lowest, k.low);
        // A range of a single value must be hit exactly; for 3 to 8 a highest draw of 7 is enough.
        EXPECT_GE(highest, k.high == k.low ? k.high : k.high - 1);
        EXPECT_LE(highest, k.high);
    }
}

// An opponent on stage 0 with callbacks the test answers.
struct Targets {
    // Declared first so that the scene exists before the constructor creates objects in it.
    RacerWorld w{FixtureLevel::Make(), RacerWorldOptions::Racers(false, 1)};
    RacerParts* r = nullptr;
    SceneObject* step = nullptr;
    SceneObject* brick = nullptr;
    SceneObject* nextStageBrick = nullptr;
    int wanted = 10;

    Targets() {
        w.Start();
        r = &w.Racer(1);
        step = &w.GetScene().CreateObject("Step");
        step->SetPosition({2.0f, 0.0f, 6.2f});
        brick = &w.GetScene().CreateObject("Brick");
        brick->SetPosition({-3.0f, 0.0f, 2.0f});
        nextStageBrick = &w.GetScene().CreateObject("Upper");
        nextStageBrick->SetPosition({0.0f, 2.0f, 15.0f});
        r->nonPlayer->Init(
            [this](int stage, Vec3) { return stage == 0 ? brick
                                          : stage == 1  ? nextStageBrick
                                                        : nullptr; },
            [this](int) { return step; }, [this](int) { return wanted; });
    }
};

TEST(Opponent, CollectsUntilItHasWhatItWantsThenBuildsUntilItRunsOut) {
    Targets t;
    CharacterController& c = *t.r->character;
    EXPECT_EQ(t.r->nonPlayer->GetTarget(), t.brick->Position());
    EXPECT_FALSE(t.r->nonPlayer->bridge());
    c.AddBrick(8);   // 10 points: never more than 8 wanted on stage 0
    EXPECT_EQ(t.r->nonPlayer->GetTarget(), t.step->Position());
    EXPECT_TRUE(t.r->nonPlayer->bridge());
    // In bridge mode it keeps building with a single brick left...
    c.FallAllBricks();
    // GetTarget must not be called between dropping the bricks and adding this one: asking with
    // none left ends bridge mode, as the last two checks show.
    c.AddBrick(1);
    EXPECT_EQ(t.r->nonPlayer->GetTarget(), t.step->Position());
    // ...and goes back for bricks as soon as that one is spent.
    c.FallAllBricks();
    EXPECT_EQ(t.r->nonPlayer->GetTarget(), t.brick->Position());
    EXPECT_FALSE(t.r->nonPlayer->bridge());
}

TEST(Opponent, WithItsBridgeCompleteItHeadsForTheNextStageOrItsForwardPoint) {
    Targets t;
    // A null step is how the callback reports that no step is left to lay on this stage.
    t.step = nullptr;
    EXPECT_EQ(t.r->nonPlayer->GetTarget(), t.nextStageBrick->Position());
    t.nextStageBrick = nullptr;
    // The forward direction itself is the expected point, not an offset from where the opponent
    // stands.
    const Vec3 forward = t.r->character->Object().Forward();
    EXPECT_EQ(t.r->nonPlayer->GetTarget(), forward);
}

// Without a brick above (the top stage leads to the last stage, which has none) an opponent
// that has built a bridge walks on over its top instead of back to the forward point.
TEST(Opponent, WithNothingAboveItWalksOnOverTheTopOfTheBridgeItBuilt) {
    Targets t;
    // A real step of bridge 1 is used here, because the expected target is worked out from that
    // bridge's own steps. The GetTarget call below has to run while the step is still set, so that
    // the opponent has a bridge to walk over later.
    t.step = &t.w.Step(0, 1, 3).Object();
    t.r->character->AddBrick(8);
    EXPECT_EQ(t.r->nonPlayer->GetTarget(), t.step->Position());
    t.step = nullptr;
    t.nextStageBrick = nullptr;
    const Vec3 top = t.w.Step(0, 1, 9).Object().Position();
    const Vec3 below = t.w.Step(0, 1, 8).Object().Position();
    const Vec3 target = t.r->nonPlayer->GetTarget();
    // The target continues the line of the last two steps by two more steps. With a rise of 0.2
    // and a depth of 0.5 that is 0.4 higher and 1.0 further along than the top step.
    EXPECT_NEAR(glm::length(target - (top + (top - below) * 2.0f)), 0.0f, 1e-4f);
    EXPECT_GT(target.z, 11.0f) << "on stage 1's floor, beyond the bridge";
}

TEST(Opponent, SpendingItsLastBrickOnTheBridgeSwitchesTargetsWithoutReachingTheStep) {
    Targets t;
    CharacterController& c = *t.r->character;
    c.AddBrick(8);
    // Init picks a target straight away: bridge mode is already on in the next check, with no tick
    // in between. The 8 bricks must therefore be added before it.
    t.r->nonPlayer->Init([&t](int, Vec3) { return t.brick; }, [&t](int) { return t.step; }, [](int) { return 10; });
    ASSERT_TRUE(t.r->nonPlayer->bridge());
    c.FallAllBricks();
    // The test does not call GetTarget itself, so this one step has to notice the empty stack and
    // send the agent to the brick.
    t.w.Step();
    EXPECT_FALSE(t.r->nonPlayer->bridge());
    EXPECT_NEAR(glm::length(t.r->agent->Destination() - t.brick->Position()), 0.0f, 0.1f);
}

TEST(Opponent, SpeedIsAFreshDrawAtEveryLevelAndUpgrade) {
    RacerWorld w(FixtureLevel::Make(), RacerWorldOptions::Racers(false, 1));
    w.Start();
    RacerParts& r = w.Racer(1);
    float lowest = 100.0f, highest = -1.0f;
    for (int i = 0; i < 200; ++i) {
        w.upgrades->upgradeEvent.InvokeEvent(UpgradeType::Speed, 1.0f);
        const float extra = r.character->additionalSpeed();
        lowest = std::min(lowest, extra);
        highest = std::max(highest, extra);
    }
    EXPECT_GE(lowest, 1.0f);
    EXPECT_LE(highest, 3.25f);
    EXPECT_LT(lowest, 1.2f);
    EXPECT_GT(highest, 3.0f);
    w.StepSeconds(0.05f);
    EXPECT_FLOAT_EQ(r.agent->speed, r.character->speed());
}

TEST(Opponent, AnOpponentThatDoesNotMoveIsPushedBackOneUnit) {
    RacerWorld w(FixtureLevel::Make(), RacerWorldOptions::Racers(false, 1));
    w.Start();
    RacerParts& r = w.Racer(1);
    // Nothing to go for: the target is its own forward vector taken as a point, (0, 0, 1),
    // exactly where it stands, so it does not move.
    w.Place(1, {0.0f, 0.0f, 1.0f});
    r.nonPlayer->Init([](int, Vec3) { return nullptr; }, [](int) { return nullptr; }, [](int) { return 0; });
    w.Step(3);
    const Vec3 at = r.root->Position();
    bool pushed = false;
    // Half a unit separates a one-unit push from small drift. The loop ends at the first push,
    // before the opponent could walk back and hide it.
    for (int i = 0; i < 10 && !pushed; ++i) {
        w.Step();
        pushed = r.root->Position().z < at.z - 0.5f;
    }
    EXPECT_TRUE(pushed);
}

TEST(Opponent, AWalkingOpponentIsNeverPushed) {
    RacerWorld w(FixtureLevel::Make(), RacerWorldOptions::Racers(false, 1));
    w.Start();
    RacerParts& r = w.Racer(1);
    SceneObject& far = w.GetScene().CreateObject("Far");
    far.SetPosition({7.0f, 0.0f, 5.0f});
    w.Place(1, {-6.0f, 0.0f, -3.0f});
    r.nonPlayer->Init([&far](int, Vec3) { return &far; }, [](int) { return nullptr; }, [](int) { return 0; });
    Vec3 last = r.root->Position();
    float worstBack = 0.0f;
    for (int i = 0; i < 100; ++i) {
        w.Step();
        const Vec3 p = r.root->Position();
        worstBack = std::max(worstBack, glm::length(p - last));
        last = p;
    }
    EXPECT_LT(worstBack, 0.5f) << "no one-unit jumps";
    EXPECT_LT(glm::length(r.root->Position() - far.Position()), 15.3f - 8.0f) << "it walked on at its speed";
}

// Pressed back again and again by another racer, an opponent keeps walking (its agent reports a
// velocity) without coming closer: it chooses again instead of trying for ever. One that walks
// on towards its target keeps it.
TEST(Opponent, AnOpponentThatComesNoCloserToItsTargetChoosesAgain) {
    struct Case {
        const char* name;
        bool heldBack;
        bool choosesAgain;
    };
    for (const Case& k : {Case{"held back", true, true}, Case{"walking on", false, false}}) {
        SCOPED_TRACE(k.name);
        RacerWorld w(FixtureLevel::Make(), RacerWorldOptions::Racers(false, 1));
        w.Start();
        RacerParts& r = w.Racer(1);
        SceneObject& far = w.GetScene().CreateObject("Far");
        far.SetPosition({7.0f, 0.0f, 5.0f});
        const Vec3 start{-7.0f, 0.0f, -3.0f};
        w.Place(1, start);
        int asked = 0;
        r.nonPlayer->Init(
            [&far, &asked](int stage, Vec3) {
                if (stage == 0) ++asked;
                return &far;
            },
            [](int) { return nullptr; }, [](int) { return 0; });
        const int askedAtInit = asked;
        r.character->SetAdditionalSpeed(0.0f);
        // 3 s: walking on it is still on its way (15 m at 4.75 m/s).
        for (int i = 0; i < 150; ++i) {
            w.Step();
            if (k.heldBack && i % 10 == 9) w.Place(1, start);
            ASSERT_GT(glm::length(r.root->Position() - far.Position()), 0.5f);
        }
        EXPECT_EQ(asked > askedAtInit, k.choosesAgain);
    }
}

TEST(Opponent, StandsStillWhileTheRaceDoesNotRun) {
    RacerWorld w(FixtureLevel::Make(), RacerWorldOptions::Racers(false, 1));
    w.Start();
    RacerParts& r = w.Racer(1);
    w.playing = false;
    const Vec3 at = r.root->Position();
    w.StepSeconds(1.0f);
    EXPECT_TRUE(r.agent->isStopped);
    EXPECT_LT(glm::length(r.root->Position() - at), 0.05f);
}

// The fixture with a pad on the first stage, 3 ahead of the start, its link ending 2 up on
// the next stage.
constexpr Vec3 kPadEnd{0.0f, 2.0f, 13.0f};
// The pad must be in the layout before a RacerWorld is built from it, since the level and its
// navigation mesh are made from that layout.
LevelLayout FixtureWithPad(PropType type) {
    LevelLayout l = FixtureLevel::Make();
    PropLayout pad;
    pad.type = type;
    pad.position = {0.0f, 0.0f, 3.0f};
    pad.end = kPadEnd;
    l.stages[0].props.push_back(pad);
    return l;
}

// Opponent 1 at the start, heading for a point beyond the pad's end.
SceneObject& HeadBeyondThePad(RacerWorld& w, RacerParts& r) {
    SceneObject& goal = w.GetScene().CreateObject("Goal");
    goal.SetPosition({0.0f, 2.0f, 17.0f});
    w.Place(1, {0.0f, 0.0f, 0.0f});
    r.nonPlayer->Init([&goal](int, Vec3) { return &goal; }, [](int) { return nullptr; }, [](int) { return 0; });
    return goal;
}

// An opponent whose bridges are all laid heads for the next stage; a trampoline next to it
// is the shorter way up, crossed as a parabola set by the pad it stands on.
TEST(Opponent, CrossesALinkWithTheParabolaOfThePadItStoodOn) {
    struct Case {
        PropType type;
        OffMeshLinkMoveMethod method;
        float duration;
    };
    for (const Case& k : {Case{PropType::Trampoline, OffMeshLinkMoveMethod::Parabola, 1.0f},
                          Case{PropType::Fan, OffMeshLinkMoveMethod::SlowParabola, 1.5f}}) {
        SCOPED_TRACE(static_cast<int>(k.type));
        RacerWorld w(FixtureWithPad(k.type), RacerWorldOptions::Racers(false, 1));
        w.Start();
        RacerParts& r = w.Racer(1);
        r.linkMover->m_Method = OffMeshLinkMoveMethod::Teleport;   // the pad decides
        SceneObject& goal = HeadBeyondThePad(w, r);

        ASSERT_TRUE(w.StepUntil([&] { return r.linkMover->crossing(); }, 5.0f));
        EXPECT_EQ(r.linkMover->m_Method, k.method);
        const Vec3 from = r.root->Position();
        const double start = w.GetScene().Time();
        float peakAboveLine = -10.0f;
        while (r.linkMover->crossing() && w.GetScene().Time() - start < 3.0) {
            w.GetScene().Tick(Time::kHeadlessFrame);
            const Vec3 p = r.root->Position();
            const float along = glm::clamp((p.z - from.z) / (kPadEnd.z - from.z), 0.0f, 1.0f);
            peakAboveLine = std::max(peakAboveLine, p.y - (from.y + (kPadEnd.y - from.y) * along));
        }
        EXPECT_NEAR(w.GetScene().Time() - start, k.duration, 0.05);
        EXPECT_NEAR(peakAboveLine, 2.0f, 0.1f);
        ASSERT_TRUE(w.StepUntil([&] { return glm::length(r.root->Position() - goal.Position()) < 0.3f; }, 4.0f));
        EXPECT_EQ(r.character->stageNumber(), 1);
        EXPECT_FALSE(r.character->isDead());
        EXPECT_EQ(w.PlayedCount(k.type == PropType::Trampoline ? "trampoline" : "fan"), 1);
    }
}

TEST(Opponent, KnockedDownInTheAirItIsNoLongerCarriedOverTheLink) {
    RacerWorld w(FixtureWithPad(PropType::Trampoline), RacerWorldOptions::Racers(false, 1));
    w.Start();
    RacerParts& r = w.Racer(1);
    HeadBeyondThePad(w, r);
    ASSERT_TRUE(w.StepUntil([&] { return r.linkMover->crossing(); }, 5.0f));
    w.StepSeconds(0.3f);
    r.character->Hit(r.root->Position() + Vec3(0.0f, 0.0f, 1.0f), 2);
    ASSERT_TRUE(r.character->hitting());
    w.StepSeconds(0.1f);
    EXPECT_FALSE(r.linkMover->crossing());
    EXPECT_LT(r.body->Velocity().z, 0.0f) << "it flies back, away from the hitter";
    w.StepSeconds(1.0f);
    EXPECT_LT(r.root->Position().z, kPadEnd.z - 3.0f);
}

TEST(Opponent, AloneOnTheFixtureItCollectsBuildsAndReachesTheLastStage) {
    RacerWorld w(FixtureLevel::Make(2, 10, 16), RacerWorldOptions::Racers(false, 1));
    w.Start();
    CharacterController& c = *w.Racer(1).character;
    int mostCarried = 0;
    ASSERT_TRUE(w.StepUntil(
        [&] {
            // The condition runs before each step, so it also samples the load; the peak could not
            // be read afterwards, once bricks have been spent.
            mostCarried = std::max(mostCarried, c.numberOfBricks());
            return !w.log.lastStage.empty();
        },
        120.0f))
        << "stage " << c.stageNumber() << " bricks " << c.numberOfBricks();
    EXPECT_EQ(w.log.lastStage.front(), 1);
    EXPECT_GT(mostCarried, 0);
    EXPECT_FALSE(c.isDead());
    // Arriving on the last stage is logged through its own callback, so the climb from stage 0 to
    // 1 is the one change listed here.
    EXPECT_EQ(w.log.changeStageTo, std::vector<int>{1});
}

}   // namespace
}   // namespace br::test
