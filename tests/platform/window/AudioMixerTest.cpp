/*
 * Drives AudioMixer by calling Mix directly and reading back the samples it wrote. Each test
 * builds its own mixer, most of them at 1000 frames a second so that a frame is a millisecond, and
 * most play constant clips, so the expected output is simply value times volume. Mixing is what
 * moves the voices on, so the order of Play, SetVolume, Stop and Mix calls decides what each
 * buffer holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/sdl/AudioMixer.h"

namespace br {
namespace {

AudioClip Constant(const char* name, float value, int samples, int rate = 1000) {
    return AudioClip(name, std::vector<float>(static_cast<std::size_t>(samples), value), rate);
}

std::vector<float> Mix(AudioMixer& m, int frames) {
    // The buffer starts at 99, so a sample that Mix leaves alone or adds to stands out at once.
    std::vector<float> out(static_cast<std::size_t>(frames * m.Channels()), 99.0f);
    m.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixer, PlaysAOneShotAtItsVolumeOnEveryChannelThenFreesTheVoice) {
    AudioMixer m(1000, 2);
    const AudioClip clip = Constant("a", 0.5f, 100);
    const VoiceId v = m.Play(clip, 0.8f, false);
    ASSERT_NE(v, 0u);
    const std::vector<float> out = Mix(m, 150);
    EXPECT_FLOAT_EQ(out[0], 0.4f);
    EXPECT_FLOAT_EQ(out[1], 0.4f);
    // Channels are interleaved, so frame f starts at index 2 * f; frame 99 plays the clip's last
    // sample.
    EXPECT_FLOAT_EQ(out[2 * 99], 0.4f);
    EXPECT_FLOAT_EQ(out[2 * 120], 0.0f);   // after the clip: silence, not what was in the buffer
    EXPECT_FALSE(m.IsPlaying(v));
    EXPECT_EQ(m.VoiceCount(), 0u);
}

TEST(AudioMixer, ResamplesAClipToTheDeviceRate) {
    AudioMixer m(2000, 1);
    std::vector<float> ramp(100);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 100.0f;
    const AudioClip clip("ramp", ramp, 1000);   // half the device's rate: twice as many frames
    m.Play(clip, 1.0f, false);
    const std::vector<float> out = Mix(m, 220);
    EXPECT_NEAR(out[1], 0.005f, 1e-6f);   // halfway between the first two samples
    // Output frame n reads source position n / 2: frame 100 gives ramp[50], frame 197 falls at
    // 98.5, and frame 205 at 102.5 is past the end.
    EXPECT_NEAR(out[100], 0.5f, 1e-6f);
    EXPECT_NE(out[197], 0.0f);
    EXPECT_FLOAT_EQ(out[205], 0.0f);
}

TEST(AudioMixer, LoopsWrapAroundAndFadeInAndOut) {
    AudioMixer m(1000, 1);
    const AudioClip clip = Constant("loop", 0.5f, 30);
    const VoiceId v = m.Play(clip, 1.0f, true);
    std::vector<float> out = Mix(m, 200);
    EXPECT_LT(out[0], 0.5f);           // fades in over a few milliseconds
    EXPECT_FLOAT_EQ(out[100], 0.5f);   // still going after three times its length
    EXPECT_TRUE(m.IsPlaying(v));
    m.SetVolume(v, 0.5f);
    out = Mix(m, 50);
    EXPECT_FLOAT_EQ(out[49], 0.25f);
    m.Stop(v);
    out = Mix(m, 50);
    EXPECT_GT(out[0], 0.0f);   // no click: it ramps down
    EXPECT_FLOAT_EQ(out[49], 0.0f);
    EXPECT_FALSE(m.IsPlaying(v));
}

TEST(AudioMixer, AFullTableGivesTheOldestOneShotsPlaceAndKeepsLoops) {
    AudioMixer m(1000, 1);
    const AudioClip clip = Constant("c", 0.01f, 1000);
    const VoiceId music = m.Play(clip, 1.0f, true);
    std::vector<VoiceId> shots;
    // Starts at 1 because the loop already holds a voice; nothing is mixed, so no shot can finish
    // and free a place.
    for (std::size_t i = 1; i < AudioMixer::kMaxVoices; ++i) shots.push_back(m.Play(clip, 1.0f, false));
    EXPECT_EQ(m.VoiceCount(), AudioMixer::kMaxVoices);
    const VoiceId late = m.Play(clip, 1.0f, false);
    EXPECT_NE(late, 0u);
    EXPECT_TRUE(m.IsPlaying(music));
    EXPECT_FALSE(m.IsPlaying(shots.front()));
    EXPECT_TRUE(m.IsPlaying(shots.back()));
    EXPECT_EQ(m.VoiceCount(), AudioMixer::kMaxVoices);
}

TEST(AudioMixer, ManyLoudSoundsStayInsideTheRangeAndAClipFreedMidSoundIsNotRead) {
    AudioMixer m(1000, 1);
    {
        auto clip = std::make_unique<AudioClip>(Constant("loud", 1.0f, 100));
        for (int i = 0; i < 10; ++i) m.Play(*clip, 1.0f, false);
    }   // the game's library went; the voices play their own copy
    // Ten full-volume voices would add up to 10.0; 50 frames is half the clip, so all are still
    // sounding.
    const std::vector<float> out = Mix(m, 50);
    for (float v : out) {
        EXPECT_LE(v, 1.0f);
        EXPECT_GT(v, 0.8f);
    }
    // A clip with no samples gets id 0, the id that means no voice was started.
    EXPECT_EQ(m.Play(AudioClip("empty", {}, 1000), 1.0f, false), 0u);
}

}   // namespace
}   // namespace br
