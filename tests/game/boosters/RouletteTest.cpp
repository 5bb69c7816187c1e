/*
 * Drives the booster roulette through a full economy test scene, from opening an offer to taking
 * or refusing it. A Roulette builds the scene around a chosen strip, opens offers whose callbacks
 * record what they are handed, and steps frames until the strip stops. Tests then compare the
 * highlighted picture, the drawn target and the recorded grant, which have to agree. The strip and
 * fade tests check only the resting layout and the alpha curve, so they never open an offer. The
 * button tests let the roll finish before they click, because the take button appears when the
 * strip stops.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "game/boosters/BoosterImage.h"
#include "game/boosters/RandomBoosterManager.h"
#include "platform/input/Joystick.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "tests/game/economy/EconomyTestScene.h"

namespace br {
namespace {

using Strip = std::vector<BoosterType>;
// Coin appears only as the last entry, so the layout test can expect the Coin object to be on in
// picture 4 and off in the others.
const Strip kFive{BoosterType::Magnet, BoosterType::Shield, BoosterType::Fist, BoosterType::Brick, BoosterType::Coin};
const Strip kFour{BoosterType::Coin, BoosterType::Fist, BoosterType::Magnet, BoosterType::Shield};
// As shipped: repeats, eight entries.
const Strip kEight{BoosterType::Magnet, BoosterType::Shield, BoosterType::Fist,   BoosterType::Brick,
                   BoosterType::Coin,   BoosterType::Magnet, BoosterType::Shield, BoosterType::Fist};

// The roulette as the game scene builds it, with a joystick to release and a record of what
// the caller's callbacks were handed.
class Roulette {
public:
    // The strip goes into the config before Start, so the scene starts with these pictures. The
    // joystick is added afterwards and handed to the manager by hand, which gives an opening offer
    // something to release.
    explicit Roulette(Strip strip, std::uint64_t seed = 1) {
        t.config.boosterTypes = std::move(strip);
        t.Start(std::nullopt, seed);
        SceneObject& stick = t.scene->CreateObject("Joystick");
        joystick = &stick.AddComponent<Joystick>();
        manager().joystick = joystick;
    }
    RandomBoosterManager& manager() { return *t.r.randomBoosterManager; }
    const std::vector<BoosterImage*>& pictures() { return manager().boosterImages(); }

    // Opens an offer whose take button records the booster and closes the roulette (as a
    // free offer's caller does), and whose refusal closes it.
    void Open(bool itsFree) {
        // Both callbacks capture this, so the Roulette has to stay at the same address for as long
        // as an offer may call back. Each records first and closes second.
        manager().GetRandomBooster(
            itsFree,
            [this](BoosterType type, RandomBoosterManager::Close close) {
                granted.push_back(type);
                close();
            },
            [this](RandomBoosterManager::Close close) {
                ++refused;
                close();
            });
    }
    // Steps until the strip has stopped; the frames it took.
    int RollToTheEnd() {
        // The cap of 60 * 20 = 1200 frames keeps a strip that never stops from hanging the test.
        // Hitting it leaves IsRolling true, so a caller that needs a finished roll has to check
        // that itself. A strip already at rest gives 0.
        int frames = 0;
        while (manager().IsRolling() && frames < 60 * 20) {
            t.Step();
            ++frames;
        }
        return frames;
    }
    // The pictures highlighted right now.
    std::vector<int> Highlighted() {
        // Indexes come out in strip order, so comparing with {2} proves both that picture 2 is lit
        // and that no other is. The list is empty while no picture is in the centre window.
        std::vector<int> out;
        for (std::size_t i = 0; i < pictures().size(); ++i)
            if (pictures()[i]->IsSelected()) out.push_back(static_cast<int>(i));
        return out;
    }
    bool TakeShown() { return t.r.rouletteRewardButton->Object().ActiveSelf(); }
    bool RefuseShown() { return t.r.rouletteLoseItButton->Object().ActiveSelf(); }
    bool PanelShown() { return t.r.randomBoosterPanel->ActiveSelf(); }

    test::EconomyTestScene t;
    Joystick* joystick = nullptr;
    std::vector<BoosterType> granted;
    int refused = 0;
};

TEST(RouletteStrip, FivePicturesRestAtATenthToNineTenthsWithTheMiddleOneHighlightedAndOpaque) {
    Roulette r(kFive);
    ASSERT_EQ(r.pictures().size(), 5u);
    // The offset is (0.5 - t) * 2000, so a larger t lies further left: t 0.1 gives 800 and t 0.9
    // gives -800.
    const float x[] = {800.0f, 400.0f, 0.0f, -400.0f, -800.0f};   // 400 apart over a strip of 2000
    // With an odd count the pictures sit in the middle of equal shares, (i + 0.5) / 5, which puts
    // picture 2 exactly at 0.5.
    const float t[] = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
    for (int i = 0; i < 5; ++i) {
        BoosterImage& p = *r.pictures()[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(r.manager().GetFixedT(i), t[i]);
        EXPECT_NEAR(p.Object().LocalPosition().x, x[i], 1e-3f);
        EXPECT_EQ(p.boosterType(), kFive[static_cast<std::size_t>(i)]);
        // boosterObjects is indexed by the numeric value of the booster type, so the order of the
        // enum and of this list must match.
        EXPECT_TRUE(p.boosterObjects[static_cast<std::size_t>(kFive[static_cast<std::size_t>(i)])]->ActiveSelf());
        EXPECT_EQ(p.boosterObjects[static_cast<std::size_t>(BoosterType::Coin)]->ActiveSelf(), i == 4);
    }
    EXPECT_EQ(r.Highlighted(), std::vector<int>{2});
    // Three different images are sampled because the fade has to reach the booster picture and
    // both backgrounds. The neighbour at t 0.3 is halfway between the zero point at 0.1 and the
    // centre, hence 0.5.
    EXPECT_FLOAT_EQ(r.pictures()[2]->boosterImage->color.a, 1.0f);
    EXPECT_NEAR(r.pictures()[0]->backgroundImage->color.a, 0.0f, 1e-5f);
    EXPECT_NEAR(r.pictures()[4]->selectedBackgroundImage->color.a, 0.0f, 1e-5f);
    EXPECT_NEAR(r.pictures()[1]->boosterImage->color.a, 0.5f, 1e-5f);
}

TEST(RouletteStrip, FourPicturesRestAtQuartersWithOneInTheCentre) {
    Roulette r(kFour);
    // An even count uses i / 4 instead of the half-share offset. With the offset, four pictures
    // would rest at 0.125, 0.375, 0.625 and 0.875 and none would be in the centre; without it
    // picture 2 is at 0.5.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(r.manager().GetFixedT(i), 0.25f * static_cast<float>(i));
    EXPECT_EQ(r.Highlighted(), std::vector<int>{2});
}

TEST(RouletteFade, AlphaIsOneInTheCentreZeroAtATenthFromTheEndsAndBelowZeroNearer) {
    struct Case {
        float t, alpha;
    };
    // All the cases fit 1 - |t - 0.5| / 0.4. For t 0.45 that is 1 - 0.125 = 0.875, and for t 0 it
    // is 1 - 1.25 = -0.25, which shows that the result is not clamped at zero.
    for (const Case& c : {Case{0.5f, 1.0f}, Case{0.1f, 0.0f}, Case{0.9f, 0.0f}, Case{0.0f, -0.25f}, Case{1.0f, -0.25f},
                          Case{0.3f, 0.5f}, Case{0.45f, 0.875f}})
        EXPECT_NEAR(BoosterImage::Alpha(c.t), c.alpha, 1e-5f) << "t " << c.t;
}

class RouletteStops : public ::testing::TestWithParam<Strip> {};

TEST_P(RouletteStops, EveryRollStopsWithTheDrawnPictureHighlightedInTheCentreAndGrantsIt) {
    Roulette r(GetParam());
    std::set<int> stoppedOn;
    // Rolling goes on until each picture has been stopped on once, with 60 rolls as the limit.
    // Positions are collected rather than types, because in the strip of eight a type can sit in
    // two places, such as Magnet at 0 and 5.
    for (int roll = 0; roll < 60 && stoppedOn.size() < GetParam().size(); ++roll) {
        r.Open(true);
        ASSERT_TRUE(r.manager().IsRolling());
        const int frames = r.RollToTheEnd();
        ASSERT_FALSE(r.manager().IsRolling());
        EXPECT_GT(frames, 60);   // a roll slows down over seconds, not frames
        const std::vector<int> lit = r.Highlighted();
        // This has to be an ASSERT: lit[0] is read below, and an empty list would make that read
        // invalid.
        ASSERT_EQ(lit.size(), 1u) << "roll " << roll;
        const BoosterImage& centre = *r.pictures()[static_cast<std::size_t>(lit[0])];
        EXPECT_EQ(centre.boosterType(), r.manager().targetBoosterType());
        // The strip is 400 units long per picture and the stop may be off by one hundredth of it:
        // 20 units for five pictures, 32 for eight.
        EXPECT_NEAR(centre.Object().LocalPosition().x, 0.0f, 0.01f * 400.0f * static_cast<float>(GetParam().size()));
        stoppedOn.insert(lit[0]);

        // The take button shows in the frame the strip stops.
        EXPECT_TRUE(r.TakeShown());
        ASSERT_TRUE(r.t.r.rouletteRewardButton->Click());
        // The same Roulette serves every roll, so the record must grow by exactly one each time; a
        // double grant or a missed one shows here.
        ASSERT_EQ(r.granted.size(), static_cast<std::size_t>(roll + 1));
        EXPECT_EQ(r.granted.back(), centre.boosterType());
        EXPECT_FALSE(r.PanelShown());
        r.t.StepSeconds(1.5);
    }
    EXPECT_EQ(stoppedOn.size(), GetParam().size()) << "every picture is drawn sometimes";
}

// The suffix comes from the strip length, giving Of5, Of4 and Of8. Test names must be unique
// within a suite, so another strip of one of these lengths needs a different naming rule.
INSTANTIATE_TEST_SUITE_P(Strips, RouletteStops, ::testing::Values(kFive, kFour, kEight),
                         [](const auto& info) { return "Of" + std::to_string(info.param.size()); });

TEST(RouletteRoll, OpeningShowsThePanelHidesTheButtonsAndReleasesTheJoystick) {
    Roulette r(kFive);
    // The stick is pushed first, so that the zero direction expected later proves a release and
    // not merely an untouched joystick.
    r.joystick->SetScriptedInput(Vec2(0.0f, 1.0f));
    int released = 0;
    Subscription releases = r.joystick->onPointerUp.Subscribe([&] { ++released; });
    r.Open(false);
    EXPECT_TRUE(r.PanelShown());
    EXPECT_FALSE(r.TakeShown());
    EXPECT_FALSE(r.RefuseShown());
    EXPECT_EQ(released, 1);
    EXPECT_EQ(r.joystick->Direction(), Vec2(0.0f));
    EXPECT_TRUE(r.t.r.randomBoosterManager->adObject->ActiveSelf());
    EXPECT_FALSE(r.t.r.randomBoosterManager->freeObject->ActiveSelf());
}

TEST(RouletteRoll, ASecondOfferDuringARollChangesNothing) {
    Roulette r(kEight);
    r.Open(false);
    // The booster is already drawn when the offer opens; the roll only leads to it. That is why it
    // can be read here and compared with the grant after the stop.
    const BoosterType drawn = r.manager().targetBoosterType();
    r.t.Step(30);
    int secondGranted = 0;
    // The second offer is free while the first is paid, so had it replaced the first, the ad
    // object would be off and the refuse button would stay hidden.
    r.manager().GetRandomBooster(
        true, [&](BoosterType, RandomBoosterManager::Close) { ++secondGranted; }, nullptr);
    EXPECT_EQ(r.manager().targetBoosterType(), drawn);
    EXPECT_TRUE(r.t.r.randomBoosterManager->adObject->ActiveSelf());
    r.RollToTheEnd();
    r.t.StepSeconds(1.3);
    EXPECT_TRUE(r.RefuseShown());   // still the paid offer
    ASSERT_TRUE(r.t.r.rouletteRewardButton->Click());
    EXPECT_EQ(secondGranted, 0);
    EXPECT_EQ(r.granted, std::vector<BoosterType>{drawn});
}

TEST(RouletteRoll, EachPictureEnteringTheCentreTicksOnceAndARestingOneNeverAgain) {
    Roulette r(kFive);
    r.t.audio.Clear();
    // Vibrations are counted from this index on, so any recorded during scene start are left out.
    const std::size_t vibrationsBefore = r.t.vibration.Vibrations().size();
    r.Open(true);
    int entries = 0;
    std::vector<bool> lit(5);
    // The starting state is read after opening, so the picture already resting in the centre does
    // not count as an entry.
    for (std::size_t i = 0; i < 5; ++i) lit[i] = r.pictures()[i]->IsSelected();
    while (r.manager().IsRolling()) {
        r.t.Step();
        for (std::size_t i = 0; i < 5; ++i) {
            const bool now = r.pictures()[i]->IsSelected();
            // Only the change from unlit to lit counts: unlit, lit, lit, unlit, lit makes two
            // entries, however many frames each one lasts.
            entries += now && !lit[i] ? 1 : 0;
            lit[i] = now;
        }
    }
    // Fast early on, the strip jumps over the narrow centre window; slowing down it lands in it.
    EXPECT_GE(entries, 3);
    EXPECT_EQ(r.t.PlayedCount("tick"), entries);
    EXPECT_EQ(r.t.PlayedCount("select"), 1);
    int tiny = 0;
    // Only vibrations of value 20 are matched with entries, so one of another value does not upset
    // the count.
    for (std::size_t i = vibrationsBefore; i < r.t.vibration.Vibrations().size(); ++i)
        tiny += r.t.vibration.Vibrations()[i] == 20 ? 1 : 0;
    EXPECT_EQ(tiny, entries);

    // A picture stays lit in the centre all this time, so a tick tied to being lit instead of to
    // becoming lit would raise the count.
    r.t.StepSeconds(3.0);
    EXPECT_EQ(r.t.PlayedCount("tick"), entries);
    EXPECT_EQ(r.t.PlayedCount("select"), 1);
}

TEST(RouletteButtons, AFreeOfferCanOnlyBeTaken) {
    Roulette r(kFive);
    r.Open(true);
    EXPECT_TRUE(r.t.r.randomBoosterManager->freeObject->ActiveSelf());
    EXPECT_FALSE(r.t.r.randomBoosterManager->adObject->ActiveSelf());
    r.RollToTheEnd();
    EXPECT_TRUE(r.TakeShown());
    // Five seconds is far beyond the delay after which a paid offer shows its refuse button, so
    // the button is absent and not just late.
    r.t.StepSeconds(5.0);
    EXPECT_FALSE(r.RefuseShown());
}

TEST(RouletteButtons, APaidOfferCanBeRefusedFromOneAndAQuarterSecondsAfterItStops) {
    Roulette r(kFive);
    r.Open(false);
    r.RollToTheEnd();
    EXPECT_TRUE(r.TakeShown());
    EXPECT_FALSE(r.RefuseShown());
    // The two waits bracket the delay of 1.25 seconds: still hidden at 1.2, shown by 1.3.
    r.t.StepSeconds(1.2);
    EXPECT_FALSE(r.RefuseShown());
    r.t.StepSeconds(0.1);
    EXPECT_TRUE(r.RefuseShown());
    ASSERT_TRUE(r.t.r.rouletteLoseItButton->Click());
    EXPECT_EQ(r.refused, 1);
    EXPECT_TRUE(r.granted.empty());
    EXPECT_FALSE(r.PanelShown());
}

TEST(RouletteButtons, AClosedOfferGrantsNothingMore) {
    Roulette r(kFive);
    r.Open(true);
    r.RollToTheEnd();
    ASSERT_TRUE(r.t.r.rouletteRewardButton->Click());
    // Reward and LoseIt are called directly, so the manager itself has to ignore them once the
    // offer is closed, whatever state the buttons are in.
    r.manager().Reward();
    r.manager().LoseIt();
    EXPECT_EQ(r.granted.size(), 1u);
    EXPECT_EQ(r.refused, 0);
}

TEST(RouletteButtons, APaidOfferLeftOpenByTheCallerCanBeTakenAgain) {
    // The caller keeps the roulette open when the ad was not watched to the end.
    Roulette r(kFive);
    int asked = 0;
    r.manager().GetRandomBooster(
        false,
        [&](BoosterType, RandomBoosterManager::Close end) {
            // The first click makes asked 1 and leaves the offer open; the second makes it 2 and
            // closes. No new roll is needed in between.
            if (++asked == 2) end();
        },
        nullptr);
    r.RollToTheEnd();
    ASSERT_TRUE(r.t.r.rouletteRewardButton->Click());
    EXPECT_TRUE(r.PanelShown());
    ASSERT_TRUE(r.t.r.rouletteRewardButton->Click());
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(r.PanelShown());
}

}   // namespace
}   // namespace br
