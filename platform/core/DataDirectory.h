#pragma once
#include <filesystem>
#include <string>

namespace br {

// The game's persistent data folder, held for the life of the process: opening it makes the
// folder when missing, proves that files can be made in it, takes an exclusive lock on its lock
// file (so a second game on the same folder is refused instead of losing saves to the first)
// and removes the temporary files a killed run left. The lock goes with the object (or the
// process); child processes do not inherit it.
class DataDirectory {
public:
    static constexpr const char* kLockFileName = ".brickrise.lock";

    DataDirectory() = default;
    ~DataDirectory();
    DataDirectory(DataDirectory&& other) noexcept;
    DataDirectory& operator=(DataDirectory&& other) noexcept;
    DataDirectory(const DataDirectory&) = delete;
    DataDirectory& operator=(const DataDirectory&) = delete;

    // False with one sentence in `error` naming the folder when it cannot be used: not a
    // folder, cannot be made, files cannot be made in it, or another game holds it.
    bool Open(const std::filesystem::path& dir, std::string& error);
    bool IsOpen() const { return _lockFd >= 0; }
    const std::filesystem::path& Path() const { return _path; }
    // Temporary files removed by Open.
    int LeftoversRemoved() const { return _leftovers; }

private:
    void Close();

    std::filesystem::path _path;
    int _lockFd = -1;
    int _leftovers = 0;
};

}   // namespace br
