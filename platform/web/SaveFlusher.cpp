#include "platform/web/SaveFlusher.h"

#include <emscripten.h>
#include <sys/stat.h>

namespace br {

SaveFlusher::SaveFlusher(std::filesystem::path watched) : _watched(std::move(watched)) { Changed(); }

bool SaveFlusher::Changed() {
    struct stat st {};
    if (::stat(_watched.c_str(), &st) != 0) {
        const bool was = _size >= 0;
        _inode = 0;
        _size = -1;
        _modified = 0;
        return was;
    }
    const long long modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    const bool changed = st.st_ino != _inode || st.st_size != _size || modified != _modified;
    _inode = st.st_ino;
    _size = st.st_size;
    _modified = modified;
    return changed;
}

void SaveFlusher::Poll() {
    if (!Changed()) return;
    ++_flushes;
    Flush();
}

void SaveFlusher::Flush() {
    EM_ASM({
        if (Module.brickriseFlush) Module.brickriseFlush();
    });
}

} // namespace br
