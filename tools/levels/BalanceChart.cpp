/*
 * Turns a balance table into one SVG string on a canvas of fixed size. Small helpers write
 * numbers, escaped text and lines; the public method works out the scales from the table's rows
 * and appends the elements. SVG paints in document order, so band and bars come first, then grid
 * and guide lines, then the curves with their points on top. Seconds and shares use the same plot
 * height, each with its own scale.
 */
#include "tools/levels/BalanceChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace br {
namespace {

constexpr double kWidth = 1000.0, kHeight = 520.0;
constexpr double kLeft = 70.0, kRight = 70.0, kTop = 50.0, kBottom = 70.0;

// Needs the decimal point of the C locale, as a comma separates the coordinates in the points
// lists.
std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", v);
    return buffer;
}

// Looks at each input character once, so the ampersands it adds are not escaped again. Quotes pass
// unchanged: the result fits element text, not attribute values.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// Only text is escaped; anchor and fill go in as they are and must be plain attribute values. y is
// the baseline, so callers add 4 to roughly centre a label on a line.
std::string Text(double x, double y, const std::string& text, const char* anchor = "middle", int size = 12,
                 const char* fill = "#333") {
    return "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" font-size=\"" + std::to_string(size) +
        "\" text-anchor=\"" + anchor + "\" fill=\"" + fill + "\">" + Escape(text) + "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2, const char* stroke, double width = 1.0,
                 const char* dash = nullptr) {
    std::string s = "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) + "\" y2=\"" +
        Number(y2) + "\" stroke=\"" + stroke + "\" stroke-width=\"" + Number(width) + "\"";
    if (dash) s += std::string(" stroke-dasharray=\"") + dash + "\"";
    return s + "/>\n";
}

}   // namespace

std::string BalanceChart::Svg(const BalanceTable& table, const std::string& title) {
    const std::vector<BalanceTable::Row>& rows = table.Rows();
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    // Taking the ends as the range relies on rows in ascending layout order. An empty table counts
    // as layout 1 alone, which keeps slots at 1 and the division below off zero.
    const int first = rows.empty() ? 1 : rows.front().layout;
    const int last = rows.empty() ? 1 : rows.back().layout;
    // Starting at 240 keeps both guide lines inside the plot even when all races are short. A
    // longest race of 301 s gives a top of 360.
    double longest = 240.0;
    for (const BalanceTable::Row& r : rows) longest = std::max(longest, r.maxSeconds);
    const double top = std::ceil(longest / 60.0) * 60.0;
    const int slots = last - first + 1;
    const double slotW = plotW / slots;
    // Centre of a layout's slot: for layouts 4-6 a slot is 286.7 wide and layout 4 lies at 213.3.
    // A layout without a row keeps its slot empty.
    auto x = [&](int layout) { return kLeft + (layout - first + 0.5) * slotW; };
    // SVG's y grows downwards, hence 1 - s / top: with a top of 240, 0 s lies at 450, 150 s at 200
    // and 240 s at 50.
    auto ySeconds = [&](double s) { return kTop + plotH * (1.0 - s / top); };
    auto yShare = [&](double share) { return kTop + plotH * (1.0 - share); };

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(kWidth) + "\" height=\"" +
        Number(kHeight) + "\" viewBox=\"0 0 " + Number(kWidth) + " " + Number(kHeight) +
        "\" font-family=\"DejaVu Sans, sans-serif\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += Text(kWidth / 2, 24, title, "middle", 16, "#111");
    // The share the opponents should win, as a band on the right axis.
    svg += "<rect x=\"" + Number(kLeft) + "\" y=\"" + Number(yShare(0.50)) + "\" width=\"" + Number(plotW) +
        "\" height=\"" + Number(yShare(0.25) - yShare(0.50)) + "\" fill=\"#f5a623\" fill-opacity=\"0.12\"/>\n";
    // Bars: the opponents' share of each layout's races.
    for (const BalanceTable::Row& r : rows) {
        const double share = r.OpponentWinShare();
        // A share of 0.5 runs from y 250 down to 450. Viewers show the title child on hover.
        svg += "<rect x=\"" + Number(x(r.layout) - slotW * 0.35) + "\" y=\"" + Number(yShare(share)) + "\" width=\"" +
            Number(slotW * 0.7) + "\" height=\"" + Number(yShare(0.0) - yShare(share)) +
            "\" fill=\"#f5a623\" fill-opacity=\"0.75\"><title>layout " + std::to_string(r.layout) + ": opponents win " +
            Number(100.0 * share) + " %</title></rect>\n";
    }
    // Grid and the left axis in seconds.
    for (double s = 0.0; s <= top + 1e-6; s += 60.0) {
        svg += Line(kLeft, ySeconds(s), kLeft + plotW, ySeconds(s), "#ddd");
        svg += Text(kLeft - 8, ySeconds(s) + 4, std::to_string(static_cast<int>(s)) + " s", "end");
    }
    for (int p = 0; p <= 100; p += 25)
        svg += Text(kLeft + plotW + 8, yShare(p / 100.0) + 4, std::to_string(p) + " %", "start", 12, "#b8770b");
    svg += Line(kLeft, ySeconds(150.0), kLeft + plotW, ySeconds(150.0), "#1f5fbf", 1.0, "6 4");
    svg += Text(kLeft + plotW - 4, ySeconds(150.0) - 4, "median limit 150 s", "end", 11, "#1f5fbf");
    svg += Line(kLeft, ySeconds(240.0), kLeft + plotW, ySeconds(240.0), "#c0392b", 1.0, "6 4");
    svg += Text(kLeft + plotW - 4, ySeconds(240.0) - 4, "longest race limit 240 s", "end", 11, "#c0392b");
    svg += Line(kLeft, kTop, kLeft, kTop + plotH, "#333");
    svg += Line(kLeft + plotW, kTop, kLeft + plotW, kTop + plotH, "#333");
    svg += Line(kLeft, kTop + plotH, kLeft + plotW, kTop + plotH, "#333");
    // Level ticks: every layout when few, else every fifth.
    const int every = slots <= 20 ? 1 : 5;
    for (const BalanceTable::Row& r : rows)
        if (r.layout == first || r.layout % every == 0) {
            svg += Line(x(r.layout), kTop + plotH, x(r.layout), kTop + plotH + 4, "#333");
            svg += Text(x(r.layout), kTop + plotH + 18, std::to_string(r.layout));
        }
    svg += Text(kLeft + plotW / 2, kHeight - 30, "level (layout)");
    // The longest race of each layout, then the median as the curve.
    std::string maxPoints, medianPoints;
    for (const BalanceTable::Row& r : rows) {
        maxPoints += Number(x(r.layout)) + "," + Number(ySeconds(r.maxSeconds)) + " ";
        medianPoints += Number(x(r.layout)) + "," + Number(ySeconds(r.medianSeconds)) + " ";
    }
    svg += "<polyline points=\"" + maxPoints + "\" fill=\"none\" stroke=\"#7fa8e0\" stroke-width=\"1.5\"/>\n";
    svg += "<polyline points=\"" + medianPoints + "\" fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"2.5\"/>\n";
    // A table with one row leaves each polyline a single point, which draws nothing; the circles
    // still show its median.
    for (const BalanceTable::Row& r : rows)
        svg += "<circle cx=\"" + Number(x(r.layout)) + "\" cy=\"" + Number(ySeconds(r.medianSeconds)) +
            "\" r=\"3\" fill=\"#1f5fbf\"><title>layout " + std::to_string(r.layout) + ": median " +
            Number(r.medianSeconds) + " s, longest " + Number(r.maxSeconds) + " s</title></circle>\n";
    // Legend.
    const double ly = kHeight - 12;
    svg += Line(kLeft, ly - 4, kLeft + 24, ly - 4, "#1f5fbf", 2.5);
    svg += Text(kLeft + 30, ly, "median race (s)", "start");
    svg += Line(kLeft + 160, ly - 4, kLeft + 184, ly - 4, "#7fa8e0", 1.5);
    svg += Text(kLeft + 190, ly, "longest race (s)", "start");
    svg += "<rect x=\"" + Number(kLeft + 320) + "\" y=\"" + Number(ly - 10) +
        "\" width=\"14\" height=\"10\" fill=\"#f5a623\" fill-opacity=\"0.75\"/>\n";
    svg += Text(kLeft + 340, ly, "opponents' win share (right axis; band: 25-50 %)", "start");
    svg += "</svg>\n";
    return svg;
}

}   // namespace br
