/*
 * Writes the generated layouts to disk and parses the number lists that name layouts. GenerateAll
 * walks the numbers in order, skips the kept ones and passes each generated JSON text to
 * WriteAtomically, stopping at the first failure.
 */
#include "tools/levels/LevelFiles.h"

#include <fstream>
#include <system_error>

#include "game/level/LevelLayout.h"
#include "tools/levels/LevelGenerator.h"

namespace br {

namespace {

bool WriteAtomically(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::filesystem::path tmp = file;
    // The temporary file sits beside its target, so the rename stays within one directory.
    tmp += ".tmp";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + tmp.string();
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        // Flushing first brings out errors, such as a full disk, that buffering would hide until
        // the close.
        if (!out) {
            error = "cannot write " + tmp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

} // namespace

LevelFiles::WriteReport LevelFiles::GenerateAll(const std::filesystem::path& dir, const std::set<int>& keep) {
    WriteReport report;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        report.error = "cannot create " + dir.string() + ": " + ec.message();
        return report;
    }
    for (int n = 1; n <= kLayoutCount; ++n) {
        std::filesystem::path file = dir / FileName(n);
        // A number in `keep` whose file is missing is generated like the rest.
        if (keep.count(n) && std::filesystem::exists(file)) {
            report.kept.push_back(n);
            continue;
        }
        // On failure, `written` still lists the files already replaced.
        if (!WriteAtomically(file, LevelLayoutToJson(LevelGenerator::Generate(n)), report.error)) return report;
        report.written.push_back(n);
    }
    return report;
}

bool LevelFiles::ParseNumberList(const std::string& text, std::set<int>& out, std::string& error) {
    std::size_t i = 0;
    if (text.empty()) {
        error = "expected layout numbers such as 3,7,12";
        return false;
    }
    // Letting i equal the size gives a trailing comma an empty last item, so "3," is rejected.
    while (i <= text.size()) {
        std::size_t comma = text.find(',', i);
        std::string item = text.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
        // At most three digits, so stoi cannot overflow.
        bool digits = !item.empty() && item.size() <= 3 && item.find_first_not_of("0123456789") == std::string::npos;
        int n = digits ? std::stoi(item) : 0;
        if (!digits || n < 1 || n > kLayoutCount) {
            error = "\"" + item + "\" is not a layout number (1.." + std::to_string(kLayoutCount) + ")";
            return false;
        }
        // Repeats collapse in the set; numbers before a bad item stay in `out` even though the
        // call returns false.
        out.insert(n);
        if (comma == std::string::npos) break;
        i = comma + 1;
    }
    return true;
}

} // namespace br
