#pragma once
#include <filesystem>

#include "platform/core/FileStamp.h"

namespace br {

// On a page the data directory is a folder of Emscripten's file system kept in IndexedDB
// (the page mounts it and reads it back before main). What is written there reaches
// IndexedDB only when asked: this asks after each save of the watched file (a new stamp),
// and the page asks again when it is hidden.
class SaveFlusher {
public:
    explicit SaveFlusher(std::filesystem::path watched);
    // Once a frame: starts a flush when the file changed since the last look.
    void Poll();
    // Copies the data directory to IndexedDB now (the page coalesces overlapping requests).
    static void Flush();
    int Flushes() const { return _flushes; }

private:
    std::filesystem::path _watched;
    FileStamp _last;
    int _flushes = 0;
};

}   // namespace br
