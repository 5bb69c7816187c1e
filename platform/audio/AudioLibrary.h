#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace br {

// The game's sound clips by name, synthesised when first played from a recipes file (assets/sounds.json: one
// object whose keys are clip names and whose values are AudioClip recipes). Clip pointers
// stay valid for the library's life, also when a later load replaces a clip of the same name.
class AudioLibrary {
public:
    // Loads every recipe of the file. A recipe that is wrong is logged (file, clip, reason)
    // and skipped; the others still load. False when the file cannot be read or parsed, or
    // when any recipe was refused.
    bool Load(const std::filesystem::path& file);
    // assets/sounds.json
    bool LoadDefault();

    // Adds a clip, or replaces the one of that name in place.
    const AudioClip& Add(AudioClip clip);
    // nullptr when there is no clip of that name.
    const AudioClip* Get(std::string_view name) const;
    std::size_t Count() const { return _clips.size(); }
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> _clips;
};

}   // namespace br
