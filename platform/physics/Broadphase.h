#pragma once
// The physics world's broadphase. Included only by the layer's own .cpp files.
#include <memory>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wdeprecated-copy"
#pragma GCC diagnostic ignored "-Wclass-memaccess"
#pragma GCC diagnostic ignored "-Wreorder"
#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#pragma GCC diagnostic pop

namespace br {

// One dynamic bounding-volume tree over every object in the world, with proxies and nodes
// taken from pools that only grow. Bullet's own tree broadphase frees a proxy and its nodes
// whenever an object leaves the world and allocates them again when it returns, and moves
// resting leaves between two trees the same way; loose bricks leave and return all race long,
// so here that costs nothing once the world has been at its largest.
//
// Leaves of moving objects are their bounds grown by a margin, so small moves leave the tree
// alone. Pairs are looked for at the next pair update (the world step) for leaves inserted or
// reinserted since, so an object shown and then placed before the step is paired only where
// it ends up; they are dropped at that update once the leaves part, or at once when an object
// leaves. Queries do not use pairs and test the exact bounds.
class Broadphase : public btBroadphaseInterface {
public:
    Broadphase();
    ~Broadphase() override;
    Broadphase(const Broadphase&) = delete;
    Broadphase& operator=(const Broadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    // A swept box (the ray grown by aabbMin..aabbMax) through the tree; `m_lambda_max` is
    // in units of the inverse direction the callback holds.
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &_pairs; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &_pairs; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

    // Rebuilds the tree from its leaves, for faster queries once a level has been laid out
    // one object at a time. Reuses the tree's own nodes.
    void Optimize();

    int ProxyCount() const { return _liveProxies; }
    int PoolSize() const { return static_cast<int>(_proxies.size()); }
    int Height() const;

private:
    static constexpr int kNull = -1;

    struct Proxy : btBroadphaseProxy {
        int leaf = kNull;
        bool queued = false;   // in _queued: wants its pairs looked for
    };
    struct Node {
        btVector3 lo{0, 0, 0};
        btVector3 hi{0, 0, 0};
        int parent = kNull;   // next free node while free
        int left = kNull;     // kNull for a leaf
        int right = kNull;
        int height = 0;       // 0 for a leaf
        Proxy* proxy = nullptr;
    };

    int AllocateNode();
    void FreeNode(int node);
    void InsertLeaf(int leaf);
    void RemoveLeaf(int leaf);
    void Refit(int node);
    void RefitUp(int node);
    int Balance(int node);
    int Rotate(int node, int up, bool upIsRight);
    int Build(int* leaves, int count, int depth);
    void AddPairsOf(Proxy& proxy);
    void Queue(Proxy& proxy);
    void RemoveParted(btDispatcher* dispatcher);
    void Renumber(btDispatcher* dispatcher);
    template <class Test, class Visit>
    void Walk(int node, Test& test, Visit& visit) const;

    btHashedOverlappingPairCache _pairs;
    std::vector<std::unique_ptr<Proxy>> _proxies;   // every proxy made; addresses stay put
    std::vector<Proxy*> _freeProxies;
    std::vector<Proxy*> _queued;   // inserted or reinserted since the last pair update
    std::vector<Node> _nodes;
    std::vector<int> _scratch;   // leaves, while the tree is rebuilt
    int _freeNode = kNull;
    int _root = kNull;
    int _liveProxies = 0;
    int _lastUid = 0;
    bool _pairsStale = false;   // a leaf was reinserted: some pairs may have parted
};

} // namespace br
