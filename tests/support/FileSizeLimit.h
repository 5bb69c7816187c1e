#pragma once
#include <signal.h>
#include <sys/resource.h>

namespace br::test {

// Lowers the file-size limit while it lives, so a write past `bytes` fails part-way (EFBIG)
// the way a full disk does. SIGXFSZ is left as the process has it: the writer under test
// must not die of it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_old);
        rlimit l = _old;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &_old); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _old{};
};

}   // namespace br::test
