#pragma once
#include <cstdint>
#include <vector>

struct rcHeightfield;
struct rcCompactHeightfield;

namespace br {

// Recast's span filters, its compaction and its narrow erosion, redone for what level
// geometry looks like to them: most columns hold one floor span with the same span all
// around, which no filter changes. The results are Recast's own, to the bit, in about half
// the time; Recast walks the span lists of every neighbour column in every pass. Holds its
// working arrays from one tile to the next.
class NavVoxelFilter {
public:
    // rcFilterLowHangingWalkableObstacles, rcFilterLedgeSpans and
    // rcFilterWalkableLowHeightSpans, then rcBuildCompactHeightfield, into `chf`: an empty
    // one, or the one this filter filled last time, whose arrays are reused while they are
    // large enough. `hf` itself is left as it is. False when out of memory.
    bool FilterAndCompact(const rcHeightfield& hf, int walkableHeight, int walkableClimb, rcCompactHeightfield& chf);

    // rcErodeWalkableArea, for a radius up to kMaxErodeRadius cells, on the field the last
    // FilterAndCompact made.
    static constexpr int kMaxErodeRadius = 2;
    void Erode(int radius, rcCompactHeightfield& chf);

private:
    // The field filled last time and the room in its arrays.
    const rcCompactHeightfield* _field = nullptr;
    const void* _fieldCells = nullptr;
    int _cellCapacity = 0;
    int _spanCapacity = 0;
    // The heightfield's spans in flat arrays, read by index instead of chasing pointers.
    std::vector<int> _start;   // first span of each column; one more closes the last
    std::vector<unsigned short> _smin, _smax;
    std::vector<unsigned char> _area;
    std::vector<int> _rowLo, _rowHi;       // first and last column of each row with spans
    std::vector<std::uint32_t> _key;       // a column's one span as a number; unique when it has not one
    std::vector<unsigned char> _uniform;   // one span, the same as in the four columns around
    // The compact field's layout: first walkable span of each column, floors and headroom.
    std::vector<int> _cstart;
    std::vector<unsigned short> _cy;
    std::vector<unsigned char> _ch;
    std::vector<unsigned char> _edge;         // erosion: spans at an edge of the walkable area
    std::vector<unsigned char> _columnEdge;   // the same by column, for columns of one span
};

}   // namespace br
