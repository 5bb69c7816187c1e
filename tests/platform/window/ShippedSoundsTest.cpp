#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace br {
namespace {

// Every sound a config file names (keys ending in "Sound", and the music) is a recipe of
// sounds.json that synthesises, so the window never plays silence where a sound belongs.
TEST(ShippedSounds, EverySoundTheConfigsNameIsThereAndTheMusicLoopsLongEnough) {
    std::set<std::string> named;
    for (const auto& entry : std::filesystem::directory_iterator(Paths::AssetDirectory() / "config")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const nlohmann::json config = nlohmann::json::parse(in, nullptr, false);
        if (!config.is_object()) continue;
        for (auto it = config.begin(); it != config.end(); ++it) {
            const std::string& key = it.key();
            const bool sound = key.size() > 5 && key.compare(key.size() - 5, 5, "Sound") == 0;
            if ((sound || key == "music") && it->is_string()) named.insert(it->get<std::string>());
        }
    }
    ASSERT_GE(named.size(), 20u);
    LogCapture log;
    AudioLibrary library;
    EXPECT_TRUE(library.LoadDefault()) << (log.Errors().empty() ? "" : log.Errors().front());
    for (const std::string& name : named) {
        const AudioClip* clip = library.Get(name);
        ASSERT_NE(clip, nullptr) << "no recipe for \"" << name << "\"";
        EXPECT_GT(clip->Duration(), 0.01f) << name;
    }
    const AudioClip* music = library.Get("music");
    ASSERT_NE(music, nullptr);
    EXPECT_GE(music->Duration(), 6.0f);
    float peak = 0.0f;
    for (float v : music->Samples()) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 0.9f);   // headroom for the sounds on top
}

}   // namespace
}   // namespace br
