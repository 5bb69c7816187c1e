#include "platform/navigation/NavVoxelFilter.h"

#include <Recast.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace br {

namespace {

constexpr int kOpenTop = 0xffff;   // the top of a column's last span: open sky
constexpr int kDx[4] = {-1, 0, 1, 0}, kDz[4] = {0, 1, 0, -1};

}   // namespace

bool NavVoxelFilter::FilterAndCompact(const rcHeightfield& hf, int walkableHeight, int walkableClimb,
                                      rcCompactHeightfield& chf) {
    const int w = hf.width, h = hf.height, cells = w * h;
    chf.width = w;
    chf.height = h;
    chf.walkableHeight = walkableHeight;
    chf.walkableClimb = walkableClimb;
    chf.maxRegions = 0;
    rcVcopy(chf.bmin, hf.bmin);
    rcVcopy(chf.bmax, hf.bmax);
    chf.bmax[1] += static_cast<float>(walkableHeight) * hf.ch;
    chf.cs = hf.cs;
    chf.ch = hf.ch;
    // The arrays of the field this filter filled last time serve again while they are large
    // enough.
    if (&chf != _field || chf.cells != _fieldCells) {
        _cellCapacity = 0;
        _spanCapacity = 0;
    }
    _field = &chf;
    if (cells > _cellCapacity) {
        rcFree(chf.cells);
        chf.cells = static_cast<rcCompactCell*>(
            rcAlloc(sizeof(rcCompactCell) * static_cast<std::size_t>(cells), RC_ALLOC_PERM));
        _cellCapacity = chf.cells ? cells : 0;
    }
    _fieldCells = chf.cells;
    if (!chf.cells) return false;

    _start.resize(static_cast<std::size_t>(cells) + 1);
    _key.resize(static_cast<std::size_t>(cells));
    _uniform.resize(static_cast<std::size_t>(cells));
    _cstart.resize(static_cast<std::size_t>(cells) + 1);
    _rowLo.resize(static_cast<std::size_t>(h));
    _rowHi.resize(static_cast<std::size_t>(h));
    int* start = _start.data();
    std::uint32_t* key = _key.data();
    unsigned char* uniform = _uniform.data();
    int* cstart = _cstart.data();

    // Every span of the heightfield comes from one of its pools: room for that many spans,
    // flat and compact, up front, and more only if some did not. The compact spans are
    // written in place, and there are no more of them than spans.
    std::size_t room = 1;
    for (const rcSpanPool* pool = hf.pools; pool; pool = pool->next) room += RC_SPANS_PER_POOL;
    unsigned short *smin = nullptr, *smax = nullptr, *cy = nullptr;
    unsigned char *area = nullptr, *ch = nullptr, *careas = nullptr;
    rcCompactSpan* cspans = nullptr;
    std::size_t capacity = 0;
    int n = 0;   // flat spans so far
    int m = 0;   // compact spans so far
    auto fit = [&](std::size_t need) {
        if (need > _smin.size()) {
            const std::size_t more = std::max(need, _smin.size() * 2);
            _smin.resize(more);
            _smax.resize(more);
            _area.resize(more);
            _cy.resize(more);   // floors and headroom again, packed, for the links
            _ch.resize(more);
        }
        if (need > static_cast<std::size_t>(_spanCapacity) || !chf.spans || !chf.areas) {
            const std::size_t more = std::max(need, _smin.size());
            auto* spans = static_cast<rcCompactSpan*>(rcAlloc(sizeof(rcCompactSpan) * more, RC_ALLOC_PERM));
            auto* areas = static_cast<unsigned char*>(rcAlloc(more, RC_ALLOC_PERM));
            if (!spans || !areas) {
                rcFree(spans);
                rcFree(areas);
                return false;
            }
            if (m > 0) {
                std::memcpy(spans, chf.spans, sizeof(rcCompactSpan) * static_cast<std::size_t>(m));
                std::memcpy(areas, chf.areas, static_cast<std::size_t>(m));
            }
            rcFree(chf.spans);
            rcFree(chf.areas);
            chf.spans = spans;
            chf.areas = areas;
            _spanCapacity = static_cast<int>(more);
        }
        smin = _smin.data();
        smax = _smax.data();
        area = _area.data();
        cy = _cy.data();
        ch = _ch.data();
        cspans = chf.spans;
        careas = chf.areas;
        capacity = std::min(_smin.size(), static_cast<std::size_t>(_spanCapacity));
        return true;
    };
    if (!fit(room)) return false;

    // The heightfield's lists into flat arrays, with each column's key: its one span as a
    // number, unique when it has not one.
    auto flatten = [&](int z) {
        int lo = w, hi = -1;
        for (int c = z * w, ce = c + w; c < ce; ++c) {
            const int first = n;
            start[c] = first;
            const rcSpan* sp = hf.spans[c];
            if (sp) {
                lo = std::min(lo, c - z * w);
                hi = c - z * w;
            }
            // A walkable span just above a walkable one within the climb (a kerb on a floor)
            // takes its area: it can be stepped onto. Only one such step up per span below.
            bool previousWalkable = false;
            unsigned char previousArea = RC_NULL_AREA;
            int previousTop = 0;
            for (; sp; sp = sp->next) {
                if (static_cast<std::size_t>(n) == capacity && !fit(capacity + 1)) return false;
                unsigned char a = static_cast<unsigned char>(sp->area);
                const int top = static_cast<int>(sp->smax);
                const bool walkable = a != RC_NULL_AREA;
                if (!walkable && previousWalkable && std::abs(top - previousTop) <= walkableClimb) a = previousArea;
                previousWalkable = walkable;
                previousArea = a;
                previousTop = top;
                smin[n] = static_cast<unsigned short>(sp->smin);
                smax[n] = static_cast<unsigned short>(top);
                area[n] = a;
                ++n;
            }
            // Span heights have 13 bits, so a single span's key never has the top bit.
            key[c] = n - first == 1
                ? static_cast<std::uint32_t>(smin[first]) | static_cast<std::uint32_t>(smax[first]) << 16
                : 0x80000000u | static_cast<std::uint32_t>(c);
        }
        start[(z + 1) * w] = n;
        _rowLo[static_cast<std::size_t>(z)] = lo;
        _rowHi[static_cast<std::size_t>(z)] = hi;
        return true;
    };

    // Ledges and steep steps, then too little headroom (both only read the spans' heights),
    // then the walkable spans that are left go into the compact field: floor, headroom capped
    // at 255 cells, area.
    auto topOf = [&](int i, int end) { return i + 1 < end ? static_cast<int>(smin[i + 1]) : kOpenTop; };
    auto filter = [&](int z) {
        // The columns before and after the row's first and last with spans are empty.
        const int lo = _rowLo[static_cast<std::size_t>(z)], hi = _rowHi[static_cast<std::size_t>(z)];
        const int row = z * w;
        std::memset(chf.cells + row, 0, sizeof(rcCompactCell) * static_cast<std::size_t>(w));
        std::memset(uniform + row, 0, static_cast<std::size_t>(w));
        std::fill(cstart + row, cstart + row + std::min(lo, w), m);
        for (int x = lo; x <= hi; ++x) {
            const int c = x + z * w;
            const int b = start[c], end = start[c + 1];
            cstart[c] = m;
            // A column without spans keeps index 0, as Recast leaves it.
            if (b == end) continue;
            const bool inside = x > 0 && z > 0 && x + 1 < w && z + 1 < h;
            if (inside && !(key[c] & 0x80000000u) && key[c - 1] == key[c] && key[c + 1] == key[c] &&
                key[c - w] == key[c] && key[c + w] == key[c] && kOpenTop - smax[b] > walkableHeight) {
                // Inside a floor: the same one span all round, which no filter changes.
                uniform[c] = 1;
            } else if (inside && end - b == 1 && !((key[c - 1] | key[c + 1] | key[c - w] | key[c + w]) & 0x80000000u)) {
                // One span here and one in each column around (a ramp, a floor's edge): the
                // same tests with a line per neighbour. Both tops are open sky.
                const int bot = smax[b];
                if (area[b] != RC_NULL_AREA) {
                    int minh = kOpenTop, asmin = bot, asmax = bot;
                    for (const int nc : {c - 1, c + w, c + 1, c - w}) {
                        const int k = start[nc];
                        const int nbot = smax[k];
                        if (static_cast<int>(smin[k]) - bot > walkableHeight)
                            minh = std::min(minh, -walkableClimb - bot);
                        minh = std::min(minh, nbot - bot);
                        if (std::abs(nbot - bot) <= walkableClimb) {
                            asmin = std::min(asmin, nbot);
                            asmax = std::max(asmax, nbot);
                        }
                    }
                    if (minh < -walkableClimb || asmax - asmin > walkableClimb) area[b] = RC_NULL_AREA;
                }
                if (kOpenTop - bot <= walkableHeight) area[b] = RC_NULL_AREA;
            } else {
                for (int i = b; i < end; ++i) {
                    const int bot = smax[i];
                    const int top = topOf(i, end);
                    if (area[i] != RC_NULL_AREA) {
                        int minh = kOpenTop;            // lowest drop to a neighbour floor
                        int asmin = bot, asmax = bot;   // heights of the neighbour floors within the climb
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
                }
            }
            for (int i = b; i < end; ++i) {
                if (area[i] == RC_NULL_AREA) continue;
                const unsigned short y = smax[i];
                const auto headroom =
                    static_cast<unsigned char>(std::clamp(topOf(i, end) - static_cast<int>(y), 0, 0xff));
                cy[m] = y;
                ch[m] = headroom;
                cspans[m] = rcCompactSpan{y, 0, 0, headroom};   // linked below
                careas[m] = area[i];
                ++m;
            }
            chf.cells[c] =
                rcCompactCell{static_cast<unsigned int>(cstart[c]), static_cast<unsigned int>(m - cstart[c])};
        }
        if (hi >= lo) std::fill(cstart + row + hi + 1, cstart + row + w, m);
        cstart[(z + 1) * w] = m;
    };

    // Neighbour links: the first span in the next column over with room for the agent
    // between the two and within the climb of this one.
    constexpr int kMaxLayers = RC_NOT_CONNECTED - 1;
    auto link = [&](int z) {
        for (int x = _rowLo[static_cast<std::size_t>(z)], xe = _rowHi[static_cast<std::size_t>(z)]; x <= xe; ++x) {
            const int c = x + z * w;
            // Inside a floor: the one span of each neighbour column, at the same height.
            if (uniform[c] && cstart[c + 1] - cstart[c] == 1 && ch[cstart[c]] >= walkableHeight &&
                cstart[c] - cstart[c - 1] == 1 && cstart[c + 2] - cstart[c + 1] == 1 &&
                cstart[c - w + 1] - cstart[c - w] == 1 && cstart[c + w + 1] - cstart[c + w] == 1)
                continue;   // linked to layer 0 all round, as written
            for (int i = cstart[c]; i < cstart[c + 1]; ++i) {
                const int y = cy[i], yt = y + ch[i];
                unsigned int con = 0;
                for (int dir = 0; dir < 4; ++dir) {
                    int layer = RC_NOT_CONNECTED;
                    const int nx = x + kDx[dir], nz = z + kDz[dir];
                    if (nx >= 0 && nz >= 0 && nx < w && nz < h) {
                        const int nc = nx + nz * w;
                        for (int k = cstart[nc]; k < cstart[nc + 1]; ++k) {
                            const int ny = cy[k];
                            if (std::min(yt, ny + ch[k]) - std::max(y, ny) >= walkableHeight &&
                                std::abs(ny - y) <= walkableClimb) {
                                if (k - cstart[nc] > kMaxLayers) continue;
                                layer = k - cstart[nc];
                                break;
                            }
                        }
                    }
                    con |= static_cast<unsigned int>(layer) << (dir * 6);
                }
                cspans[i].con = con;
            }
        }
    };

    // One sweep down the rows, three rows apart: copy out row r, filter and compact row r - 1
    // (which reads rows r - 2 to r), link row r - 2 (which reads the compact rows around it).
    // The rows at work stay in the cache.
    for (int r = 0; r < h + 2; ++r) {
        if (r < h && !flatten(r)) return false;
        if (r >= 1 && r - 1 < h) filter(r - 1);
        if (r >= 2) link(r - 2);
    }
    if (h == 0) cstart[0] = 0;
    chf.spanCount = m;
    return true;
}

void NavVoxelFilter::Erode(int radius, rcCompactHeightfield& chf) {
    const int w = chf.width, h = chf.height;
    const int* cstart = _cstart.data();   // where FilterAndCompact put each column's spans
    _edge.assign(static_cast<std::size_t>(chf.spanCount), 0);
    unsigned char* isEdge = _edge.data();
    // Per column: its one span is inside (0) or at an edge (1); 2 when it has not one span.
    constexpr unsigned char kInside = 0, kEdge = 1, kNotOne = 2;
    _columnEdge.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kNotOne);
    unsigned char* columnEdge = _columnEdge.data();
    const int step[4] = {-1, w, 1, -w};
    auto neighbour = [&](int c, unsigned int con, int dir) {
        return cstart[c + step[dir]] + static_cast<int>((con >> (dir * 6)) & 0x3f);
    };
    for (int z = 0; z < h; ++z)
        for (int x = _rowLo[static_cast<std::size_t>(z)], xe = _rowHi[static_cast<std::size_t>(z)]; x <= xe; ++x) {
            const int c = x + z * w;
            for (int i = cstart[c], ni = cstart[c + 1]; i < ni; ++i) {
                bool edge = chf.areas[i] == RC_NULL_AREA;
                const unsigned int con = chf.spans[i].con;
                for (int dir = 0; dir < 4 && !edge; ++dir)
                    edge = ((con >> (dir * 6)) & 0x3f) == RC_NOT_CONNECTED ||
                        chf.areas[neighbour(c, con, dir)] == RC_NULL_AREA;
                isEdge[i] = edge ? 1 : 0;
            }
            if (cstart[c + 1] - cstart[c] == 1) columnEdge[c] = isEdge[cstart[c]] ? kEdge : kInside;
        }
    if (radius <= 0) return;
    // The diagonal each sweep reaches through a side neighbour: (-1,-1) over (-1,0), (-1,1)
    // over (0,1), (1,1) over (1,0), (1,-1) over (0,-1).
    static constexpr int kTurn[4] = {3, 0, 1, 2};
    for (int z = 0; z < h; ++z)
        for (int x = _rowLo[static_cast<std::size_t>(z)], xe = _rowHi[static_cast<std::size_t>(z)]; x <= xe; ++x) {
            const int c = x + z * w;
            if (radius >= 2 && columnEdge[c] != kNotOne && x > 0 && z > 0 && x + 1 < w && z + 1 < h) {
                // One span here and in the eight columns around: a span inside is linked to
                // each side neighbour's one span, and through those (inside too, or it is
                // eroded already) to each diagonal's. The nine decide.
                unsigned char any = 0;
                for (int dz = -w; dz <= w; dz += w)
                    for (int dx = -1; dx <= 1; ++dx) any |= columnEdge[c + dz + dx];
                if (!(any & kNotOne)) {
                    if (any) chf.areas[cstart[c]] = RC_NULL_AREA;
                    continue;
                }
            }
            for (int i = cstart[c], ni = cstart[c + 1]; i < ni; ++i) {
                bool erode = isEdge[i] != 0;
                if (!erode && radius >= 2) {
                    // Not an edge: linked all round.
                    const unsigned int con = chf.spans[i].con;
                    for (int dir = 0; dir < 4 && !erode; ++dir) {
                        const int ai = neighbour(c, con, dir);
                        if (isEdge[ai]) {
                            erode = true;
                            break;
                        }
                        const int turn = kTurn[dir];
                        const unsigned int acon = chf.spans[ai].con;
                        erode = ((acon >> (turn * 6)) & 0x3f) != RC_NOT_CONNECTED &&
                            isEdge[neighbour(c + step[dir], acon, turn)];
                    }
                }
                if (erode) chf.areas[i] = RC_NULL_AREA;
            }
        }
}

}   // namespace br
