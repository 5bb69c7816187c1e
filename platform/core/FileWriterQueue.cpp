/*
 * Collects file replacements and appends per target and writes them through AtomicFile, at once on
 * the caller's thread (Inline) or on one background thread (Threaded). Open gives a slot for a
 * target, Submit puts bytes in it, Run swaps them out and writes them, and TakeResult fetches the
 * outcome. In Threaded mode, requests reaching a slot before its write starts are merged, so there
 * can be fewer writes than submissions. `_mutex` guards slots and counters but is let go during
 * disk work. Flush waits on `_finished`, which counts merged requests as well as written ones.
 */
#include "platform/core/FileWriterQueue.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <utility>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"

namespace br {
namespace {
FileWriterQueue* gShared = nullptr;
std::atomic<std::uint64_t> gNextId{1};
}   // namespace

FileWriterQueue::FileWriterQueue(Mode mode, std::chrono::milliseconds settle)
    : _mode(mode), _id(gNextId.fetch_add(1)), _settle(settle) {
    if (_mode != Mode::Threaded) return;
    // The thread takes no process signals: Ctrl+C and SIGTERM stay with the game's thread,
    // and a file-size signal of its writes is handled where they are made.
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGINT);
    sigaddset(&block, SIGTERM);
    sigaddset(&block, SIGHUP);
    sigaddset(&block, SIGXFSZ);
    // A new thread inherits its creator's signal mask, so the signals are blocked just before it
    // starts and the old mask is put back right after.
    const bool masked = ::pthread_sigmask(SIG_BLOCK, &block, &old) == 0;
    _thread = std::thread([this] { Run(); });
    if (masked) ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

FileWriterQueue::~FileWriterQueue() {
    // From here on Shared() falls back to its inline queue instead of returning a destroyed one.
    if (gShared == this) gShared = nullptr;
    if (_thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // Set under the mutex, so the change cannot fall between the thread's test of `_stop`
            // and its going to sleep, where the wake-up would be lost.
            _stop = true;
        }
        _wake.notify_all();
        _thread.join();   // the thread writes everything still waiting before it ends
    }
    // A failure nobody came back for is still said.
    for (const auto& slot : _slots)
        if (slot->hasResult && !slot->result.ok())
            Log::Error("Cannot write " + slot->target.string() + ": " + slot->result.message);
}

FileWriterQueue& FileWriterQueue::Shared() {
    static FileWriterQueue inlineQueue(Mode::Inline);
    return gShared ? *gShared : inlineQueue;
}

void FileWriterQueue::SetShared(FileWriterQueue* queue) { gShared = queue; }

FileWriterQueue::Slot FileWriterQueue::Open(const std::filesystem::path& target, Kind kind, std::size_t reserve) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Opening the same target and kind again gives the same slot, while a target opened for both
    // kinds gets two. Paths are compared as given, so two spellings of one file are separate
    // slots.
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        SlotState& slot = *_slots[i];
        if (slot.target != target || slot.kind != kind) continue;
        if (!slot.hasPending) slot.pending.reserve(reserve);
        return static_cast<Slot>(i);
    }
    auto slot = std::make_unique<SlotState>();
    slot->target = target;
    slot->kind = kind;
    slot->pending.reserve(reserve);
    slot->writing.reserve(reserve);
    _slots.push_back(std::move(slot));
    return static_cast<Slot>(_slots.size() - 1);
}

const std::filesystem::path& FileWriterQueue::Target(Slot slot) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _slots.at(static_cast<std::size_t>(slot))->target;
}

FileResult FileWriterQueue::Write(SlotState& slot, const std::string& bytes) {
    return slot.kind == Kind::Replace ? AtomicFile::Replace(slot.target, bytes)
                                      : AtomicFile::Append(slot.target, bytes);
}

FileResult FileWriterQueue::Submit(Slot id, std::string& bytes) {
    std::unique_lock<std::mutex> lock(_mutex);
    SlotState& slot = *_slots.at(static_cast<std::size_t>(id));
    ++_submitted;
    if (_mode == Mode::Inline) {
        ++_writes;
        ++_finished;
        lock.unlock();
        FileResult result = Write(slot, bytes);
        bytes.clear();
        lock.lock();
        slot.result = result;
        slot.hasResult = true;
        return result;
    }
    if (slot.kind == Kind::Replace) {
        // Keeps the counts level: if A is waiting and B replaces it, A counts as finished here and
        // B after its write, so two submissions end as two finished with one write.
        if (slot.hasPending) ++_finished;   // superseded before it was written
        // Swapping hands the caller the slot's old buffer, so its capacity is used again rather
        // than allocated anew.
        std::swap(slot.pending, bytes);
    } else {
        slot.pending.append(bytes);
        if (slot.hasPending) ++_finished;   // joins the bytes already waiting
    }
    bytes.clear();
    slot.hasPending = true;
    lock.unlock();
    _wake.notify_one();
    return FileResult::Ok();
}

void FileWriterQueue::Flush() {
    if (_mode == Mode::Inline) return;
    std::unique_lock<std::mutex> lock(_mutex);
    // Fixed on entry, so requests submitted during the wait do not raise the number to reach.
    const std::uint64_t target = _submitted;
    if (_finished >= target) return;
    // A count rather than a flag, since several threads may flush at once; above zero it makes Run
    // skip or cut short its settling wait.
    ++_flushWanted;
    _wake.notify_one();
    _done.wait(lock, [&] { return _finished >= target; });
    --_flushWanted;
}

bool FileWriterQueue::TakeResult(Slot id, FileResult& out) {
    std::lock_guard<std::mutex> lock(_mutex);
    SlotState& slot = *_slots.at(static_cast<std::size_t>(id));
    if (!slot.hasResult) return false;
    // A result is handed out once; clearing the mark also keeps the destructor from logging a
    // failure already taken.
    slot.hasResult = false;
    out = std::move(slot.result);
    slot.result = FileResult::Ok();
    return true;
}

FileWriterQueue::Stats FileWriterQueue::GetStats() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return {_submitted, _writes};
}

void FileWriterQueue::Run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        auto anyPending = [&] {
            for (const auto& s : _slots)
                if (s->hasPending) return true;
            return false;
        };
        _wake.wait(lock, [&] { return _stop || anyPending(); });
        // A stop alone does not end the loop: waiting bytes are written first, and the thread
        // leaves on a pass that finds none.
        if (!anyPending()) {
            if (_stop) return;
            continue;
        }
        // Give the requests of one moment (a start-up's dozen, a win's several) time to
        // coalesce; a flush or the end does not wait.
        if (_settle.count() > 0 && !_stop && _flushWanted == 0)
            _wake.wait_for(lock, _settle, [&] { return _stop || _flushWanted > 0; });
        // By index: Open may add slots while the lock is let go for a write.
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            // Stays valid while the lock is let go, because each slot has its own allocation and a
            // growing `_slots` moves only the pointers.
            SlotState& slot = *_slots[i];
            if (!slot.hasPending) continue;
            // The bytes move to `writing`, which Submit does not touch, so new requests can fill
            // `pending` during the unlocked write.
            std::swap(slot.pending, slot.writing);
            slot.pending.clear();
            slot.hasPending = false;
            ++_writes;
            lock.unlock();
            FileResult result = Write(slot, slot.writing);
            lock.lock();
            // Overwrites a result nobody took, so TakeResult tells of the slot's latest write
            // only.
            slot.result = std::move(result);
            slot.hasResult = true;
            ++_finished;
            _done.notify_all();
        }
    }
}

}   // namespace br
