/*
 * Keeps sound clips in a map by name and fills it from a JSON file of recipes. Load reads the text
 * under a size limit, parses it, then gives each entry to AudioClip::Deferred, which checks the
 * recipe without synthesising it, and passes the clip to Add. Get and Names read the same map.
 */
#include "platform/audio/AudioLibrary.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace br {

bool AudioLibrary::Load(const std::filesystem::path& file) {
    std::string text, problem;
    if (!ReadTextFile(file, JsonLimits{}.maxBytes, text, problem)) {
        Log::Error("Cannot read sounds file " + file.string() + ": " + problem);
        return false;
    }
    nlohmann::json doc;
    JsonProblem bad;
    if (!ParseJson(text, JsonLimits{}, doc, bad)) {
        Log::Error("Sounds file " + bad.Format(file.string()));
        return false;
    }
    if (!doc.is_object()) {
        Log::Error("Sounds file " + file.string() + " is not a JSON object of recipes");
        return false;
    }
    bool allLoaded = true;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        try {
            Add(AudioClip::Deferred(it.key(), it.value()));
        } catch (const std::invalid_argument& e) {
            // A refused recipe does not reach Add, so a clip already held under that name stays as
            // it was.
            Log::Error(file.string() + ": " + e.what());
            allLoaded = false;
        }
    }
    return allLoaded;
}

bool AudioLibrary::LoadDefault() { return Load(Paths::Asset("sounds.json")); }

const AudioClip& AudioLibrary::Add(AudioClip clip) {
    auto it = _clips.find(clip.Name());
    // Assigning into the existing object keeps its address, so pointers handed out earlier now
    // read the new clip.
    if (it != _clips.end()) {
        *it->second = std::move(clip);
        return *it->second;
    }
    // Copied first, because moving the clip takes its name along.
    std::string name = clip.Name();
    auto owned = std::make_unique<AudioClip>(std::move(clip));
    const AudioClip& ref = *owned;
    _clips.emplace(std::move(name), std::move(owned));
    return ref;
}

const AudioClip* AudioLibrary::Get(std::string_view name) const {
    auto it = _clips.find(name);
    return it == _clips.end() ? nullptr : it->second.get();
}

std::vector<std::string> AudioLibrary::Names() const {
    std::vector<std::string> out;
    out.reserve(_clips.size());
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, clip] : _clips) out.push_back(name);
    return out;
}

}   // namespace br
