/*
 * Tests the option parser alone and then the command parser, which gives each command an option
 * parser of its own. The handlers that Table and Tool register write down what they receive, so a
 * test passes an argument list and then looks at what was applied, at the error, or at the
 * captured output and exit code. Options are applied before a command's action runs, since the
 * action reads what they stored. Help exits with 0 and a usage error with 2, both without running
 * the command; otherwise the exit code is the command's own.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/CommandParser.h"
#include "platform/core/OptionParser.h"

namespace br {
namespace {

// A small table: a flag with a letter, a value, and operands; what was applied is logged.
struct Table {
    OptionParser parser;
    std::vector<std::string> applied;
    // The handlers capture this, so a Table has to stay where it was built: in a copy they would
    // still write to the first object's list.
    explicit Table(bool operands = false) {
        parser.AddFlag(
            "quiet", "say less", [this] { applied.push_back("quiet"); }, 'q');
        // A value handler answers with an error text, and an empty one means the value was taken.
        // The parser puts the option in front, giving "--out: expected a folder".
        parser.AddValue("out", "DIR", "write into DIR", [this](std::string_view v) -> std::string {
            // "--out=" does carry a value, an empty one, so refusing it is the handler's job; a
            // bare "--out" at the end is the parser's own "needs a value" error.
            if (v.empty()) return "expected a folder";
            applied.push_back("out=" + std::string(v));
            return {};
        });
        // Operands are optional here so that one table can show both sides: with them "file" is
        // taken, without them it is an unexpected argument.
        if (operands)
            parser.AddOperands("FILE", "files to read", [this](std::string_view v) -> std::string {
                if (v == "bad") return "cannot be read";
                applied.push_back("file " + std::string(v));
                return {};
            });
    }
    OptionParser::Result Parse(std::vector<std::string_view> args) { return parser.Parse(args); }
};

TEST(OptionParser, ReadsEveryFormAndAppliesInOrder) {
    struct Case {
        const char* name;
        std::vector<std::string_view> args;
        std::vector<std::string> applied;
    };
    // A value option takes the next argument whatever it looks like, so in "--out -q" the -q is a
    // folder and quiet is not applied. A joined value starts after the first equals sign, which
    // leaves "a=b" from "--out=a=b". The "--" itself is dropped and not handed on as an operand.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"long flag", {"--quiet"}, {"quiet"}},
        {"letter", {"-q"}, {"quiet"}},
        {"value apart", {"--out", "a b"}, {"out=a b"}},
        {"value joined", {"--out=a=b"}, {"out=a=b"}},
        {"value that looks like an option", {"--out", "-q"}, {"out=-q"}},
        {"operands between options", {"x", "--quiet", "y"}, {"file x", "quiet", "file y"}},
        {"a lone dash is an operand", {"-"}, {"file -"}},
        {"after -- all are operands", {"--", "--quiet", "-q"}, {"file --quiet", "file -q"}},
    };
    for (const Case& c : cases) {
        // A new table for each row, because the applied list only grows.
        Table t(true);
        const OptionParser::Result r = t.Parse(c.args);
        EXPECT_TRUE(r.ok) << c.name << ": " << r.error;
        EXPECT_EQ(t.applied, c.applied) << c.name;
    }
}

TEST(OptionParser, SaysWhatIsWrongWithTheFirstBadArgument) {
    struct Case {
        const char* name;
        bool operands;
        std::vector<std::string_view> args;
        const char* error;
    };
    // The message names the option without its joined value ("--loud=1" gives '--loud') but
    // repeats a group of letters whole ('-qq'). A refused operand stands in front of its own
    // error, where a refused value has its option's name.
    const Case cases[] = {
        {"unknown long", false, {"--loud"}, "unknown option '--loud'"},
        {"unknown joined", false, {"--loud=1"}, "unknown option '--loud'"},
        {"unknown letter", false, {"-x"}, "unknown option '-x'"},
        {"letters are not bundled", false, {"-qq"}, "unknown option '-qq'"},
        {"operand where none is taken", false, {"file"}, "unexpected argument 'file'"},
        {"missing value", false, {"--out"}, "--out needs a value (DIR)"},
        {"value refused", false, {"--out="}, "--out: expected a folder"},
        {"flag with a value", false, {"--quiet=yes"}, "--quiet takes no value"},
        {"operand refused", true, {"good", "bad"}, "bad: cannot be read"},
        {"first problem wins", false, {"--loud", "--out"}, "unknown option '--loud'"},
    };
    for (const Case& c : cases) {
        Table t(c.operands);
        const OptionParser::Result r = t.Parse(c.args);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
    }
}

TEST(OptionParser, UsageListsOptionsLinedUpWithTheirLetters) {
    // An option without a letter is indented by the four characters of "-q, ", so the long names
    // line up. The help column follows the widest entry: "    --out DIR" is 13 wide, plus two
    // blanks.
    Table t(true);
    EXPECT_EQ(t.parser.Usage("tool"),
              "usage: tool [options] [FILE...]\n\noptions:\n"
              "  FILE           files to read\n"
              "  -q, --quiet    say less\n"
              "      --out DIR  write into DIR\n");
}

TEST(OptionParser, LongHelpWrapsUnderItsColumn) {
    OptionParser p;
    std::string help;
    // The numbered words make a lost, repeated or swapped one visible when the lines are joined
    // again.
    for (int i = 0; i < 40; ++i) help += "word" + std::to_string(i) + " ";
    help += "end";
    p.AddValue("limit", "T", help, [](std::string_view) { return std::string(); });
    const std::string lines = p.OptionLines(2);
    std::size_t from = 0, count = 0;
    std::string joined;
    // Takes one line per newline found. Text after the last newline would not enter the loop, and
    // would then be missing from the joined help.
    for (std::size_t nl; (nl = lines.find('\n', from)) != std::string::npos; from = nl + 1, ++count) {
        const std::string line = lines.substr(from, nl - from);
        EXPECT_LE(line.size(), OptionParser::kLineWidth) << line;
        // Every line's help starts in the same column, after "  --limit T  ".
        EXPECT_EQ(line.substr(0, 13), count == 0 ? "  --limit T  " : std::string(13, ' ')) << line;
        EXPECT_NE(line[13], ' ') << line;
        joined += (joined.empty() ? "" : " ") + line.substr(13);
    }
    // Makes sure the help did wrap; on a single line the column checks would show nothing about
    // continuation lines.
    EXPECT_GT(count, 2u);
    EXPECT_EQ(joined, help);   // nothing lost or split inside a word
}

// Output of one command line, caught in memory.
struct Ran {
    int code = -1;
    std::string out;
    std::string err;
};

Ran Execute(const CommandParser& commands, std::vector<std::string_view> args) {
    char* outBuf = nullptr;
    char* errBuf = nullptr;
    std::size_t outLen = 0, errLen = 0;
    // The stream allocates the buffer and stores its address and length through these pointers, so
    // both variables have to outlive it.
    std::FILE* out = open_memstream(&outBuf, &outLen);
    std::FILE* err = open_memstream(&errBuf, &errLen);
    Ran r;
    r.code = commands.Execute(args, out, err);
    // Closing flushes the stream and settles the buffer's address and length, so nothing may be
    // read from them before this.
    std::fclose(out);
    std::fclose(err);
    r.out.assign(outBuf, outLen);
    r.err.assign(errBuf, errLen);
    // The buffers belong to the caller once the streams are closed, and are freed only after their
    // text was copied.
    std::free(outBuf);
    std::free(errBuf);
    return r;
}

// Two commands as a tool registers them; `ran` names the command run and what it read.
struct Tool {
    CommandParser commands{"tool", "Does two things."};
    std::string ran;
    std::string out;
    std::vector<std::string> files;
    // As in Table, the handlers hold this, so a Tool must not be copied or moved after it is
    // built.
    Tool() {
        OptionParser& make = commands.Add("make", "makes things", [this] {
            // Reads out when the command runs, not when it is registered, and so sees the folder
            // given on the command line.
            ran = "make into " + out;
            return 0;
        });
        make.AddValue("out", "DIR", "write into DIR", [this](std::string_view v) {
            out = v;
            return std::string();
        });
        OptionParser& check = commands.Add("check", "checks files", [this] {
            ran = "check " + std::to_string(files.size());
            // Returns 1 for no files, a code that cannot be mistaken for the 2 of a usage error.
            return files.empty() ? 1 : 0;
        });
        check.AddOperands("FILE", "files to check", [this](std::string_view v) {
            files.emplace_back(v);
            return std::string();
        });
    }
};

TEST(CommandParser, RunsTheCommandWithItsOptionsAndGivesItsExitCode) {
    {
        Tool t;
        const Ran r = Execute(t.commands, {"make", "--out=x"});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(t.ran, "make into x");
        // Joined, the two are empty only if both are: a command that succeeds adds no output of
        // its own.
        EXPECT_EQ(r.out + r.err, "");
    }
    {
        Tool t;
        EXPECT_EQ(Execute(t.commands, {"check", "a", "b"}).code, 0);
        EXPECT_EQ(t.ran, "check 2");
    }
    {
        Tool t;
        EXPECT_EQ(Execute(t.commands, {"check"}).code, 1);
        EXPECT_EQ(t.ran, "check 0");
    }
}

TEST(CommandParser, HelpInEveryFormPrintsTheUsageAndRunsNothing) {
    struct Case {
        const char* name;
        std::vector<std::string_view> args;
        const char* starts;
    };
    const Case cases[] = {
        {"-h", {"-h"}, "usage: tool COMMAND [options]\nDoes two things.\n"},
        {"--help", {"--help"}, "usage: tool COMMAND [options]\n"},
        {"help", {"help"}, "usage: tool COMMAND [options]\n"},
        {"help on a command", {"help", "make"}, "usage: tool make [options]\nmakes things\n"},
        {"a command's -h", {"make", "-h"}, "usage: tool make [options]\n"},
        {"a command's --help after its options", {"check", "a", "--help"}, "usage: tool check [options] [FILE...]\n"},
    };
    for (const Case& c : cases) {
        Tool t;
        const Ran r = Execute(t.commands, c.args);
        EXPECT_EQ(r.code, 0) << c.name;
        // rfind with position 0 can match only at the very start, so this tests a prefix without
        // searching the rest.
        EXPECT_EQ(r.out.rfind(c.starts, 0), 0u) << c.name << ": " << r.out;
        EXPECT_EQ(r.err, "") << c.name;
        // The last row gives an operand before --help, and the command still must not run.
        EXPECT_EQ(t.ran, "") << c.name;
    }
    // The whole usage shows each command with its options.
    Tool t;
    const std::string all = Execute(t.commands, {"-h"}).out;
    for (const char* part : {"make [options]", "--out DIR", "check [options] [FILE...]", "files to check"})
        EXPECT_NE(all.find(part), std::string::npos) << part << " in\n" << all;
}

TEST(CommandParser, UsageErrorsExitTwoWithTheProblemThenTheUsage) {
    struct Case {
        const char* name;
        std::vector<std::string_view> args;
        const char* error;
        const char* usage;
    };
    // The prefix tells how far the line was understood: "tool:" when no command was recognised,
    // "tool make:" once one was. The usage that follows is for that same level.
    const Case cases[] = {
        {"no command", {}, "tool: which command?\n\n", "usage: tool COMMAND"},
        {"unknown command", {"frob"}, "tool: unknown command 'frob'\n\n", "usage: tool COMMAND"},
        {"missing value", {"make", "--out"}, "tool make: --out needs a value (DIR)\n\n", "usage: tool make"},
        {"unknown option", {"check", "--deep"}, "tool check: unknown option '--deep'\n\n", "usage: tool check"},
        {"operand not taken", {"make", "extra"}, "tool make: unexpected argument 'extra'\n\n", "usage: tool make"},
    };
    for (const Case& c : cases) {
        Tool t;
        const Ran r = Execute(t.commands, c.args);
        EXPECT_EQ(r.code, 2) << c.name;
        EXPECT_EQ(r.err.rfind(std::string(c.error) + c.usage, 0), 0u) << c.name << ": " << r.err;
        // The usage printed after an error goes to the error stream, whereas requested help goes
        // to the normal output.
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(t.ran, "") << c.name;
    }
}

}   // namespace
}   // namespace br
