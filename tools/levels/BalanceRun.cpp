/*
 * Runs one game process per layout and seed and turns the reports into a printed table and, if
 * asked for, a chart. Run finds the game and its configuration; RaceAll then gives each job a
 * directory with a save, keeps a limited number of children running and collects each one as it
 * ends. One thread does all of this, so the bookkeeping needs no lock. A race that cannot be
 * started or read gets the outcome failed instead of stopping the run, and makes the exit code 1.
 */
#include "tools/levels/BalanceRun.h"

#include "platform/core/OptionParser.h"
#include "platform/core/OptionValues.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "game/scene/GameConfig.h"
#include "platform/core/Paths.h"
#include "tools/levels/BalanceChart.h"

extern char** environ;

namespace br {
namespace {

// The upper bound for --layouts. The default of Options::last and the help text say 60 on their
// own and must change with it.
constexpr int kLayouts = 60;

// A file that cannot be opened gives an empty string, not an error; for out.txt the failure text
// then says that the run printed nothing.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The last non-empty line a failed run printed, to say why it failed.
std::string LastLine(const std::string& text) {
    std::size_t end = text.find_last_not_of("\r\n ");
    if (end == std::string::npos) return "it printed nothing";
    // For the lines a, b and an empty one, end is at b and start at the line break before it, so
    // the result is b. Without a line break the result begins at 0.
    std::size_t start = text.find_last_of('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

struct Job {
    int layout = 0;
    std::uint64_t seed = 0;
    std::filesystem::path dir;
};

// Starts one race; the child's output goes to a file in its directory. -1 when it cannot start.
pid_t Spawn(const BalanceRun::Options& o, const Job& job, std::string& error) {
    const std::string game = o.game.string(), level = std::to_string(job.layout), seed = std::to_string(job.seed);
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g", o.raceLimit);
    const std::string data = job.dir.string(), report = (job.dir / "report.json").string(),
                      log = (job.dir / "out.txt").string();
    std::vector<std::string> args = {game,           "--headless", "--autoplay", "--level", level,      "--seed", seed,
                                     "--race-limit", limit,        "--data-dir", data,      "--report", report};
    std::vector<char*> argv;
    // argv borrows the buffers of args, so args must not grow or change from here until
    // posix_spawn returns. The closing null marks the end of the list.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    // The child carries these out in the order added. The duplicate comes after stdout is opened,
    // so errors land in out.txt too, where LastLine can find them; the other way round stderr
    // would follow the parent's stdout.
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // The path is used as given, with no search through PATH. The error number is the return value
    // and not errno, hence strerror(rc).
    const int rc = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = "cannot start " + game + ": " + std::strerror(rc);
        return -1;
    }
    return pid;
}

BalanceRace Collect(const Job& job, int status) {
    BalanceRace race;
    race.layout = job.layout;
    race.seed = job.seed;
    race.outcome = "failed";
    // The report is read only after exit code 0. As waitpid is called without flags, the child has
    // either exited or been killed by a signal, so one of the two texts fits.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        race.problem = (WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                            : "exit " + std::to_string(WEXITSTATUS(status))) +
            ": " + LastLine(ReadFile(job.dir / "out.txt"));
        return race;
    }
    std::string error;
    if (!BalanceRace::FromReport(ReadFile(job.dir / "report.json"), job.layout, job.seed, race, error)) {
        // Starts from an empty race again, so nothing FromReport stored before it refused can
        // reach the table.
        race = BalanceRace{};
        race.layout = job.layout;
        race.seed = job.seed;
        race.outcome = "failed";
        race.problem = error;
    }
    return race;
}

void PrintProgress(int done, int total, int running, const BalanceRace& last) {
    // Checked once per process. With 600 races a log gets every 60th line, the last included;
    // below 20 races the divisor is 1 and each race is printed.
    static const bool terminal = isatty(STDERR_FILENO) != 0;
    // Into a file or pipe: a line every tenth of the run instead of one redrawn in place.
    if (!terminal && done != total && done % std::max(1, total / 10) != 0) return;
    std::fprintf(stderr, "%s[%d/%d] races done, %d running; last: layout %d seed %llu %s after %.1f s%s",
                 terminal ? "\r\33[2K" : "", done, total, running, last.layout,
                 static_cast<unsigned long long>(last.seed), last.outcome.c_str(), last.seconds, terminal ? "" : "\n");
    std::fflush(stderr);
}

}   // namespace

// The callbacks keep a reference to o, so it must outlive the parser's use of them. Each returns
// an error text, and an empty one accepts the value.
void BalanceRun::Register(OptionParser& p, Options& o) {
    p.AddValue("layouts", "A-B", "race these layouts (default 1-60; one number for one layout)",
               [&o](std::string_view v) {
                   std::uint64_t first = 0, last = 0;
                   std::string error = OptionValues::WholeRange(v, 1, kLayouts, "layouts", first, last);
                   if (error.empty()) {
                       o.first = static_cast<int>(first);
                       o.last = static_cast<int>(last);
                   }
                   return error;
               });
    p.AddValue("seeds", "N", "race each layout with N seeds (default 10)",
               [&o](std::string_view v) { return OptionValues::Whole(v, 1, 1000, "a number of seeds", o.seeds); });
    // The bound of 2^62 leaves room to add up to 999 to the first seed without wrapping.
    p.AddValue("first-seed", "S", "the first of the seeds (default 1)", [&o](std::string_view v) {
        return OptionValues::Whole<std::uint64_t>(v, 0, std::uint64_t(1) << 62, "a seed", o.firstSeed);
    });
    p.AddValue("jobs", "J", "race J at a time (default one per processor)",
               [&o](std::string_view v) { return OptionValues::Whole(v, 1, 256, "a number of jobs", o.jobs); });
    p.AddValue(
        "race-limit", "T", "game seconds before a race counts as undecided (default 600)",
        [&o](std::string_view v) { return OptionValues::Number(v, 1.0, 100000.0, "game seconds", o.raceLimit); });
    p.AddValue("svg", "FILE", "write the difficulty curve as an SVG chart", [&o](std::string_view v) -> std::string {
        if (v.empty()) return "expected a file name";
        o.svg = std::filesystem::path(v);
        return {};
    });
    p.AddValue("game", "PATH", "the brickrise to race with (default the one beside this program)",
               [&o](std::string_view v) -> std::string {
                   if (v.empty()) return "expected a program";
                   o.game = std::filesystem::path(v);
                   return {};
               });
}

std::vector<BalanceRace> BalanceRun::RaceAll(const Options& o, const std::string& codeWord,
                                             void (*progress)(int, int, int, const BalanceRace&)) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("brickrise-balance-" + std::to_string(getpid()));
    std::vector<Job> jobs;
    for (int layout = o.first; layout <= o.last; ++layout)
        for (int k = 0; k < o.seeds; ++k) {
            Job job;
            job.layout = layout;
            job.seed = o.firstSeed + static_cast<std::uint64_t>(k);
            job.dir = root / (std::to_string(layout) + "-" + std::to_string(job.seed));
            jobs.push_back(job);
        }
    const int total = static_cast<int>(jobs.size());
    // hardware_concurrency may return 0, and with a limit of 0 no job would ever start. Run works
    // the number out the same way for its heading.
    const int parallel = o.jobs > 0 ? o.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));

    std::vector<BalanceRace> races;
    // Maps each live child to its place in jobs, which must not change while the loop runs.
    std::map<pid_t, std::size_t> running;
    std::size_t next = 0;
    // Each turn fills the free places, then waits for one child to end. A job leaves in one of two
    // ways, a failed start or Collect, and both add one race.
    while (next < jobs.size() || !running.empty()) {
        while (static_cast<int>(running.size()) < parallel && next < jobs.size()) {
            Job& job = jobs[next];
            std::error_code ec;
            std::filesystem::create_directories(job.dir, ec);
            // The save puts the racers on the level the layout is played at in a first pass
            // through the game: level N is layout N (walls, booster offers and keys follow it).
            GameData save;
            save.levelNumber = std::to_string(job.layout);
            save.currentLevelNumber = std::to_string(job.layout);
            std::string error;
            pid_t pid = -1;
            // Each step runs only if the one before worked; otherwise pid stays -1 and error says
            // why.
            if (ec)
                error = "cannot make " + job.dir.string() + ": " + ec.message();
            else if (!FileDataHandler<GameData>(job.dir, "data.json", codeWord).Save(save))
                error = "cannot write the save in " + job.dir.string();
            else
                pid = Spawn(o, job, error);
            if (pid < 0) {
                BalanceRace failed;
                failed.layout = job.layout;
                failed.seed = job.seed;
                failed.outcome = "failed";
                failed.problem = error;
                races.push_back(failed);
                if (progress) progress(static_cast<int>(races.size()), total, static_cast<int>(running.size()), failed);
            } else {
                running[pid] = next;
            }
            ++next;
        }
        if (running.empty()) continue;
        int status = 0;
        // Takes any child of this process, not just races, so a caller must not have other
        // children whose status it needs; unknown ones are passed over below.
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR) continue;
            break;   // no children left to wait for: nothing more will finish
        }
        auto it = running.find(pid);
        if (it == running.end()) continue;
        const Job& job = jobs[it->second];
        running.erase(it);
        // Has to come before the directory is removed, since Collect reads out.txt and report.json
        // from it.
        races.push_back(Collect(job, status));
        std::error_code ec;
        std::filesystem::remove_all(job.dir, ec);
        if (progress) progress(static_cast<int>(races.size()), total, static_cast<int>(running.size()), races.back());
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    // Layout by layout, seed by seed, whatever order they finished in.
    std::sort(races.begin(), races.end(), [](const BalanceRace& a, const BalanceRace& b) {
        // Each pair of layout and seed occurs once, so no two races tie and the order is fully
        // settled.
        return a.layout != b.layout ? a.layout < b.layout : a.seed < b.seed;
    });
    return races;
}

int BalanceRun::Run(Options o) {
    // On Linux /proc/self/exe names the running program. If it cannot be read, the plain name
    // means a file in the current directory.
    if (o.game.empty()) {
        std::error_code ec;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        o.game = ec ? std::filesystem::path("brickrise") : self.parent_path() / "brickrise";
    }
    if (access(o.game.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "brickrise-levels: balance: no game to run at %s (give it with --game PATH)\n",
                     o.game.string().c_str());
        return 1;
    }
    std::string codeWord;
    try {
        codeWord = GameConfig::Load(Paths::AssetDirectory() / "config").saveCodeWord;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brickrise-levels: balance: cannot read the game's configuration: %s\n", e.what());
        return 1;
    }
    const int parallel = o.jobs > 0 ? o.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const std::uint64_t lastSeed = o.firstSeed + static_cast<std::uint64_t>(o.seeds) - 1;
    std::printf("balance: layouts %d-%d, seeds %llu-%llu on each, %d at a time, race limit %g s, game %s\n", o.first,
                o.last, static_cast<unsigned long long>(o.firstSeed), static_cast<unsigned long long>(lastSeed),
                parallel, o.raceLimit, o.game.string().c_str());
    std::fflush(stdout);

    const auto started = std::chrono::steady_clock::now();
    const std::vector<BalanceRace> races = RaceAll(o, codeWord, PrintProgress);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (isatty(STDERR_FILENO)) std::fprintf(stderr, "\r\33[2K");

    // Only the outcome failed counts as an error; a lost race, a death or a timeout is a result.
    // Failed races still go into the table.
    int code = 0;
    for (const BalanceRace& r : races)
        if (r.outcome == "failed") {
            std::fprintf(stderr, "brickrise-levels: layout %d seed %llu: %s\n", r.layout,
                         static_cast<unsigned long long>(r.seed), r.problem.c_str());
            code = 1;
        }
    const BalanceTable table(races);
    std::fputs(table.Text().c_str(), stdout);
    std::printf("%zu races in %.1f s of wall time\n", races.size(), wall);
    if (!o.svg.empty()) {
        char title[160];
        std::snprintf(title, sizeof title, "Difficulty curve: layouts %d-%d, seeds %llu-%llu", o.first, o.last,
                      static_cast<unsigned long long>(o.firstSeed), static_cast<unsigned long long>(lastSeed));
        std::ofstream out(o.svg, std::ios::binary | std::ios::trunc);
        out << BalanceChart::Svg(table, title);
        // Flushing first brings write errors into the stream's state, so the test below catches a
        // full disk as well as a file that could not be opened.
        out.flush();
        if (!out) {
            std::fprintf(stderr, "brickrise-levels: cannot write %s\n", o.svg.string().c_str());
            code = 1;
        } else {
            std::printf("chart written to %s\n", o.svg.string().c_str());
        }
    }
    return code;
}

}   // namespace br
