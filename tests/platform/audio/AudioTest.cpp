#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"

namespace br {
namespace {

using nlohmann::json;

int ZeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    return n;
}

TEST(AudioClipRecipe, SineHasItsPitchLengthAndEnvelope) {
    AudioClip c = AudioClip::FromRecipe("tone",
                                        json{{"frequencyStart", 1000},
                                             {"duration", 0.1},
                                             {"attack", 0.01},
                                             {"decay", 0.02},
                                             {"volume", 0.5},
                                             {"sampleRate", 8000}});
    ASSERT_EQ(c.Samples().size(), 800u);
    EXPECT_FLOAT_EQ(c.Duration(), 0.1f);
    EXPECT_NEAR(ZeroCrossings(c.Samples(), 0, 800), 200, 2);   // 1000 Hz for 0.1 s
    float peak = 0.0f;
    for (float v : c.Samples()) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, 0.5f + 1e-6f);
    EXPECT_GT(peak, 0.45f);
    // Fades: silent at both ends, full in the middle.
    EXPECT_NEAR(c.Samples().front(), 0.0f, 1e-6f);
    EXPECT_LT(std::abs(c.Samples().back()), 0.05f);
    float early = 0.0f;
    for (int i = 0; i < 20; ++i) early = std::max(early, std::abs(c.Samples()[i]));   // first 2.5 ms of a 10 ms attack
    EXPECT_LT(early, 0.5f * 0.3f);
}

TEST(AudioClipRecipe, GlideMovesThePitchFromStartToEnd) {
    AudioClip c = AudioClip::FromRecipe("glide",
                                        json{{"waveform", "saw"},
                                             {"frequencyStart", 200},
                                             {"frequencyEnd", 1800},
                                             {"duration", 1.0},
                                             {"sampleRate", 16000}});
    // First and last tenth: about 200..360 Hz and 1640..1800 Hz; a saw crosses zero twice a period.
    int first = ZeroCrossings(c.Samples(), 0, 1600);
    int last = ZeroCrossings(c.Samples(), 14400, 16000);
    EXPECT_NEAR(first, 2 * 28, 4);
    EXPECT_NEAR(last, 2 * 172, 6);
}

TEST(AudioClipRecipe, NoiseIsRepeatableAndLeavesTheSharedRandomAlone) {
    json r{{"waveform", "noise"}, {"frequencyStart", 4000}, {"duration", 0.05}};
    Random::Seed(7);
    const std::uint32_t expected = Random::NextU32();
    Random::Seed(7);
    AudioClip a = AudioClip::FromRecipe("hit", r);
    AudioClip b = AudioClip::FromRecipe("hit", r);
    AudioClip other = AudioClip::FromRecipe("fall", r);
    EXPECT_EQ(Random::NextU32(), expected);
    EXPECT_EQ(a.Samples(), b.Samples());
    EXPECT_NE(a.Samples(), other.Samples());
}

TEST(AudioClipRecipe, BadRecipesNameTheFieldAtFault) {
    const json base{{"frequencyStart", 440}, {"duration", 0.1}};
    struct Case {
        const char* what;
        json recipe;
        const char* field;
    };
    auto with = [&](const char* key, json value) {
        json r = base;
        r[key] = std::move(value);
        return r;
    };
    auto without = [&](const char* key) {
        json r = base;
        r.erase(key);
        return r;
    };
    const Case cases[] = {
        {"no frequency", without("frequencyStart"), "frequencyStart"},
        {"no duration", without("duration"), "duration"},
        {"zero duration", with("duration", 0), "duration"},
        {"too long", with("duration", 60), "duration"},
        {"negative frequency", with("frequencyStart", -5), "frequencyStart"},
        {"above half the rate", with("frequencyEnd", 30000), "frequencyEnd"},
        {"unknown waveform", with("waveform", "triangle"), "waveform"},
        {"typo in a field", with("volumne", 0.5), "volumne"},
        {"text for a number", with("volume", "loud"), "volume"},
        {"volume above one", with("volume", 1.5), "volume"},
        {"fades longer than the clip",
         json{{"frequencyStart", 440}, {"duration", 0.1}, {"attack", 0.08}, {"decay", 0.05}}, "attack + decay"},
        {"not an object", json::array({1, 2}), "recipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            AudioClip::FromRecipe("beep", c.recipe);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("beep"), std::string::npos) << e.what();
        }
    }
}

TEST(AudioLibrary, LoadsTheShippedSounds) {
    AudioLibrary lib;
    ASSERT_TRUE(lib.LoadDefault());
    for (const char* name : {"click", "pickup", "drop"}) {
        const AudioClip* c = lib.Get(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_GT(c->Duration(), 0.0f);
    }
    EXPECT_EQ(lib.Get("missing"), nullptr);
}

TEST(AudioLibrary, ABadRecipeIsLoggedAndTheRestStillLoads) {
    auto dir = std::filesystem::temp_directory_path() / "br_audio_lib_test";
    std::filesystem::create_directories(dir);
    auto file = dir / "sounds.json";
    std::ofstream(file) << R"({"good": {"frequencyStart": 300, "duration": 0.1}, "broken": {"duration": 0.1}})";
    AudioLibrary lib;
    LogCapture log;
    EXPECT_FALSE(lib.Load(file));
    EXPECT_NE(lib.Get("good"), nullptr);
    EXPECT_EQ(lib.Get("broken"), nullptr);
    EXPECT_TRUE(log.Contains("broken"));
    EXPECT_TRUE(log.Contains(file.string()));

    log.Clear();
    EXPECT_FALSE(lib.Load(dir / "absent.json"));
    EXPECT_TRUE(log.Contains("absent.json"));
    std::filesystem::remove_all(dir);
}

TEST(AudioLibrary, ReplacingAClipKeepsHoldersValid) {
    AudioLibrary lib;
    const AudioClip* held = &lib.Add(AudioClip("a", std::vector<float>(100)));
    lib.Add(AudioClip("a", std::vector<float>(200)));
    EXPECT_EQ(lib.Get("a"), held);
    EXPECT_EQ(held->Samples().size(), 200u);
}

// A scene with one sound player and a recording backend installed.
class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioBackend::Set(&backend);
        obj = &scene.CreateObject("speaker");
        player = &obj->AddComponent<AudioPlayer>();
        scene.FinishAssembly();
        scene.Tick(0.5f);
    }
    void TearDown() override { AudioBackend::Set(nullptr); }

    SilentAudioBackend backend;
    Scene scene;
    SceneObject* obj = nullptr;
    AudioPlayer* player = nullptr;
    AudioClip blip{"blip", std::vector<float>(4410)};      // 0.1 s
    AudioClip music{"music", std::vector<float>(44100)};   // 1 s
};

TEST_F(AudioPlayerTest, OneShotIsScaledByThePlayerVolumeAndLimited) {
    struct Case {
        float volume, scale, heard;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 0.25f}, {1.0f, 1.7f, 1.0f}, {0.8f, -0.3f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        backend.Clear();
        player->SetVolume(c.volume);
        player->PlayOneShot(&blip, c.scale);
        ASSERT_EQ(backend.Played().size(), 1u);
        EXPECT_EQ(backend.Played()[0].clip, "blip");
        EXPECT_FLOAT_EQ(backend.Played()[0].volume, c.heard) << c.volume << " x " << c.scale;
        EXPECT_DOUBLE_EQ(backend.Played()[0].time, scene.Time());
        EXPECT_FALSE(backend.Played()[0].loop);
    }
    EXPECT_FALSE(player->IsPlaying());   // one-shots are not the player's own clip
}

TEST_F(AudioPlayerTest, NothingPlaysFromANullClipOrAnInactivePlayer) {
    player->PlayOneShot(nullptr);
    obj->SetActive(false);
    player->PlayOneShot(&blip);
    player->clip = &music;
    player->Play();
    obj->SetActive(true);
    player->SetEnabled(false);
    player->PlayOneShot(&blip);
    EXPECT_TRUE(backend.Played().empty());
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(AudioPlayerTest, LoopFollowsVolumeAndStopsWhenDisabled) {
    player->clip = &music;
    player->loop = true;
    player->SetVolume(0.7f);
    player->Play();
    ASSERT_EQ(backend.Played().size(), 1u);
    const VoiceId voice = backend.Played()[0].voice;
    EXPECT_TRUE(backend.Played()[0].loop);
    scene.Tick(5.0f);
    EXPECT_TRUE(player->IsPlaying());

    player->SetVolume(0.0f);   // sound switched off: the music keeps running, muted
    EXPECT_FLOAT_EQ(backend.VoiceVolume(voice), 0.0f);
    player->SetVolume(2.0f);
    EXPECT_FLOAT_EQ(player->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(backend.VoiceVolume(voice), 1.0f);

    obj->SetActive(false);
    EXPECT_FALSE(backend.IsLive(voice));
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(AudioPlayerTest, OneTimeClipEndsAfterItsDurationOfGameTime) {
    player->clip = &blip;
    player->Play();
    scene.Tick(0.05f);
    EXPECT_TRUE(player->IsPlaying());
    scene.Tick(0.06f);
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(AudioPlayerTest, PlayOnEnableStartsMusicEachTimeThePlayerIsShown) {
    auto& o = scene.CreateObject("music");
    auto& p = o.AddComponent<AudioPlayer>();
    p.clip = &music;
    p.loop = true;
    p.playOnEnable = true;
    o.SetActive(false);
    scene.FlushCreated();
    backend.Clear();
    o.SetActive(true);
    EXPECT_TRUE(p.IsPlaying());
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(backend.Played().size(), 2u);
    EXPECT_EQ(backend.LiveVoiceCount(), 1u);   // the first voice was stopped, not leaked
}

TEST_F(AudioPlayerTest, AVoiceIsNotSentToABackendThatNeverIssuedIt) {
    player->clip = &music;
    player->loop = true;
    player->Play();
    SilentAudioBackend other;
    AudioBackend::Set(&other);
    other.Play(blip, 1.0f, true, 0.0);   // the new backend's voice 1, same number as the player's
    player->SetVolume(0.1f);
    player->Stop();
    EXPECT_EQ(other.LiveVoiceCount(), 1u);
    EXPECT_FLOAT_EQ(other.VoiceVolume(1), 1.0f);
    AudioBackend::Set(&backend);
}

TEST(SilentAudioBackend, ForgetsOneTimeVoicesThatHaveEnded) {
    SilentAudioBackend b(false);
    AudioClip blip("blip", std::vector<float>(4410));   // 0.1 s
    for (int i = 0; i < 1000; ++i) b.Play(blip, 1.0f, false, i * 0.2);
    EXPECT_EQ(b.LiveVoiceCount(), 1u);
    EXPECT_TRUE(b.Played().empty());
}

}   // namespace
}   // namespace br
