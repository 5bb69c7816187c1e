#include "platform/navigation/NavVoxelFilter.h"

#include <Recast.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <cstdlib>

namespace br {

namespace {

constexpr int kOpenTop = 0xffff;   // the top of a column's last span: open sky
constexpr int kDx[4] = {-1, 0, 1, 0}, kDz[4] = {0, 1, 0, -1};

} // namespace

bool NavVoxelFilter::FilterAndCompact(const rcHeightfield& hf, int walkableHeight, int walkableClimb,
                                      rcCompactHeightfield& chf) {
    const int w = hf.width, h = hf.height, cells = w * h;
    _start.resize(static_cast<std::size_t>(cells) + 1);
    _key.resize(static_cast<std::size_t>(cells));
    _smin.clear();
    _smax.clear();
    _area.clear();
    for (int c = 0; c < cells; ++c) {
        const int first = static_cast<int>(_smin.size());
        _start[static_cast<std::size_t>(c)] = first;
        // A walkable span just above a walkable one within the climb (a kerb on a floor)
        // takes its area: it can be stepped onto. Only one such step up per span below.
        bool previousWalkable = false;
        unsigned char previousArea = RC_NULL_AREA;
        int previousTop = 0;
        for (const rcSpan* sp = hf.spans[c]; sp; sp = sp->next) {
            unsigned char area = static_cast<unsigned char>(sp->area);
            const bool walkable = area != RC_NULL_AREA;
            if (!walkable && previousWalkable && std::abs(static_cast<int>(sp->smax) - previousTop) <= walkableClimb)
                area = previousArea;
            previousWalkable = walkable;
            previousArea = area;
            previousTop = static_cast<int>(sp->smax);
            _smin.push_back(static_cast<unsigned short>(sp->smin));
            _smax.push_back(static_cast<unsigned short>(sp->smax));
            _area.push_back(area);
        }
        // Span heights have 13 bits, so a single span's key never has the top bit.
        _key[static_cast<std::size_t>(c)] =
            static_cast<int>(_smin.size()) - first == 1
                ? static_cast<std::uint32_t>(_smin.back()) | static_cast<std::uint32_t>(_smax.back()) << 16
                : 0x80000000u | static_cast<std::uint32_t>(c);
    }
    _start[static_cast<std::size_t>(cells)] = static_cast<int>(_smin.size());
    const int* start = _start.data();
    const std::uint32_t* key = _key.data();
    const unsigned short* smin = _smin.data();
    const unsigned short* smax = _smax.data();
    unsigned char* area = _area.data();
    auto topOf = [&](int i, int end) { return i + 1 < end ? static_cast<int>(smin[i + 1]) : kOpenTop; };

    // Ledges and steep steps, then too little headroom: both only read the spans' heights, so
    // one pass does them.
    _uniform.assign(static_cast<std::size_t>(cells), 0);
    unsigned char* uniform = _uniform.data();
    int spanCount = 0;
    for (int z = 0; z < h; ++z)
        for (int x = 0; x < w; ++x) {
            const int c = x + z * w;
            const int end = start[c + 1];
            if (start[c] == end) continue;
            if (x > 0 && z > 0 && x + 1 < w && z + 1 < h && !(key[c] & 0x80000000u) && key[c - 1] == key[c] &&
                key[c + 1] == key[c] && key[c - w] == key[c] && key[c + w] == key[c] &&
                kOpenTop - smax[start[c]] > walkableHeight) {
                uniform[c] = 1;
                spanCount += area[start[c]] != RC_NULL_AREA ? 1 : 0;
                continue;
            }
            for (int i = start[c]; i < end; ++i) {
                const int bot = smax[i];
                const int top = topOf(i, end);
                if (area[i] != RC_NULL_AREA) {
                    int minh = kOpenTop;          // lowest drop to a neighbour floor
                    int asmin = bot, asmax = bot; // heights of the neighbour floors within the climb
                    for (int dir = 0; dir < 4; ++dir) {
                        const int nx = x + kDx[dir], nz = z + kDz[dir];
                        if (nx < 0 || nz < 0 || nx >= w || nz >= h) {
                            minh = std::min(minh, -walkableClimb - bot);
                            continue;
                        }
                        const int nc = nx + nz * w;
                        const int nb = start[nc], ne = start[nc + 1];
                        // The open space under the neighbour column's first span.
                        const int firstTop = nb < ne ? static_cast<int>(smin[nb]) : kOpenTop;
                        if (std::min(top, firstTop) - std::max(bot, -walkableClimb) > walkableHeight)
                            minh = std::min(minh, -walkableClimb - bot);
                        for (int k = nb; k < ne; ++k) {
                            const int nbot = smax[k];
                            const int ntop = topOf(k, ne);
                            if (std::min(top, ntop) - std::max(bot, nbot) > walkableHeight) {
                                minh = std::min(minh, nbot - bot);
                                if (std::abs(nbot - bot) <= walkableClimb) {
                                    asmin = std::min(asmin, nbot);
                                    asmax = std::max(asmax, nbot);
                                }
                            }
                        }
                    }
                    if (minh < -walkableClimb || asmax - asmin > walkableClimb) area[i] = RC_NULL_AREA;
                }
                if (top - bot <= walkableHeight) area[i] = RC_NULL_AREA;
                spanCount += area[i] != RC_NULL_AREA ? 1 : 0;
            }
        }

    chf.width = w;
    chf.height = h;
    chf.spanCount = spanCount;
    chf.walkableHeight = walkableHeight;
    chf.walkableClimb = walkableClimb;
    chf.maxRegions = 0;
    rcVcopy(chf.bmin, hf.bmin);
    rcVcopy(chf.bmax, hf.bmax);
    chf.bmax[1] += static_cast<float>(walkableHeight) * hf.ch;
    chf.cs = hf.cs;
    chf.ch = hf.ch;
    chf.cells = static_cast<rcCompactCell*>(rcAlloc(sizeof(rcCompactCell) * static_cast<std::size_t>(cells), RC_ALLOC_PERM));
    chf.spans = static_cast<rcCompactSpan*>(
        rcAlloc(sizeof(rcCompactSpan) * static_cast<std::size_t>(std::max(spanCount, 1)), RC_ALLOC_PERM));
    chf.areas = static_cast<unsigned char*>(rcAlloc(static_cast<std::size_t>(std::max(spanCount, 1)), RC_ALLOC_PERM));
    if (!chf.cells || !chf.spans || !chf.areas) return false;

    // The walkable spans, column by column: floor, headroom (capped at 255 cells), area.
    _cstart.resize(static_cast<std::size_t>(cells) + 1);
    _cy.resize(static_cast<std::size_t>(std::max(spanCount, 1)));
    _ch.resize(static_cast<std::size_t>(std::max(spanCount, 1)));
    int* cstart = _cstart.data();
    unsigned short* cy = _cy.data();
    unsigned char* ch = _ch.data();
    for (int c = 0, k = 0; c < cells; ++c) {
        cstart[c] = k;
        rcCompactCell& cell = chf.cells[c];
        const int b = start[c], end = start[c + 1];
        // A column without spans keeps index 0, as Recast leaves it.
        cell.index = b == end ? 0u : static_cast<unsigned int>(k);
        for (int i = b; i < end; ++i) {
            if (area[i] == RC_NULL_AREA) continue;
            cy[k] = smax[i];
            ch[k] = static_cast<unsigned char>(std::clamp(topOf(i, end) - static_cast<int>(smax[i]), 0, 0xff));
            chf.areas[k] = area[i];
            ++k;
        }
        cell.count = static_cast<unsigned int>(k - cstart[c]);
    }
    cstart[cells] = spanCount;

    // Neighbour links: the first span in the next column over with room for the agent
    // between the two and within the climb of this one.
    constexpr int kMaxLayers = RC_NOT_CONNECTED - 1;
    for (int z = 0; z < h; ++z)
        for (int x = 0; x < w; ++x) {
            const int c = x + z * w;
            // Inside a floor: the one span of each neighbour column, at the same height.
            if (uniform[c] && cstart[c + 1] - cstart[c] == 1 && ch[cstart[c]] >= walkableHeight &&
                cstart[c] - cstart[c - 1] == 1 && cstart[c + 2] - cstart[c + 1] == 1 &&
                cstart[c - w + 1] - cstart[c - w] == 1 && cstart[c + w + 1] - cstart[c + w] == 1) {
                rcCompactSpan& sp = chf.spans[cstart[c]];
                sp.y = cy[cstart[c]];
                sp.reg = 0;
                sp.con = 0;
                sp.h = ch[cstart[c]];
                continue;
            }
            for (int i = cstart[c]; i < cstart[c + 1]; ++i) {
                const int y = cy[i], yt = y + ch[i];
                unsigned int con = 0;
                for (int dir = 0; dir < 4; ++dir) {
                    int link = RC_NOT_CONNECTED;
                    const int nx = x + kDx[dir], nz = z + kDz[dir];
                    if (nx >= 0 && nz >= 0 && nx < w && nz < h) {
                        const int nc = nx + nz * w;
                        for (int k = cstart[nc]; k < cstart[nc + 1]; ++k) {
                            const int ny = cy[k];
                            if (std::min(yt, ny + ch[k]) - std::max(y, ny) >= walkableHeight &&
                                std::abs(ny - y) <= walkableClimb) {
                                const int layer = k - cstart[nc];
                                if (layer > kMaxLayers) continue;
                                link = layer;
                                break;
                            }
                        }
                    }
                    con |= static_cast<unsigned int>(link) << (dir * 6);
                }
                rcCompactSpan& sp = chf.spans[i];
                sp.y = static_cast<unsigned short>(y);
                sp.reg = 0;
                sp.con = con;
                sp.h = ch[i];
            }
        }
    return true;
}

// Recast's erosion for a radius of up to two cells. Recast takes a chamfer distance to the nearest edge span (2 a side step, 3 a
// diagonal one, in two sweeps) and erodes below twice the radius; below 4 that can only come
// from an edge span itself, a side neighbour, or a diagonal reached over a side neighbour the
// way the sweeps reach it; no longer path adds up to less.
void NavVoxelFilter::Erode(int radius, rcCompactHeightfield& chf) {
    const int w = chf.width, h = chf.height;
    const int* cstart = _cstart.data();   // where FilterAndCompact put each column's spans
    _edge.assign(static_cast<std::size_t>(chf.spanCount), 0);
    unsigned char* isEdge = _edge.data();
    const int step[4] = {-1, w, 1, -w};
    auto neighbour = [&](int c, unsigned int con, int dir) {
        return cstart[c + step[dir]] + static_cast<int>((con >> (dir * 6)) & 0x3f);
    };
    for (int z = 0; z < h; ++z)
        for (int x = 0; x < w; ++x) {
            const int c = x + z * w;
            for (int i = cstart[c], ni = cstart[c + 1]; i < ni; ++i) {
                if (chf.areas[i] == RC_NULL_AREA) {
                    isEdge[i] = 1;
                    continue;
                }
                const unsigned int con = chf.spans[i].con;
                bool all = true;
                for (int dir = 0; dir < 4 && all; ++dir)
                    all = ((con >> (dir * 6)) & 0x3f) != RC_NOT_CONNECTED && chf.areas[neighbour(c, con, dir)] != RC_NULL_AREA;
                if (!all) isEdge[i] = 1;
            }
        }
    if (radius <= 0) return;
    // The diagonal each sweep reaches through a side neighbour: (-1,-1) over (-1,0), (-1,1)
    // over (0,1), (1,1) over (1,0), (1,-1) over (0,-1).
    static constexpr int kTurn[4] = {3, 0, 1, 2};
    for (int z = 0; z < h; ++z)
        for (int x = 0; x < w; ++x) {
            const int c = x + z * w;
            for (int i = cstart[c], ni = cstart[c + 1]; i < ni; ++i) {
                bool erode = isEdge[i] != 0;
                if (!erode && radius >= 2) {
                    // Not an edge: connected all round.
                    const unsigned int con = chf.spans[i].con;
                    for (int dir = 0; dir < 4 && !erode; ++dir) {
                        const int ai = neighbour(c, con, dir);
                        if (isEdge[ai]) {
                            erode = true;
                            break;
                        }
                        const int turn = kTurn[dir];
                        const unsigned int acon = chf.spans[ai].con;
                        erode = ((acon >> (turn * 6)) & 0x3f) != RC_NOT_CONNECTED && isEdge[neighbour(c + step[dir], acon, turn)];
                    }
                }
                if (erode) chf.areas[i] = RC_NULL_AREA;
            }
        }
}

} // namespace br
