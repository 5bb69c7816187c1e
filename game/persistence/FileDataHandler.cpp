/*
 * Loads one record from a scrambled JSON file and writes it back through a queue. Load reads the
 * bytes, Decode undoes the XOR and parses them, and content that fails is copied aside before the
 * file is removed. Save runs the other way, from AppendJson through Scramble into the queue's
 * slot, and write results come back through Report. Load has to come before the first Save,
 * because it sets _refused, which stops saves from replacing a file that could not be read or
 * copied.
 */
#include "game/persistence/FileDataHandler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/persistence/GameData.h"
#include "platform/core/FileWriterQueue.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"

namespace br {
namespace fs = std::filesystem;
namespace {

const char* const kLoadMessage = "Error ocurred when trying to load data to file: ";
const char* const kSaveMessage = "Error ocurred when trying to save data to file: ";
// Room for a record with every catalogue's flags, so a save never grows its buffers.
constexpr std::size_t kRecordRoom = 16 * 1024;
// A parser's description can quote the bad text; the log gets the start of it.
constexpr std::size_t kReasonLimit = 300;

// A real save nests three deep and takes a few KiB; deeper or larger text is not one of ours
// (the parser's ordered objects copy their values recursively as they grow).
constexpr std::size_t kNestingLimit = 64;
constexpr std::uintmax_t kMaxSaveBytes = 64u << 20;

enum class ReadOutcome { Missing, Read, Unreadable };

// The whole file, or why it could not be read. Opens without blocking so a pipe or device in
// the file's place cannot hang the start.
ReadOutcome ReadWholeFile(const fs::path& path, std::string& text, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadOutcome::Missing;   // a link to nothing: a fresh start
        reason = std::string("cannot open the file: ") + std::strerror(errno);
        return ReadOutcome::Unreadable;
    }
    struct stat st {};
    // Checked on the open descriptor, so the answer concerns the very file that is read next. A
    // directory opens read-only without an error and is caught here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        reason = S_ISDIR(st.st_mode) ? std::string("cannot read the file: ") + std::strerror(err)
                                     : std::string("it is not a regular file");
        return ReadOutcome::Unreadable;
    }
    text.clear();
    char chunk[16384];
    // Reads until read() returns 0 instead of relying on st_size, so short reads do not cut the
    // text. A read interrupted by a signal (EINTR) is retried.
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reason = std::string("cannot read the file: ") + std::strerror(errno);
            ::close(fd);
            return ReadOutcome::Unreadable;
        }
        if (n == 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadOutcome::Read;
}

// Reports success only once fsync has accepted the bytes. O_EXCL makes an existing name fail with
// EEXIST, which tells KeepAside to try the next one. After a failed write or sync the partial file
// is unlinked.
bool WriteNew(const fs::path& path, const std::string& bytes, int& err) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        err = errno;
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // errno is copied first because close and unlink may change it. A write of 0 bytes
            // sets no errno, so it counts as EIO rather than looping.
            err = n == 0 ? EIO : errno;
            ::close(fd);
            ::unlink(path.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    const bool ok = ::fsync(fd) == 0;
    err = ok ? 0 : errno;
    ::close(fd);
    if (!ok) ::unlink(path.c_str());
    return ok;
}

}   // namespace

template <class T> FileDataHandler<T>::FileDataHandler(fs::path dataDirPath, std::string dataFileName,
                                                       std::string encryptionCodeWord, FileWriterQueue* writer)
    : _dataDirPath(std::move(dataDirPath)), _dataFileName(std::move(dataFileName)),
      _encryptionCodeWord(std::move(encryptionCodeWord)), _fixedWriter(writer) {
    if (_encryptionCodeWord.empty()) _encryptionCodeWord = std::string(kDefaultCodeWord);
}

template <class T> FileDataHandler<T>::~FileDataHandler() { Flush(); }

template <class T> fs::path FileDataHandler<T>::UnreadablePath() const {
    return _dataDirPath / (_dataFileName + ".unreadable");
}

template <class T> bool FileDataHandler<T>::IsValidCodeWord(std::string_view codeWord) {
    if (codeWord.size() != kCodeWordLength) return false;
    for (char c : codeWord) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!ok) return false;
    }
    return true;
}

// XOR with the same byte twice restores it: '{' (0x7B) with 'a' (0x61) gives 0x1A, and 0x1A with
// 0x61 gives 0x7B. The constructor replaces an empty code word, so `i % len` cannot divide by
// zero.
template <class T> void FileDataHandler<T>::Scramble(std::string& text) const {
    const std::size_t len = _encryptionCodeWord.size();
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) ^
                                    static_cast<unsigned char>(_encryptionCodeWord[i % len]));
}

template <class T> std::string FileDataHandler<T>::EncryptDecrypt(std::string_view data) const {
    std::string out(data);
    Scramble(out);
    return out;
}

template <class T> std::string FileDataHandler<T>::ReadProblem(const fs::path& file) {
    std::string text, reason;
    return ReadWholeFile(file, text, reason) == ReadOutcome::Unreadable ? reason : std::string();
}

// Tries the names in turn until WriteNew creates one; an error other than EEXIST ends the search.
// The original is unlinked only after the copy is synced. If it stayed, a restart before the next
// save would copy it again.
template <class T> void FileDataHandler<T>::KeepAside(const std::string& bytes) {
    const fs::path full = FullPath();
    int err = 0;
    for (int n = 1; n <= 9999; ++n) {
        fs::path kept = n == 1 ? UnreadablePath() : _dataDirPath / (_dataFileName + ".unreadable-" + std::to_string(n));
        if (WriteNew(kept, bytes, err)) {
            _keptAs = kept;
            // A link stays: the next save replaces the file it points to, and the copy is kept.
            std::error_code ec;
            if (fs::is_regular_file(fs::symlink_status(full, ec))) ::unlink(full.c_str());
            return;
        }
        if (err != EEXIST) break;
    }
    _refused = true;   // no copy, so the damaged file must not be written over either
}

template <class T> std::optional<T> FileDataHandler<T>::Load() {
    const fs::path full = FullPath();
    // The outcome of an earlier Load is cleared, but _refused is not: once set, it holds for the
    // handler's lifetime.
    _found = Found::Nothing;
    _keptAs.clear();
    std::string text, reason;
    const ReadOutcome read = ReadWholeFile(full, text, reason);
    if (read == ReadOutcome::Missing) return std::nullopt;
    if (read == ReadOutcome::Unreadable) {
        _found = Found::Unreadable;
        _refused = true;
        Log::Error(kLoadMessage + full.string() + "\n" + reason +
                   "; it is left as it is and this game's progress is not saved over it");
        return std::nullopt;
    }
    try {
        if (text.empty()) throw std::runtime_error("the file is empty");
        if (text.size() > kMaxSaveBytes) throw std::runtime_error("the file is larger than 64 MiB");
        T record = Decode(text);
        _found = Found::Record;
        return record;
    } catch (const std::exception& e) {
        _found = Found::Damaged;
        reason = Log::Shorten(e.what(), kReasonLimit);
    }
    // An empty file has nothing to keep, so it does not block saving and the next save may replace
    // it.
    if (!text.empty()) {
        KeepAside(text);   // the file's own bytes
        reason += _keptAs.empty() ? "\nIt could not be kept aside, so it is not saved over."
                                  : "\nIt is kept as " + _keptAs.string() + ".";
    }
    Log::Error(kLoadMessage + full.string() + "\n" + reason);
    return std::nullopt;
}

template <class T> T FileDataHandler<T>::Decode(std::string_view fileText) const {
    // Tolerant: what is too deep, too long or too big reads as null, so that field alone
    // falls back to its default.
    JsonLimits limits;
    limits.maxBytes = kMaxSaveBytes;
    limits.maxDepth = kNestingLimit;
    limits.maxItems = 4 * SkinData::kMaxFlags;
    limits.tolerant = true;
    nlohmann::ordered_json json;
    JsonProblem problem;
    // Text scrambled with a different code word comes out as noise and normally fails here, so
    // Load treats it as damaged.
    if (!ParseJson(EncryptDecrypt(fileText), limits, json, problem))
        throw std::runtime_error(problem.Format("the text"));
    return T::FromJson(json);
}

// Failures are remembered by error code: three ENOSPC results in a row log one line, an EACCES
// after them logs its own, and a success empties the set so that a new ENOSPC is logged again.
template <class T> void FileDataHandler<T>::Report(const FileResult& result) {
    _lastWriteOk = result.ok();
    if (result.ok()) {
        _loggedFailures.clear();
        return;
    }
    if (_loggedFailures.insert(result.error).second)
        Log::Error(kSaveMessage + FullPath().string() + "\n" + result.message);
}

template <class T> bool FileDataHandler<T>::Save(const T& data) {
    if (_refused) {
        if (!_refusalLogged)
            Log::Error(kSaveMessage + FullPath().string() +
                       "\nthe file there could not be read at the start, so it is not written over");
        _refusalLogged = true;
        return false;
    }
    Writer();
    _buffer.clear();
    data.AppendJson(_buffer);
    Scramble(_buffer);
    const FileResult result = _writer->Submit(_slot, _buffer);
    // An inline queue has already written the file, so `result` is final and reported here. The
    // slot's own result is taken out and dropped, so a later ReportWrites does not report it
    // again.
    if (_writer->GetMode() == FileWriterQueue::Mode::Inline) {
        FileResult taken;
        _writer->TakeResult(_slot, taken);
        Report(result);
        return result.ok();
    }
    // Picks up background writes that have finished; the one just submitted may still be pending,
    // so true does not mean it is on disk.
    ReportWrites();
    return true;
}

template <class T> FileWriterQueue& FileDataHandler<T>::Writer() {
    FileWriterQueue& now = _fixedWriter ? *_fixedWriter : FileWriterQueue::Shared();
    // Queues are compared by Id, not by address, since a new queue may sit where a destroyed one
    // was. A slot belongs to the queue that opened it, so a change of queue opens a new one.
    if (_slot < 0 || _writerId != now.Id()) {
        _writer = &now;
        _writerId = now.Id();
        _slot = now.Open(FullPath(), FileWriterQueue::Kind::Replace, kRecordRoom);
        _buffer.reserve(kRecordRoom);
    }
    return now;
}

template <class T> void FileDataHandler<T>::ReportWrites() {
    if (_slot < 0) return;
    // A queue that was replaced has written (or reported) everything it held.
    if ((_fixedWriter ? _fixedWriter : &FileWriterQueue::Shared())->Id() != _writerId) return;
    FileResult result;
    if (_writer->TakeResult(_slot, result)) Report(result);
}

template <class T> bool FileDataHandler<T>::Flush() {
    if (_refused) return false;
    if (_slot < 0) return true;
    // _writer may point to a destroyed queue when the Ids differ, so it is not touched and the
    // last reported result is the answer.
    if ((_fixedWriter ? _fixedWriter : &FileWriterQueue::Shared())->Id() != _writerId) return _lastWriteOk;
    _writer->Flush();
    ReportWrites();
    return _lastWriteOk;
}

// The member definitions live in this .cpp, so another record type needs its own line here or it
// will not link.
template class FileDataHandler<GameData>;

}   // namespace br
