#pragma once
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace br {

class FileWriterQueue;
struct FileResult;

// Reads and writes one record as scrambled, pretty-printed JSON: byte i of the file is byte i
// of the JSON text XOR byte (i mod 12) of the code word. T provides AppendJson(std::string&),
// ToJson() and a static FromJson(json) that throws on a record it cannot take. Instantiated
// for GameData.
template <class T> class FileDataHandler {
public:
    static constexpr std::string_view kDefaultCodeWord = "Br1ckR1se7Kq";
    static constexpr std::size_t kCodeWordLength = 12;

    // `writer`: the queue saves go through; nullptr: the shared one at each save (so a queue
    // installed or removed later is followed, and a destroyed one never used).
    FileDataHandler(std::filesystem::path dataDirPath, std::string dataFileName,
                    std::string encryptionCodeWord = std::string(kDefaultCodeWord), FileWriterQueue* writer = nullptr);
    ~FileDataHandler();

    // What Load found at the path.
    enum class Found {
        Nothing,      // no file: a fresh start
        Record,       // read and parsed
        Damaged,      // read but not a record (kept aside when it had content)
        Unreadable,   // there, but could not be read: left alone and never written over
    };

    // Nothing when there is no file (quietly), it cannot be read or parsed (logged). A file
    // with content that is not a record is kept aside under a name of its own
    // ("<name>.unreadable", then "<name>.unreadable-2", ...), so no earlier copy is lost. A
    // file that exists but cannot be read (no permission, an I/O error, a folder in its
    // place) is left as it is and the handler refuses to save over it from then on.
    std::optional<T> Load();
    Found LastFound() const { return _found; }
    // Where the last Load kept a damaged file; empty when it kept none.
    const std::filesystem::path& KeptAs() const { return _keptAs; }

    // Why the file at `file` exists but cannot be read; empty when it is missing or readable.
    static std::string ReadProblem(const std::filesystem::path& file);

    // Serialises into a buffer kept from one save to the next and hands it to the writer,
    // which replaces the file atomically. With an inline writer the file is written before
    // the call returns and false means it failed; with a threaded one false means the save
    // was refused, and a failed write is logged when it is noticed (ReportWrites, Flush). A
    // failure is logged once per kind (errno) until a save succeeds again.
    bool Save(const T& data);
    // Logs the results of background writes that finished since the last call.
    void ReportWrites();
    // Waits until every save asked for is written, then reports. False when the latest write
    // failed or saving is refused.
    bool Flush();
    bool SavingRefused() const { return _refused; }

    std::filesystem::path FullPath() const { return _dataDirPath / _dataFileName; }
    // The name the first damaged file is kept under.
    std::filesystem::path UnreadablePath() const;

    // The record in a file's bytes: unscrambled, parsed within bounds and read field by
    // field. Throws std::runtime_error when the text is not a JSON object.
    T Decode(std::string_view fileText) const;
    // Scrambles and unscrambles (it is its own inverse).
    std::string EncryptDecrypt(std::string_view data) const;
    // Exactly 12 ASCII letters or digits.
    static bool IsValidCodeWord(std::string_view codeWord);

private:
    void Scramble(std::string& text) const;
    void Report(const FileResult& result);
    void KeepAside(const std::string& bytes);
    // The queue to use now, with this file's slot in it.
    FileWriterQueue& Writer();

    std::filesystem::path _dataDirPath;
    std::string _dataFileName;
    std::string _encryptionCodeWord;
    FileWriterQueue* _fixedWriter;
    FileWriterQueue* _writer = nullptr;   // the one _slot belongs to
    std::uint64_t _writerId = 0;
    int _slot = -1;
    std::string _buffer;
    std::set<int> _loggedFailures;
    Found _found = Found::Nothing;
    std::filesystem::path _keptAs;
    bool _refused = false;
    bool _lastWriteOk = true;
    bool _refusalLogged = false;
};

}   // namespace br
