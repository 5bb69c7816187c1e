#pragma once
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/brickrise/GameApp.h"

namespace br::test {

// Output of one run of the game, caught in memory.
struct Captured {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the game with `options`; `afterStart` runs once the session has started.
inline Captured RunGame(GameOptions options, std::function<void(GameSession&)> afterStart = {}) {
    Captured c;
    char* outBuf = nullptr;
    char* errBuf = nullptr;
    std::size_t outLen = 0, errLen = 0;
    std::FILE* out = open_memstream(&outBuf, &outLen);
    std::FILE* err = open_memstream(&errBuf, &errLen);
    GameApp app(std::move(options), out, err);
    if (afterStart) app.afterStart = std::move(afterStart);
    c.code = app.Run();
    std::fclose(out);
    std::fclose(err);
    c.out.assign(outBuf, outLen);
    c.err.assign(errBuf, errLen);
    std::free(outBuf);
    std::free(errBuf);
    return c;
}

}   // namespace br::test
