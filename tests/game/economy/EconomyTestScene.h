#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/economy/CurrencyObjectManager.h"
#include "game/economy/EconomyConfig.h"
#include "game/flow/GameManager.h"
#include "game/persistence/GameData.h"
#include "game/scene/GameSceneBuilder.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/scene/Scene.h"
#include "platform/services/AdService.h"
#include "platform/ui/Canvas.h"
#include "tests/support/GameSceneFixture.h"

namespace br::test {

// The economy in the real game scene (GameSceneFixture) with the recording services, built
// from `config` (set it before Start), without the level manager, racers or camera: the
// level number reads 0. Frames are the headless 1/60 s.
class EconomyTestScene : public GameSceneFixture {
public:
    EconomyTestScene() {
        options.levelManager = false;
        options.player = false;
        options.opponents = 0;
        options.camera = false;
        options.economy = &config;
    }

    // Seeds the save file (when given), assembles, and runs the first frame (starts, the
    // first Reset + LoadLevel).
    void Start(std::optional<GameData> saved = std::nullopt, std::uint64_t seed = 1) {
        if (saved) Save(*saved);
        options.seed = seed;
        const GameSceneRefs& refs = GameSceneFixture::Start().Refs();
        scene = &GetScene();
        canvas = refs.canvas;
        adManager = refs.services.adManager;
        r = refs.economy;
        Step();
    }

    // The ad network has a rewarded ad ready (and says so).
    void RewardedReady() { ads.FinishLoad(AdType::Rewarded); }
    void InterstitialReady() { ads.SetReady(AdType::Interstitial, true); }

    const AudioLibrary& Sounds() const { return session->Sounds(); }
    // Flying pictures alive under the currency manager.
    std::size_t FlyingCount() const { return r.currencyObjectManager->Object().ChildCount(); }

    RecordingAds& ads = RecordServices().ads;
    EconomyConfig config;
    Scene* scene = nullptr;
    Canvas* canvas = nullptr;
    AdManager* adManager = nullptr;
    EconomyRefs r;
};

}   // namespace br::test
