// The flat tree the level layouts are read into: whatever the text, it reads what ParseJson
// reads (the same values, of the same kinds) and refuses what ParseJson refuses, with the
// same problem, whether its own quick reader takes the text or leaves it to ParseJson.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/JsonInput.h"
#include "platform/core/JsonTree.h"

namespace br {
namespace {

// Limits low enough for a one-line text to stand exactly on each or one step past it: "[[[[1]]]]"
// is four deep, "[1, 2, 3, 4, 5]" has five items and "12345678" takes all eight string bytes.
// Changing a number here moves the boundary rows of the table below.
JsonLimits Small() {
    JsonLimits l;
    l.maxBytes = 4096;
    l.maxDepth = 4;
    l.maxItems = 5;
    l.maxStringBytes = 8;
    return l;
}

struct SameCase {
    const char* name;
    // A std::string and not a char pointer, so that a row can hold a NUL byte inside its text, as
    // std::string("{}\0", 3) does.
    std::string text;
    bool quick = false;   // read by the tree's own reader, not left to ParseJson
};

// dump() tells the kinds apart: 1 (whole) and 1.0 (a double) print differently.
void ExpectSameAsParseJson(const std::string& text, const JsonLimits& limits, bool quick) {
    nlohmann::json expected;
    JsonProblem expectedProblem;
    const bool expectedOk = ParseJson(text, limits, expected, expectedProblem);
    JsonTree tree;
    JsonProblem problem;
    const bool ok = tree.Parse(text, limits, problem);
    // A failed assertion returns from this helper only: the comparisons below are skipped, as they
    // need both readers to agree on the outcome, and the caller's loop goes on with its next text.
    ASSERT_EQ(ok, expectedOk) << (ok ? "read what ParseJson refuses: " + expectedProblem.message
                                     : "refused what ParseJson reads: " + problem.message);
    // Checked for refused texts too. Being valid is not enough to be read quickly: "[2.5e+2]" is
    // expected to go to ParseJson because of its plus sign.
    EXPECT_EQ(tree.ReadQuickly(), quick);
    if (ok) {
        EXPECT_EQ(tree.Root().ToJson().dump(), expected.dump());
    } else {
        EXPECT_EQ(problem.path, expectedProblem.path);
        EXPECT_EQ(problem.message, expectedProblem.message);
    }
}

TEST(JsonTree, ReadsAndRefusesWhatParseJsonDoes) {
    const SameCase cases[] = {
        {"a layout's shape", R"({"a": [1.5, -2, 0], "b": {"c": "+z", "d": true, "e": null}})", true},
        {"blanks everywhere", " \t\r\n{ \"a\" :\n[ 1 , 2 ]\t} \n", true},
        {"byte-order mark", "\xEF\xBB\xBF{\"a\": 1}", true},
        {"broken byte-order mark", "\xEF\xBB{\"a\": 1}"},
        {"whole numbers and their kinds", "[0, -0, -7, 18446744073709551615, -9223372036854775808]", true},
        {"whole numbers beyond 64 bits", "[18446744073709551616, -9223372036854775809]"},
        {"fractions and exponents", "[0.1, -0.0, 1e3, 1E-3, 2.5e-2]", true},
        {"many digits", "[123456789012345678901234567890.5, 0.30000000000000004441]", true},
        {"exponent with a plus sign", "[2.5e+2]"},
        {"number below a double's least", "[1e-400]"},
        {"number beyond a double", "[1e400]"},
        {"leading zero", "[01]"},
        {"plus sign", "[+1]"},
        {"bare point", "[1.]"},
        {"bare exponent", "[1e]"},
        {"lone minus", "[-]"},
        {"escapes", R"(["\" \\ \/ \b", "\f \n \r \t", "\u00e9\u20ac", "\ud83d\ude00", "\u0000"])", true},
        {"lone high surrogate", R"(["\ud83d"])"},
        {"lone low surrogate", R"(["\ude00"])"},
        {"bad escape", R"(["\x"])"},
        {"short unicode escape", R"(["\u12"])"},
        {"raw UTF-8", "[\"\xC3\xA9\xE2\x82\xAC\", \"\xF0\x9F\x98\x80\"]", true},
        {"overlong UTF-8", "[\"\xC0\xAF\"]"},
        {"UTF-8 surrogate", "[\"\xED\xA0\x80\"]"},
        {"cut UTF-8", "[\"\xE2\x82\"]"},
        {"control character in a string", "[\"a\x01\"]"},
        {"duplicate keys: the last one counts", R"({"a": 1, "b": 2, "a": 3})"},
        {"words", "[true, false, null]", true},
        {"cut word", "[tru]"},
        {"empty containers", R"({"a": {}, "b": []})", true},
        {"trailing comma", "[1, 2,]"},
        {"missing colon", R"({"a" 1})"},
        {"key not a string", "{1: 2}"},
        {"two documents", "{} {}"},
        {"nothing", ""},
        {"blanks only", "  \n"},
        {"NUL after the document", std::string("{}\0", 3)},
        {"deep as allowed", "[[[[1]]]]", true},
        {"too deep", "[[[[[1]]]]]"},
        {"as many items as allowed", "[1, 2, 3, 4, 5]", true},
        {"too many items", "[1, 2, 3, 4, 5, 6]"},
        {"too many members", R"({"a": 1, "b": 2, "c": 3, "d": 4, "e": 5, "f": 6})"},
        {"string as long as allowed", R"(["12345678"])", true},
        {"string too long", R"(["123456789"])"},
        {"key too long", R"({"123456789": 1})"},
        {"escapes count as what they decode to", R"(["\u00e9\u00e9\u00e9\u00e9"])", true},
        {"larger than allowed", std::string(5000, ' ') + "[]"},
    };
    for (const SameCase& c : cases) {
        // Failures are reported at lines inside the helper, which are the same for each row, so
        // the trace adds the row's name.
        SCOPED_TRACE(c.name);
        ExpectSameAsParseJson(c.text, Small(), c.quick);
        // With tolerant limits the text must be left to ParseJson even where the row says quick,
        // hence the plain false in the second call.
        JsonLimits tolerant = Small();
        tolerant.tolerant = true;
        ExpectSameAsParseJson(c.text, tolerant, false);
    }
}

TEST(JsonTree, ValuesAnswerForTheirKind) {
    JsonTree tree;
    JsonProblem problem;
    // In a raw string \n stays a backslash and an n, so the reader meets a JSON escape and has to
    // decode it into the line break expected from Text() below.
    ASSERT_TRUE(tree.Parse(R"({"p": [1, -2.5, 3], "name": "x\ny", "n": {}, "a": 1, "a2": 2})", JsonLimits(), problem));
    const JsonTree::Value root = tree.Root();
    EXPECT_TRUE(root.IsObject());
    // Only the root's own members count: p, name, n, a and a2, not the three numbers inside p.
    EXPECT_EQ(root.Size(), 5u);
    const JsonTree::Value p = root.Find("p");
    ASSERT_TRUE(p);
    EXPECT_EQ(p.Key(), "p");
    double sum = 0.0;
    for (JsonTree::Value e : p.Children()) sum += e.Number();
    // 1 - 2.5 + 3 is exact in binary, so the sum can be compared without a tolerance.
    EXPECT_EQ(sum, 1.5);
    EXPECT_EQ(root.Find("name").Text(), "x\ny");
    EXPECT_EQ(root.Find("n").Size(), 0u);
    EXPECT_FALSE(root.Find("missing"));
    EXPECT_FALSE(p.Find("a")) << "an array has no members";
    EXPECT_EQ(root.Find("a").Number(), 1.0) << "not a key that only starts the same";

    long long n = 0;
    std::string why;
    EXPECT_TRUE(ReadWholeNumber(root.Find("a2"), 0, 5, n, why));
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(ReadWholeNumber(root.Find("name"), 0, 5, n, why));
    EXPECT_EQ(why, "must be a whole number, not a string");
}

TEST(JsonTree, ATreeReadAgainHoldsOnlyTheNewDocument) {
    JsonTree tree;
    JsonProblem problem;
    ASSERT_TRUE(tree.Parse(R"({"a": [1, 2, 3], "b": "long text here"})", JsonLimits(), problem));
    // The array is cut off while the tree still holds the first document, so the refusal has to
    // clear that document as well as whatever was read of the new one.
    ASSERT_FALSE(tree.Parse("[1, 2", JsonLimits(), problem));
    EXPECT_FALSE(tree.Root()) << "a refused text leaves nothing";
    ASSERT_TRUE(tree.Parse(R"(["c"])", JsonLimits(), problem));
    EXPECT_EQ(tree.Root().ToJson().dump(), R"(["c"])");
}

}   // namespace
}   // namespace br
