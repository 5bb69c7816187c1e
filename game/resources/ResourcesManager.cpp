/*
 * Turns numbers into resource paths and serves materials and level templates from them. Level
 * layouts go through one static cache: GetLevel reads a layout on the first request, keeps the
 * result whether good or bad, and makes a new template from it on each call. CheckLevels and
 * MostBrickPointsOnAStage go through GetLevel too, so they fill the same cache. A template gets
 * the build options in force when it is made, so those must be set before GetLevel is called for a
 * level to be built.
 */
#include "game/resources/ResourcesManager.h"

#include <algorithm>

#include <charconv>
#include <map>
#include <string_view>

#include "game/level/LevelLayout.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/resources/Resources.h"

namespace br {

namespace {

// "prefix" + number + "suffix" in a stack buffer: loose bricks ask for their colour every
// time they are handed out, and that must not allocate.
class PathBuffer {
public:
    // The longest path built here, "GroundMaterial/" with an 11 character int and "/Bridge", takes
    // 33 of the 64 characters. to_chars stops short of the suffix's room, so the suffix still fits
    // after the number.
    PathBuffer(std::string_view prefix, int number, std::string_view suffix = {}) {
        char* at = Append(_text, prefix);
        at = std::to_chars(at, _text + sizeof(_text) - suffix.size(), number).ptr;
        at = Append(at, suffix);
        _length = static_cast<std::size_t>(at - _text);
    }
    // The view points into this object, so it must be used while the PathBuffer lives; the
    // temporaries below last until their full expression ends.
    std::string_view View() const { return {_text, _length}; }

private:
    static char* Append(char* at, std::string_view s) {
        for (char c : s) *at++ = c;
        return at;
    }
    char _text[64];
    std::size_t _length = 0;
};

// Holds either a layout or the error text, so a failed read is remembered as well.
struct LevelEntry {
    std::shared_ptr<const LevelLayout> layout;   // null when it could not be had
    std::string error;
};

struct LevelCache {
    std::map<int, LevelEntry> levels;
    LevelBuildOptions options;
};

LevelCache& Levels() {
    static LevelCache cache;
    return cache;
}

LevelEntry ReadLevel(int levelNumber) {
    // One level has two names: for 17 the lookup uses "Levels/17" and the messages say
    // "levels/17.json".
    const std::string path = "Levels/" + std::to_string(levelNumber);
    const std::string label = "levels/" + std::to_string(levelNumber) + ".json";
    LevelEntry entry;
    std::string reason;
    const auto file = Resources::FileFor(path, &reason);
    if (!file) {
        entry.error = label + ": " + reason;
        return entry;
    }
    LevelParseResult parsed = LoadLevelLayoutFile(file->string());
    if (!parsed.Ok()) {
        entry.error = parsed.Describe(label);
        return entry;
    }
    entry.layout = std::make_shared<const LevelLayout>(std::move(*parsed.layout));
    return entry;
}

}   // namespace

Template ResourcesManager::GetLevel(int levelNumber, std::string* error) {
    LevelCache& cache = Levels();
    auto it = cache.levels.find(levelNumber);
    if (it == cache.levels.end()) {
        it = cache.levels.emplace(levelNumber, ReadLevel(levelNumber)).first;
        // Logged only when the entry is made; later requests get the stored error without another
        // log line.
        if (!it->second.layout) Log::Error(it->second.error);
    }
    if (!it->second.layout) {
        if (error) *error = it->second.error;
        return Template();
    }
    return LevelBuilder::MakeTemplate(it->second.layout, cache.options);
}

std::string ResourcesManager::CheckLevels(int count) {
    std::string problems;
    for (int n = 1; n <= count; ++n) {
        std::string error;
        if (GetLevel(n, &error).Valid()) continue;
        if (!problems.empty()) problems += '\n';
        problems += error.empty() ? "level layout " + std::to_string(n) + " cannot be loaded" : error;
    }
    return problems;
}

std::size_t ResourcesManager::MostBrickPointsOnAStage(int count) {
    std::size_t most = 0;
    for (int n = 1; n <= count; ++n) {
        if (!GetLevel(n).Valid()) continue;
        // A valid template means GetLevel has just cached a layout, so at() finds the entry and
        // its layout is not null.
        const LevelEntry& entry = Levels().levels.at(n);
        for (const StageLayout& stage : entry.layout->stages) most = std::max(most, stage.brickPoints.size());
    }
    return most;
}

void ResourcesManager::SetLevelBuildOptions(LevelBuildOptions options) { Levels().options = std::move(options); }

// Failures are forgotten too, so the next GetLevel reads again; the build options stay.
void ResourcesManager::ClearCache() { Levels().levels.clear(); }

std::shared_ptr<Material> ResourcesManager::GetMaterial(int number) {
    return Resources::GetMaterial(PathBuffer("Colors/", number).View());
}

std::array<std::shared_ptr<Material>, 3> ResourcesManager::GetGroundMaterials(int groundNumber) {
    return {Resources::GetMaterial(PathBuffer("GroundMaterial/", groundNumber, "/Wall").View()),
            Resources::GetMaterial(PathBuffer("GroundMaterial/", groundNumber, "/Floor").View()),
            Resources::GetMaterial(PathBuffer("GroundMaterial/", groundNumber, "/Bridge").View())};
}

}   // namespace br
