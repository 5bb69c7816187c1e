/*
 * Checks the coin balance and the pictures that fly to the counters when money or keys are gained.
 * A change to the balance is announced, shown and saved at once, while the pictures are only for
 * show and arrive later, each with a sound and, for coins, a vibration. The pictures are children
 * of the currency object manager's object, so tests count and inspect those children to follow a
 * flight. Arrived pictures go back to a stock and are handed out again, which makes leftover state
 * from an earlier flight something to check for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/economy/CoinManager.h"
#include "game/economy/CurrencyObject.h"
#include "game/economy/CurrencyObjectManager.h"
#include "game/economy/LevelCoinManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "tests/game/economy/EconomyTestScene.h"
#include "tests/support/CaseName.h"

namespace br {
namespace {

GameData WithCoins(const std::string& coins) {
    GameData d;
    d.numberOfCoins = coins;
    return d;
}

class CoinManagerTest : public ::testing::Test {
protected:
    // Starts from a fresh save, so the balance in these tests begins at 100.
    void SetUp() override { t.Start(); }
    CoinManager& coins() { return *t.r.coinManager; }
    test::EconomyTestScene t;
};

TEST_F(CoinManagerTest, FreshSaveHoldsOneHundredAndCheckingShowsTheMessageOnlyWhenShort) {
    EXPECT_EQ(coins().numberOfCoins(), 100);
    EXPECT_EQ(t.r.coinText->text, "100");
    // Holding exactly the amount asked for is enough; 101 is the first amount that fails.
    EXPECT_TRUE(coins().CheckAmountCoin(100));
    EXPECT_FALSE(t.r.notEnoughCoinsMessage->ActiveSelf());
    EXPECT_FALSE(coins().CheckAmountCoin(101));
    EXPECT_TRUE(t.r.notEnoughCoinsMessage->ActiveSelf());
    // Checking does not spend: the balance is the same after a passed and a failed check.
    EXPECT_EQ(coins().numberOfCoins(), 100);
}

TEST_F(CoinManagerTest, EveryChangeIsAnnouncedShownAndOnDiskAtOnce) {
    int announced = 0;
    Subscription announcements = coins().SubscribeChangeCoinEvent([&] { ++announced; });
    struct Change {
        int add;   // > 0 AddCoin, < 0 RemoveCoin
        const char* balance;
    };
    // The balance runs on from 100: plus 5 is 105, minus 30 is 75, plus 200 is 275, and minus 275
    // ends at exactly 0. Both directions are covered, and so is spending the last coin.
    for (const Change& c : {Change{5, "105"}, Change{-30, "75"}, Change{200, "275"}, Change{-275, "0"}}) {
        if (c.add > 0)
            coins().AddCoin(c.add);
        else
            coins().RemoveCoin(-c.add);
        // Read back with no step in between, so a save put off to a later frame would fail here.
        EXPECT_EQ(t.Saved().numberOfCoins, c.balance);
        EXPECT_EQ(t.r.coinText->text, c.balance);
    }
    EXPECT_EQ(announced, 4);
}

TEST_F(CoinManagerTest, AddCoinWithAStartSendsTwentyOneCoinsWhateverTheValue) {
    // The start is passed as a pointer, and null stands for no start object. The 21 pictures
    // expected below need the button to exist.
    coins().AddCoin(5, t.r.coinButton ? &t.r.coinButton->Object() : nullptr);
    EXPECT_EQ(coins().numberOfCoins(), 105);
    EXPECT_EQ(t.Saved().numberOfCoins, "105");
    EXPECT_EQ(t.FlyingCount(), 21u);
}

TEST_F(CoinManagerTest, CoinsEarnedInTheWorldStartWhereTheCameraShowsThatPlace) {
    SceneObject& eye = t.scene->CreateObject("Camera");
    eye.SetTag("MainCamera");
    eye.SetPosition(Vec3(0.0f, 0.0f, -10.0f));
    eye.AddComponent<Camera>();
    SceneObject& racer = t.scene->CreateObject("AddCoinPoint");   // on a racer, not the canvas
    coins().AddCoin(200, &racer);
    // The racer's object is at the origin, straight in front of the camera, so its place on the
    // canvas is the middle, (540, 960). Each coin may be scattered up to 150 units from there; the
    // small extra allows for float rounding.
    for (SceneObject* o : t.r.currencyObjectManager->Object().Children()) {
        const Vec3 p = o->Position();
        EXPECT_LE(std::hypot(p.x - 540.0f, p.y - 960.0f), 150.0f + 1e-3f);
    }
    EXPECT_EQ(t.FlyingCount(), 21u);
}

TEST_F(CoinManagerTest, FlyingCoinsShowScatteredOneByOneThenArriveWithSoundAndVibration) {
    SceneObject& from = *t.r.levelCoinManager->levelCoinTransform;
    const Vec3 start = from.Position();
    coins().AddCoin(50, &from);
    // The list is copied because the manager's children change as pictures arrive, while the
    // checks below still need the same 21 objects.
    const std::vector<SceneObject*> flying = t.r.currencyObjectManager->Object().Children();
    ASSERT_EQ(flying.size(), 21u);
    for (SceneObject* o : flying) {
        const Vec3 p = o->Position();
        EXPECT_LE(std::hypot(p.x - start.x, p.y - start.y), 150.0f + 1e-3f);
        EXPECT_EQ(p.z, start.z);
        // Scattered pictures start out hidden and show one by one, so none may be visible before
        // time has passed.
        EXPECT_FALSE(o->GetComponent<CurrencyObject>()->currencyData[0].currencyObject->ActiveSelf());
    }
    // All show within 1 s of the start and none has moved before 0.6 s after showing.
    t.StepSeconds(0.05);
    EXPECT_EQ(t.FlyingCount(), 21u);
    t.StepSeconds(1.0);
    int shown = 0;
    for (SceneObject* o : flying) shown += o->Find("Coin")->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 21);
    EXPECT_EQ(t.PlayedCount("coin"), 0);

    // The count before the arrivals is kept, so that only the vibrations of the 21 landings are
    // compared.
    const std::size_t vibrationsBefore = t.vibration.Vibrations().size();
    // The longest way, corner to corner of the canvas, takes about 1.1 s at 2000 units/s.
    t.StepSeconds(0.6 + 1.2);
    EXPECT_EQ(t.FlyingCount(), 0u);
    EXPECT_EQ(t.PlayedCount("coin"), 21);
    ASSERT_EQ(t.vibration.Vibrations().size(), vibrationsBefore + 21);
    EXPECT_EQ(t.vibration.Vibrations().back(), 20);
}

TEST_F(CoinManagerTest, APictureWithoutScatterShowsAtOnceAtItsStartAndMovesAfterPointSixSeconds) {
    const Vec3 start(300.0f, 400.0f, 0.0f);
    t.r.currencyObjectManager->AddCurrencyObject(CurrencyType::Key, start, t.r.keyPosition, false);
    ASSERT_EQ(t.FlyingCount(), 1u);
    SceneObject& key = *t.r.currencyObjectManager->Object().Child(0);
    EXPECT_TRUE(key.Find("Key")->ActiveSelf());
    EXPECT_FALSE(key.Find("Coin")->ActiveSelf());
    EXPECT_EQ(key.Position(), start);
    // 0.55 s and then 0.65 s enclose the 0.6 s for which the picture rests at its start before it
    // moves.
    t.StepSeconds(0.55);
    EXPECT_EQ(key.Position(), start);
    t.StepSeconds(0.1);
    EXPECT_NE(key.Position(), start);
    t.StepSeconds(2.0);
    EXPECT_EQ(t.FlyingCount(), 0u);
    EXPECT_EQ(t.PlayedCount("key"), 1);
}

TEST_F(CoinManagerTest, APictureWithNoEntryOfItsCurrencyUsesTheFirstEntry) {
    const AudioClip* keySound = t.Sounds().Get("key");
    // The replacement template knows only the Key currency, yet a Coin is sent below. The picture
    // then has to fall back on its first entry for both the look and the sound, so the landing is
    // heard as "key".
    t.r.currencyObjectManager->currencyObjectPrefab = Template("KeyOnly", [keySound](SceneObject& root) {
        SceneObject& look = root.GetScene().CreateObject("Look", &root);
        look.SetActive(false);
        root.AddComponent<CurrencyObject>().currencyData = {{CurrencyType::Key, &look, keySound, 1.0f}};
    });
    t.r.currencyObjectManager->AddCurrencyObject(CurrencyType::Coin, Vec3(500.0f, 500.0f, 0.0f), t.r.coinPosition,
                                                 false);
    SceneObject& picture = *t.r.currencyObjectManager->Object().Child(0);
    EXPECT_TRUE(picture.Find("Look")->ActiveSelf());
    t.StepSeconds(2.0);
    EXPECT_EQ(t.PlayedCount("key"), 1);
    EXPECT_EQ(t.PlayedCount("coin"), 0);
}

// Pictures are made before the first frame and come back when they arrive: a burst copies no
// template, and a picture handed out again shows only the look of its new currency, where it
// starts.
TEST_F(CoinManagerTest, ArrivedPicturesAreHandedOutAgainAsFreshOnesWithoutNewCopies) {
    CurrencyObjectManager& flying = *t.r.currencyObjectManager;
    // Counted after the start, when the stock of pictures already exists. The same number after a
    // burst of 21 means that the burst copied no template.
    const std::size_t objects = t.scene->ObjectCount();
    coins().AddCoin(5, t.r.coinPosition);
    EXPECT_EQ(t.FlyingCount(), 21u);
    EXPECT_EQ(t.scene->ObjectCount(), objects);

    const Vec3 start(300.0f, 400.0f, 0.0f);
    // Three seconds are enough for the whole burst to show, rest, fly and go back to the stock.
    t.StepSeconds(3.0);
    ASSERT_EQ(t.FlyingCount(), 0u);
    flying.AddCurrencyObject(CurrencyType::Key, start, t.r.keyPosition, false);
    ASSERT_EQ(t.FlyingCount(), 1u);
    SceneObject& key = *flying.Object().Child(0);
    t.StepSeconds(2.0);
    ASSERT_EQ(t.FlyingCount(), 0u);

    flying.AddCurrencyObject(CurrencyType::Coin, start, t.r.coinPosition, false);
    ASSERT_EQ(t.FlyingCount(), 1u);
    SceneObject& again = *flying.Object().Child(0);
    // With many pictures in stock, getting the same object back shows that the last one returned
    // is the first handed out. That makes this the very picture that last flew as a key, so
    // leftover key state would show up here.
    EXPECT_EQ(&again, &key);
    EXPECT_TRUE(again.ActiveInHierarchy());
    EXPECT_TRUE(again.Find("Coin")->ActiveSelf());
    EXPECT_FALSE(again.Find("Key")->ActiveSelf());
    EXPECT_EQ(again.Position(), start);
    // The picture ended its last flight in motion. It has to begin again at rest, or it would skip
    // the 0.6 s wait at its new start.
    EXPECT_FALSE(again.GetComponent<CurrencyObject>()->canMove());
    EXPECT_EQ(t.scene->ObjectCount(), objects);
    t.StepSeconds(2.0);
    EXPECT_EQ(t.FlyingCount(), 0u);
    EXPECT_EQ(t.PlayedCount("key"), 1);
    // The burst of 21 and the single coin make 22 landings, each heard once.
    EXPECT_EQ(t.PlayedCount("coin"), 22);
}

// A picture of the old template still flying when the template changes is not handed out
// again: every later picture is a copy of the new one.
TEST_F(CoinManagerTest, AfterATemplateChangeNoPictureOfTheOldOneComesBack) {
    CurrencyObjectManager& flying = *t.r.currencyObjectManager;
    // This picture is made from the old template and is still in the air when the template is
    // replaced below.
    flying.AddCurrencyObject(CurrencyType::Key, Vec3(300.0f, 400.0f, 0.0f), t.r.keyPosition, false);
    const AudioClip* keySound = t.Sounds().Get("key");
    flying.currencyObjectPrefab = Template("Plain", [keySound](SceneObject& root) {
        SceneObject& look = root.GetScene().CreateObject("Plain", &root);
        look.SetActive(false);
        root.AddComponent<CurrencyObject>().currencyData = {{CurrencyType::Key, &look, keySound, 1.0f}};
    });
    flying.AddCurrencyObject(CurrencyType::Key, Vec3(300.0f, 400.0f, 0.0f), t.r.keyPosition, false);
    t.StepSeconds(2.0);
    // Both the old and the new picture have landed by now, so this is the point at which the old
    // one could slip back into the stock.
    ASSERT_EQ(t.FlyingCount(), 0u);
    for (int i = 0; i < 3; ++i) {
        flying.AddCurrencyObject(CurrencyType::Key, Vec3(300.0f, 400.0f, 0.0f), t.r.keyPosition, false);
        t.StepSeconds(2.0);
    }
    // Single flights could keep reusing one picture. Asking for three at once reaches further into
    // the stock, where an old one might still be waiting.
    flying.AddCurrencyObjects(CurrencyType::Key, Vec3(300.0f, 400.0f, 0.0f), t.r.keyPosition, 3);
    ASSERT_EQ(t.FlyingCount(), 3u);
    for (const SceneObject* picture : flying.Object().Children()) EXPECT_NE(picture->Find("Plain"), nullptr);
}

TEST_F(CoinManagerTest, TheAdOfferPaysTwoHundredOnlyForAnAdWatchedToTheEnd) {
    // A failed check is what opens the message that holds the ad button.
    ASSERT_FALSE(coins().CheckAmountCoin(500));
    // No ad ready: nothing.
    ASSERT_TRUE(t.r.notEnoughCoinsAdButton->Click());
    t.StepSeconds(2.5);
    EXPECT_EQ(coins().numberOfCoins(), 100);

    // Closed early: nothing.
    t.RewardedReady();
    ASSERT_TRUE(t.r.notEnoughCoinsAdButton->Click());
    t.ads.CloseEarly();
    EXPECT_EQ(coins().numberOfCoins(), 100);
    // An ad closed early leaves the message open, so the player can try again, as the next block
    // does.
    EXPECT_TRUE(t.r.notEnoughCoinsMessage->ActiveSelf());

    t.RewardedReady();
    ASSERT_TRUE(t.r.notEnoughCoinsAdButton->Click());
    // Nothing is paid at the click; the 200 coins come when the ad is reported complete, taking
    // 100 to 300.
    EXPECT_EQ(coins().numberOfCoins(), 100);
    t.ads.Complete();
    EXPECT_EQ(coins().numberOfCoins(), 300);
    EXPECT_EQ(t.Saved().numberOfCoins, "300");
    EXPECT_FALSE(t.r.notEnoughCoinsMessage->ActiveSelf());
    EXPECT_EQ(t.FlyingCount(), 21u);
}

struct SavedBalance {
    const char* saved;
    int balance;
};

class SavedBalanceTest : public ::testing::TestWithParam<SavedBalance> {};

// A whole number is kept even when it is negative, so "-7" stays -7. Text that is empty, has
// letters in it ("12x") or does not fit an int ("99999999999") is replaced by the starting balance
// of 100.
TEST_P(SavedBalanceTest, ALoadedBalanceIsReadAsSavedOrReplacedWhenItIsNoNumber) {
    test::EconomyTestScene t;
    t.Start(WithCoins(GetParam().saved));
    EXPECT_EQ(t.r.coinManager->numberOfCoins(), GetParam().balance);
    EXPECT_EQ(t.r.coinText->text, std::to_string(GetParam().balance));
}

// The saved text becomes part of each test's name through CaseName, since characters such as the
// minus sign are not allowed in test names.
INSTANTIATE_TEST_SUITE_P(Coins, SavedBalanceTest,
                         ::testing::Values(SavedBalance{"0", 0}, SavedBalance{"12345", 12345}, SavedBalance{"-7", -7},
                                           SavedBalance{"abc", 100}, SavedBalance{"", 100}, SavedBalance{"12x", 100},
                                           SavedBalance{"99999999999", 100}),
                         [](const auto& info) { return "Saved" + test::CaseName(info.param.saved); });

// 2147483600 is 47 below the largest int, so adding 100 would overshoot by 53. The balance stops
// at 2147483647, and that value is also what gets saved.
TEST(CoinLimits, TheBalanceStopsAtTheIntLimitInsteadOfWrappingRound) {
    test::EconomyTestScene t;
    t.Start(WithCoins("2147483600"));
    t.r.coinManager->AddCoin(100);
    EXPECT_EQ(t.r.coinManager->numberOfCoins(), 2147483647);
    EXPECT_EQ(t.Saved().numberOfCoins, "2147483647");
}

}   // namespace
}   // namespace br
