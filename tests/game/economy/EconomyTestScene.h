#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/economy/CurrencyObjectManager.h"
#include "game/flow/DelayAction.h"
#include "game/flow/GameManager.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/Settings.h"
#include "game/persistence/SoundsManager.h"
#include "game/persistence/VibrationManager.h"
#include "game/scene/EconomyBuilder.h"
#include "game/services/AdManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/services/AdService.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "tests/support/TempDir.h"
#include "tests/support/services/RecordingAds.h"
#include "tests/support/services/RecordingVibration.h"

namespace br::test {

// The economy's part of the game scene on its own: the save, the bus, sound, vibration and
// ads with recording doubles, a canvas, and everything EconomyBuilder makes, assembled in the
// game's order. No level manager: the level number reads 0. Frames are the headless 1/60 s.
class EconomyTestScene {
public:
    EconomyTestScene() {
        Services::SetAds(&ads);
        Services::SetVibration(&vibration);
        AudioBackend::Set(&audio);
        for (const char* name : {"coin", "key", "keyPickup", "tick", "select"})
            sounds.Add(AudioClip(name, std::vector<float>(64, 0.1f)));
    }
    ~EconomyTestScene() {
        scene.reset();
        AudioBackend::Set(nullptr);
        Services::SetVibration(nullptr);
        Services::SetAds(nullptr);
    }
    EconomyTestScene(const EconomyTestScene&) = delete;
    EconomyTestScene& operator=(const EconomyTestScene&) = delete;

    // Seeds the save file (when given), assembles, and runs the first frame (starts, the
    // first Reset + LoadLevel).
    void Start(std::optional<GameData> saved = std::nullopt, std::uint64_t seed = 1) {
        if (saved) handler.Save(*saved);
        Random::Seed(seed);
        Scene& s = *scene;
        dpm = &s.CreateObject("DataPersistenceManager").AddComponent<DataPersistenceManager>();
        gm = &s.CreateObject("GameManager").AddComponent<GameManager>();
        s.CreateObject("DelayAction").AddComponent<DelayAction>();
        SceneObject& soundObject = s.CreateObject("SoundsManager");
        SoundsManager& soundsManager = soundObject.AddComponent<SoundsManager>();
        soundsManager.soundPlayer = &soundObject.AddComponent<AudioPlayer>();
        s.CreateObject("VibrationManager").AddComponent<VibrationManager>();
        SceneObject& canvasObject = s.CreateObject("Canvas");
        canvas = &canvasObject.AddComponent<Canvas>();
        adManager = &s.CreateObject("AdManager").AddComponent<AdManager>();
        r = EconomyBuilder(s, config, sounds).Build(canvasObject);
        s.CreateObject("Settings").AddComponent<Settings>();
        s.FinishAssembly();
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene->Tick(Time::kHeadlessFrame);
    }
    // Whole frames covering `seconds` of game time.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    // The ad network has a rewarded ad ready (and says so).
    void RewardedReady() { ads.FinishLoad(AdType::Rewarded); }
    void InterstitialReady() { ads.SetReady(AdType::Interstitial, true); }

    GameData Saved() { return handler.Load().value_or(GameData{}); }
    int SoundsNamed(const std::string& clip) const {
        int n = 0;
        for (const PlayedSound& p : audio.Played()) n += p.clip == clip ? 1 : 0;
        return n;
    }
    // Flying pictures alive under the currency manager.
    std::size_t FlyingCount() const { return r.currencyObjectManager->Object().ChildCount(); }

    TempDir dir;
    DataDirOverride dataDir{dir.Path()};
    FileDataHandler<GameData> handler{dir.Path(), "data.json"};
    RecordingAds ads;
    RecordingVibration vibration;
    SilentAudioBackend audio;
    AudioLibrary sounds;
    EconomyConfig config;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    DataPersistenceManager* dpm = nullptr;
    GameManager* gm = nullptr;
    Canvas* canvas = nullptr;
    AdManager* adManager = nullptr;
    EconomyRefs r;
};

}   // namespace br::test
