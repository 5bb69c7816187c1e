// The game on a web page. The page passes the address's query as options (?seed=1&level=30
// becomes --seed 1 --level 30), mounts the saved data at /data and reads it back from
// IndexedDB before this runs.
#include <emscripten.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/brickrise/GameOptions.h"
#include "app/web/WebGame.h"
#include "game/flow/LevelManager.h"
#include "platform/web/BrowserLoop.h"

namespace {
br::WebGame* gGame = nullptr;   // lives as long as the page
std::string gState;

// The program ends before the game starts; the page shows why.
int Refuse(const std::string& why, int code) {
    std::fprintf(stderr, "brickrise: %s\n", why.c_str());
    // JavaScript inside, which the formatter would break.
    // clang-format off
    EM_ASM({ if (Module.brickriseFailed) Module.brickriseFailed(UTF8ToString($0)); }, why.c_str());
    // clang-format on
    return code;
}
}   // namespace

extern "C" {
// The page's hook: brickrise.state() parses this.
EMSCRIPTEN_KEEPALIVE const char* br_web_state() {
    gState = gGame ? gGame->State() : std::string("{\"panel\":\"starting\"}");
    return gState.c_str();
}
}

int main(int argc, char** argv) {
    // One option is the page's own: --steps-per-frame N (game frames per animation frame,
    // for a browser test that must not wait a whole race in real time).
    br::WebGame::WebOptions web;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--steps-per-frame") == 0 && i + 1 < argc) {
            const char* text = argv[++i];
            int n = 0;
            auto [end, ec] = std::from_chars(text, text + std::strlen(text), n);
            if (ec != std::errc() || *end != '\0' || n < 0 || n > 60)
                return Refuse(std::string("--steps-per-frame: expected 0 to 60, got '") + text + "'", 2);
            web.stepsPerFrame = n;
            continue;
        }
        args.push_back(argv[i]);
    }
    br::GameOptions options;
    const br::GameOptions::Parsed parsed = br::GameOptions::Parse(static_cast<int>(args.size()), args.data(), options);
    if (!parsed.ok) return Refuse(parsed.error, 2);
    if (options.level) {
        const std::string problem = br::LevelManager::LayoutProblem(*options.level);
        if (!problem.empty()) return Refuse("--level " + std::to_string(*options.level) + ": " + problem, 2);
    }
    if (!options.dataDir) options.dataDir = "/data";
    gGame = new br::WebGame(options, web);
    std::string error;
    if (!gGame->Start(error)) return Refuse("cannot start: " + error, 1);
    br::BrowserLoop::Start([](float seconds) { gGame->Frame(seconds); });
    return 0;
}
