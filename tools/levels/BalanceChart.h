#pragma once
#include <string>

#include "tools/levels/BalanceTable.h"

namespace br {

// The difficulty curve of a balance run as an SVG picture: each layout's median and longest
// race against the level (left axis, seconds) and the opponents' share of its races (bars,
// right axis), with the targets drawn as guide lines.
class BalanceChart {
public:
    static std::string Svg(const BalanceTable& table, const std::string& title);
};

}   // namespace br
