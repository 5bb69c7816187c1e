#pragma once
#include <sys/types.h>

#include <filesystem>

namespace br {

// On a page the data directory is a folder of Emscripten's file system kept in IndexedDB
// (the page mounts it and reads it back before main). What is written there reaches
// IndexedDB only when asked: this asks after each save of the watched file, and the page
// asks again when it is hidden. A save replaces the file (a new one renamed over it), so a
// new file number, size or time tells a save.
class SaveFlusher {
public:
    explicit SaveFlusher(std::filesystem::path watched);
    // Once a frame: starts a flush when the file changed since the last look.
    void Poll();
    // Copies the data directory to IndexedDB now (the page coalesces overlapping requests).
    static void Flush();
    int Flushes() const { return _flushes; }

private:
    bool Changed();
    std::filesystem::path _watched;
    ino_t _inode = 0;
    off_t _size = -1;
    long long _modified = 0;
    int _flushes = 0;
};

} // namespace br
