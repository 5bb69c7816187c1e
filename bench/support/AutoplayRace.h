#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "game/scene/GameConfig.h"
#include "game/scene/GameSceneOptions.h"
#include "platform/core/Paths.h"

namespace br::bench {

// A headless autoplay race on `layout` from a fresh data folder of the bench's own (named by
// `tag` and the process), whose save stands at that level, so walls, offers and keys are those
// of a first play-through. Seed 30, as every race bench uses.
inline GameSceneOptions AutoplayRaceAt(int layout, const std::string& tag) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("brickrise-" + tag + "-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    GameData save;
    save.levelNumber = std::to_string(layout);
    save.currentLevelNumber = std::to_string(layout);
    FileDataHandler<GameData>(dir, "data.json", GameConfig::Load(Paths::AssetDirectory() / "config").saveCodeWord)
        .Save(save);
    GameSceneOptions options;
    options.dataDir = dir;
    options.seed = 30;
    options.autoplay = true;
    options.headless = true;
    return options;
}

}   // namespace br::bench
