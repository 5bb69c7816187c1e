#include "tools/levels/LevelChecker.h"

#include <filesystem>

#include "game/level/LevelLayout.h"

namespace br {

LevelCheckReport LevelChecker::CheckFile(const std::string& path, const std::string& label) {
    LevelCheckReport report;
    report.file = label;
    LevelParseResult parsed = LoadLevelLayoutFile(path);
    for (const LevelIssue& issue : parsed.issues) report.problems.push_back(issue.Format(label));
    if (!parsed.Ok()) return report;
    const LevelLayout& layout = *parsed.layout;
    report.stages = static_cast<int>(layout.stages.size());
    report.brickPoints = layout.BrickPointCount();
    report.bridges = layout.BridgeCount();
    report.gates = layout.GateCount();
    report.props = layout.PropCount();

    std::string stem = std::filesystem::path(path).stem().string();
    if (!stem.empty() && stem.find_first_not_of("0123456789") == std::string::npos && stem.size() <= 3 &&
        std::stoi(stem) != layout.layout)
        report.problems.push_back(LevelIssue{"layout", "is " + std::to_string(layout.layout) + " but the file is " +
                                                           stem + ".json"}
                                      .Format(label));
    return report;
}

} // namespace br
