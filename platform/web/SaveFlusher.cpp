#include "platform/web/SaveFlusher.h"

#include <emscripten.h>

namespace br {

SaveFlusher::SaveFlusher(std::filesystem::path watched)
    : _watched(std::move(watched)), _last(FileStamp::Of(_watched)) {}

void SaveFlusher::Poll() {
    const FileStamp now = FileStamp::Of(_watched);
    if (now == _last) return;
    _last = now;
    ++_flushes;
    Flush();
}

void SaveFlusher::Flush() {
    // JavaScript inside, which the formatter would break.
    // clang-format off
    EM_ASM({
        if (Module.brickriseFlush) Module.brickriseFlush();
    });
    // clang-format on
}

}   // namespace br
