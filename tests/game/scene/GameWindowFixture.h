#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/bricks/BrickTemplates.h"
#include "game/level/Level.h"
#include "game/level/LevelBuilder.h"
#include "game/scene/RacerFactory.h"
#include "game/scene/models/BrickPoser.h"
#include "game/scene/models/GameModels.h"
#include "game/scene/models/PropPoser.h"
#include "game/scene/models/RacerPoser.h"
#include "platform/core/Paths.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/UiRect.h"
#include "tests/support/WindowTest.h"

namespace br::test {

// The shared window with the game's models and poses registered.
class GameWindowFixture : public WindowTest {
protected:
    static void SetUpTestSuite() {
        WindowTest::SetUpTestSuite();
        if (!HasWindow()) return;
        GameModels::Register(Win().Models());
        Win().Renderer().AddPoser(&Racers());
        Win().Renderer().AddPoser(&Props());
        Win().Renderer().AddPoser(&Bricks());
    }

private:
    static RacerPoser& Racers() {
        static RacerPoser p;
        return p;
    }
    static PropPoser& Props() {
        static PropPoser p;
        return p;
    }
    static BrickPoser& Bricks() {
        static BrickPoser p;
        return p;
    }
};

// A shipped layout built on its own, with the materials the level builder gives it.
inline Level* BuildLayout(Scene& scene, int layout) {
    std::string error;
    Level* level = LevelBuilder::BuildFile(scene, Paths::Asset("levels/" + std::to_string(layout) + ".json").string(),
                                           "levels/" + std::to_string(layout) + ".json", nullptr, {}, error);
    EXPECT_NE(level, nullptr) << error;
    return level;
}

inline std::vector<MeshRenderer*> Renderers(SceneObject& root) {
    std::vector<MeshRenderer*> out;
    root.GetComponentsInChildren(out, true);
    return out;
}

// The racers' stand-in colours: blue, red, green, yellow.
inline constexpr Color kSlotColors[4] = {
    {0.15f, 0.45f, 0.95f}, {0.92f, 0.2f, 0.2f}, {0.2f, 0.8f, 0.3f}, {0.98f, 0.82f, 0.1f}};

// A layout with the four racers on their start points in their colours, loose bricks of
// every colour on the first stage, and the game camera behind the player, the way the game
// scene shows a level before the race (the scene is not assembled: nothing runs, it is
// only looked at).
struct RaceView {
    Level* level = nullptr;
    std::vector<RacerParts> racers;
    CameraParts camera;
};

inline RaceView BuildRaceView(Scene& scene, int layout) {
    RaceView v;
    v.level = BuildLayout(scene, layout);
    RacerConfig config;
    RacerFactory factory(scene, config);
    for (int slot = 0; slot < 4; ++slot) {
        SceneObject& start = scene.CreateObject("Start " + std::to_string(slot));
        start.SetPosition(kRacerStartPoints[static_cast<std::size_t>(slot)]);
        RacerParts parts =
            slot == 0 ? factory.BuildPlayer(start, nullptr, nullptr) : factory.BuildOpponent(start, slot);
        auto look = std::make_shared<Material>("Colors/" + std::to_string(slot), kSlotColors[slot]);
        for (MeshRenderer* r : Renderers(*parts.root)) r->SetSharedMaterial(look);
        v.racers.push_back(parts);
    }
    v.camera = factory.BuildCamera(v.racers[0].root);
    if (v.level)
        if (SceneObject* points = v.level->Object().Find("Stages/Stage 0/BrickPoints")) {
            Template brick = BrickTemplates::LooseBrick();
            int i = 0;
            for (SceneObject* p : points->Children()) {
                SceneObject& b = brick.Instantiate(scene, nullptr, p->Position(), math::kIdentity);
                auto look = std::make_shared<Material>("Brick", kSlotColors[i++ % 4]);
                for (MeshRenderer* r : Renderers(b)) r->SetSharedMaterial(look);
            }
        }
    return v;
}

// The pixels of a canvas rectangle (shrunk by `inset` units) in a top-down RGBA read-back of a
// window `w` wide.
inline std::vector<std::uint8_t> PixelsIn(const std::vector<std::uint8_t>& pixels, int w, int h, Rect r,
                                          float inset = 0.0f) {
    r.min += Vec2(inset);
    r.max -= Vec2(inset);
    const float s = static_cast<float>(w) / 1080.0f;
    std::vector<std::uint8_t> inside;
    for (int y = static_cast<int>(r.min.y * s); y < static_cast<int>(r.max.y * s); ++y)
        for (int x = static_cast<int>(r.min.x * s); x < static_cast<int>(r.max.x * s); ++x) {
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            const std::size_t i =
                (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            inside.insert(inside.end(), pixels.begin() + static_cast<long>(i),
                          pixels.begin() + static_cast<long>(i) + 4);
        }
    return inside;
}

}   // namespace br::test
