#pragma once
#include <string>
#include <string_view>

namespace br {

class AudioClip;
class AudioLibrary;

// The clip a config file names for a sound. A name the library lacks plays nothing and is said
// once in the log, with the file; an empty name means silence and says nothing.
const AudioClip* ConfigSound(const AudioLibrary& sounds, std::string_view file, const std::string& name);

}   // namespace br
