#include "game/resources/ResourcesManager.h"

#include <charconv>
#include <string_view>

#include "platform/render/Material.h"
#include "platform/resources/Resources.h"

namespace br {

namespace {

// "prefix" + number + "suffix" in a stack buffer: loose bricks ask for their colour every
// time they are handed out, and that must not allocate.
class PathBuffer {
public:
    PathBuffer(std::string_view prefix, int number, std::string_view suffix = {}) {
        char* at = Append(_text, prefix);
        at = std::to_chars(at, _text + sizeof(_text) - suffix.size(), number).ptr;
        at = Append(at, suffix);
        _length = static_cast<std::size_t>(at - _text);
    }
    std::string_view View() const { return {_text, _length}; }

private:
    static char* Append(char* at, std::string_view s) {
        for (char c : s) *at++ = c;
        return at;
    }
    char _text[64];
    std::size_t _length = 0;
};

} // namespace

std::shared_ptr<Material> ResourcesManager::GetMaterial(int number) {
    return Resources::GetMaterial(PathBuffer("Colors/", number).View());
}

std::array<std::shared_ptr<Material>, 3> ResourcesManager::GetGroundMaterials(int groundNumber) {
    return {Resources::GetMaterial(PathBuffer("GroundMaterial/", groundNumber, "/Wall").View()),
            Resources::GetMaterial(PathBuffer("GroundMaterial/", groundNumber, "/Floor").View()),
            Resources::GetMaterial(PathBuffer("GroundMaterial/", groundNumber, "/Bridge").View())};
}

} // namespace br
