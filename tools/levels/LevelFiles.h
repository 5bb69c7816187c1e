#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace br {

// Writing the generated layouts to disk.
class LevelFiles {
public:
    struct WriteReport {
        std::vector<int> written;
        std::vector<int> kept;
        std::string error;   // empty on success
    };

    // Writes 1.json … 60.json into `dir` (created if missing). Numbers in `keep` whose file
    // already exists are left as they are, so hand edits survive. Each file is replaced
    // atomically (AtomicFile).
    static WriteReport GenerateAll(const std::filesystem::path& dir, const std::set<int>& keep);

    // "3,7,12" -> {3, 7, 12}; false with a reason for anything else or a number outside 1..60.
    static bool ParseNumberList(const std::string& text, std::set<int>& out, std::string& error);

    static std::string FileName(int number) { return std::to_string(number) + ".json"; }
};

}   // namespace br
