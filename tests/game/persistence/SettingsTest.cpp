/*
 * Follows the sound and vibration switches through a running game: a click on a settings button
 * changes the "on" object, the save, and the gate its manager checks before playing or vibrating.
 * Both gates start closed and open only when the settings announce the saved values, in the first
 * step after Start. Begin therefore runs Start and one step and then clears the recorded sounds,
 * while tests that need the state before that step call Start themselves. Sounds and vibrations
 * are recorded by the fixture, so the tests can compare lists of clips and durations.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/persistence/ButtonSound.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "game/persistence/LoopSoundPlayer.h"
#include "game/persistence/Settings.h"
#include "game/persistence/SoundPlayer.h"
#include "game/persistence/SoundsManager.h"
#include "game/persistence/VibrationManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiButton.h"
#include "tests/support/GameSceneFixture.h"

namespace br {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    // Takes the game to the point where the switches are known. The sounds of the start are
    // dropped, so a test sees only what it causes itself; recorded vibrations are not cleared
    // here. A save that should be loaded must be written before this call.
    GameSceneRefs& Begin() {
        game.Start();
        game.Step();   // the settings announce the switches before the first frame
        refs = game.Refs();
        game.audio.Clear();
        return refs;
    }
    GameData Saved() const { return game.Saved(); }
    // Clip names in playing order, repeats included.
    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> out;
        for (const PlayedSound& s : game.audio.Played()) out.push_back(s.clip);
        return out;
    }
    const AudioClip& Clip(const char* name) {
        const AudioClip* c = game.session->Sounds().Get(name);
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }

    test::GameSceneFixture game;
    GameSceneRefs refs;
};

// Takes no step after Start, so the managers are seen before any announcement: both gates are
// closed, and requests made now leave no sound or vibration behind.
TEST_F(SettingsTest, NothingPlaysOrVibratesUntilTheSwitchesAreAnnounced) {
    game.Start();
    const GameSceneRefs& r = game.Refs();
    EXPECT_FALSE(r.soundsManager->canPaySound());
    EXPECT_FALSE(r.vibrationManager->canVibrate());
    r.soundsManager->PlayButtonSound();
    r.vibrationManager->NormalVibration();
    EXPECT_TRUE(game.audio.Played().empty());
    EXPECT_TRUE(game.vibration.Vibrations().empty());
    EXPECT_FLOAT_EQ(r.musicPlayer->Volume(), game.session->Config().musicVolume);   // its editor volume
    EXPECT_EQ(game.vibration.InitCount(), 1);
}

// At start-up the switches are announced before the game raises its first Reset and
// LoadLevel, so whatever the first level load plays or vibrates already knows them.
TEST_F(SettingsTest, TheSwitchesAreAnnouncedBeforeTheFirstLevelLoad) {
    game.Start();
    std::vector<std::string> order;
    // Declared after order and so destroyed before it, because the callbacks write into order by
    // reference.
    Subscriptions held;
    // Subscribed between Start and the first step, since the announcements come in that step and
    // would be missed afterwards.
    held += game.Refs().settings->SubscribeChangeSoundStatusEvent([&](bool) { order.push_back("sound"); });
    held += game.Refs().settings->SubscribeChangeVibrationStatusEvent([&](bool) { order.push_back("vibration"); });
    GameManager& gm = *GameManager::Instance();
    held += gm.SubscribeEvent(GameEventType::Reset, [&] { order.push_back("Reset"); });
    held += gm.SubscribeEvent(GameEventType::LoadLevel, [&] {
        order.push_back("LoadLevel");
        // Checked inside the event, because after the step the gates would be open whatever the
        // order had been.
        EXPECT_TRUE(game.Refs().soundsManager->canPaySound());
        EXPECT_TRUE(game.Refs().vibrationManager->canVibrate());
    });
    game.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"sound", "vibration", "Reset", "LoadLevel"}));
}

TEST_F(SettingsTest, AFreshGameHasSoundAndVibrationOn) {
    // No save is planted, so these are the values of a new record.
    Begin();
    EXPECT_TRUE(refs.soundOn->ActiveSelf());
    EXPECT_TRUE(refs.vibrationOn->ActiveSelf());
    EXPECT_TRUE(refs.soundsManager->canPaySound());
    EXPECT_TRUE(refs.vibrationManager->canVibrate());
    EXPECT_FLOAT_EQ(refs.musicPlayer->Volume(), refs.music->volume);
}

TEST_F(SettingsTest, TheSoundButtonSwitchesSoundOffAndOnAndSavesEachTime) {
    Begin();
    // Taken before the first click as the volume to return to. It must be above zero, or muted and
    // restored could not be told apart.
    const float musicVolume = refs.music->volume;
    ASSERT_GT(musicVolume, 0.0f);

    // Switching off takes effect before the click's own sound is asked for, so this click is
    // silent; switching on below works in the same order, so that click is heard.
    ASSERT_TRUE(refs.soundButton->Click());
    EXPECT_FALSE(refs.soundOn->ActiveSelf());
    // No save call stands between the click and this check, so the click itself has to store the
    // switch.
    EXPECT_FALSE(Saved().soundStatus);
    EXPECT_TRUE(Saved().vibrationStatus);
    EXPECT_FLOAT_EQ(refs.musicPlayer->Volume(), 0.0f);
    EXPECT_FALSE(refs.soundsManager->canPaySound());
    // Both overloads, with and without a volume, have to respect the switch.
    refs.soundsManager->PlaySound(&Clip("pickup"));
    refs.soundsManager->PlaySound(&Clip("pickup"), 0.5f);
    EXPECT_TRUE(PlayedClips().empty());   // the button's own click included

    ASSERT_TRUE(refs.soundButton->Click());
    EXPECT_TRUE(refs.soundOn->ActiveSelf());
    EXPECT_TRUE(Saved().soundStatus);
    EXPECT_FLOAT_EQ(refs.musicPlayer->Volume(), musicVolume);
    refs.soundsManager->PlaySound(&Clip("pickup"));
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"click", "pickup"}));
}

TEST_F(SettingsTest, TheVibrationButtonSwitchesVibrationAndSavesIt) {
    Begin();
    refs.vibrationManager->NormalVibration();
    EXPECT_EQ(game.vibration.Vibrations(), (std::vector<long>{40}));

    ASSERT_TRUE(refs.vibrationButton->Click());
    EXPECT_FALSE(refs.vibrationOn->ActiveSelf());
    EXPECT_FALSE(Saved().vibrationStatus);
    // Drops the 40 recorded before the switch, so an empty list below means that the three calls
    // did nothing.
    game.vibration.Clear();
    refs.vibrationManager->NormalVibration();
    refs.vibrationManager->BigVibration();
    // A duration given directly passes the same gate as the named strengths.
    refs.vibrationManager->Vibrate(500);
    EXPECT_TRUE(game.vibration.Vibrations().empty());
    EXPECT_TRUE(refs.soundsManager->canPaySound());   // the other switch is untouched
}

TEST_F(SettingsTest, TheFourStrengthsVibrateTheirDurations) {
    Begin();
    VibrationManager& v = *refs.vibrationManager;
    v.VerySmallVibration();
    v.SmallVibration();
    v.NormalVibration();
    v.BigVibration();
    v.Vibrate(123);
    // The named strengths rise from 20 to 60, and Vibrate passes its argument through unchanged.
    EXPECT_EQ(game.vibration.Vibrations(), (std::vector<long>{20, 25, 40, 60, 123}));
}

TEST_F(SettingsTest, SavedSwitchesThatAreOffStayOffAtTheNextStart) {
    GameData saved;
    saved.soundStatus = false;
    saved.vibrationStatus = false;
    // Written before Begin, because the record is read during Start.
    ASSERT_TRUE(game.Save(saved));
    Begin();
    EXPECT_FALSE(refs.soundOn->ActiveSelf());
    EXPECT_FALSE(refs.vibrationOn->ActiveSelf());
    EXPECT_FLOAT_EQ(refs.musicPlayer->Volume(), 0.0f);
    refs.soundsManager->PlayButtonSound();
    refs.vibrationManager->SmallVibration();
    EXPECT_TRUE(game.audio.Played().empty());
    EXPECT_TRUE(game.vibration.Vibrations().empty());
}

// The music waits for the sound switch: it starts with sound on, never plays with it off, and
// starts when sound is switched on later.
TEST_F(SettingsTest, TheMusicStartsOnlyOnceSoundIsOn) {
    GameData saved;
    saved.soundStatus = false;
    ASSERT_TRUE(game.Save(saved));
    Begin();
    // The clip is assigned all the same, so it is the switch that keeps the player silent and not
    // a missing clip.
    ASSERT_NE(refs.musicPlayer->clip, nullptr);
    EXPECT_FALSE(refs.musicPlayer->IsPlaying());
    EXPECT_TRUE(game.audio.Played().empty());
    ASSERT_TRUE(refs.soundButton->Click());   // sound on
    // Gives the music player a frame in which to start.
    game.Step();
    EXPECT_TRUE(refs.musicPlayer->IsPlaying());
    const auto& played = game.audio.Played();
    ASSERT_FALSE(played.empty());
    // Searched for and not expected at a fixed place, because the button's click may be recorded
    // as well; the music is told apart by its loop flag and clip name.
    EXPECT_TRUE(
        std::any_of(played.begin(), played.end(), [](const PlayedSound& s) { return s.loop && s.clip == "music"; }));
    ASSERT_TRUE(refs.soundButton->Click());   // off again: muted, not restarted
    EXPECT_FLOAT_EQ(refs.musicPlayer->Volume(), 0.0f);
}

TEST_F(SettingsTest, OneShotVolumeIsLimitedToZeroToOne) {
    Begin();
    // With the player's own volume at 1, the recorded volume is the asked one after limiting.
    refs.soundPlayer->SetVolume(1.0f);
    const struct {
        float asked;
        float played;
    } cases[] = {{1.7f, 1.0f}, {-0.3f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}};
    // 1.7 comes out as 1 and -0.3 as 0. A sound at volume 0 is still recorded as played, so each
    // round expects exactly one entry, and the clear keeps rounds apart.
    for (const auto& c : cases) {
        game.audio.Clear();
        refs.soundsManager->PlaySound(&Clip("drop"), c.asked);
        ASSERT_EQ(game.audio.Played().size(), 1u) << c.asked;
        EXPECT_FLOAT_EQ(game.audio.Played()[0].volume, c.played) << c.asked;
        EXPECT_FALSE(game.audio.Played()[0].loop);
    }
}

TEST_F(SettingsTest, AnEmptyClipIsIgnored) {
    Begin();
    // A null clip is what a sound field without a clip holds, so both overloads have to take it
    // quietly.
    refs.soundsManager->PlaySound(nullptr);
    refs.soundsManager->PlaySound(nullptr, 1.0f);
    EXPECT_TRUE(game.audio.Played().empty());
}

TEST_F(SettingsTest, ButtonsPlayTheirOwnClickSoundOrTheDefaultOne) {
    // No step is taken yet, so the step below is the first one the new buttons and their sounds go
    // through.
    game.Start();
    Scene& scene = game.session->GetScene();
    auto makeButton = [&](const char* name, const AudioClip* own) -> UiButton& {
        SceneObject& o = scene.CreateObject(name);
        UiButton& b = o.AddComponent<UiButton>();
        // With a null clip the click falls back to the manager's buttonSound, as the first button
        // shows.
        o.AddComponent<ButtonSound>().buttonSound = own;
        return b;
    };
    UiButton& plain = makeButton("Plain", nullptr);
    UiButton& own = makeButton("Own", &Clip("pickup"));
    scene.CreateObject("NoButton").AddComponent<ButtonSound>();   // nothing to hook: harmless
    // Lets each ButtonSound attach to its button; the clear after it removes the sounds of the
    // start.
    game.Step();
    game.audio.Clear();

    plain.Click();
    own.Click();
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"click", "pickup"}));
    EXPECT_EQ(game.Refs().soundsManager->buttonSound, &Clip("click"));
}

TEST_F(SettingsTest, TheGameSoundPlayerForwardsThroughTheSwitch) {
    Begin();
    SoundPlayer& forwarder = game.session->GetScene().CreateObject("Forwarder").AddComponent<SoundPlayer>();
    // The forwarder is created after Begin, so it gets a step of its own before it is used.
    game.Step();
    forwarder.PlaySound(&Clip("pickup"));
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"pickup"}));
    refs.soundButton->Click();   // sound off
    // Removes the first pickup, so an empty list shows that the switch stopped the second one.
    game.audio.Clear();
    forwarder.PlaySound(&Clip("pickup"));
    EXPECT_TRUE(game.audio.Played().empty());
}

}   // namespace
}   // namespace br
