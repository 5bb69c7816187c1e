/*
 * Turns the generator's layouts into numbered files in one folder, and reads the comma-separated
 * list of numbers that can name the files to keep. Both work in order and stop at the first
 * failure, leaving what they had already written or inserted in place.
 */
#include "tools/levels/LevelFiles.h"

#include <system_error>

#include "game/level/LevelLayout.h"
#include "platform/core/AtomicFile.h"
#include "tools/levels/LevelGenerator.h"

namespace br {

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
        // A kept number whose file is missing still gets generated, so the folder ends up
        // complete.
        if (keep.count(n) && std::filesystem::exists(file)) {
            report.kept.push_back(n);
            continue;
        }
        const FileResult written =
            AtomicFile::Replace(file, LevelLayoutToJson(LevelGenerator::Generate(n)), AtomicFile::Folders::MustExist);
        if (!written) {
            report.error = written.message;
            return report;
        }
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
    // The bound includes size() so that a trailing comma yields one last empty item, which is
    // refused: "3," reaches i = 2 with nothing left.
    while (i <= text.size()) {
        std::size_t comma = text.find(',', i);
        std::string item = text.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
        // At most three digits, so stoi cannot overflow and throw; "007" passes as 7, while " 7"
        // and "-7" do not.
        bool digits = !item.empty() && item.size() <= 3 && item.find_first_not_of("0123456789") == std::string::npos;
        int n = digits ? std::stoi(item) : 0;
        if (!digits || n < 1 || n > kLayoutCount) {
            error = "\"" + item + "\" is not a layout number (1.." + std::to_string(kLayoutCount) + ")";
            return false;
        }
        out.insert(n);
        if (comma == std::string::npos) break;
        i = comma + 1;
    }
    return true;
}

}   // namespace br
