#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace br {

// Reads and writes one record as scrambled, pretty-printed JSON: byte i of the file is byte i
// of the JSON text XOR byte (i mod 12) of the code word. T provides ToJson() and a static
// FromJson(json) that throws on a record it cannot take. Instantiated for GameData.
template <class T>
class FileDataHandler {
public:
    static constexpr std::string_view kDefaultCodeWord = "Br1ckR1se7Kq";
    static constexpr std::size_t kCodeWordLength = 12;

    FileDataHandler(std::filesystem::path dataDirPath, std::string dataFileName,
                    std::string encryptionCodeWord = std::string(kDefaultCodeWord));

    // Nothing when there is no file (quietly) or it cannot be read (logged). An unreadable
    // file with content is kept beside it as "<name>.unreadable", replacing an older one, so
    // the next save cannot destroy what the player had.
    std::optional<T> Load();
    // Replaces the file atomically: a temporary file in the same directory is written and
    // synced, then renamed over the old one. On failure the old file is left as it was, the
    // error is logged, and false is returned.
    bool Save(const T& data);

    std::filesystem::path FullPath() const { return _dataDirPath / _dataFileName; }
    std::filesystem::path UnreadablePath() const;
    std::filesystem::path TemporaryPath() const;

    // The record in a file's bytes: unscrambled, parsed within bounds and read field by
    // field. Throws std::runtime_error when the text is not a JSON object.
    T Decode(std::string_view fileText) const;
    // Scrambles and unscrambles (it is its own inverse).
    std::string EncryptDecrypt(std::string_view data) const;
    // Exactly 12 ASCII letters or digits.
    static bool IsValidCodeWord(std::string_view codeWord);

private:
    std::filesystem::path _dataDirPath;
    std::string _dataFileName;
    std::string _encryptionCodeWord;
};

} // namespace br
