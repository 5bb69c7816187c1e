#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "game/level/LevelBuilder.h"
#include "platform/scene/Template.h"

namespace br {

class Material;

// The game's loading by path: colour materials "Colors/N", ground materials
// "GroundMaterial/N/{Wall,Floor,Bridge}" and level layouts "Levels/N".
class ResourcesManager {
public:
    // The material at "Colors/{number}" (-1 is the neutral one); null when there is none.
    static std::shared_ptr<Material> GetMaterial(int number);
    // Wall, Floor and Bridge of a ground number; a missing one is null.
    static std::array<std::shared_ptr<Material>, 3> GetGroundMaterials(int groundNumber);

    // The level resource "Levels/{levelNumber}": a template whose copy carries Level on its
    // root. A layout that is missing or breaks the rules gives an invalid template and its
    // problems in `error` (each "levels/17.json: path: problem"), logged once per run;
    // nothing is built then. Layouts are read once and kept.
    static Template GetLevel(int levelNumber, std::string* error = nullptr);
    // Reads layouts 1..count (each is kept) and describes every one that cannot be loaded,
    // one "levels/17.json: path: problem" per line; empty when all load. The game checks
    // the layouts it can reach at start, so no later level load fails on a bad file.
    static std::string CheckLevels(int count);
    // The most brick points any one stage has in layouts 1..count (each is read and kept).
    static std::size_t MostBrickPointsOnAStage(int count);
    // What the game scene lends every level it builds (the key template); set by the scene
    // assembly before the first level loads.
    static void SetLevelBuildOptions(LevelBuildOptions options);
    // Forgets the layouts read so far (tests that point the assets elsewhere).
    static void ClearCache();
};

}   // namespace br
