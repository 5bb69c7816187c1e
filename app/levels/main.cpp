// brickrise-levels: writes the 60 level layouts and proves them sound.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/level/LevelLayout.h"
#include "tools/levels/BalanceRun.h"
#include "tools/levels/LevelChecker.h"
#include "tools/levels/LevelFiles.h"

namespace {

const char* const kUsage =
    "usage: brickrise-levels generate [--out DIR] [--keep N,...]\n"
    "       brickrise-levels check [FILES...]\n"
    "       brickrise-levels balance [--layouts A-B] [--seeds N] [--first-seed S] [--jobs J] [--svg FILE]\n"
    "                                [--race-limit T] [--game PATH]\n"
    "\n"
    "generate  writes layouts 1..60 into assets/levels/ under the current directory, or into DIR;\n"
    "          the same bytes every run. --keep leaves those files as they are (hand edits).\n"
    "check     validates the given layout files (default: the 60 files in assets/levels/);\n"
    "          prints one line per layout and a summary, exits 1 on any problem.\n"
    "balance   races the layouts (default 1-60) headless with the autoplay bot, each with seeds 1..N\n"
    "          (default 10), J races at a time (default one per processor), and prints per layout the\n"
    "          race lengths, outcomes, wins by slot, knock-downs and steps laid, a summary and the\n"
    "          targets; --svg writes the difficulty curve as a chart.\n";

int Usage(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "brickrise-levels: %s\n", problem.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

int Generate(const std::vector<std::string>& args) {
    std::filesystem::path out = std::filesystem::path("assets") / "levels";
    std::set<int> keep;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size()) {
            out = args[++i];
        } else if (args[i] == "--keep" && i + 1 < args.size()) {
            std::string error;
            if (!br::LevelFiles::ParseNumberList(args[++i], keep, error)) return Usage("--keep: " + error);
        } else {
            return Usage("generate: unexpected argument \"" + args[i] + "\"");
        }
    }
    br::LevelFiles::WriteReport report = br::LevelFiles::GenerateAll(out, keep);
    if (!report.error.empty()) {
        std::fprintf(stderr, "brickrise-levels: %s\n", report.error.c_str());
        return 1;
    }
    std::string kept;
    for (int n : report.kept) kept.append(kept.empty() ? "" : ",").append(std::to_string(n));
    std::printf("wrote %zu layouts to %s", report.written.size(), out.string().c_str());
    if (!kept.empty()) std::printf(" (kept %s)", kept.c_str());
    std::printf("\n");
    return 0;
}

std::string Label(const std::filesystem::path& file) {
    std::filesystem::path parent = file.parent_path().filename();
    return parent.empty() ? file.filename().string() : (parent / file.filename()).string();
}

int Check(const std::vector<std::string>& args) {
    std::vector<std::filesystem::path> files;
    for (const std::string& a : args) {
        if (!a.empty() && a[0] == '-') return Usage("check: unknown option \"" + a + "\"");
        files.emplace_back(a);
    }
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
        std::fprintf(stderr, "\33[2K");
        if (r.Ok()) {
            std::printf("[%2d/%d] ok   %-16s stages %d  brick points %3d  bridges %2d  gates %2d  props %2d  "
                        "mesh %5d triangles  %.1f ms\n",
                        i + 1, total, label.c_str(), r.stages, r.brickPoints, r.bridges, r.gates, r.props,
                        r.meshTriangles, r.buildMilliseconds);
            times.push_back(r.buildMilliseconds);
            if (r.buildMilliseconds >= slowest) {
                slowest = r.buildMilliseconds;
                slowestFile = label;
            }
        } else {
            ++failed;
            std::printf("[%2d/%d] FAIL %-16s %zu problem%s\n", i + 1, total, label.c_str(), r.problems.size(),
                        r.problems.size() == 1 ? "" : "s");
            for (const std::string& p : r.problems) std::printf("    %s\n", p.c_str());
        }
        std::fflush(stdout);
    }
    double median = 0.0;
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        median = times[times.size() / 2];
    }
    std::printf("%d layouts checked: %d ok, %d failed; mesh build median %.1f ms, largest %.1f ms (%s)\n", total,
                total - failed, failed, median, slowest, slowestFile.empty() ? "-" : slowestFile.c_str());
    return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("");
    std::string command = args.front();
    args.erase(args.begin());
    if (command == "generate") return Generate(args);
    if (command == "check") return Check(args);
    if (command == "balance") return br::BalanceRun::Main(args);
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    return Usage("unknown command \"" + command + "\"");
}
