#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/core/Paths.h"

namespace br {
namespace {

using nlohmann::json;

json Tone(double frequency, double duration, double volume = 0.5) {
    return json{{"frequencyStart", frequency}, {"duration", duration}, {"volume", volume}, {"sampleRate", 8000}};
}

TEST(AudioClipComposition, SequencesPlayPartsAndRestsOneAfterAnother) {
    const AudioClip c = AudioClip::FromRecipe(
        "jingle",
        json{{"sequence", json::array({Tone(440, 0.1), json{{"rest", 0.05}}, Tone(880, 0.2)})}, {"sampleRate", 8000}});
    ASSERT_EQ(c.Samples().size(), 800u + 400u + 1600u);
    EXPECT_EQ(c.SampleRate(), 8000);
    // The rest is silence; the parts around it are not.
    for (std::size_t i = 800; i < 1200; ++i) ASSERT_EQ(c.Samples()[i], 0.0f) << i;
    float before = 0.0f, after = 0.0f;
    for (std::size_t i = 0; i < 800; ++i) before = std::max(before, std::abs(c.Samples()[i]));
    for (std::size_t i = 1200; i < 2800; ++i) after = std::max(after, std::abs(c.Samples()[i]));
    EXPECT_GT(before, 0.4f);
    EXPECT_GT(after, 0.4f);
}

TEST(AudioClipComposition, LayersAddUpToTheLongestScaledByTheVolumeAndLimited) {
    const AudioClip c = AudioClip::FromRecipe("chord",
                                              json{{"layers", json::array({Tone(440, 0.1, 0.8), Tone(440, 0.2, 0.8)})},
                                                   {"volume", 0.5},
                                                   {"sampleRate", 8000}});
    ASSERT_EQ(c.Samples().size(), 1600u);
    const AudioClip one = AudioClip::FromRecipe("one", Tone(440, 0.1, 0.8));
    // Two equal tones in phase at half volume give the one tone back, until the short one ends.
    for (std::size_t i = 0; i < 800; i += 37) EXPECT_NEAR(c.Samples()[i], one.Samples()[i], 1e-5f) << i;
    for (std::size_t i = 800; i < 1600; i += 37) EXPECT_NEAR(c.Samples()[i], one.Samples()[i % 800] * 0.5f, 0.05f) << i;

    const AudioClip loud = AudioClip::FromRecipe(
        "loud", json{{"layers", json::array({Tone(440, 0.1, 1.0), Tone(440, 0.1, 1.0)})}, {"sampleRate", 8000}});
    for (float v : loud.Samples()) ASSERT_LE(std::abs(v), 1.0f);
}

TEST(AudioClipComposition, PartsMayNestAndTheSameRecipeGivesTheSameSound) {
    const json recipe{{"sequence",
                       json::array({json{{"layers",
                                          json::array({Tone(300, 0.1),
                                                       json{{"waveform", "noise"},
                                                            {"frequencyStart", 2000},
                                                            {"duration", 0.1},
                                                            {"sampleRate", 8000}}})},
                                         {"sampleRate", 8000}},
                                    Tone(600, 0.1)})},
                      {"sampleRate", 8000}};
    const AudioClip a = AudioClip::FromRecipe("beat", recipe);
    const AudioClip b = AudioClip::FromRecipe("beat", recipe);
    ASSERT_EQ(a.Samples().size(), 1600u);
    EXPECT_EQ(a.Samples(), b.Samples());
}

TEST(AudioClipComposition, RefusesWhatItCannotMakeNamingTheFault) {
    struct Case {
        json recipe;
        const char* says;
    };
    const Case cases[] = {
        {json{{"sequence", json::array()}}, "sequence must be a list of recipes"},
        {json{{"layers", 3}}, "layers must be a list of recipes"},
        {json{{"sequence", json::array({Tone(440, 0.1)})}, {"layers", json::array({Tone(440, 0.1)})}},
         "both sequence and layers"},
        {json{{"sequence", json::array({Tone(440, 0.1)})}, {"duration", 1}}, "field \"duration\""},
        {json{{"sequence", json::array({json{{"rest", -1}}})}}, "rest"},
        {json{{"sequence", json::array({Tone(440, 0.1)})}}, "differs from the whole sound's 44100"},   // parts at 8000
        {json{{"sequence", json::array({Tone(440, 6.0), Tone(440, 6.0)})}, {"sampleRate", 8000}},
         "longer than 10 seconds"},
        {json{{"sequence", json::array({json{{"frequencyStart", 440}}})}, {"sampleRate", 8000}}, "duration is missing"},
    };
    // A clip made when first played refuses the same recipes when it is declared.
    for (auto make : {&AudioClip::FromRecipe, &AudioClip::Deferred})
        for (const Case& c : cases) {
            try {
                make("bad", c.recipe);
                ADD_FAILURE() << "accepted " << c.recipe.dump();
            } catch (const std::invalid_argument& e) {
                EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            }
        }
}

// Every shipped sound, made when first played: its length is known before any synthesis (a
// headless run times voices by it) and its samples, once read, are those made at once.
TEST(AudioClipComposition, ADeferredClipHasTheLengthAndSamplesOfOneMadeAtOnce) {
    std::ifstream in(Paths::Asset("sounds.json"));
    const json sounds = json::parse(in);
    ASSERT_FALSE(sounds.empty());
    for (auto it = sounds.begin(); it != sounds.end(); ++it) {
        const AudioClip now = AudioClip::FromRecipe(it.key(), it.value());
        const AudioClip later = AudioClip::Deferred(it.key(), it.value());
        EXPECT_EQ(later.SampleCount(), now.Samples().size()) << it.key();
        EXPECT_FLOAT_EQ(later.Duration(), now.Duration()) << it.key();
        EXPECT_EQ(later.Samples(), now.Samples()) << it.key();
    }
}

}   // namespace
}   // namespace br
