// Reads a data folder's save as the game would and prints "level coins" (exit 0), or says why
// it cannot (exit 1). The save tests use it to check a save after every kill. Optional second
// argument: write a fresh save there with the given level and coins ("level:coins").
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "game/scene/GameConfig.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: save_read DATA_DIR [LEVEL:COINS]\n");
        return 2;
    }
    const std::string word = br::GameConfig::Load(br::Paths::AssetDirectory() / "config").saveCodeWord;
    br::FileDataHandler<br::GameData> handler(argv[1], "data.json", word);
    if (argc > 2) {
        const std::string arg = argv[2];
        const std::size_t colon = arg.find(':');
        br::GameData d;
        d.levelNumber = arg.substr(0, colon);
        d.currentLevelNumber = d.levelNumber;
        d.numberOfCoins = colon == std::string::npos ? "100" : arg.substr(colon + 1);
        return handler.Save(d) ? 0 : 1;
    }
    br::LogCapture log(true);
    const std::optional<br::GameData> d = handler.Load();
    if (!d) {
        std::printf("unreadable\n");
        return 1;
    }
    std::printf("%s %s\n", d->levelNumber.c_str(), d->numberOfCoins.c_str());
    return 0;
}
