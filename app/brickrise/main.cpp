/*
 * Parses the command line, answers a bad one with exit code 2 and a help request with 0, and
 * otherwise runs the game with SIGINT and SIGTERM turned into stop requests.
 */
#include <csignal>
#include <cstdio>

#include "app/brickrise/GameApp.h"
#include "app/brickrise/GameOptions.h"

namespace {
void OnSignal(int) { br::GameApp::RequestStop(); }
}   // namespace

int main(int argc, char** argv) {
    br::GameOptions options;
    const br::GameOptions::Parsed parsed = br::GameOptions::Parse(argc, argv, options);
    if (!parsed.ok) {
        std::fprintf(stderr, "brickrise: %s\n\n%s", parsed.error.c_str(), parsed.usage.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(parsed.usage.c_str(), stdout);
        return 0;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    return br::GameApp(options).Run();
}
