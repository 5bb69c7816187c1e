/*
 * Tests gates that change a carried brick count by one arithmetic operation, and the manager that
 * deals operations to the gates of a level. Gate tests call Init to set the operation, label and
 * look, then SetNewValue to apply it. Manager tests build a level of gates under one root, deal
 * from a fixed table of 21 entries and compare the result with the table as sorted lists, because
 * the dealing order is random. Random is global state, so tests that depend on repeatability seed
 * it just before dealing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/level/BrickGate.h"
#include "game/level/BrickGateManager.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiText.h"

namespace br {
namespace {

constexpr auto kAdd = TypeOfOperation::Addition;
constexpr auto kSub = TypeOfOperation::Subtraction;
constexpr auto kMul = TypeOfOperation::Multiplication;
constexpr auto kDiv = TypeOfOperation::Division;

// A gate as the layouts build it: its two looks and a label as children.
struct GateParts {
    // These pointers own nothing; they are valid only while the scene that created the objects
    // lives.
    BrickGate* gate;
    SceneObject* positive;
    SceneObject* negative;
    UiText* label;
};

GateParts MakeGate(Scene& scene, SceneObject* parent, const std::string& editorText = "?") {
    SceneObject& object = scene.CreateObject("Gate", parent);
    object.SetTag("BrickGate");
    GateParts parts{};
    parts.gate = &object.AddComponent<BrickGate>();
    parts.positive = &scene.CreateObject("Positive", &object);
    parts.negative = &scene.CreateObject("Negative", &object);
    parts.label = &scene.CreateObject("Label", &object).AddComponent<UiText>();
    parts.label->text = editorText;
    // References are wired before the caller runs FinishAssembly, so they are already set when
    // creation handlers run.
    parts.gate->positiveGateObject = parts.positive;
    parts.gate->negativeGateObject = parts.negative;
    parts.gate->text = parts.label;
    return parts;
}

TEST(BrickGate, AppliesItsOperationClampedAtZeroAndDisappears) {
    struct Case {
        TypeOfOperation op;
        int number;
        int carried;
        int expected;
    };
    // Results stay within 0 and the largest int. 5 - 8 would be -3 and gives 0; 0x7FFFFFF0 + 20
    // passes the limit by 5 and 0x40000000 * 2 by 1, so both give 0x7FFFFFFF. The last row uses a
    // value outside the enum, which leaves the count at 5.
    const Case cases[] = {
        {kSub, 8, 5, 0},   // not -3
        {kSub, 4, 10, 6},
        {kMul, 2, 0, 0},
        {kMul, 2, 6, 12},
        {kDiv, 2, 0, 0},
        {kAdd, 4, 0, 4},
        {kDiv, 2, 7, 3},   // truncated
        {kDiv, 2, 1, 0},
        {kDiv, 0, 7, 0},                      // a zero divisor empties instead of failing
        {kAdd, 20, 0x7FFFFFF0, 0x7FFFFFFF},   // no wrap into negatives
        {kMul, 2, 0x40000000, 0x7FFFFFFF},
        {static_cast<TypeOfOperation>(7), 3, 5, 5},
    };
    for (const Case& c : cases) {
        // Each case needs a new gate, because applying one switches it off.
        Scene scene;
        GateParts parts = MakeGate(scene, nullptr);
        scene.FinishAssembly();
        parts.gate->Init(c.op, c.number);
        int value = c.carried;
        // The count is passed by reference and rewritten in place.
        parts.gate->SetNewValue(value);
        EXPECT_EQ(value, c.expected) << "op " << static_cast<int>(c.op) << " number " << c.number << " carried "
                                     << c.carried;
        EXPECT_FALSE(parts.gate->Object().ActiveSelf()) << "the gate acts once";
    }
}

TEST(BrickGate, LabelShowsTheOperationCharacterThenTheNumberAndPicksTheLook) {
    struct Case {
        TypeOfOperation op;
        int number;
        const char* label;
        bool positiveShown;
    };
    // Operations that raise the count show the positive look, those that lower it the negative
    // one. The escapes are the multiplication and division signs, so the label is compared as a
    // whole string and not by its first char.
    const Case cases[] = {
        {kAdd, 4, "+4", true},
        {kSub, 12, "-12", false},
        {kMul, 2, "\u00D72", true},
        {kDiv, 2, "\u00F72", false},
    };
    for (const Case& c : cases) {
        Scene scene;
        GateParts parts = MakeGate(scene, nullptr);
        scene.FinishAssembly();
        parts.gate->Init(c.op, c.number);
        EXPECT_EQ(parts.label->text, c.label);
        EXPECT_EQ(parts.positive->ActiveSelf(), c.positiveShown) << c.label;
        EXPECT_EQ(parts.negative->ActiveSelf(), !c.positiveShown) << c.label;
    }
}

TEST(BrickGate, UnknownOperationShowsASpaceAndLeavesTheLooksAlone) {
    Scene scene;
    GateParts parts = MakeGate(scene, nullptr);
    scene.FinishAssembly();
    // A known state comes first, so that the second Init would reveal a look being switched.
    parts.gate->Init(kSub, 6);   // negative look shown
    parts.gate->Init(static_cast<TypeOfOperation>(9), 5);
    EXPECT_EQ(parts.label->text, " 5");
    EXPECT_FALSE(parts.positive->ActiveSelf());
    EXPECT_TRUE(parts.negative->ActiveSelf());
}

// A level object holding a gate manager and `gates` gates.
struct GateLevel {
    SceneObject* root;
    BrickGateManager* manager;
    std::vector<GateParts> gates;
};

GateLevel MakeGateLevel(Scene& scene, int gates) {
    GateLevel level{};
    level.root = &scene.CreateObject("Level");
    level.manager = &level.root->AddComponent<BrickGateManager>();
    // Gates are children of the level root, so destroying the root takes them along with it.
    for (int i = 0; i < gates; ++i) level.gates.push_back(MakeGate(scene, level.root));
    return level;
}

using Entry = std::pair<int, int>;   // operation, number

// Reads the first `count` gates, which must exist, and sorts the pairs so that the result does not
// depend on who got which entry.
std::vector<Entry> Dealt(const GateLevel& level, std::size_t count) {
    std::vector<Entry> out;
    for (std::size_t i = 0; i < count; ++i)
        out.emplace_back(static_cast<int>(level.gates[i].gate->typeOfOperation()), level.gates[i].gate->number());
    std::sort(out.begin(), out.end());
    return out;
}

// Sorted the same way as Dealt, so the two lists can be compared directly, duplicates included.
std::vector<Entry> Table(const BrickGateManager& manager) {
    std::vector<Entry> out;
    for (const auto& v : manager.brickGateValues()) out.emplace_back(static_cast<int>(v.typeOfOperation), v.number);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(BrickGateManager, TableHoldsElevenAdditionsEightSubtractionsOneDivisionOneMultiplication) {
    // Built without a scene: the table is there from construction, before any dealing.
    BrickGateManager manager;
    // Listed in sorted pair order, operation first and then number: 11 + 8 + 1 + 1 = 21 entries.
    const std::vector<Entry> expected = {
        {0, 4}, {0, 4}, {0, 4}, {0, 6}, {0, 6}, {0, 6}, {0, 8},  {0, 8},  {0, 8}, {0, 12}, {0, 20},
        {1, 4}, {1, 4}, {1, 6}, {1, 6}, {1, 8}, {1, 8}, {1, 12}, {1, 20}, {2, 2}, {3, 2},
    };
    EXPECT_EQ(Table(manager), expected);
}

TEST(BrickGateManager, TwentyOneGatesGetEveryEntryOnceAndEachDealingUsesTheFullTable) {
    Scene scene;
    GateLevel level = MakeGateLevel(scene, 21);
    scene.FinishAssembly();
    Random::Seed(7);
    // A dealing that used up the table for good would pass round 0 and fail in round 1.
    for (int round = 0; round < 3; ++round) {
        level.manager->InitALlBrickGates();
        EXPECT_EQ(level.manager->brickGates().size(), 21u);
        EXPECT_EQ(Dealt(level, 21), Table(*level.manager)) << "round " << round;
    }
}

TEST(BrickGateManager, GatesBeyondTheTableKeepTheirDefaultsAndEditorLabel) {
    Scene scene;
    GateLevel level = MakeGateLevel(scene, 23);
    scene.FinishAssembly();
    level.manager->InitALlBrickGates();
    EXPECT_EQ(Dealt(level, 21), Table(*level.manager));
    // With 23 gates and 21 entries the last two created get nothing. Their label still being the
    // editor text shows that Init was not called on them.
    for (std::size_t i = 21; i < 23; ++i) {
        EXPECT_EQ(level.gates[i].gate->typeOfOperation(), kAdd);
        EXPECT_EQ(level.gates[i].gate->number(), 2);
        EXPECT_EQ(level.gates[i].label->text, "?");
    }
}

TEST(BrickGateManager, SameSeedDealsTheSameWay) {
    auto deal = [](std::uint64_t seed) {
        Scene scene;
        GateLevel level = MakeGateLevel(scene, 8);
        scene.FinishAssembly();
        // Seeded after the scene is built, so whatever building may draw cannot shift the dealing.
        Random::Seed(seed);
        level.manager->InitALlBrickGates();
        std::vector<std::string> labels;
        for (const GateParts& g : level.gates) labels.push_back(g.label->text);
        return labels;
    };
    EXPECT_EQ(deal(11), deal(11));
}

TEST(BrickGateManager, HiddenGatesAndThoseOfALevelBeingDestroyedAreNotDealt) {
    // LoadLevel follows Reset in the same call, so the old level copy is still in the scene,
    // marked for destruction, when the new one deals.
    Scene scene;
    GateLevel old = MakeGateLevel(scene, 21);
    GateLevel fresh = MakeGateLevel(scene, 21);
    fresh.gates[0].gate->Object().SetActive(false);
    scene.FinishAssembly();
    // No tick follows, so the old gates still exist, only marked, when the new level deals.
    scene.Destroy(*old.root);
    fresh.manager->InitALlBrickGates();
    ASSERT_EQ(fresh.manager->brickGates().size(), 20u);
    std::vector<Entry> dealt;
    // Starts at 1 to skip the hidden gate; Dealt cannot be used because it counts from gate 0.
    for (std::size_t i = 1; i < 21; ++i)
        dealt.emplace_back(static_cast<int>(fresh.gates[i].gate->typeOfOperation()), fresh.gates[i].gate->number());
    std::sort(dealt.begin(), dealt.end());
    std::vector<Entry> table = Table(*fresh.manager);
    // Twenty distinct entries of the table: every dealt entry is used no more often than listed.
    EXPECT_TRUE(std::includes(table.begin(), table.end(), dealt.begin(), dealt.end()));
}

}   // namespace
}   // namespace br
