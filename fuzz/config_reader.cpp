// The readers of assets/config and assets/sounds.json: any text gives the settings or an
// error naming the file and the setting, never an abort.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/appearance/EnvironmentConfig.h"
#include "game/appearance/SkinCatalogueConfig.h"
#include "game/appearance/SkinShopConfig.h"
#include "game/characters/RacerConfig.h"
#include "game/economy/EconomyConfig.h"
#include "game/economy/UpgradeConfig.h"
#include "game/resources/ConfigFile.h"
#include "game/scene/FlowBuilder.h"
#include "game/scene/GameConfig.h"
#include "game/services/ServicesConfig.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/resources/Resources.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace fs = std::filesystem;

namespace {

// The readers that take a file: the input is written into a scratch asset folder.
struct Scratch {
    fs::path dir;
    // mkdtemp fills in the X's in place, so the name has to be a writable array, not a literal.
    // The asset directory then points here, which lets the material lookups find what Write puts
    // down.
    Scratch() {
        char name[] = "/tmp/brickrise-fuzz-XXXXXX";
        dir = ::mkdtemp(name);
        fs::create_directories(dir / "config");
        br::Paths::SetAssetDirectory(dir);
    }
    ~Scratch() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The path is relative to the scratch folder. Truncating means a shorter input leaves no tail
    // of the one before, and the temporary stream closes at the end of the statement, so a reader
    // called next finds the whole text.
    void Write(const fs::path& file, std::string_view text) const {
        std::ofstream(dir / file, std::ios::binary | std::ios::trunc)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
    }
};

// Runs one reader and accepts the two exception types that count as a refusal; another type passes
// through and ends the run.
template <class Fn> void Expect(Fn fn) {
    try {
        fn();
    } catch (const br::ConfigError&) {
    } catch (const std::invalid_argument&) {   // a sound recipe or a material that cannot be used
    }
}

void ReadOne(std::string_view text) {
    static br::LogCapture quiet;
    // Static, so one folder serves every input of the process and is removed at exit.
    static const Scratch scratch;
    quiet.Clear();
    // The outer guard takes a text that does not parse. Each reader has a guard of its own, so a
    // refusal by one does not keep the next from seeing the same input.
    Expect([&] {
        const br::ConfigFile file = br::ConfigFile::Parse(text, "config/fuzz.json");
        Expect([&] { (void)br::GameConfig::From(file); });
        Expect([&] { (void)br::FlowConfig::From(file); });
        Expect([&] { (void)br::EnvironmentConfig::From(file); });
        Expect([&] { (void)br::SkinShopConfig::From(file); });
        Expect([&] { (void)br::RacerConfig::From(file); });
        Expect([&] { (void)br::EconomyConfig::From(file); });
        Expect([&] { (void)br::UpgradeConfig::From(file); });
        Expect([&] { (void)br::ServicesConfig::From(file); });
    });
    nlohmann::json json;
    br::JsonProblem problem;
    // The skin catalogue and the sound recipes take a parsed value, not a ConfigFile, so the text
    // is parsed a second time for them.
    if (br::ParseJson(text, br::JsonLimits{}, json, problem)) {
        try {
            (void)br::SkinCatalogueConfig::FromJson(json);
        } catch (const std::runtime_error&) {}
        // Only an object's iterator has a key; on an array, key() would throw an exception that
        // Expect does not take.
        if (json.is_object())
            for (auto it = json.begin(); it != json.end(); ++it)
                Expect([&] { (void)br::AudioClip::FromRecipe(it.key(), it.value()); });
    }
    scratch.Write("config/ads.json", text);
    (void)br::SimulatedAdSettings::Load(scratch.dir / "config/ads.json");
    scratch.Write("config/materials.json", text);
    // A material cached from an earlier input could otherwise be handed back and the new text go
    // unread.
    br::Resources::ClearCache();
    (void)br::Resources::GetMaterial("Colors/0");
    (void)br::Resources::GetMaterial("GroundMaterial/1/Floor");
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadOne(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
