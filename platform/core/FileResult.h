#pragma once
#include <string>
#include <utility>

namespace br {

// What came of one file operation: success, or the errno of the failure with a sentence that
// names the path and the reason. Every writer of the game reports this way.
struct FileResult {
    int error = 0;         // errno of the failure; 0 on success
    std::string message;   // empty on success

    bool ok() const { return error == 0; }
    explicit operator bool() const { return ok(); }

    static FileResult Ok() { return {}; }
    static FileResult Fail(int err, std::string what) { return {err != 0 ? err : -1, std::move(what)}; }
};

}   // namespace br
