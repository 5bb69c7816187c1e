#pragma once
#include <array>
#include <memory>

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
};

} // namespace br
