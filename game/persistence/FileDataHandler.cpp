#include "game/persistence/FileDataHandler.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/persistence/GameData.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"

namespace br {
namespace fs = std::filesystem;
namespace {

std::runtime_error ErrnoError(const std::string& what, int err) {
    return std::runtime_error(what + ": " + std::strerror(err));
}

// Far above any save this game writes (a few KiB); a larger file is not one of ours.
constexpr std::uintmax_t kMaxSaveBytes = 64u << 20;

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ErrnoError("cannot open the file", errno);
    std::error_code sizeError;
    if (fs::is_regular_file(path, sizeError) && fs::file_size(path, sizeError) > kMaxSaveBytes)
        throw std::runtime_error("the file is larger than 64 MiB");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ErrnoError("cannot read the file", errno);
    return std::move(text).str();
}

// Closes fd (if open) and removes the temporary file; keeps errno of the failure.
void Abandon(int fd, const fs::path& tmp) {
    const int saved = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    errno = saved;
}

void WriteAtomically(const fs::path& target, const fs::path& tmp, std::string_view bytes) {
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw ErrnoError("cannot create " + tmp.string(), errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            const int err = errno;
            Abandon(fd, tmp);
            throw ErrnoError("cannot write " + tmp.string(), err);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        Abandon(fd, tmp);
        throw ErrnoError("cannot sync " + tmp.string(), err);
    }
    if (::close(fd) != 0) {
        const int err = errno;
        Abandon(-1, tmp);
        throw ErrnoError("cannot close " + tmp.string(), err);
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        Abandon(-1, tmp);
        throw ErrnoError("cannot replace the file", err);
    }
    // The rename is only durable once the directory entry is on disk. The new file is in
    // place either way, so a failure here is worth a warning, not a failed save.
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        if (::fsync(dirFd) != 0 && errno != EINVAL)
            Log::Warning("Saved game: cannot sync the directory " + dir.string() + ": " + std::strerror(errno));
        ::close(dirFd);
    }
}

} // namespace

template <class T>
FileDataHandler<T>::FileDataHandler(fs::path dataDirPath, std::string dataFileName, std::string encryptionCodeWord)
    : _dataDirPath(std::move(dataDirPath)),
      _dataFileName(std::move(dataFileName)),
      _encryptionCodeWord(std::move(encryptionCodeWord)) {
    if (_encryptionCodeWord.empty()) _encryptionCodeWord = std::string(kDefaultCodeWord);
}

template <class T> fs::path FileDataHandler<T>::UnreadablePath() const {
    return _dataDirPath / (_dataFileName + ".unreadable");
}

template <class T> fs::path FileDataHandler<T>::TemporaryPath() const {
    return _dataDirPath / (_dataFileName + ".tmp");
}

template <class T> bool FileDataHandler<T>::IsValidCodeWord(std::string_view codeWord) {
    if (codeWord.size() != kCodeWordLength) return false;
    for (char c : codeWord) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!ok) return false;
    }
    return true;
}

template <class T> std::string FileDataHandler<T>::EncryptDecrypt(std::string_view data) const {
    std::string out(data.size(), '\0');
    const std::size_t len = _encryptionCodeWord.size();
    for (std::size_t i = 0; i < data.size(); ++i)
        out[i] = static_cast<char>(static_cast<unsigned char>(data[i]) ^
                                   static_cast<unsigned char>(_encryptionCodeWord[i % len]));
    return out;
}

template <class T> std::optional<T> FileDataHandler<T>::Load() {
    const fs::path full = FullPath();
    std::error_code ec;
    if (fs::symlink_status(full, ec).type() == fs::file_type::not_found) return std::nullopt;
    bool keep = false;
    try {
        const std::string text = ReadWholeFile(full);
        keep = !text.empty() && fs::is_regular_file(full, ec);
        if (text.empty()) throw std::runtime_error("the file is empty");
        return Decode(text);
    } catch (const std::exception& e) {
        Log::Error("Error ocurred when trying to load data to file: " + full.string() + "\n" + e.what());
    }
    if (keep) {
        fs::rename(full, UnreadablePath(), ec);
        if (ec)
            Log::Error("Saved game: cannot keep the unreadable file as " + UnreadablePath().string() + ": " +
                       ec.message());
    }
    return std::nullopt;
}

template <class T> T FileDataHandler<T>::Decode(std::string_view fileText) const {
    // Tolerant: what is too deep, too long or too big reads as null, so that field alone
    // falls back to its default.
    JsonLimits limits;
    limits.maxBytes = kMaxSaveBytes;
    limits.maxDepth = 8;
    limits.maxItems = 4 * SkinData::kMaxFlags;
    limits.tolerant = true;
    nlohmann::ordered_json json;
    JsonProblem problem;
    if (!ParseJson(EncryptDecrypt(fileText), limits, json, problem)) throw std::runtime_error(problem.Format("the text"));
    return T::FromJson(json);
}

template <class T> bool FileDataHandler<T>::Save(const T& data) {
    const fs::path full = FullPath();
    try {
        fs::create_directories(_dataDirPath);
        const std::string json = data.ToJson().dump(4, ' ', true);
        WriteAtomically(full, TemporaryPath(), EncryptDecrypt(json));
        return true;
    } catch (const std::exception& e) {
        Log::Error("Error ocurred when trying to save data to file: " + full.string() + "\n" + e.what());
        return false;
    }
}

template class FileDataHandler<GameData>;

} // namespace br
