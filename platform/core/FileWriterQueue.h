#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/FileResult.h"

namespace br {

// Where the game's files are written, so that asking for a write never waits on the disk.
// Threaded: one background thread writes, syncs and renames; requests for a file that is
// replaced coalesce (the latest bytes win over ones not yet written), appends keep their
// order. Inline: every request is written at once on the caller's thread (tests, and builds
// without threads). Either way each file is replaced atomically (AtomicFile).
//
// Handing bytes over swaps buffers: the caller gets back an empty buffer that keeps its
// capacity, so a caller that reuses its buffer allocates nothing per request once warm.
class FileWriterQueue {
public:
    enum class Mode { Inline, Threaded };
    enum class Kind { Replace, Append };
    using Slot = int;
    // How long the thread waits after a first request for more to join it.
    static constexpr std::chrono::milliseconds kDefaultSettle{20};

    explicit FileWriterQueue(Mode mode = Mode::Inline, std::chrono::milliseconds settle = kDefaultSettle);
    // Writes what is still waiting, then stops the thread; logs a failed write whose result
    // nobody took.
    ~FileWriterQueue();
    FileWriterQueue(const FileWriterQueue&) = delete;
    FileWriterQueue& operator=(const FileWriterQueue&) = delete;

    // The queue the game's files go through: the one installed, else an inline one. Install
    // at start-up, before anything writes, and keep it alive while installed.
    static FileWriterQueue& Shared();
    static void SetShared(FileWriterQueue* queue);

    // The slot of one file; the same target and kind give the same slot. Allocates: call it
    // when setting up, not per request. `reserve`: bytes of room for the slot's own buffers,
    // so requests up to that size never grow them.
    Slot Open(const std::filesystem::path& target, Kind kind, std::size_t reserve = 0);
    const std::filesystem::path& Target(Slot slot) const;

    // Hands `bytes` over for `slot` and gives back an empty buffer. Inline: the result of the
    // write. Threaded: success (the request is queued); the write's own result comes from
    // TakeResult once it is done.
    FileResult Submit(Slot slot, std::string& bytes);
    // Waits until every request made before the call is written (or has failed). Meant for the
    // one thread that makes the requests.
    void Flush();
    // The result of the latest write of `slot` finished since the last call, if there is one.
    bool TakeResult(Slot slot, FileResult& out);

    Mode GetMode() const { return _mode; }
    // Different for every queue made in the process, so a holder of a slot can tell that the
    // shared queue was replaced (an address may be reused by the next queue).
    std::uint64_t Id() const { return _id; }
    struct Stats {
        std::uint64_t requests = 0;   // Submit calls
        std::uint64_t writes = 0;     // writes made (requests that were coalesced are not)
    };
    Stats GetStats() const;

private:
    struct SlotState {
        std::filesystem::path target;
        Kind kind = Kind::Replace;
        std::string pending;   // waiting to be written; guarded by _mutex
        bool hasPending = false;
        std::string writing;   // the writer thread's
        FileResult result;     // guarded by _mutex
        bool hasResult = false;
    };
    FileResult Write(SlotState& slot, const std::string& bytes);
    void Run();

    const Mode _mode;
    const std::uint64_t _id;
    const std::chrono::milliseconds _settle;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    std::vector<std::unique_ptr<SlotState>> _slots;
    std::uint64_t _submitted = 0;     // requests made
    std::uint64_t _finished = 0;      // requests written or superseded
    std::uint64_t _flushWanted = 0;   // a Flush is waiting: skip the settle
    std::uint64_t _writes = 0;
    bool _stop = false;
    std::thread _thread;
};

}   // namespace br
