/*
 * Reads the game-wide settings from game.json over built-in defaults and refuses a code word or a
 * volume that cannot be used.
 */
#include "game/scene/GameConfig.h"

#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "game/resources/ConfigFile.h"
#include "platform/core/JsonInput.h"

namespace br {

GameConfig::GameConfig() : saveCodeWord(FileDataHandler<GameData>::kDefaultCodeWord) {}

GameConfig GameConfig::From(const ConfigFile& file) {
    GameConfig c;
    c.saveCodeWord = file.String("saveCodeWord", c.saveCodeWord);
    // Checked after the fallback is applied, so the default must pass the same test.
    if (!FileDataHandler<GameData>::IsValidCodeWord(c.saveCodeWord))
        file.Fail("saveCodeWord",
                  "must be exactly 12 ASCII letters or digits, got \"" + QuoteForMessage(c.saveCodeWord) + "\"");
    c.buttonSound = file.String("buttonSound", c.buttonSound);
    c.music = file.String("music", c.music);
    const double volume = file.Number("musicVolume", c.musicVolume);
    // The negated form also refuses NaN, for which both comparisons are false.
    if (!(volume >= 0.0 && volume <= 1.0)) file.Fail("musicVolume", "must be between 0 and 1");
    c.musicVolume = static_cast<float>(volume);
    return c;
}

// No existence check here, unlike FlowConfig::Load.
GameConfig GameConfig::Load(const std::filesystem::path& configDir) {
    return From(ConfigFile::Load(configDir / "game.json"));
}

}   // namespace br
