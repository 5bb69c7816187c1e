#pragma once
#include <cstdint>
#include <filesystem>

namespace br {

class AudioBackend;
class VibrationService;
struct EconomyConfig;
struct SkinCatalogueConfig;

// How one run of the game scene is set up. Later subsystems add their switches here.
struct GameSceneOptions {
    std::filesystem::path dataDir;    // empty: the platform's persistent data directory
    std::filesystem::path assetDir;   // empty: the platform's asset directory
    std::uint64_t seed = 1;           // the shared random generator's seed
    bool headless = true;             // no window, GL or audio device
    int testLevel = 0;                // > 0: load this layout instead of the saved one
    bool autoplay = false;            // a bot plays the player's racer through its joystick
    bool autoplayContinues = false;   // the bot takes the reward / reloads and plays on
    // Services to install while the session runs; nullptr keeps what is installed (the
    // desktop implementations unless something else was set).
    VibrationService* vibration = nullptr;
    AudioBackend* audio = nullptr;
    // What a test leaves out; the game keeps these defaults.
    bool levelManager = true;   // false: no LevelManager (nor its race): the test lays a level and plays the race
    bool player = true;         // the player's racer in slot 0
    int opponents = 3;          // opponents in slots 1..opponents (0 to 3)
    bool camera = true;         // the camera that follows the player
    bool services = true;       // false: no ad, review, notification or analytics managers (nor their widgets)
    const EconomyConfig* economy = nullptr;       // settings to use instead of economy.json
    const SkinCatalogueConfig* skins = nullptr;   // catalogues to use instead of skins.json
};

}   // namespace br
