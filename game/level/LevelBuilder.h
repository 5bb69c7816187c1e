#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "game/level/LevelLayout.h"
#include "platform/scene/Template.h"

namespace br {

class AudioClip;

class Level;
class Scene;
class SceneObject;

// What the game scene lends every level it builds.
struct LevelBuildOptions {
    Template chestKeyPrefab;                     // the key that can be picked up (tag "ChestKey"); may be empty
    const AudioClip* openChestSound = nullptr;   // played as the last coin ground's chest opens
};

// Turns a parsed layout into the objects the level components expect: a root with Level and
// BrickGateManager, stages with floors ("Ground", StageGround), brick points, bridges
// (BridgeController; steps "BridgeStep"; body "Bridge"), gates ("BrickGate"), props
// ("Trampoline", "Fan", "Slide", "Magnet", "DeathZone", doors, scrolling surfaces), walls as
// each stage's wall template, and the last stage ("LastStage" edge, podium, effects, the
// coin grounds template with "CoinGround" grounds). A death zone lies under it all.
//
// Geometry follows the racers' probes: steps are trigger columns reaching below the ramp, so
// the ground ray (from 0.25 above the feet) meets a step before the ramp under it and the
// forward sweep at foot height meets the next step; gates, pads and the last stage's edge
// reach down to the floor.
class LevelBuilder {
public:
    // Builds under `parent` (the level's frame is the parent's). The layout is checked first:
    // a layout that breaks the rules builds nothing, returns null and puts its problems in
    // `error`, one "file: path: problem" per line. A failure while building removes what
    // was made.
    static Level* Build(Scene& scene, const LevelLayout& layout, SceneObject* parent, const LevelBuildOptions& options,
                        std::string& error, std::string_view file = "level");
    // Reads, checks and builds a layout file; errors name it by `label` ("levels/17.json").
    static Level* BuildFile(Scene& scene, const std::string& path, std::string_view label, SceneObject* parent,
                            const LevelBuildOptions& options, std::string& error);
    // A template that builds the layout into the root it is given: the resource a level
    // number loads. The layout must have passed its checks.
    static Template MakeTemplate(std::shared_ptr<const LevelLayout> layout, LevelBuildOptions options);
};

}   // namespace br
