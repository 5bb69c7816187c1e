#include "platform/physics/Broadphase.h"

#include <algorithm>
#include <limits>

namespace br {

namespace {

// How far a leaf reaches beyond its object's bounds, so that resting and slightly moving
// objects keep their place in the tree (Bullet's own tree uses the same).
constexpr float kMargin = 0.05f;
// Splits below this depth of a rebuild are halves instead of the heuristic's choice.
constexpr int kMaxHeuristicDepth = 24;
// A moving leaf reaches this many of its last moves ahead, for moves shorter than the limit.
constexpr float kPredict = 4.0f;
constexpr float kMaxPredict = 1.0f;

bool Overlaps(const btVector3& aLo, const btVector3& aHi, const btVector3& bLo, const btVector3& bHi) {
    return aLo.x() <= bHi.x() && bLo.x() <= aHi.x() && aLo.y() <= bHi.y() && bLo.y() <= aHi.y() && aLo.z() <= bHi.z() &&
           bLo.z() <= aHi.z();
}

bool Contains(const btVector3& lo, const btVector3& hi, const btVector3& innerLo, const btVector3& innerHi) {
    return lo.x() <= innerLo.x() && lo.y() <= innerLo.y() && lo.z() <= innerLo.z() && innerHi.x() <= hi.x() &&
           innerHi.y() <= hi.y() && innerHi.z() <= hi.z();
}

float Area(const btVector3& lo, const btVector3& hi) {
    const btVector3 d = hi - lo;
    return d.x() * d.y() + d.y() * d.z() + d.z() * d.x();
}

float AreaOfUnion(const btVector3& aLo, const btVector3& aHi, const btVector3& bLo, const btVector3& bHi) {
    btVector3 lo = aLo, hi = aHi;
    lo.setMin(bLo);
    hi.setMax(bHi);
    return Area(lo, hi);
}

} // namespace

Broadphase::Broadphase() {
    _proxies.reserve(1024);
    _freeProxies.reserve(1024);
    _queued.reserve(1024);
    _nodes.reserve(2048);
}

Broadphase::~Broadphase() = default;

// ---- proxies ----------------------------------------------------------------------------------

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int, void* userPtr,
                                           int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) {
    Proxy* p;
    if (!_freeProxies.empty()) {
        p = _freeProxies.back();
        _freeProxies.pop_back();
    } else {
        _proxies.push_back(std::make_unique<Proxy>());
        p = _proxies.back().get();
        // Room for every proxy in both lists, so releasing or queueing one never allocates.
        if (_freeProxies.capacity() < _proxies.size()) _freeProxies.reserve(2 * _proxies.size());
        if (_queued.capacity() < _proxies.size()) _queued.reserve(2 * _proxies.size());
    }
    // The pair cache tells proxies apart by this id, and puts the older one of a pair first:
    // a contact's first object is the one that entered the world first, as in Bullet's own
    // broadphase, and the game's handlers run in that order.
    if (_lastUid == std::numeric_limits<int>::max()) Renumber(dispatcher);
    p->m_uniqueId = ++_lastUid;
    p->m_clientObject = userPtr;
    p->m_collisionFilterGroup = collisionFilterGroup;
    p->m_collisionFilterMask = collisionFilterMask;
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    const int leaf = AllocateNode();
    Node& n = _nodes[leaf];
    // Exact at first: most objects never move, and grown leaves of scenery would only pair
    // more of it with what passes by.
    n.lo = aabbMin;
    n.hi = aabbMax;
    n.left = n.right = kNull;
    n.height = 0;
    n.proxy = p;
    p->leaf = leaf;
    InsertLeaf(leaf);
    ++_liveProxies;
    Queue(*p);
    return p;
}

// Ids run out after some two billion entries: number the live proxies again from 1 in the
// same order. The pair cache hashes by id, so its pairs go and are looked for anew at the
// next pair update (contacts already touching stay so for the world, which keys them by
// collider).
void Broadphase::Renumber(btDispatcher* dispatcher) {
    struct All : btOverlapCallback {
        bool processOverlap(btBroadphasePair&) override { return true; }
    } all;
    _pairs.processAllOverlappingPairs(&all, dispatcher);
    _scratch.clear();
    for (int i = 0; i < static_cast<int>(_nodes.size()); ++i)
        if (_nodes[i].height == 0 && _nodes[i].proxy) _scratch.push_back(i);
    std::sort(_scratch.begin(), _scratch.end(),
              [&](int x, int y) { return _nodes[x].proxy->m_uniqueId < _nodes[y].proxy->m_uniqueId; });
    _lastUid = 0;
    for (int leaf : _scratch) {
        Proxy& p = *_nodes[leaf].proxy;
        p.m_uniqueId = ++_lastUid;
        Queue(p);
    }
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    Proxy& p = static_cast<Proxy&>(*proxy);
    _pairs.removeOverlappingPairsContainingProxy(&p, dispatcher);
    RemoveLeaf(p.leaf);
    FreeNode(p.leaf);
    p.leaf = kNull;
    p.m_clientObject = nullptr;
    _freeProxies.push_back(&p);
    --_liveProxies;
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher*) {
    Proxy& p = static_cast<Proxy&>(*proxy);
    const btVector3 moved = (aabbMin + aabbMax - p.m_aabbMin - p.m_aabbMax) * 0.5f;
    p.m_aabbMin = aabbMin;
    p.m_aabbMax = aabbMax;
    if (Contains(_nodes[p.leaf].lo, _nodes[p.leaf].hi, aabbMin, aabbMax)) return;
    RemoveLeaf(p.leaf);
    Node& n = _nodes[p.leaf];
    n.lo = aabbMin - btVector3(kMargin, kMargin, kMargin);
    n.hi = aabbMax + btVector3(kMargin, kMargin, kMargin);
    // Reaching ahead along the last move keeps a walking racer in its leaf for a few steps;
    // a teleport (a brick laid on a point) gets no such reach.
    const btVector3 ahead = moved * kPredict;
    if (ahead.length2() < kMaxPredict * kMaxPredict)
        for (int i = 0; i < 3; ++i) (ahead[i] < 0.0f ? n.lo[i] : n.hi[i]) += ahead[i];
    InsertLeaf(p.leaf);
    Queue(p);
    _pairsStale = true;
}

void Broadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void Broadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    if (_root == kNull) {
        aabbMin = aabbMax = btVector3(0, 0, 0);
        return;
    }
    aabbMin = _nodes[_root].lo;
    aabbMax = _nodes[_root].hi;
}

// ---- pairs ------------------------------------------------------------------------------------

void Broadphase::AddPairsOf(Proxy& proxy) {
    const btVector3 lo = _nodes[proxy.leaf].lo;
    const btVector3 hi = _nodes[proxy.leaf].hi;
    auto test = [&](const Node& n) { return Overlaps(n.lo, n.hi, lo, hi); };
    auto visit = [&](Proxy& other) {
        if (&other != &proxy) _pairs.addOverlappingPair(&proxy, &other);
    };
    if (_root != kNull) Walk(_root, test, visit);
}

void Broadphase::Queue(Proxy& proxy) {
    if (proxy.queued) return;
    proxy.queued = true;
    _queued.push_back(&proxy);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    if (_pairsStale) RemoveParted(dispatcher);
    // A proxy released since it was queued has no leaf, unless it was taken again meanwhile.
    for (Proxy* p : _queued) {
        p->queued = false;
        if (p->leaf != kNull) AddPairsOf(*p);
    }
    _queued.clear();
}

void Broadphase::RemoveParted(btDispatcher* dispatcher) {
    _pairsStale = false;
    struct Parted : btOverlapCallback {
        explicit Parted(const std::vector<Node>& n) : nodes(n) {}
        bool processOverlap(btBroadphasePair& pair) override {
            const Node& a = nodes[static_cast<Proxy*>(pair.m_pProxy0)->leaf];
            const Node& b = nodes[static_cast<Proxy*>(pair.m_pProxy1)->leaf];
            return !Overlaps(a.lo, a.hi, b.lo, b.hi);
        }
        const std::vector<Node>& nodes;
    };
    Parted parted(_nodes);
    _pairs.processAllOverlappingPairs(&parted, dispatcher);
}

// ---- queries ----------------------------------------------------------------------------------

template <class Test, class Visit>
void Broadphase::Walk(int node, Test& test, Visit& visit) const {
    // Depth first on a small stack; the tree is balanced, so only a tree of astronomical size
    // would go deeper, and that part is walked by recursion.
    constexpr int kDepth = 64;
    int stack[kDepth];
    int top = 0;
    stack[top++] = node;
    while (top > 0) {
        const Node& n = _nodes[stack[--top]];
        if (!test(n)) continue;
        if (n.left == kNull) {
            visit(*n.proxy);
        } else if (top + 2 <= kDepth) {
            stack[top++] = n.right;
            stack[top++] = n.left;
        } else {
            Walk(n.left, test, visit);
            Walk(n.right, test, visit);
        }
    }
}

void Broadphase::rayTest(const btVector3& rayFrom, const btVector3&, btBroadphaseRayCallback& callback,
                         const btVector3& aabbMin, const btVector3& aabbMax) {
    if (_root == kNull) return;
    // Slabs of each box grown by the swept box, crossed between 0 and the callback's reach.
    // Nodes are tested as stored; a leaf that passes is tested again on its exact bounds.
    const btVector3& inverse = callback.m_rayDirectionInverse;
    auto crosses = [&](const btVector3& boxLo, const btVector3& boxHi) {
        const btVector3 lo = boxLo - aabbMax - rayFrom;
        const btVector3 hi = boxHi - aabbMin - rayFrom;
        float enter = 0.0f;
        float exit = callback.m_lambda_max;
        for (int i = 0; i < 3; ++i) {
            const float t0 = (callback.m_signs[i] ? hi[i] : lo[i]) * inverse[i];
            const float t1 = (callback.m_signs[i] ? lo[i] : hi[i]) * inverse[i];
            enter = std::max(enter, t0);
            exit = std::min(exit, t1);
        }
        return enter <= exit;
    };
    auto test = [&](const Node& n) { return crosses(n.lo, n.hi); };
    auto visit = [&](Proxy& p) {
        if (crosses(p.m_aabbMin, p.m_aabbMax)) callback.process(&p);
    };
    Walk(_root, test, visit);
}

void Broadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    if (_root == kNull) return;
    auto test = [&](const Node& n) { return Overlaps(n.lo, n.hi, aabbMin, aabbMax); };
    auto visit = [&](Proxy& p) {
        if (Overlaps(p.m_aabbMin, p.m_aabbMax, aabbMin, aabbMax)) callback.process(&p);
    };
    Walk(_root, test, visit);
}

// ---- the tree ---------------------------------------------------------------------------------

int Broadphase::AllocateNode() {
    if (_freeNode == kNull) {
        _nodes.emplace_back();
        return static_cast<int>(_nodes.size()) - 1;
    }
    const int node = _freeNode;
    _freeNode = _nodes[node].parent;
    _nodes[node] = Node{};
    return node;
}

void Broadphase::FreeNode(int node) {
    Node& n = _nodes[node];
    n.parent = _freeNode;
    n.left = n.right = kNull;
    n.height = -1;
    n.proxy = nullptr;
    _freeNode = node;
}

int Broadphase::Height() const { return _root == kNull ? 0 : _nodes[_root].height; }

void Broadphase::Refit(int node) {
    Node& n = _nodes[node];
    const Node& l = _nodes[n.left];
    const Node& r = _nodes[n.right];
    n.height = 1 + std::max(l.height, r.height);
    n.lo = l.lo;
    n.lo.setMin(r.lo);
    n.hi = l.hi;
    n.hi.setMax(r.hi);
}

void Broadphase::RefitUp(int node) {
    while (node != kNull) {
        const int was = node;
        node = Balance(node);
        Node& n = _nodes[node];
        const btVector3 lo = n.lo, hi = n.hi;
        const int height = n.height;
        Refit(node);
        // Unchanged and not turned: nothing above depends on anything else.
        if (node == was && n.height == height && n.lo == lo && n.hi == hi) return;
        node = n.parent;
    }
}

void Broadphase::InsertLeaf(int leaf) {
    _nodes[leaf].parent = kNull;
    if (_root == kNull) {
        _root = leaf;
        return;
    }
    const btVector3 lo = _nodes[leaf].lo;
    const btVector3 hi = _nodes[leaf].hi;
    // Down the tree towards the sibling that grows the total surface least.
    int index = _root;
    while (_nodes[index].left != kNull) {
        const Node& n = _nodes[index];
        const float area = Area(n.lo, n.hi);
        const float combined = AreaOfUnion(n.lo, n.hi, lo, hi);
        const float here = 2.0f * combined;            // a new parent of this node and the leaf
        const float inherited = 2.0f * (combined - area);   // what every node below adds above
        auto descend = [&](int child) {
            const Node& c = _nodes[child];
            const float grown = AreaOfUnion(c.lo, c.hi, lo, hi);
            return (c.left == kNull ? grown : grown - Area(c.lo, c.hi)) + inherited;
        };
        const float toLeft = descend(n.left);
        const float toRight = descend(n.right);
        if (here < toLeft && here < toRight) break;
        index = toLeft < toRight ? n.left : n.right;
    }
    const int sibling = index;
    const int oldParent = _nodes[sibling].parent;
    const int parent = AllocateNode();
    Node& p = _nodes[parent];
    p.parent = oldParent;
    p.left = sibling;
    p.right = leaf;
    _nodes[sibling].parent = parent;
    _nodes[leaf].parent = parent;
    if (oldParent == kNull) {
        _root = parent;
    } else {
        Node& op = _nodes[oldParent];
        (op.left == sibling ? op.left : op.right) = parent;
    }
    RefitUp(parent);
}

void Broadphase::RemoveLeaf(int leaf) {
    if (leaf == _root) {
        _root = kNull;
        return;
    }
    const int parent = _nodes[leaf].parent;
    const int grand = _nodes[parent].parent;
    const int sibling = _nodes[parent].left == leaf ? _nodes[parent].right : _nodes[parent].left;
    _nodes[leaf].parent = kNull;
    _nodes[sibling].parent = grand;
    FreeNode(parent);
    if (grand == kNull) {
        _root = sibling;
        return;
    }
    Node& g = _nodes[grand];
    (g.left == parent ? g.left : g.right) = sibling;
    RefitUp(grand);
}

int Broadphase::Balance(int node) {
    const Node& a = _nodes[node];
    if (a.left == kNull || a.height < 2) return node;
    const int balance = _nodes[a.right].height - _nodes[a.left].height;
    if (balance > 1) return Rotate(node, a.right, true);
    if (balance < -1) return Rotate(node, a.left, false);
    return node;
}

// The taller child `up` takes the node's place; the node keeps its other child and the
// shorter of up's children, up keeps the taller one.
int Broadphase::Rotate(int node, int up, bool upIsRight) {
    const int f = _nodes[up].left;
    const int g = _nodes[up].right;
    const int tall = _nodes[f].height > _nodes[g].height ? f : g;
    const int shorter = tall == f ? g : f;
    Node& a = _nodes[node];
    Node& u = _nodes[up];
    u.parent = a.parent;
    if (u.parent == kNull) {
        _root = up;
    } else {
        Node& p = _nodes[u.parent];
        (p.left == node ? p.left : p.right) = up;
    }
    a.parent = up;
    u.left = node;
    u.right = tall;
    (upIsRight ? a.right : a.left) = shorter;
    _nodes[shorter].parent = node;
    Refit(node);
    Refit(up);
    return up;
}

void Broadphase::Optimize() {
    if (_root == kNull) return;
    _scratch.clear();
    for (int i = 0; i < static_cast<int>(_nodes.size()); ++i) {
        const Node& n = _nodes[i];
        if (n.height < 0) continue;   // already free
        if (n.left == kNull) _scratch.push_back(i);
        else FreeNode(i);
    }
    _root = Build(_scratch.data(), static_cast<int>(_scratch.size()), 0);
    _nodes[_root].parent = kNull;
}

// Top down, each set split where the surface area heuristic says (leaves binned by their
// centres along each axis): big floors end up apart from the bricks lying on them, so rays
// and sweeps near the ground do not wade through every brick's node. The nodes come from
// those just freed, so the pool does not grow.
int Broadphase::Build(int* leaves, int count, int depth) {
    if (count == 1) return leaves[0];
    auto centre = [&](int leaf) { return (_nodes[leaf].lo + _nodes[leaf].hi) * 0.5f; };
    btVector3 lo = centre(leaves[0]), hi = lo;
    for (int i = 1; i < count; ++i) {
        const btVector3 c = centre(leaves[i]);
        lo.setMin(c);
        hi.setMax(c);
    }
    constexpr int kBins = 12;
    struct Bin {
        btVector3 lo{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
        btVector3 hi{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
        int count = 0;
    };
    int bestAxis = -1;
    int bestSplit = 0;   // bins [0, bestSplit) go left
    float bestCost = BT_LARGE_FLOAT;
    // Deep down (a run of lopsided splits) plain halves keep the tree's height in bounds.
    for (int axis = 0; axis < 3 && depth < kMaxHeuristicDepth; ++axis) {
        const float extent = hi[axis] - lo[axis];
        if (!(extent > 1e-6f)) continue;
        Bin bins[kBins];
        for (int i = 0; i < count; ++i) {
            const Node& n = _nodes[leaves[i]];
            const int b = std::min(kBins - 1, static_cast<int>((centre(leaves[i])[axis] - lo[axis]) / extent * kBins));
            bins[b].lo.setMin(n.lo);
            bins[b].hi.setMax(n.hi);
            ++bins[b].count;
        }
        // Areas of everything right of each split, then a sweep from the left.
        float rightArea[kBins];
        int rightCount[kBins];
        Bin acc;
        for (int b = kBins - 1; b > 0; --b) {
            acc.lo.setMin(bins[b].lo);
            acc.hi.setMax(bins[b].hi);
            acc.count += bins[b].count;
            rightArea[b] = acc.count ? Area(acc.lo, acc.hi) : 0.0f;
            rightCount[b] = acc.count;
        }
        acc = Bin{};
        for (int split = 1; split < kBins; ++split) {
            acc.lo.setMin(bins[split - 1].lo);
            acc.hi.setMax(bins[split - 1].hi);
            acc.count += bins[split - 1].count;
            if (acc.count == 0 || rightCount[split] == 0) continue;
            const float cost = Area(acc.lo, acc.hi) * acc.count + rightArea[split] * rightCount[split];
            if (cost < bestCost) {
                bestCost = cost;
                bestAxis = axis;
                bestSplit = split;
            }
        }
    }
    int half = count / 2;
    if (bestAxis >= 0) {
        const float extent = hi[bestAxis] - lo[bestAxis];
        int* mid = std::partition(leaves, leaves + count, [&](int leaf) {
            return std::min(kBins - 1, static_cast<int>((centre(leaf)[bestAxis] - lo[bestAxis]) / extent * kBins)) < bestSplit;
        });
        half = static_cast<int>(mid - leaves);
    }
    if (half == 0 || half == count) {
        half = count / 2;
        const int axis = (hi - lo).maxAxis();
        std::nth_element(leaves, leaves + half, leaves + count,
                         [&](int x, int y) { return centre(x)[axis] < centre(y)[axis]; });
    }
    const int node = AllocateNode();
    const int left = Build(leaves, half, depth + 1);
    const int right = Build(leaves + half, count - half, depth + 1);
    Node& n = _nodes[node];
    n.left = left;
    n.right = right;
    _nodes[left].parent = node;
    _nodes[right].parent = node;
    Refit(node);
    return node;
}

} // namespace br
