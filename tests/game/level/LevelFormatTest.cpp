// The level file format: reading, the rules a layout keeps, and the generated layouts.
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/level/LevelLayout.h"
#include "tests/support/TempDir.h"
#include "tools/levels/LevelChecker.h"
#include "tools/levels/LevelGenerator.h"

namespace br {
namespace {

using ojson = nlohmann::ordered_json;

// Leaves direction and kind at the struct's defaults; the layouts below rely on the default
// direction being +z. The default measures climb 2 and run 5 in ten steps.
BridgeLayout Bridge(Vec3 start, int steps, float rise = 0.2f, float depth = 0.5f, float width = 1.6f) {
    BridgeLayout b;
    b.start = start;
    b.steps = steps;
    b.rise = rise;
    b.depth = depth;
    b.width = width;
    return b;
}

// The smallest sound layout: two 16 x 14 stages joined by four 10-step bridges, a last stage
// with its podium and five coin grounds.
LevelLayout SmallLayout() {
    LevelLayout l;
    // Any number from 1 to 60 would do; 17 matches the file label the tests pass when they format
    // issues.
    l.layout = 17;
    // The first floor covers z from -4 to 10 at height 0, the second z from 15 to 29 at height 2,
    // and the last stage begins at z = 34 and height 4. Many expected messages below depend on
    // these numbers.
    float y = 0.0f, z0 = -4.0f;
    for (int k = 0; k < 2; ++k) {
        StageLayout s;
        float z1 = z0 + 14.0f;
        s.floors.push_back({{-8.0f, z0}, {8.0f, z1}, y, 1.0f});
        // Gives the minimum of four points, in the order (-5, -1), (-5, 2), (5, -1), (5, 2) in x
        // and z on the first stage. Cases that move a point by index count on this order.
        for (float x : {-5.0f, 5.0f})
            for (float dz : {3.0f, 6.0f}) s.brickPoints.push_back({x, y, z0 + dz});
        // Bridges start exactly on the floor's far edge, because a start inside the floor is
        // refused.
        for (float x : {-4.5f, -1.5f, 1.5f, 4.5f}) s.bridges.push_back(Bridge({x, y, z1}, 10));
        l.stages.push_back(s);
        // Ten steps of 0.2 rise and 0.5 depth climb 2 and run 5, so the next floor begins just
        // where the bridges end.
        y += 2.0f;
        z0 = z1 + 5.0f;
    }
    LastStageLayout& last = l.lastStage;
    last.floor = {{-8.0f, z0}, {8.0f, z0 + 12.0f}, y, 1.0f};
    // First place comes first and stands highest; its x is the line the winner walks along, so the
    // coin ground bridges must cover it.
    last.podium = {Vec3{0.0f, y + 0.6f, z0 + 7.0f}, Vec3{-2.2f, y + 0.4f, z0 + 7.0f}, Vec3{2.2f, y + 0.2f, z0 + 7.0f}};
    float gy = y, gz = z0 + 12.0f;
    for (int k = 0; k < kCoinGroundCount; ++k) {
        CoinGroundLayout g;
        // Five steps of 0.2 by 0.6 climb 1 and run 3, which is where the ground's floor is placed
        // on the next line.
        g.bridge = Bridge({0.0f, gy, gz}, 5, 0.2f, 0.6f, 2.4f);
        g.floor = {{-2.5f, gz + 3.0f}, {2.5f, gz + 6.5f}, gy + 1.0f, 1.0f};
        gy = g.floor.y;
        // A floor's corners have two components, x and z, so `max.y` is the far z. The next bridge
        // starts there, 6.5 beyond the previous one.
        gz = g.floor.max.y;
        last.coinGrounds.push_back(g);
    }
    return l;
}

std::string Issues(const LevelParseResult& r) { return r.Describe("levels/17.json"); }

TEST(LevelFormat, SmallLayoutReadsBackToTheSameBytes) {
    std::string text = LevelLayoutToJson(SmallLayout());
    LevelParseResult r = ParseLevelLayout(text);
    ASSERT_TRUE(r.Ok()) << Issues(r);
    // Writing the parsed layout again must give the same text, so the reader loses nothing that
    // the writer puts out.
    EXPECT_EQ(LevelLayoutToJson(*r.layout), text);
    // Defaults fill what the file leaves out.
    ojson j = ojson::parse(text);
    // Leaving these keys out is not a problem in itself. The defaults are seen through the
    // bridge's top in the message: 10 x 0.25 = 2.5 high, and still 5 further along +z, from 10 to
    // 15.
    j["stages"][0]["bridges"][0].erase("rise");
    j["stages"][0]["bridges"][0].erase("direction");
    j["stages"][0]["bridges"][0].erase("kind");
    j["stages"][0]["floors"][0]["thickness"] = 2;
    LevelParseResult d = ParseLevelLayout(j.dump());
    ASSERT_FALSE(d.Ok());   // the default rise (0.25) no longer meets the next floor
    EXPECT_NE(Issues(d).find("stages[0].bridges[0]: top (-4.5, 2.5, 15) does not meet a floor of stage 1"),
              std::string::npos)
        << Issues(d);
}

struct BrokenCase {
    // Shown in failure traces, and also used by the loop to pick out the one case that needs
    // malformed text.
    const char* name;
    // Edits the parsed small layout in place; each case changes it as little as it can.
    std::function<void(ojson&)> breakIt;
    const char* expected;   // one line of the report, file label included
};

// Replaces the whole document, for cases where the root itself has the wrong type.
void SetText(ojson& j, const char* text) { j = ojson::parse(text); }

TEST(LevelFormat, BrokenLayoutsNameFilePathAndProblem) {
    const BrokenCase cases[] = {
        {"not JSON", [](ojson&) {}, "levels/17.json: (root): not valid JSON: "},
        {"root is an array", [](ojson& j) { SetText(j, "[1, 2]"); },
         "levels/17.json: (root): must be an object, not an array"},
        {"missing key", [](ojson& j) { j.erase("format"); }, "levels/17.json: format: missing"},
        {"other format", [](ojson& j) { j["format"] = 2; }, "levels/17.json: format: must be 1, is 2"},
        {"unknown key", [](ojson& j) { j["stages"][1]["colour"] = "red"; },
         "levels/17.json: stages[1].colour: unknown key"},
        {"layout number out of range", [](ojson& j) { j["layout"] = 61; },
         "levels/17.json: layout: must be between 1 and 60, is 61"},
        {"too few steps", [](ojson& j) { j["stages"][1]["bridges"][1]["steps"] = 1; },
         "levels/17.json: stages[1].bridges[1].steps: must be between 2 and 200, is 1"},
        {"fractional steps", [](ojson& j) { j["stages"][0]["bridges"][2]["steps"] = 2.5; },
         "levels/17.json: stages[0].bridges[2].steps: must be a whole number, not 2.5"},
        {"steps as text", [](ojson& j) { j["stages"][0]["bridges"][2]["steps"] = "ten"; },
         "levels/17.json: stages[0].bridges[2].steps: must be a whole number, not a string"},
        {"step too high for the ground ray", [](ojson& j) { j["stages"][0]["bridges"][0]["rise"] = 0.3; },
         "levels/17.json: stages[0].bridges[0].rise: must be > 0 and ≤ 0.25, is 0.3"},
        {"unknown direction", [](ojson& j) { j["stages"][0]["bridges"][3]["direction"] = "up"; },
         "levels/17.json: stages[0].bridges[3].direction: must be one of \"+z\", \"-z\", \"+x\", \"-x\", is \"up\""},
        {"short point",
         [](ojson& j) {
             j["stages"][0]["bridges"][0]["start"] = {1, 2};
         },
         "levels/17.json: stages[0].bridges[0].start: must be an array of 3 numbers"},
        {"floor corners swapped",
         [](ojson& j) {
             // Only x is wrong: -9 lies below the minimum of -8, while z = 20 is still beyond 15.
             // One bad axis is enough.
             j["stages"][1]["floors"][0]["max"] = {-9, 20};
         },
         "levels/17.json: stages[1].floors[0].max: must be greater than min in x and z"},
        {"one stage", [](ojson& j) { j["stages"].erase(1); },
         "levels/17.json: stages: must hold at least 2 stages, has 1"},
        {"three brick points", [](ojson& j) { j["stages"][0]["brickPoints"].erase(0); },
         "levels/17.json: stages[0].brickPoints: must hold at least 4 points, has 3"},
        {"one bridge",
         [](ojson& j) {
             // Erasing index 0 three times shifts the rest down each time and leaves the fourth
             // bridge.
             for (int i = 0; i < 3; ++i) j["stages"][1]["bridges"].erase(0);
         },
         "levels/17.json: stages[1].bridges: must hold at least 2 bridges, has 1"},
        {"22 gates",
         [](ojson& j) {
             // Deals the gates alternately, 11 to each stage, to show that the limit holds for the
             // layout's total. The nested braces become a JSON object because each inner pair
             // starts with a string.
             for (int i = 0; i < 22; ++i) j["stages"][i % 2]["gates"].push_back({{"position", {0, 2 * (i % 2), 0}}});
         },
         "levels/17.json: stages: hold 22 gates in all; at most 21"},
        {"two podium points", [](ojson& j) { j["lastStage"]["podium"].erase(2); },
         "levels/17.json: lastStage.podium: must hold exactly 3 points, first place first"},
        {"four coin grounds", [](ojson& j) { j["lastStage"]["coinGrounds"].erase(4); },
         "levels/17.json: lastStage.coinGrounds: must hold exactly 5 coin grounds, has 4"},
        {"start points off the first floor",
         [](ojson& j) {
             // Moves the floor's left edge from -8 to -2, so the start point at x = -3 loses its
             // ground. Other things on that side fall off too, but only the named line is looked
             // for.
             j["stages"][0]["floors"][0]["min"] = {-2, -4};
         },
         "levels/17.json: stages[0].floors: must cover the racers' start point (-3, 0, 0)"},
        {"brick point off the floor",
         [](ojson& j) {
             j["stages"][0]["brickPoints"][0] = {20, 0, 3};
         },
         "levels/17.json: stages[0].brickPoints[0]: (20, 0, 3) is not on a floor of its stage"},
        {"brick point at the wrong height",
         [](ojson& j) {
             // x and z are those the point had before; only the height is 0 instead of 2, so a
             // check that ignored height would miss it.
             j["stages"][1]["brickPoints"][1] = {-5, 0, 21};
         },
         "levels/17.json: stages[1].brickPoints[1]: (-5, 0, 21) is not on a floor of its stage"},
        {"brick point too close to an earlier one",
         [](ojson& j) {
             // Point 0 is at (-5, 0, -1), so the offset of 0.2 in x and 0.3 in z gives a distance
             // of about 0.36, under the limit of 0.5.
             j["stages"][0]["brickPoints"][3] = {-4.8, 0, -0.7};
         },
         "levels/17.json: stages[0].brickPoints[3]: is closer than 0.5 to brickPoints[0]"},
        {"brick point close to two earlier ones names the first",
         [](ojson& j) {
             // Point 1 is at (-5, 2, 21). Point 3 is then about 0.14 from point 1 and 0.22 from
             // point 2, and the message must name the lower index.
             j["stages"][1]["brickPoints"][2] = {-5, 2, 21.3};
             j["stages"][1]["brickPoints"][3] = {-5.1, 2, 21.1};
         },
         "levels/17.json: stages[1].brickPoints[3]: is closer than 0.5 to brickPoints[1]"},
        {"bridge top short of the next floor", [](ojson& j) { j["stages"][0]["bridges"][2]["steps"] = 9; },
         "levels/17.json: stages[0].bridges[2]: top (1.5, 1.8, 14.5) does not meet a floor of stage 1"},
        {"bridge starting inside its floor",
         [](ojson& j) {
             // The floor runs from z = -4 to 10, so z = 5 is well inside it.
             j["stages"][0]["bridges"][0]["start"] = {-4.5, 0, 5};
         },
         "levels/17.json: stages[0].bridges[0].start: must be at the edge of a floor of stage 0, not inside it"},
        {"top stage bridge beside the edge",
         [](ojson& j) {
             // The edge spans x from -8 to 0. Bridge 1 covers -2.3 to -0.7 and still arrives on
             // it; bridge 2 covers 0.7 to 2.3 and is the first to miss.
             j["lastStage"]["edge"] = {{"min", {-8, 34}}, {"max", {0, 35}}};
         },
         "levels/17.json: stages[1].bridges[2]: arrives beside the last stage's edge"},
        {"death zone over a brick point",
         [](ojson& j) {
             // The box tops out at -0.5, below the floor's surface, yet it lies under the point at
             // (-5, 0, -1). Being beneath a brick point is enough to be refused.
             j["stages"][0]["props"].push_back({{"type", "deathZone"}, {"min", {-6, -2, -2}}, {"max", {-4, -0.5, 0}}});
         },
         "levels/17.json: stages[0].props[0]: covers stages[0].brickPoints[0]"},
        {"death zone on a walkable floor",
         [](ojson& j) {
             // Keeps clear of the brick points at x = -5 and 5, so the only thing wrong is that
             // the box rises from the floor's surface to 1 above it.
             j["stages"][0]["props"].push_back({{"type", "deathZone"}, {"min", {-1, 0, 4}}, {"max", {1, 1, 5}}});
         },
         "levels/17.json: stages[0].props[0]: reaches above a floor of stage 0"},
        {"trampoline landing in the air",
         [](ojson& j) {
             // The pad itself stands properly on the floor; only its end, at x = 30, is beyond
             // floors that stop at x = 8.
             j["stages"][0]["props"].push_back({{"type", "trampoline"}, {"position", {0, 0, 4}}, {"end", {30, 0, 5}}});
         },
         "levels/17.json: stages[0].props[0].end: (30, 0, 5) does not land on a floor of stage 0 or stage 1"},
        {"slide down to a lower stage",
         [](ojson& j) {
             // Yaw 180 turns the slide towards -z, and it comes down at (0, 0, 9.8). That spot is
             // on the first stage's floor, but a slide may end only on its own stage or the next
             // one up.
             j["stages"][1]["props"].push_back(
                 {{"type", "slide"}, {"position", {0, 2, 16}}, {"yaw", 180}, {"length", 4}, {"height", -2}});
         },
         "levels/17.json: stages[1].props[0]: end (0, 0, 9.8) does not land on a floor of stage 1 or the last stage"},
        {"unknown prop",
         [](ojson& j) {
             j["stages"][0]["props"].push_back({{"type", "cannon"}});
         },
         "levels/17.json: stages[0].props[0].type: must be one of \"trampoline\", \"fan\", \"slide\", \"deathZone\", "
         "\"magnet\", \"door\", \"scroll\", is \"cannon\""},
        {"key of another prop type",
         [](ojson& j) {
             // `end` is a known key for a trampoline, so this shows that allowed keys are checked
             // per prop type.
             j["stages"][0]["props"].push_back({{"type", "magnet"}, {"position", {0, 0, 4}}, {"end", {0, 0, 5}}});
         },
         "levels/17.json: stages[0].props[0].end: unknown key"},
        {"wall across a bridge foot",
         [](ojson& j) {
             // A strip 0.3 deep across the full width, right before z = 10 where all four bridges
             // start. The case looks for the first of them.
             j["stages"][0]["walls"].push_back({{"min", {-8, 9.7}}, {"max", {8, 10}}, {"y", 0}});
         },
         "levels/17.json: stages[0].walls[0]: blocks stages[0].bridges[0]'s start"},
        {"coin ground bridge turned away",
         [](ojson& j) { j["lastStage"]["coinGrounds"][2]["bridge"]["direction"] = "-z"; },
         "levels/17.json: lastStage.coinGrounds[2].bridge.direction: must be +z: the winner walks forward onto the "
         "coin "
         "grounds"},
        {"coin ground off the winner's path",
         [](ojson& j) {
             // The first coin ground bridge is 2.4 wide around x = 0, so it covers -1.2 to 1.2,
             // and a winner walking forward from x = 3 would pass beside it.
             j["lastStage"]["podium"][0] = {3, 4.6, 35};
         },
         "levels/17.json: lastStage.coinGrounds[0].bridge: misses the winner's path at x = 3 (lastStage.podium[0])"},
        {"chest on the wrong ground",
         [](ojson& j) {
             // Index 1 of five grounds; just index 4 may carry a chest.
             j["lastStage"]["coinGrounds"][1]["chest"] = {0, 6, 52};
         },
         "levels/17.json: lastStage.coinGrounds[1].chest: only the last coin ground holds the chest"},
    };
    const std::string good = LevelLayoutToJson(SmallLayout());
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        if (std::string(c.name) == "not JSON") {
            // Half of a sound file is cut off in the middle. An edit on parsed JSON could not
            // produce this, as dumping it gives well-formed text again.
            text = good.substr(0, good.size() / 2);
        } else {
            ojson j = ojson::parse(good);
            c.breakIt(j);
            text = j.dump();
        }
        LevelParseResult r = ParseLevelLayout(text);
        EXPECT_FALSE(r.Ok());
        // A refused file yields no layout at all, so a caller cannot go on with a half-read one.
        EXPECT_FALSE(r.layout.has_value());
        std::string report = Issues(r);
        // Searched for rather than compared, because one edit can raise several issues and the
        // parser's own wording follows the "not valid JSON" prefix.
        EXPECT_NE(report.find(c.expected), std::string::npos) << "report:\n" << report;
    }
}

TEST(LevelFormat, MissingFileIsReported) {
    LevelParseResult r = LoadLevelLayoutFile("/nonexistent/levels/99.json");
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.Describe("levels/99.json"), "levels/99.json: (root): cannot be read");
}

// Inputs that once aborted the game and the level tool, hung the navigation build (even
// past SIGTERM), crashed the physics world or took minutes: each is now an error naming the
// path, found before anything is built.
struct HostileCase {
    const char* name;
    // Works on text rather than on parsed JSON because some inputs, such as 1e400, cannot be held
    // in a parsed number.
    std::function<std::string(const std::string&)> make;   // from the small layout's text
    const char* expected;
};

std::string Edited(const std::string& text, const std::function<void(ojson&)>& edit) {
    ojson j = ojson::parse(text);
    edit(j);
    return j.dump();
}

// Changes the first match only, which for `"y": 0` is the first stage's floor. `from` must occur
// in the text, otherwise `replace` throws out_of_range.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(LevelFormat, HostileLayoutsAreRefusedWithTheirPath) {
    const auto floorOfHalfSize = [](double h) {
        // The inner functions run after this one has returned, so they capture the size by value.
        return [h](const std::string& t) {
            return Edited(t, [h](ojson& j) {
                // The floor becomes 2h across. A half-size of 150 keeps every coordinate within
                // 1000, so that case reaches the separate limit on width with 300 x 300.
                j["stages"][0]["floors"][0]["min"] = {-h, -h};
                j["stages"][0]["floors"][0]["max"] = {h, h};
            });
        };
    };
    const auto manyPoints = [](std::size_t n) {
        return [n](const std::string& t) {
            // Lays rows of 300 points 0.05 apart, x from -7.5 to 7.45 and z from 1 on. With 501
            // points there are two rows, both on the floor, so the count is what breaks the bound.
            return Edited(t, [n](ojson& j) {
                ojson points = ojson::array();
                for (std::size_t i = 0; i < n; ++i)
                    points.push_back(
                        {static_cast<double>(i % 300) * 0.05 - 7.5, 0, 1 + static_cast<double>(i / 300) * 0.05});
                j["stages"][0]["brickPoints"] = points;
            });
        };
    };
    const HostileCase cases[] = {
        {"number beyond a double", [](const std::string& t) { return Replaced(t, "\"y\": 0", "\"y\": 1e400"); },
         "levels/17.json: stages[0].floors[0].y: the number 1e400 is beyond the range of a double"},
        {"format as a huge float", [](const std::string& t) { return Edited(t, [](ojson& j) { j["format"] = 1e10; }); },
         "levels/17.json: format: must be 1, is 1e+10"},
        {"steps as a huge float",
         [](const std::string& t) {
             // 1e300 has no fraction, so it is reported as out of range and not as a number that
             // is not whole, unlike 2.5 above. It must be judged before any conversion to int,
             // which could not hold it.
             return Edited(t, [](ojson& j) { j["stages"][0]["bridges"][0]["steps"] = 1e300; });
         },
         "levels/17.json: stages[0].bridges[0].steps: must be between 2 and 200, is 1e+300"},
        {"steps past 64 bits",
         [](const std::string& t) {
             // This is the largest unsigned 64-bit value. The message must show it in full; read
             // as a signed number it would turn into -1.
             return Edited(t, [](ojson& j) { j["stages"][0]["bridges"][0]["steps"] = 18446744073709551615ull; });
         },
         "levels/17.json: stages[0].bridges[0].steps: must be between 2 and 200, is 18446744073709551615"},
        {"floor half-size 1e6 (hung the navigation build)", floorOfHalfSize(1e6),
         "levels/17.json: stages[0].floors[0].min[0]: must be between -1000 and 1000, is -1000000"},
        {"floor half-size 1e7 (exited on a vector size)", floorOfHalfSize(1e7),
         "levels/17.json: stages[0].floors[0].min[0]: must be between -1000 and 1000, is -10000000"},
        {"floor half-size 1e20 (crashed the physics world)", floorOfHalfSize(1e20),
         "levels/17.json: stages[0].floors[0].min[0]: must be between -1000 and 1000, is -1e+20"},
        {"floor wider than a level", floorOfHalfSize(150),
         "levels/17.json: stages[0].floors[0]: must be at most 200 m across in x and z, is 300 x 300"},
        {"brick point far away",
         [](const std::string& t) {
             // The path ends in the component's index: [2] is z, the one number out of range.
             return Edited(t, [](ojson& j) { j["stages"][1]["brickPoints"][0] = {0, 2, 5e4}; });
         },
         "levels/17.json: stages[1].brickPoints[0][2]: must be between -1000 and 1000, is 50000"},
        {"1e5 brick points (took minutes)", manyPoints(100000), "levels/17.json: (root): is larger than 1 MiB"},
        {"20000 short brick points",
         [](const std::string& t) {
             std::string points = "[0,0,0]";
             // 20000 points at about 8 bytes each make some 160 kB, well under 1 MiB, so the file
             // passes the size limit and meets the limit on items in an array.
             for (int i = 1; i < 20000; ++i) points += ",[0,0,0]";
             return Replaced(t, "\"brickPoints\": [", "\"brickPoints\": [" + points + ",");
         },
         "levels/17.json: stages[0].brickPoints: holds more than 10000 items"},
        {"brick points past the stage's bound", manyPoints(kMaxBrickPointsPerStage + 1),
         "levels/17.json: stages[0].brickPoints: must hold at most 500, has 501"},
        {"1e5 floors (took minutes)",
         [](const std::string& t) {
             return Edited(t, [](ojson& j) {
                 ojson floors = ojson::array();
                 // The text grows past 1 MiB, so the size check refuses it before any floor is
                 // counted; the next case stays small enough to reach the floor limit.
                 for (int i = 0; i < 100000; ++i) floors.push_back(j["stages"][0]["floors"][0]);
                 j["stages"][0]["floors"] = floors;
             });
         },
         "levels/17.json: (root): is larger than 1 MiB"},
        {"floors past the stage's bound",
         [](const std::string& t) {
             return Edited(t, [](ojson& j) {
                 ojson floors = ojson::array();
                 // `<=` makes 65 copies, one more than allowed.
                 for (int i = 0; i <= kMaxFloorsPerStage; ++i) floors.push_back(j["stages"][0]["floors"][0]);
                 j["stages"][0]["floors"] = floors;
             });
         },
         "levels/17.json: stages[0].floors: must hold at most 64, has 65"},
        {"too many stages",
         [](const std::string& t) {
             return Edited(t, [](ojson& j) {
                 // Adds 16 stages to the two already there, hence the 18 in the message.
                 for (int i = 0; i < kMaxStages; ++i) j["stages"].push_back(j["stages"][0]);
             });
         },
         "levels/17.json: stages: must hold at most 16, has 18"},
        {"arrays nested deep",
         [](const std::string& t) {
             // 200000 brackets still fit within the size limit, so it is the nesting limit that
             // stops them. The expected text leaves out the path in front of it.
             return Replaced(t, "\"y\": 0", "\"y\": " + std::string(100000, '[') + std::string(100000, ']'));
         },
         ": nested deeper than 16 levels"},
        {"long name",
         [](const std::string& t) { return Edited(t, [](ojson& j) { j["name"] = std::string(300, 'x'); }); },
         "levels/17.json: name: must be at most 200 bytes long"},
        {"larger than a layout can be", [](const std::string& t) { return t + std::string(kMaxLayoutBytes, ' '); },
         "levels/17.json: (root): is larger than 1 MiB"},
    };
    const std::string good = LevelLayoutToJson(SmallLayout());
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // `good` parses without issues, so whatever is reported comes from the change each case
        // makes. The last case only appends spaces, which are harmless to JSON, and fails on size
        // alone.
        LevelParseResult r = ParseLevelLayout(c.make(good));
        EXPECT_FALSE(r.Ok());
        EXPECT_NE(Issues(r).find(c.expected), std::string::npos) << "report:\n" << Issues(r);
    }
}

// Layouts made in code (the generator, tests) reach the builder without the reader: the
// rules hold the same bounds, so the builder never gets a level it would hang or crash on.
TEST(LevelFormat, LayoutsMadeInCodeKeepTheBounds) {
    struct Case {
        const char* name;
        // Edits the struct directly, which allows values that JSON has no way to write, such as
        // NaN and infinity. Every comparison with NaN is false, so a range check has to be phrased
        // to refuse it.
        std::function<void(LevelLayout&)> breakIt;
        const char* expected;
    };
    const Case cases[] = {
        {"floor half-size 1e6",
         [](LevelLayout& l) {
             l.stages[0].floors[0].min = {-1e6f, -1e6f};
         },
         "stages[0].floors[0].min[0]: must be between -1000 and 1000, is -1000000"},
        {"coordinate not a number", [](LevelLayout& l) { l.stages[1].brickPoints[2].y = std::nanf(""); },
         "stages[1].brickPoints[2][1]: must be between -1000 and 1000, is nan"},
        {"infinite podium", [](LevelLayout& l) { l.lastStage.podium[1].x = INFINITY; },
         "lastStage.podium[1][0]: must be between -1000 and 1000, is inf"},
        {"bridge of 10000 steps", [](LevelLayout& l) { l.stages[0].bridges[1].steps = 10000; },
         "stages[0].bridges[1].steps: must be between 2 and 200, is 10000"},
        {"bridge 1e20 wide", [](LevelLayout& l) { l.stages[0].bridges[1].width = 1e20f; },
         "stages[0].bridges[1].width: must be between 0 and 8, is 1e+20"},
        {"floors over a square kilometre",
         [](LevelLayout& l) {
             // Each floor is exactly 200 x 200 and passes on its own. Thirty of them add 1200000
             // to the small layout's 727.5: 448 for the stages, 192 for the last stage and 87.5
             // for the coin grounds.
             for (int i = 0; i < 30; ++i) l.stages[1].floors.push_back({{-100.0f, 0.0f}, {100.0f, 200.0f}, 2.0f, 1.0f});
         },
         "stages: floors cover 1200727.5 m² in all; at most 100000"},
        {"brick points past the layout's bound",
         [](LevelLayout& l) {
             for (StageLayout& s : l.stages) s.brickPoints.assign(kMaxBrickPointsPerStage, s.brickPoints[0]);
             // Five stages of 500 points make 2500. No stage is over its own bound, so only the
             // total can be refused.
             for (int i = 0; i < 3; ++i) l.stages.push_back(l.stages[0]);
         },
         "stages: hold 2500 brick points in all; at most 2000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelLayout l = SmallLayout();
        c.breakIt(l);
        std::vector<LevelIssue> issues;
        // Appends to the list instead of throwing, so the report holds every issue the broken
        // layout raised.
        ValidateLevelLayout(l, issues);
        std::string report;
        for (const LevelIssue& i : issues) report += i.Format("levels/17.json") + "\n";
        EXPECT_NE(report.find(c.expected), std::string::npos) << report;
    }
}

// `brickrise-levels check` read a number beyond a double's range with an uncaught
// exception and aborted; it reports the file like any other problem now.
TEST(LevelFormat, TheCheckerReportsAHugeNumberInsteadOfAborting) {
    test::TempDir dir;
    const std::string text = LevelLayoutToJson(SmallLayout());
    test::WriteBytes(dir / "17.json", Replaced(text, "\"y\": 0", "\"y\": -1e400"));
    LevelCheckReport report = LevelChecker::CheckFile((dir / "17.json").string(), "levels/17.json");
    // Exactly one problem is expected: the unreadable number must not bring further messages about
    // the same file.
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0],
              "levels/17.json: stages[0].floors[0].y: the number -1e400 is beyond the range of a double");
}

TEST(LevelGeneration, SameBytesEveryRunAndEveryLayoutSound) {
    std::set<std::string> shapes;
    for (int n = 1; n <= kLayoutCount; ++n) {
        SCOPED_TRACE("layout " + std::to_string(n));
        std::string first = LevelLayoutToJson(LevelGenerator::Generate(n));
        // Generating twice and comparing the text catches any dependence on state left over from
        // an earlier call.
        EXPECT_EQ(LevelLayoutToJson(LevelGenerator::Generate(n)), first);
        LevelParseResult r = ParseLevelLayout(first);
        ASSERT_TRUE(r.Ok()) << r.Describe(std::to_string(n) + ".json");
        EXPECT_EQ(r.layout->layout, n);
        // No two alike, whatever their numbers and names.
        ojson j = ojson::parse(first);
        // The number and name differ in each layout and would hide a repeated shape, so they are
        // dropped before comparing. `insert` returns false in `second` when the same text is
        // already in the set.
        j.erase("layout");
        j.erase("name");
        EXPECT_TRUE(shapes.insert(j.dump()).second) << "layout " << n << " repeats an earlier one";
    }
    // 0 and 61 are the nearest numbers outside the valid range on either side.
    EXPECT_THROW(LevelGenerator::Generate(0), std::out_of_range);
    EXPECT_THROW(LevelGenerator::Generate(61), std::out_of_range);
}

// Playing the layouts in order feels like a game: a gentle start, then more of everything.
TEST(LevelGeneration, DifficultyGrowsWithTheNumber) {
    LevelLayout first = LevelGenerator::Generate(1);
    EXPECT_EQ(first.stages.size(), 2u);
    EXPECT_EQ(first.GateCount(), 0);
    EXPECT_EQ(first.PropCount(), 0);
    for (const StageLayout& s : first.stages)
        for (const BridgeLayout& b : s.bridges) EXPECT_GE(b.width, 2.4f);

    auto firstWith = [](const std::function<bool(const LevelLayout&)>& has) {
        for (int n = 1; n <= kLayoutCount; ++n)
            if (has(LevelGenerator::Generate(n))) return n;
        // One past the last layout stands for "in none of them", so a feature that never appears
        // fails an upper bound check instead of passing unnoticed.
        return kLayoutCount + 1;
    };
    auto hasProp = [](PropType type) {
        return [type](const LevelLayout& l) {
            for (const StageLayout& s : l.stages)
                for (const PropLayout& p : s.props)
                    if (p.type == type) return true;
            return false;
        };
    };
    // A ladder is a kind of bridge and not a prop, so it needs its own search.
    auto hasLadder = [](const LevelLayout& l) {
        for (const StageLayout& s : l.stages)
            for (const BridgeLayout& b : s.bridges)
                if (b.kind == BridgeKind::Ladder) return true;
        return false;
    };
    int gates = firstWith([](const LevelLayout& l) { return l.GateCount() > 0; });
    int magnet = firstWith(hasProp(PropType::Magnet));
    int trampoline = firstWith(hasProp(PropType::Trampoline));
    int fan = firstWith(hasProp(PropType::Fan));
    int slide = firstWith(hasProp(PropType::Slide));
    int death = firstWith(hasProp(PropType::DeathZone));
    int ladder = firstWith(hasLadder);
    int door = firstWith(hasProp(PropType::Door));
    EXPECT_LE(gates, 3);
    EXPECT_LE(magnet, 3);   // magnets are free below level 4
    EXPECT_LT(gates, trampoline);
    // The fan may arrive in the same layout as the trampoline; the features after it must each
    // come strictly later.
    EXPECT_LE(trampoline, fan);
    EXPECT_LT(fan, slide);
    EXPECT_LT(slide, death);
    EXPECT_LT(death, ladder);
    EXPECT_LT(ladder, door);
    // Closes the chain: since each feature comes no later than the next, a door within range
    // proves that the trampoline, fan, slide, death zone and ladder appear too.
    EXPECT_LE(door, kLayoutCount);

    // Later layouts climb more stages: two up to layout 10, three from 11. From layout 6 most
    // gates stand on the first floor, where all four racers are still together; from layout 11
    // every gate of the table stands somewhere (one with no room on a floor goes to the floor
    // above).
    for (int n = 1; n <= kLayoutCount; ++n) {
        LevelLayout l = LevelGenerator::Generate(n);
        EXPECT_EQ(l.stages.size(), n <= 10 ? 2u : 3u) << n;
        if (n >= 11) {
            EXPECT_EQ(l.GateCount(), kMaxGatesPerLayout) << n;
        }
        if (n >= 6) {
            // The first floor must have more gates than each other floor, not more than all of
            // them together: 8, 7 and 6 would pass.
            for (std::size_t k = 1; k < l.stages.size(); ++k)
                EXPECT_GT(l.stages[0].gates.size(), l.stages[k].gates.size()) << n << " stage " << k;
        }
        // From layout 41 on, a magnet is required wherever the number leaves remainder 2 when
        // divided by 7: layouts 44, 51 and 58.
        EXPECT_TRUE(hasProp(PropType::Magnet)(l) || n < 41 || n % 7 != 2) << n;
    }
    // Walls are only worth authoring where the level number can still allow them.
    for (int n = 1; n <= kLayoutCount; ++n) {
        bool walls = false;
        for (const StageLayout& s : LevelGenerator::Generate(n).stages) walls = walls || !s.walls.empty();
        // Checked both ways: layouts 1 to 20 must have a wall on at least one stage, and later
        // ones none.
        EXPECT_EQ(walls, n <= 20) << n;
    }
}

// First, second and third stand a stride apart, so the podium reads at a glance from behind.
TEST(LevelGeneration, PodiumStepsStandClearlyApartInHeight) {
    for (int n = 1; n <= kLayoutCount; ++n) {
        // Binding a reference to a member of the returned temporary keeps the whole layout alive
        // until the end of the loop body.
        const LastStageLayout& l = LevelGenerator::Generate(n).lastStage;
        // This is a rule for generated layouts only. The small layout above has podium steps 0.2
        // apart and still passes the reader.
        EXPECT_GE(l.podium[0].y - l.podium[1].y, 0.25f) << "layout " << n;
        EXPECT_GE(l.podium[1].y - l.podium[2].y, 0.25f) << "layout " << n;
        EXPECT_GE(l.podium[2].y - l.floor.y, 0.2f) << "layout " << n;
    }
}

// Every colour's share of a stage's brick points (the smallest share is a quarter, rounded
// down) pays for its bridge, so nobody has to wait for bricks to come back; later layouts give
// more to spare, so the opponents, who want a share of their points before they build, build
// in fewer trips.
TEST(LevelGeneration, EachColoursBrickPointsPayForItsBridgeWithMoreToSpareLater) {
    auto spare = [](const StageLayout& s) {
        int steps = 0;
        // The longest bridge counts, as a colour may end up building any of them.
        for (const BridgeLayout& b : s.bridges) steps = std::max(steps, b.steps);
        // The first division is on whole numbers: 50 points give 12 per colour, and with a longest
        // bridge of 10 steps the result is 1.2. A result of 1 means just enough bricks.
        return static_cast<float>(s.brickPoints.size() / 4) / static_cast<float>(steps);
    };
    for (int n = 1; n <= kLayoutCount; ++n) {
        const LevelLayout l = LevelGenerator::Generate(n);
        for (std::size_t k = 0; k < l.stages.size(); ++k)
            EXPECT_GE(spare(l.stages[k]), 1.0f) << "layout " << n << " stage " << k;
    }
    // Compares first stages only and asks for a clear gain: more than half a bridge's worth of
    // extra bricks between the first layout and the last.
    EXPECT_GT(spare(LevelGenerator::Generate(kLayoutCount).stages[0]),
              spare(LevelGenerator::Generate(1).stages[0]) + 0.5f);
}

}   // namespace
}   // namespace br
