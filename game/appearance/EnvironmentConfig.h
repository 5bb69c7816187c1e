#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/render/Color.h"
#include "platform/render/MeshRenderer.h"

namespace br {

class ConfigFile;

// One piece of a ground's decoration: a primitive of a size and colour, `offset` from each
// place the decoration stands at.
struct DecorationProp {
    PrimitiveMesh shape = PrimitiveMesh::Box;
    Vec3 size{1.0f};
    Vec3 offset{0.0f};
    Color color = Color::White();
};

// The sky and light over one ground number (see SceneLighting); a ground without a "sky"
// in the file keeps these day-time values.
struct GroundSky {
    Color horizon{0.8f, 0.92f, 1.0f, 1.0f};
    Color zenith{0.29f, 0.56f, 0.89f, 1.0f};
    Color light{0.62f, 0.6f, 0.55f, 1.0f};
    Color skyAmbient{0.5f, 0.53f, 0.6f, 1.0f};
    Color groundAmbient{0.3f, 0.28f, 0.28f, 1.0f};
    float stars = 0.0f;     // 0 to 1
    float sunSize = 0.0f;   // radians; 0 shows no disc
    Color sunColor = Color::White();
};

// What stands beside the levels of one ground number, and the sky above them.
struct GroundDecoration {
    std::string name;
    std::vector<DecorationProp> props;
    GroundSky sky;
};

// The environments' editor values from assets/config/environment.json: the decoration of
// each ground number (0 to 5; the ground materials are in materials.json), the places beside
// a level where decorations stand, their layer, the level indicator count and the
// new-environment sound.
struct EnvironmentConfig {
    static constexpr int kGroundCount = 6;

    std::vector<GroundDecoration> grounds;   // index = ground number; exactly kGroundCount
    std::vector<Vec3> places;                // relative to the level's origin
    int decorationLayer = 9;
    int levelIndicatorCount = 10;
    std::string newEnvironmentSound = "newEnvironment";

    // Throws ConfigError naming the setting that cannot be used.
    static EnvironmentConfig From(const ConfigFile& file);
    // <configDir>/environment.json
    static EnvironmentConfig Load(const std::filesystem::path& configDir);
};

}   // namespace br
