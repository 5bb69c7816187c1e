#pragma once
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "game/scene/GameSession.h"
#include "game/scene/RacerFactory.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TempDir.h"
#include "tests/support/services/RecordingVibration.h"

namespace br::test {

// The real game scene, headless, with recording doubles for sound and vibration (and, when
// asked, for ads, notifications, analytics, intents and addresses) and its own empty data
// directory. Every game fixture builds on it and says in `options` what it leaves out.
// Prepare the directory (a save file, say) before Start().
class GameSceneFixture {
public:
    GameSceneFixture() {
        options.dataDir = dir.Path();
        options.vibration = &vibration;
        options.audio = &audio;
    }
    GameSceneFixture(const GameSceneFixture&) = delete;
    GameSceneFixture& operator=(const GameSceneFixture&) = delete;

    // The recording services, installed from now on while this fixture lives. Before Start:
    // the scene's managers take the services they find when they start.
    RecordingServices& RecordServices() {
        if (!services) services.emplace();
        return *services;
    }

    // Creates the scene's objects without their creation handlers, for a fixture to add to
    // them or set their fields first.
    GameSession& Assemble() {
        if (!session) session = std::make_unique<GameSession>(options);
        session->Assemble();
        const GameSceneRefs& refs = session->Refs();
        game = refs.gameManager;
        delay = refs.delayAction;
        skins = refs.shop.skinManager;
        settings = refs.settings;
        sounds = refs.soundsManager;
        vibrations = refs.vibrationManager;
        upgrades = refs.upgrades.upgradeManager;
        coins = refs.economy.coinManager;
        joystick = refs.racers.joystick;
        return *session;
    }
    // Assembles the scene and runs its creation handlers; the first Step runs the starts.
    GameSession& Start() {
        Assemble().Start();
        return *session;
    }

    // Frames of `frame` game seconds each.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) session->Step(frame);
    }
    // One frame of `seconds` (a long one, as a slow device has).
    void StepFrame(float seconds) { session->Step(seconds); }
    // The whole headless frames that cover `seconds`, as the game runs them.
    void StepSeconds(double seconds) {
        const std::uint64_t frames = GameSession::FramesFor(seconds);
        for (std::uint64_t i = 0; i < frames; ++i) session->Step();
    }
    // Steps frames of `frame` until `done` holds or `seconds` pass; false on time-out.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        const long frames = std::lround(seconds / frame);
        for (long i = 0; i < frames; ++i) {
            if (done()) return true;
            session->Step(frame);
        }
        return done();
    }

    const GameSceneRefs& Refs() const { return session->Refs(); }
    Scene& GetScene() { return session->GetScene(); }
    std::filesystem::path SaveFile() const { return dir / "data.json"; }
    // The save the game starts from (before Start) and what it wrote since.
    bool Save(const GameData& data) const { return FileDataHandler<GameData>(dir.Path(), "data.json").Save(data); }
    GameData Saved() const { return FileDataHandler<GameData>(dir.Path(), "data.json").Load().value_or(GameData{}); }

    // The clips played since the sound double was last cleared, by name, in order.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const PlayedSound& p : audio.Played()) out.push_back(p.clip);
        return out;
    }
    int PlayedCount(const std::string& clip) const {
        int n = 0;
        for (const PlayedSound& p : audio.Played()) n += p.clip == clip ? 1 : 0;
        return n;
    }

    // Puts a racer somewhere at once (object, body and agent), turned to `yawDegrees` when given.
    static void Place(RacerParts& r, Vec3 position, std::optional<float> yawDegrees = std::nullopt) {
        r.root->SetPosition(position);
        if (yawDegrees) r.root->SetRotation(math::Euler(0.0f, *yawDegrees, 0.0f));
        r.body->SetPosition(position);
        r.body->SetVelocity(Vec3(0.0f));
        if (r.agent && r.agent->Enabled()) r.agent->Warp(position);
    }

    // The game time one Step runs: the headless frame, or the physics step for a fixture
    // that counts physics steps one by one.
    float frame = Time::kHeadlessFrame;
    // The managers most tests talk to, as the assembly made them (null when left out).
    GameManager* game = nullptr;
    DelayAction* delay = nullptr;
    SkinManager* skins = nullptr;
    Settings* settings = nullptr;
    SoundsManager* sounds = nullptr;
    VibrationManager* vibrations = nullptr;
    UpgradeManager* upgrades = nullptr;
    CoinManager* coins = nullptr;
    Joystick* joystick = nullptr;
    TempDir dir;
    RecordingVibration vibration;
    SilentAudioBackend audio;
    std::optional<RecordingServices> services;
    GameSceneOptions options;
    std::unique_ptr<GameSession> session;   // last: it goes before the doubles it uses
};

}   // namespace br::test
