#pragma once
#include <filesystem>
#include <memory>

#include "game/scene/GameSession.h"
#include "platform/audio/SilentAudioBackend.h"
#include "tests/support/TempDir.h"
#include "tests/support/services/RecordingVibration.h"

namespace br::test {

// The real game scene, headless, with recording doubles for sound and vibration and its own
// empty data directory. Prepare the directory (a save file, say) before Start().
class GameSceneFixture {
public:
    GameSceneFixture() {
        options.dataDir = dir.Path();
        options.vibration = &vibration;
        options.audio = &audio;
    }

    // Assembles the scene and runs its creation handlers; the first Step runs the starts.
    GameSession& Start() {
        session = std::make_unique<GameSession>(options);
        session->Start();
        return *session;
    }
    void Step(int frames = 1) { session->StepFrames(frames); }
    const GameSceneRefs& Refs() const { return session->Refs(); }
    std::filesystem::path SaveFile() const { return dir / "data.json"; }

    TempDir dir;
    RecordingVibration vibration;
    SilentAudioBackend audio;
    GameSceneOptions options;
    std::unique_ptr<GameSession> session;
};

}   // namespace br::test
