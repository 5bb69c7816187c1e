#pragma once
#include <string>
#include <vector>

namespace br {

// What `brickrise-levels check` finds for one layout file.
struct LevelCheckReport {
    std::string file;                    // label used in messages, e.g. "levels/17.json"
    std::vector<std::string> problems;   // each "file: path: problem"
    int stages = 0;
    int brickPoints = 0;
    int bridges = 0;
    int gates = 0;
    int props = 0;
    int meshTriangles = 0;
    int meshPolygons = 0;
    double buildMilliseconds = 0.0;   // navigation mesh build
    bool Ok() const { return problems.empty(); }
};

// Proves a layout sound: its schema and rules, then, on the level built into a scene of its
// own, what the racers rely on: the ground ray finds every floor and step, the forward probe
// meets steps, gates and the last stage's edge at foot height, and on the navigation mesh
// every stage is reachable from the racers' start over bridges and links, each link end on
// the mesh.
class LevelChecker {
public:
    // `label` names the file in messages; the layout number must match a numeric file name.
    static LevelCheckReport CheckFile(const std::string& path, const std::string& label);
};

}   // namespace br
