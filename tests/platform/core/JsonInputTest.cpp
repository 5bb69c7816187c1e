// The bounded reader every file of the game goes through: no text makes it throw, abort,
// build a tree past its limits or name the wrong place.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/JsonInput.h"

namespace br {
namespace {

// Limits small enough for one-line texts to cross: a fifth level, a fourth item or a ninth byte in
// a string is already too much. Only the tolerant flag differs between the strict and tolerant
// tests.
JsonLimits Small(bool tolerant) {
    JsonLimits l;
    l.maxBytes = 4096;
    l.maxDepth = 4;
    l.maxItems = 3;
    l.maxStringBytes = 8;
    l.tolerant = tolerant;
    return l;
}

struct StrictCase {
    const char* name;
    std::string text;
    const char* path;
    // Only the start is compared, so the parser library's own wording after "not valid JSON: " may
    // vary.
    const char* message;   // the start of the problem
};

TEST(JsonInput, StrictReadsNameThePathOfWhatBreaksALimit) {
    const StrictCase cases[] = {
        {"number beyond a double", R"({"a": {"b": [1, 1e400]}})", "a.b[1]",
         "the number 1e400 is beyond the range of a double"},
        {"negative number beyond a double", R"({"a": -2e308})", "a",
         "the number -2e308 is beyond the range of a double"},
        {"too deep", R"({"a": [[[[1]]]]})", "a[0][0][0]", "nested deeper than 4 levels"},
        {"too many items", R"({"a": [1, 2, 3, 4]})", "a", "holds more than 3 items"},
        {"too many members", R"({"a": 1, "b": 2, "c": 3, "d": 4})", "", "holds more than 3 items"},
        {"long string", R"({"a": ["x", "123456789"]})", "a[1]", "a string of 9 bytes"},
        {"long key", R"({"123456789": 1})", "", "a key of 9 bytes"},
        {"syntax error", "{\"a\": [1,\n 2,, 3]}", "", "not valid JSON: line 2, column 4"},
        {"truncated", R"({"a": [1, 2)", "", "not valid JSON: "},
        {"empty", "", "", "not valid JSON: "},
        {"two documents", "{} {}", "", "not valid JSON: "},
        {"larger than allowed", std::string(5000, ' ') + "{}", "", "is larger than 4 KiB"},
        {"control characters quoted harmlessly", R"({"a\u001b[31m": 1e999})", "a?[31m", "the number 1e999"},
    };
    for (const StrictCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as a number so that the null check proves the failed read cleared it.
        nlohmann::json out = 5;
        JsonProblem problem;
        EXPECT_FALSE(ParseJson(c.text, Small(false), out, problem));
        EXPECT_TRUE(out.is_null()) << "a failed read leaves nothing half-built";
        EXPECT_EQ(problem.path, c.path);
        EXPECT_EQ(problem.message.rfind(c.message, 0), 0u) << problem.message;
    }
}

struct TolerantCase {
    const char* name;
    const char* text;
    const char* expected;   // the document read, as compact JSON
};

TEST(JsonInput, TolerantReadsKeepWhatFitsAndNullTheRest) {
    // A value that breaks a limit becomes null where it stands, so its neighbours keep their key
    // or index. What has no place to stand is dropped: items after the third, and members whose
    // key is too long. In the depth case the object and three arrays use up the 4 levels, so the
    // fourth array becomes the null.
    const TolerantCase cases[] = {
        {"huge numbers read as null", R"({"a": 1e400, "b": "1e400", "c": -1e999})",
         R"({"a":null,"b":"1e400","c":null})"},
        {"too deep reads as null", R"({"a": [[[[[1]]]]], "b": true})", R"({"a":[[[null]]],"b":true})"},
        {"items past the limit are left out", R"([1, 2, 3, 4, 5])", "[1,2,3]"},
        {"members past the limit are left out", R"({"a": 1, "b": 2, "c": 3, "d": 4})", R"({"a":1,"b":2,"c":3})"},
        {"a container past the limit is skipped whole", R"([1, 2, 3, [4, [5]], 6])", "[1,2,3]"},
        {"long strings read as null", R"({"a": "123456789", "b": "ok"})", R"({"a":null,"b":"ok"})"},
        {"a member with a long key is left out", R"({"123456789": 1, "b": 2})", R"({"b":2})"},
        {"escaped quotes keep numbers inside strings", R"({"a": "x\"1e400", "b": 1e400})",
         R"({"a":"x\"1e400","b":null})"},
    };
    for (const TolerantCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The strict test reads into nlohmann::json and this one into ordered_json, so both tree
        // types are covered. This one keeps members in the order read, which makes the dumped text
        // comparable.
        nlohmann::ordered_json out;
        JsonProblem problem;
        ASSERT_TRUE(ParseJson(c.text, Small(true), out, problem)) << problem.Format("t");
        EXPECT_EQ(out.dump(), c.expected);
    }
    // A syntax error is still an error: the reader falls back to a fresh record.
    nlohmann::ordered_json out;
    JsonProblem problem;
    EXPECT_FALSE(ParseJson("{\"a\": ", Small(true), out, problem));
}

TEST(JsonInput, DeepNestingCostsNoStackAndNoTree) {
    // A million levels: neither the parser nor the tree may recurse or allocate per level.
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    // The default limits apply here, and the text of two million bytes must fit their size limit,
    // or the strict read would report size instead of depth. Tolerant reading succeeds because the
    // levels past the limit are skipped.
    JsonLimits limits;
    limits.tolerant = true;
    nlohmann::json out;
    JsonProblem problem;
    ASSERT_TRUE(ParseJson(deep, limits, out, problem));
    limits.tolerant = false;
    EXPECT_FALSE(ParseJson(deep, limits, out, problem));
    EXPECT_EQ(problem.message, "nested deeper than 32 levels");
}

struct WholeCase {
    const char* name;
    const char* json;
    long long lo, hi;
    long long value;       // when read
    // Null marks a case that must be read, and then value is compared; otherwise this is the
    // complete message expected.
    const char* problem;   // when refused
};

// Converting a double such as 1e300 to a 64-bit integer is undefined, so the range has to be
// checked on the original number. The library stores non-negative integers as unsigned and
// negative ones as signed, so comparisons must hold for both: 18446744073709551615 must not wrap
// to -1, nor a negative number to a huge positive one. A range with equal ends is worded "must be
// 1" rather than "between".
TEST(JsonInput, WholeNumbersAreCheckedBeforeAnyConversion) {
    const WholeCase cases[] = {
        {"integer", "7", 1, 60, 7, nullptr},
        {"float without a fraction", "2.0", 1, 60, 2, nullptr},
        {"exponent form", "1e1", 1, 60, 10, nullptr},
        {"negative", "-20", -20, 20, -20, nullptr},
        {"fraction", "2.5", 1, 60, 0, "must be a whole number, not 2.5"},
        {"huge float", "1e10", 1, 1, 0, "must be 1, is 1e+10"},
        {"float past 64 bits", "1e300", 2, 200, 0, "must be between 2 and 200, is 1e+300"},
        {"unsigned past 64-bit signed", "18446744073709551615", 0, 1000, 0,
         "must be between 0 and 1000, is 18446744073709551615"},
        {"below the range", "-9223372036854775808", 0, 10, 0, "must be between 0 and 10, is -9223372036854775808"},
        {"unsigned below a positive range", "3", 5, 10, 0, "must be between 5 and 10, is 3"},
        {"text", "\"12\"", 0, 100, 0, "must be a whole number, not a string"},
        {"null", "null", 0, 100, 0, "must be a whole number, not null"},
    };
    for (const WholeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects -1, so finding it after a refusal shows the output was left untouched.
        long long out = -1;
        std::string problem;
        const bool ok = ReadWholeNumber(nlohmann::json::parse(c.json), c.lo, c.hi, out, problem);
        if (c.problem) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(problem, c.problem);
            EXPECT_EQ(out, -1);
        } else {
            EXPECT_TRUE(ok) << problem;
            EXPECT_EQ(out, c.value);
        }
    }
}

TEST(JsonInput, FilesAreReadWithinTheirSize) {
    // The folder name is fixed, and create_directories accepts one that an interrupted run left
    // behind; the files in it are simply overwritten.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "brickrise-json-input-test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "small.json") << "{}";
    std::ofstream(dir / "big.json") << std::string(2048, ' ');
    std::string text, problem;
    EXPECT_TRUE(ReadTextFile(dir / "small.json", 1024, text, problem));
    EXPECT_EQ(text, "{}");
    // The 2048 spaces are twice the 1024 bytes allowed, and the message gives the limit, not the
    // file's size.
    EXPECT_FALSE(ReadTextFile(dir / "big.json", 1024, text, problem));
    EXPECT_EQ(problem, "is larger than 1 KiB");
    // A directory gets its own message, as opening one for reading can succeed on Linux and fail
    // only at the first read.
    EXPECT_FALSE(ReadTextFile(dir, 1024, text, problem));
    EXPECT_EQ(problem, "is a directory, not a file");
    EXPECT_FALSE(ReadTextFile(dir / "missing.json", 1024, text, problem));
    EXPECT_EQ(problem, "cannot be read");
    // The checks above are all EXPECT, which do not leave the function, so this cleanup runs even
    // when one of them fails.
    std::filesystem::remove_all(dir);
}

}   // namespace
}   // namespace br
