// The layout reader, its rules and the level builder: no layout text crashes, hangs or
// builds half a level. A layout that passes is built into a scene with physics, its
// navigation mesh is built and the scene runs a few steps. The flat tree the layouts are read
// into must read every text as ParseJson does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/level/LastStage.h"
#include "game/level/Level.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelLayout.h"
#include "game/level/Stage.h"
#include <nlohmann/json.hpp>

#include "platform/core/JsonInput.h"
#include "platform/core/JsonTree.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

namespace {

void BuildOne(const br::LevelLayout& layout) {
    br::Scene scene;
    br::SceneObject& holder = scene.CreateObject("LevelParent");
    std::string error;
    br::Level* level = br::LevelBuilder::Build(scene, layout, &holder, {}, error, "fuzz.json");
    if (!level) std::abort();   // the rules passed, so the builder must build it
    scene.FinishAssembly();
    // What a level's set-up adds: walls and, after a win, the coin grounds.
    for (br::SceneObject* child : level->stagesParent->Children())
        if (br::Stage* s = child->GetComponent<br::Stage>())
            if (s->wallPrefab.Valid()) s->wallPrefab.Instantiate(scene, s->wallsParent);
    if (level->lastStage && level->lastStage->coinGroundsPrefab.Valid())
        level->lastStage->coinGroundsPrefab.Instantiate(scene, &level->lastStage->Object());
    if (br::PhysicsWorld* world = scene.GetSystem<br::PhysicsWorld>()) world->SyncTransforms();
    br::NavMeshSurface& surface = scene.CreateObject("NavMesh").AddComponent<br::NavMeshSurface>();
    scene.FlushCreated();
    (void)surface.BuildNavMesh();
    for (int i = 0; i < 3; ++i) scene.Tick(1.0f / 60.0f);
}

void CompareWithParseJson(std::string_view text) {
    br::JsonLimits limits;
    limits.maxDepth = 16;
    limits.maxStringBytes = 4096;
    nlohmann::json expected;
    br::JsonProblem expectedProblem, problem;
    const bool expectedOk = br::ParseJson(text, limits, expected, expectedProblem);
    static br::JsonTree tree;
    if (tree.Parse(text, limits, problem) != expectedOk) std::abort();
    if (expectedOk ? tree.Root().ToJson().dump() != expected.dump()
                   : problem.path != expectedProblem.path || problem.message != expectedProblem.message)
        std::abort();
}

void ReadOne(std::string_view text) {
    static br::LogCapture quiet;
    quiet.Clear();
    br::LevelParseResult parsed = br::ParseLevelLayout(text);
    if (parsed.Ok() != parsed.issues.empty()) std::abort();
    if (!parsed.Ok()) {
        for (const br::LevelIssue& issue : parsed.issues) (void)issue.Format("fuzz.json");
        return;
    }
    // The canonical text reads back to the same text (once rounded, it stays as it is).
    const std::string written = br::LevelLayoutToJson(*parsed.layout);
    br::LevelParseResult again = br::ParseLevelLayout(written);
    if (again.Ok() && br::LevelLayoutToJson(*again.layout) != written) std::abort();
    BuildOne(*parsed.layout);
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CompareWithParseJson(text);
    ReadOne(text);
    return 0;
}
