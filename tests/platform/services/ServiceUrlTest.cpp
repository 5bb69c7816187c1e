/*
 * Checks how web addresses are judged and opened on the desktop. An address first has to pass
 * IsWebAddress; the opener then starts a program with it as one argument, through a function the
 * test passes in or as a real child process. Store intents sit on top: they are turned into a web
 * page where one is known, and that page is requested from whichever URL service is installed,
 * here a recorder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/DesktopIntents.h"
#include "platform/services/DesktopUrlOpener.h"
#include "platform/services/Services.h"
#include "tests/support/TempDir.h"
#include "tests/support/services/RecordingUrls.h"

namespace br {
namespace {

TEST(UrlService, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"https://www.instagram.com/brickrise.game", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a?b=c#d", true},
        {"https://example.com/a;b&c=$(id)|`id`'\"", true},   // odd, but harmless without a shell
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"--help", false},
        {"www.example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nrm", false},
        {"https://example.com/\x7f", false},
    };
    for (const Case& c : cases) EXPECT_EQ(UrlService::IsWebAddress(c.url), c.web) << c.url;
}

TEST(DesktopUrlOpener, StartsXdgOpenWithTheAddressAsItsOneArgument) {
    std::vector<std::vector<std::string>> spawned;
    // Takes the place of starting a process and keeps the arguments. Returning 0 means it started,
    // which OpenUrl reports as true.
    DesktopUrlOpener opener([&](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return 0;
    });
    const std::string tricky = "https://example.com/p?q=1;touch /tmp/x&r=$(id)|`id`";
    {
        LogCapture log;
        EXPECT_FALSE(opener.OpenUrl(tricky));   // the space makes it no address at all
    }
    // The same commands without a space: ${IFS} would become white space only if a shell expanded
    // it, so this one passes as an address.
    const std::string nasty = "https://example.com/p?q=1;touch${IFS}/tmp/x&r=$(id)|`id`'\"";
    EXPECT_TRUE(opener.OpenUrl(nasty));
    // One start for two calls: the refused address never got this far.
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", nasty}));
}

TEST(DesktopUrlOpener, RefusesWhatIsNotAWebAddressWithoutStartingAnything) {
    int spawned = 0;
    DesktopUrlOpener opener([&](const std::vector<std::string>&) {
        ++spawned;
        return 0;
    });
    // "-e" would look like an option to the program started, and the bazaar address is for a store
    // app, not a browser.
    for (const char* url : {"file:///etc/passwd", "-e", "bazaar://details?id=x", ""}) {
        LogCapture log;
        EXPECT_FALSE(opener.OpenUrl(url));
        EXPECT_TRUE(log.Contains("only http and https")) << url;
    }
    EXPECT_EQ(spawned, 0);
}

// The real posix_spawn path, with a stand-in for xdg-open that writes down what it got.
TEST(DesktopUrlOpener, TheOpenerReceivesTheAddressUntouchedByAnyShell) {
    test::TempDir dir;
    const auto script = dir / "fake-xdg-open";
    const auto out = dir / "argv.txt";
    const auto marker = dir / "pwned";
    // The script writes the number of its arguments and then the first one, each on its own line.
    // An address split in two would show as a 2 on the first line.
    test::WriteBytes(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out.string() + "'\n");
    ::chmod(script.c_str(), 0700);

    DesktopUrlOpener opener;
    opener.program = script.string();
    // Three ways for a shell to run a command: after a semicolon, in $( ) and in backquotes. Each
    // would create the marker file, so its absence shows that no shell read the address.
    const std::string url = "https://example.com/?a=1;touch${IFS}" + marker.string() + "&b=$(touch${IFS}" +
        marker.string() + ")|`touch${IFS}" + marker.string() + "`";
    ASSERT_TRUE(opener.OpenUrl(url));
    // OpenUrl can return while the script is still running; without this wait argv.txt might be
    // read before it is written.
    opener.WaitForChildren();
    EXPECT_EQ(test::ReadBytes(out), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(DesktopUrlOpener, AMissingOpenerIsLoggedAndTheGameGoesOn) {
    DesktopUrlOpener opener;
    // No such program exists, so the start itself fails. The one error must name both the program
    // and the address.
    opener.program = "brickrise-no-such-opener";
    LogCapture log;
    EXPECT_FALSE(opener.OpenUrl("https://example.com"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("brickrise-no-such-opener"), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("https://example.com"), std::string::npos);
}

TEST(DesktopIntents, LogsAnIntentItHasNoWebPageFor) {
    LogCapture log;
    RecordingUrls urls;
    // StartActivity asks the registry for the URL service, so a recorder installed here sees any
    // page it would open.
    Services::SetUrls(&urls);
    DesktopIntents intents;
    intents.StartActivity(
        {"android.intent.action.VIEW", "market://details?id=com.example.game", "com.android.vending"});
    // Taken out before the checks, because a failing ASSERT leaves the test at once.
    Services::SetUrls(nullptr);
    EXPECT_TRUE(urls.Requested().empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0].text;
    for (const char* part :
         {"android.intent.action.VIEW", "market://details?id=com.example.game", "com.android.vending"})
        EXPECT_NE(line.find(part), std::string::npos) << line;
}

// On a desktop a store's review intent opens that store's web page of the game, through the
// installed URL opener; an application id that is not a plain package name opens nothing.
TEST(DesktopIntents, AStoreIntentOpensTheStoresWebPage) {
    struct Case {
        const char* what;
        AndroidIntent intent;
        const char* page;   // "" for none
    };
    // The last three must open nothing: an id with slashes, dots and a question mark, which could
    // lead to another page; no id at all; and one store's address paired with the other store's
    // package, since the two have to agree.
    const Case cases[] = {
        {"Bazaar",
         {"android.intent.action.EDIT", "bazaar://details?id=com.example.game", "com.farsitel.bazaar"},
         "https://cafebazaar.ir/app/com.example.game"},
        {"Myket",
         {"android.intent.action.VIEW", "myket://comment?id=com.example.game", "ir.mservices.market"},
         "https://myket.ir/app/com.example.game"},
        {"an id that would bend the address",
         {"android.intent.action.VIEW", "myket://comment?id=x/../../evil?a=b", "ir.mservices.market"},
         ""},
        {"an empty id", {"android.intent.action.EDIT", "bazaar://details?id=", "com.farsitel.bazaar"}, ""},
        {"Bazaar's data for Myket's app",
         {"android.intent.action.VIEW", "bazaar://details?id=com.example.game", "ir.mservices.market"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        RecordingUrls urls;
        Services::SetUrls(&urls);
        DesktopIntents().StartActivity(c.intent);
        Services::SetUrls(nullptr);
        // WebPageOf works out the page without opening it, so the choice of page and its opening
        // are checked apart.
        EXPECT_EQ(DesktopIntents::WebPageOf(c.intent), c.page);
        if (*c.page) {
            EXPECT_EQ(urls.Requested(), (std::vector<std::string>{c.page}));
        } else {
            EXPECT_TRUE(urls.Requested().empty());
            // An intent that opens nothing leaves exactly one line in the log instead.
            EXPECT_EQ(log.Lines().size(), 1u);
        }
    }
}

}   // namespace
}   // namespace br
