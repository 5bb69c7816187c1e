// brickrise-levels: writes the 60 level layouts and proves them sound.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "game/level/LevelLayout.h"
#include "platform/core/CommandParser.h"
#include "platform/core/Counted.h"
#include "tools/levels/BalanceRun.h"
#include "tools/levels/LevelChecker.h"
#include "tools/levels/LevelFiles.h"

namespace {

// Filled through the option callbacks in main, which hold it by reference, and read when the
// command runs.
struct GenerateOptions {
    std::filesystem::path out = std::filesystem::path("assets") / "levels";
    std::set<int> keep;
};

struct CheckOptions {
    std::vector<std::filesystem::path> files;   // none: the 60 committed layouts
};

// Writes the layouts and prints one line about it. The kept numbers come from the report and not
// from the options, so the line tells what the generator says it left alone. An error goes to
// stderr and gives exit code 1.
int Generate(const GenerateOptions& options) {
    br::LevelFiles::WriteReport report = br::LevelFiles::GenerateAll(options.out, options.keep);
    if (!report.error.empty()) {
        std::fprintf(stderr, "brickrise-levels: %s\n", report.error.c_str());
        return 1;
    }
    std::string kept;
    // The comma goes in front of each number but the first, which gives "3,7,12".
    for (int n : report.kept) kept.append(kept.empty() ? "" : ",").append(std::to_string(n));
    std::printf("wrote %s to %s", br::Counted(report.written.size(), "layout").c_str(), options.out.string().c_str());
    if (!kept.empty()) std::printf(" (kept %s)", kept.c_str());
    std::printf("\n");
    return 0;
}

// A folder stands for the layouts in it: its *.json files, numbered ones in number order
// ("2.json" before "10.json"), then the others by name.
std::string AddCheckOperand(std::string_view operand, std::vector<std::filesystem::path>& files) {
    namespace fs = std::filesystem;
    const fs::path path(operand);
    std::error_code ec;
    // Whatever is not a folder, a missing path included, is passed on as a file and left for the
    // check to judge.
    if (!fs::is_directory(path, ec)) {
        files.push_back(path);
        return {};
    }
    std::vector<fs::path> found;
    for (const fs::directory_entry& e : fs::directory_iterator(path, ec))
        if (e.path().extension() == ".json" && !e.is_directory(ec)) found.push_back(e.path());
    if (ec) return "cannot list the folder: " + ec.message();
    if (found.empty()) return "a folder without layout files (*.json)";
    // Nine digits at most stay below the limit of an int, so stoi cannot overflow. A longer or
    // mixed name such as "12b" gives -1 and counts as unnumbered.
    auto number = [](const fs::path& p) {
        const std::string stem = p.stem().string();
        const bool digits =
            !stem.empty() && stem.size() <= 9 && stem.find_first_not_of("0123456789") == std::string::npos;
        return digits ? std::stoi(stem) : -1;
    };
    std::sort(found.begin(), found.end(), [&](const fs::path& a, const fs::path& b) {
        const int na = number(a), nb = number(b);
        // Numbered files go first, then the number decides, then the name: "10.json", "notes.json"
        // and "2.json" come out as 2, 10, notes. The name also settles equal numbers, such as
        // "02.json" before "2.json", and orders the unnumbered ones, which share -1.
        if ((na < 0) != (nb < 0)) return na >= 0;
        if (na != nb) return na < nb;
        return a.filename() < b.filename();
    });
    // Appending keeps several operands in the order they were given; only the files within a
    // folder are sorted.
    files.insert(files.end(), found.begin(), found.end());
    return {};
}

// The last folder and the file name: "assets/levels/7.json" becomes "levels/7.json", while a bare
// "7.json" stays as it is.
std::string Label(const std::filesystem::path& file) {
    std::filesystem::path parent = file.parent_path().filename();
    return parent.empty() ? file.filename().string() : (parent / file.filename()).string();
}

// Checks the files one after another and goes on after a failure, so one run shows all the
// problems. Results go to stdout and progress to stderr, which keeps a redirected table free of
// progress text. Returns 1 when at least one file failed.
int Check(const CheckOptions& options) {
    std::vector<std::filesystem::path> files = options.files;
    // The default paths are relative, so they are found only when the working directory is the one
    // that holds assets.
    if (files.empty())
        for (int n = 1; n <= br::kLayoutCount; ++n)
            files.push_back(std::filesystem::path("assets") / "levels" / br::LevelFiles::FileName(n));

    int failed = 0;
    std::vector<double> times;
    double slowest = 0.0;
    std::string slowestFile;
    const int total = static_cast<int>(files.size());
    for (int i = 0; i < total; ++i) {
        const std::filesystem::path& f = files[static_cast<std::size_t>(i)];
        std::string label = Label(f);
        // Progress on the terminal while the mesh builds; the line is then overwritten.
        std::fprintf(stderr, "[%d/%d] checking %s ...\r", i + 1, total, label.c_str());
        std::fflush(stderr);
        br::LevelCheckReport r = br::LevelChecker::CheckFile(f.string(), label);
        // Clears the progress text, whose end would otherwise stick out behind a shorter result
        // line.
        std::fprintf(stderr, "\33[2K");
        if (r.Ok()) {
            std::printf("[%2d/%d] ok   %-16s stages %d  brick points %3d  bridges %2d  gates %2d  props %2d  "
                        "mesh %5d triangles  %.1f ms\n",
                        i + 1, total, label.c_str(), r.stages, r.brickPoints, r.bridges, r.gates, r.props,
                        r.meshTriangles, r.buildMilliseconds);
            times.push_back(r.buildMilliseconds);
            // Only files that passed are timed. With >= the first of them is named even at 0.0 ms,
            // and of two equal times the later file is named.
            if (r.buildMilliseconds >= slowest) {
                slowest = r.buildMilliseconds;
                slowestFile = label;
            }
        } else {
            ++failed;
            std::printf("[%2d/%d] FAIL %-16s %s\n", i + 1, total, label.c_str(),
                        br::Counted(r.problems.size(), "problem").c_str());
            for (const std::string& p : r.problems) std::printf("    %s\n", p.c_str());
        }
        // Flushing after each file keeps the results in step with the progress lines of the other
        // stream.
        std::fflush(stdout);
    }
    double median = 0.0;
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        // For an even count this is the upper of the two middle values: of 4 times it takes index
        // 2, the third. When no file passed, the median stays 0.0.
        median = times[times.size() / 2];
    }
    std::printf("%s checked: %d ok, %d failed; mesh build median %.1f ms, largest %.1f ms (%s)\n",
                br::Counted(static_cast<std::uint64_t>(total), "layout").c_str(), total - failed, failed, median,
                slowest, slowestFile.empty() ? "-" : slowestFile.c_str());
    return failed == 0 ? 0 : 1;
}

}   // namespace

// Each command has an options object that its option callbacks fill and its run callback reads,
// all by reference, so these objects must live until Execute has returned. What Execute returns is
// the exit code.
int main(int argc, char** argv) {
    br::CommandParser commands("brickrise-levels", "Writes the 60 level layouts and proves them sound.");

    GenerateOptions generate;
    br::OptionParser& g =
        commands.Add("generate", "writes layouts 1..60, the same bytes every run", [&] { return Generate(generate); });
    g.AddValue("out", "DIR", "write into DIR (default assets/levels under the working directory)",
               [&](std::string_view v) -> std::string {
                   if (v.empty()) return "expected a folder";
                   generate.out = std::filesystem::path(v);
                   return {};
               });
    g.AddValue("keep", "N,...", "leave these layouts' files as they are (hand edits)", [&](std::string_view v) {
        std::string error;
        // An empty string means the value was accepted. For a bad list the parser's own message is
        // used, or a general one when it left none.
        if (br::LevelFiles::ParseNumberList(std::string(v), generate.keep, error)) return std::string();
        return error.empty() ? "expected layout numbers like 3,7,12, got '" + std::string(v) + "'" : error;
    });

    CheckOptions check;
    br::OptionParser& c =
        commands.Add("check", "validates layout files, one line per layout and a summary; exits 1 on any problem",
                     [&] { return Check(check); });
    c.AddOperands("FILE|DIR", "the layouts to check; a folder checks its *.json (default: assets/levels/1..60.json)",
                  [&](std::string_view v) { return AddCheckOperand(v, check.files); });

    br::BalanceRun::Options balance;
    br::OptionParser& b = commands.Add(
        "balance",
        "races the layouts headless with the autoplay bot and prints per layout the race lengths, outcomes, wins "
        "by slot, knock-downs and steps laid, a summary and the targets",
        [&] { return br::BalanceRun::Run(balance); });
    br::BalanceRun::Register(b, balance);

    return commands.Execute(argc, argv);
}
