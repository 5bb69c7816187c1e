/*
 * Tests the upgrade rules on small tables made for each case, in the real scene with recorded ads
 * and sounds. UpgradeTestScene seeds a save and runs the first frame, while a listener notes in
 * order what is announced. The tests then click buttons or change the balance and compare what a
 * button shows, what was announced, the coins and the save. Levels are held and saved from 0 but
 * shown from 1, so a saved "0" reads "1" on the button.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/services/AdService.h"
#include "tests/game/economy/UpgradeTestScene.h"

namespace br {
namespace {

using test::UpgradeListener;
using test::UpgradeTestScene;
using Heard = UpgradeListener::Heard;
using Look = UpgradeTestScene::Look;

TEST(Upgrades, StartUpAnnouncesTheSavedLevelsValuesBeforeTheFirstLevelIsLoaded) {
    struct Case {
        int amount, speed, push;
        std::vector<Heard> heard;
        std::string amountLevelText;
    };
    // The second case reads the default tables at its saved levels: amount entry 2 is 4, speed
    // entry 1 is 0.5 and push entry 0 is 0.
    const Case cases[] = {
        // A fresh save: the entry-0 values of all three tables.
        {0, 0, 0, {{"Amount", 0}, {"Speed", 0.0f}, {"Push", 0.0f}, {"LoadLevel", 0}}, "1"},
        {2, 1, 0, {{"Amount", 4}, {"Speed", 0.5f}, {"Push", 0.0f}, {"LoadLevel", 0}}, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        UpgradeTestScene world;
        world.Start(UpgradeTestScene::Record(0, c.amount, c.speed, c.push));
        // Compares the whole list with its order, so a LoadLevel heard before an announcement
        // fails, and so does one heard twice.
        EXPECT_EQ(world.listener->heard, c.heard);
        EXPECT_EQ(world.Button(UpgradeType::Amount).levelText->text, c.amountLevelText);
        EXPECT_EQ(world.Button(UpgradeType::Push).titleText->text, "Push");
    }
}

TEST(Upgrades, APurchaseIsPaidWithCoinsWithAnAdBelowTheLimitOrRefused) {
    enum class Way { Coins, Ad, Refused };
    struct Case {
        int coins, price;
        Way way;
    };
    // The pairs sit on the edges: a balance equal to the price still pays with coins, and for 100
    // coins a price of 600 is still offered for an ad while 601 is refused.
    const Case cases[] = {
        {500, 400, Way::Coins}, {400, 400, Way::Coins},   {100, 400, Way::Ad},
        {100, 600, Way::Ad},    {100, 601, Way::Refused}, {100, 700, Way::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, price " + std::to_string(c.price));
        UpgradeTestScene world;
        // The price stays the same for both levels that can be bought, and the value goes from 0
        // to 5, which is what the listener must hear after one purchase.
        world.config.amount = {{c.price, 0}, {c.price, 5}, {0, 9}};
        world.Start(UpgradeTestScene::Record(c.coins));
        // The ad is ready in every case, so a show count of 0 means the click did not ask for one.
        world.services.ads.FinishLoad(AdType::Rewarded);
        const std::string price = std::to_string(c.price);

        EXPECT_EQ(world.LookOf(UpgradeType::Amount),
                  (Look{"1", price, c.way == Way::Ad, false, c.way == Way::Refused}));
        // The start-up announcements and the level load are already in the list, so the checks
        // below look at its growth.
        const std::size_t heardAtStart = world.listener->heard.size();
        // A refused purchase still accepts the click, which then brings up the not-enough-coins
        // message.
        ASSERT_TRUE(world.Click(UpgradeType::Amount));

        if (c.way == Way::Ad) {
            // Nothing before the ad has been watched to the end, and no coins ever.
            EXPECT_EQ(world.services.ads.ShownAd(), AdType::Rewarded);
            EXPECT_EQ(world.LookOf(UpgradeType::Amount).level, "1");
            EXPECT_EQ(world.listener->heard.size(), heardAtStart);
            world.services.ads.Complete();
        } else {
            EXPECT_EQ(world.services.ads.ShowCount(AdType::Rewarded), 0);
        }

        const bool bought = c.way != Way::Refused;
        // Only a purchase with coins changes the balance: 500 - 400 leaves 100, while the ad and
        // the refusal leave it as it was.
        const int balance = c.way == Way::Coins ? c.coins - c.price : c.coins;
        EXPECT_EQ(world.coins->numberOfCoins(), balance);
        EXPECT_EQ(world.Saved().numberOfCoins, std::to_string(balance));
        EXPECT_EQ(world.LookOf(UpgradeType::Amount).level, bought ? "2" : "1");
        // One purchase makes one announcement, for the upgrade bought and not for the other two.
        EXPECT_EQ(world.listener->heard.size(), heardAtStart + (bought ? 1u : 0u));
        if (bought) {
            EXPECT_EQ(world.listener->heard.back(), (Heard{"Amount", 5}));
        }
        // The new level is on disk at once.
        EXPECT_EQ(world.Saved().amountUpgradeLevelNumber, bought ? "1" : "0");
        // Start clears the recorded sounds as its last step, so this counts the click alone.
        EXPECT_EQ(world.PlayedCount("upgrade"), bought ? 1 : 0);
        EXPECT_EQ(world.notEnoughCoins->ActiveSelf(), !bought);
    }
}

TEST(Upgrades, AnAdClosedEarlyOrMissingRaisesNothing) {
    UpgradeTestScene world;
    world.config.amount = {{400, 0}, {400, 5}, {0, 9}};
    world.Start(UpgradeTestScene::Record(100));
    const std::size_t heardAtStart = world.listener->heard.size();

    world.services.ads.FinishLoad(AdType::Rewarded);
    world.Click(UpgradeType::Amount);
    world.services.ads.CloseEarly();
    // No ad ready at all: the ad manager's loading panel and message, nothing bought.
    world.Click(UpgradeType::Amount);
    // 180 frames, 3 s at 1/60 s, leave time for a late purchase to show up before the checks.
    for (int i = 0; i < 180; ++i) world.scene->Tick(Time::kHeadlessFrame);

    EXPECT_EQ(world.LookOf(UpgradeType::Amount).level, "1");
    EXPECT_EQ(world.listener->heard.size(), heardAtStart);
    EXPECT_EQ(world.coins->numberOfCoins(), 100);
    EXPECT_EQ(world.upgrades->amountData.levelNumber, "0");
}

TEST(Upgrades, EveryChangeOfTheBalanceRefreshesAllThreeButtons) {
    UpgradeTestScene world;
    world.config.amount = {{400, 0}, {400, 1}};
    world.config.speed = {{700, 0}, {700, 1}};
    world.config.push = {{50, 0}, {50, 1}};
    world.Start(UpgradeTestScene::Record(100));
    // Reads the three buttons together, with no frame run after a balance change, so each must
    // have been refreshed within the call that changed the coins.
    auto looks = [&] {
        return std::vector<Look>{world.LookOf(UpgradeType::Amount), world.LookOf(UpgradeType::Speed),
                                 world.LookOf(UpgradeType::Push)};
    };
    // With 100 coins, 400 is too dear but within the ad limit, 700 is beyond it, and 50 can simply
    // be paid.
    EXPECT_EQ(looks(),
              (std::vector<Look>{{"1", "400", true, false, false},
                                 {"1", "700", false, false, true},
                                 {"1", "50", false, false, false}}));

    world.coins->AddCoin(1000);   // a reward, say
    // 1100 coins cover all three prices, so neither the ad nor the disabled look remains.
    EXPECT_EQ(looks(),
              (std::vector<Look>{{"1", "400", false, false, false},
                                 {"1", "700", false, false, false},
                                 {"1", "50", false, false, false}}));

    world.coins->RemoveCoin(1100);   // a purchase elsewhere
    // At 0 coins even the price of 50 is out of reach, so push now offers an ad too.
    EXPECT_EQ(looks(),
              (std::vector<Look>{{"1", "400", true, false, false},
                                 {"1", "700", false, false, true},
                                 {"1", "50", true, false, false}}));
}

TEST(Upgrades, TheLastEntryIsTheMaximumWhereClicksDoNothing) {
    UpgradeTestScene world;
    // Five entries: the maximum is saved level 4, shown as 5. The last price would be
    // unaffordable and beyond the ad limit; at the maximum neither look may show.
    world.config.amount = {{100, 0}, {100, 1}, {100, 2}, {100, 3}, {5000, 4}};
    world.config.speed = {{100, 0}, {100, 1}, {100, 2}, {500, 3}, {5000, 4}};
    // No coins, amount at entry 4, its maximum, and speed at entry 3, one purchase short of it.
    world.Start(UpgradeTestScene::Record(0, 4, 3));
    world.services.ads.FinishLoad(AdType::Rewarded);

    EXPECT_EQ(world.LookOf(UpgradeType::Amount), (Look{"5", "5000", false, true, false}));
    world.Click(UpgradeType::Amount);
    world.Click(UpgradeType::Amount);
    EXPECT_EQ(world.LookOf(UpgradeType::Amount), (Look{"5", "5000", false, true, false}));
    EXPECT_EQ(world.services.ads.ShowCount(AdType::Rewarded), 0);
    EXPECT_FALSE(world.notEnoughCoins->ActiveSelf());
    EXPECT_EQ(world.upgrades->amountData.levelNumber, "4");

    // Speed reaches its maximum with the last purchase.
    world.coins->AddCoin(600);
    world.Click(UpgradeType::Speed);
    EXPECT_EQ(world.LookOf(UpgradeType::Speed), (Look{"5", "5000", false, true, false}));
    world.Click(UpgradeType::Speed);
    EXPECT_EQ(world.coins->numberOfCoins(), 100);
    EXPECT_EQ(world.Saved().speedUpgradeLevelNumber, "4");
    EXPECT_EQ(world.listener->heard.back(), (Heard{"Speed", 4}));
}

TEST(Upgrades, SavedLevelsOutsideTheTableAreBroughtIntoIt) {
    // Capturing starts before the world does, because the saved levels are reported while it
    // starts up.
    LogCapture log;
    UpgradeTestScene world;
    GameData saved = UpgradeTestScene::Record(0);
    // Set by hand, since Record takes whole numbers and could not write "abc".
    saved.amountUpgradeLevelNumber = "abc";
    saved.speedUpgradeLevelNumber = "-2";
    saved.pushUpgradeLevelNumber = "7";
    world.Start(saved);

    // Unreadable text and a negative level both become entry 0; 7 is beyond the three push entries
    // and becomes the last, entry 2 with the value 2.
    EXPECT_EQ(world.listener->heard,
              (std::vector<Heard>{{"Amount", 0}, {"Speed", 0.0f}, {"Push", 2.0f}, {"LoadLevel", 0}}));
    EXPECT_EQ(world.LookOf(UpgradeType::Amount).level, "1");
    EXPECT_EQ(world.LookOf(UpgradeType::Speed).level, "1");
    // A level brought down to the last entry counts as the maximum, so with no coins the button
    // shows neither an ad nor the disabled look.
    EXPECT_EQ(world.LookOf(UpgradeType::Push), (Look{"3", "300", false, true, false}));
    EXPECT_TRUE(log.Contains("amountUpgradeLevelNumber \"abc\""));
    EXPECT_TRUE(log.Contains("pushUpgradeLevelNumber 7 is outside the table 0..2"));
}

}   // namespace
}   // namespace br
