/*
 * Moves game agents over a Detour navigation mesh and answers path, nearest-point and triangle
 * queries on it. An installed blob becomes a mesh, a query and a crowd; a registered agent borrows
 * a crowd slot by index and keeps its destination on itself, so it can be sent again after the
 * slot or the mesh changes. A frame first passes outside changes (moved objects, new speeds,
 * stops) to the crowd, then updates the crowd once, then copies positions back to the scene
 * objects. A link phase on the agent says who moves it over an off-mesh link.
 */
#include "platform/navigation/NavWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/navigation/NavAgent.h"
#include "platform/scene/SceneObject.h"

namespace br {

namespace {

// Slots in the crowd, lingering ones included. With none free, addAgent gives a negative index,
// Place fails, and PreUpdate tries again next frame.
constexpr int kMaxAgents = 64;
constexpr float kCrowdMaxRadius = 1.0f;
constexpr int kQueryNodes = 8192;
// A longer route is cut at this many polygons. Its last polygon is then not the target's, so
// CalculatePath reports it as Partial.
constexpr int kMaxPath = 4096;
constexpr int kMaxStraight = 1024;
constexpr unsigned short kWalkFlag = 1;
constexpr float kAdoptEpsilon = 1e-3f;      // object moved by someone else
constexpr float kTeleportDistance = 2.0f;   // further than this is a jump, not a push
constexpr float kLinkMatch = 1e-2f;
constexpr float kDestinationReach = 2.0f;   // how far a destination may lie from the mesh

// Detour reads three floats in a row from this pointer, so Vec3 must keep x, y and z adjacent and
// in that order.
inline const float* F(const Vec3& v) { return &v.x; }
inline Vec3 V(const float* f) { return {f[0], f[1], f[2]}; }

Vec3 FootOf(const NavAgent& a) { return a.Object().Position() - Vec3(0.0f, a.baseOffset, 0.0f); }

// How far from its object an agent is still taken to be on the mesh.
Vec3 PlacementExtents(const NavAgent& a) {
    // Half sizes of the search box. Radius 0.5 and height 2 give 1.25 sideways and 1.2 up and
    // down; radius 0.1 and height 1 fall back to the minimums, 0.5 and 1.
    const float h = std::max(0.5f, a.radius * 2.0f + 0.25f);
    return {h, std::max(1.0f, a.height * 0.6f), h};
}

bool Pending(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING || targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
        targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}   // namespace

struct NavWorld::Impl {
    using Phase = NavAgent::LinkPhase;

    // These three are set together by InstallMesh and nulled together by FreeRuntime, so a test of
    // one stands for the others.
    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    // Compared by address in ClearMesh, to tell whose mesh is installed.
    const void* owner = nullptr;
    // The links' ends as the mesh holds them: snapped onto the polygons they connect.
    struct LinkEnds {
        Vec3 start, end;
        bool bidirectional;
    };
    std::vector<LinkEnds> links;
    std::vector<NavAgent*> agents;
    // Crowd slots left mid-crossing: the crowd's own crossing must end before the slot is
    // freed, or it would carry on with whichever agent takes the slot next.
    std::vector<int> lingering;
    int polygons = 0;
    // Scratch for CalculatePath, sized by InstallMesh. Even that const method writes here, so two
    // path queries on one world must not overlap.
    std::vector<dtPolyRef> path;
    std::vector<float> straight;
    std::vector<unsigned char> straightFlags;
    std::vector<dtPolyRef> straightRefs;

    Impl() {
        filter.setIncludeFlags(kWalkFlag);
        filter.setExcludeFlags(0);
        agents.reserve(kMaxAgents);
        lingering.reserve(kMaxAgents);
    }
    ~Impl() { FreeRuntime(); }

    void FreeRuntime() {
        // The crowd and the query point into the mesh, so the mesh goes last. Crowd indices die
        // with the crowd: lingering is emptied here, but the agents' own indices are for the
        // caller to reset.
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(nav);
        crowd = nullptr;
        query = nullptr;
        nav = nullptr;
        lingering.clear();
    }

    dtCrowdAgent* Agent(const NavAgent& a) const {
        return (crowd && a._crowdIndex >= 0) ? crowd->getEditableAgent(a._crowdIndex) : nullptr;
    }

    // Building the parameters also records on the agent what was sent, which PreUpdate compares
    // against to spot changes. Call it only when the result goes on to the crowd.
    dtCrowdAgentParams Params(NavAgent& a) const {
        dtCrowdAgentParams p{};
        p.radius = std::max(0.01f, a.radius);
        p.height = std::max(0.01f, a.height);
        p.maxAcceleration = std::max(0.0f, a.acceleration);
        p.maxSpeed = std::max(0.0f, a.speed);
        a._appliedMaxSpeed = p.maxSpeed;
        // Both ranges grow with the agent: radius 0.5 looks 6 units around for neighbours and 15
        // units ahead for shortcuts.
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        p.separationWeight = 2.0f;
        // No velocity-sampling avoidance: it slows agents near every wall to the few speeds
        // it samples, and racers are meant to touch (that is how they knock each other over).
        // Separation and the crowd's collision pass still keep agents apart.
        p.updateFlags =
            DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
        p.obstacleAvoidanceType = 0;
        // An index into the crowd's own filters; the filter member above serves the queries made
        // here, not the crowd's path searches.
        p.queryFilterType = 0;
        p.userData = &a;
        a._appliedSpeed = a.speed;
        a._appliedAcceleration = a.acceleration;
        a._appliedRadius = a.radius;
        a._appliedHeight = a.height;
        return p;
    }

    bool Nearest(Vec3 at, Vec3 extents, dtPolyRef& ref, Vec3& nearest) const {
        ref = 0;
        if (!query) return false;
        float pt[3];
        // Detour reports success with a zero reference when no polygon lies in the box, so the
        // reference is tested as well as the status. The output point is written only on success.
        if (dtStatusFailed(query->findNearestPoly(F(at), F(extents), &filter, &ref, pt)) || !ref) return false;
        nearest = V(pt);
        return true;
    }

    bool Place(NavAgent& a, Vec3 at) {
        // An agent that already has a slot stays where it is and counts as placed. To move it,
        // give the slot up first, as Replace does.
        if (!crowd || a._crowdIndex >= 0) return a._crowdIndex >= 0;
        dtPolyRef ref;
        Vec3 nearest;
        if (!Nearest(at, PlacementExtents(a), ref, nearest)) return false;
        const dtCrowdAgentParams p = Params(a);
        const int idx = crowd->addAgent(F(nearest), &p);
        if (idx < 0) return false;
        a._crowdIndex = idx;
        // The object's own foot is kept here, not the snapped point. PreUpdate takes a gap between
        // the two for a move by someone else, so storing the snapped point would pull the agent
        // back to where its object still stands, for instance after a link ends at its far side.
        a._foot = FootOf(a);
        a._arrived = false;
        return true;
    }

    void Remove(NavAgent& a) {
        if (!crowd || a._crowdIndex < 0) {
            a._crowdIndex = -1;
            return;
        }
        const int idx = a._crowdIndex;
        // Cleared before the slot is dealt with, so from here on the agent counts as off the mesh
        // in either branch.
        a._crowdIndex = -1;
        if (crowd->getAgent(idx)->state == DT_CROWDAGENT_STATE_OFFMESH) {
            // Left to finish its crossing as a ghost too small to push anyone.
            crowd->resetMoveTarget(idx);
            dtCrowdAgentParams p = crowd->getAgent(idx)->params;
            p.radius = 0.01f;
            p.separationWeight = 0.0f;
            p.userData = nullptr;
            crowd->updateAgentParameters(idx, &p);
            // The slot stays taken, and counts against kMaxAgents, until ReleaseLingering sees the
            // crossing end.
            lingering.push_back(idx);
        } else {
            crowd->removeAgent(idx);
        }
    }

    // Sends the kept destination to the crowd, or keeps it for later when the agent is
    // stopped, crossing a link or off the mesh.
    void Request(NavAgent& a) {
        if (!a._hasDestination) {
            a._requestPending = false;
            return;
        }
        // The flag is what brings the request back: PreUpdate sends it once the agent is free to
        // move, and Replace after a link ends.
        if (a._crowdIndex < 0 || a._phase != Phase::None || a._stoppedApplied) {
            a._requestPending = true;
            return;
        }
        a._requestPending = false;
        dtPolyRef ref;
        Vec3 snapped;
        if (!Nearest(a._requested, Vec3(kDestinationReach), ref, snapped)) return;
        // The snapped point, not the requested one, is kept, since distances and the same-target
        // test in AgentSetDestination are measured against it.
        a._destination = snapped;
        a._arrived = false;
        crowd->requestMoveTarget(a._crowdIndex, ref, F(snapped));
    }

    // Gives the agent a fresh slot at the point, which drops its old corridor and velocity. The
    // destination survives: it is sent again at once, or left pending until PreUpdate finds a
    // place for the agent.
    void Replace(NavAgent& a, Vec3 at) {
        Remove(a);
        if (Place(a, at))
            Request(a);
        else
            a._requestPending = a._hasDestination;
    }

    void Adopt(NavAgent& a, dtCrowdAgent& ag, Vec3 foot) {
        // A push of 0.3 slides the corridor along the surface and keeps the path; a jump of 5
        // takes a new slot and a new path, as the old corridor no longer leads from there.
        if (glm::distance(foot, V(ag.npos)) > kTeleportDistance) {
            Replace(a, foot);
            return;
        }
        ag.corridor.movePosition(F(foot), query, &filter);
        // Moving the corridor holds it to the walkable surface, so its position can differ from
        // the foot asked for, and the crowd must go on from the corridor's.
        dtVcopy(ag.npos, ag.corridor.getPos());
        a._foot = foot;
    }

    void Finalize(NavAgent& a) {
        a._phase = Phase::None;
        a._approachVelocity = Vec3(0.0f);
        Replace(a, a._linkEnd);
    }

    void BeginLink(NavAgent& a, dtCrowdAgent& ag) {
        // The crowd has moved the corridor over the connection: its position is the far end.
        const Vec3 end = V(ag.corridor.getPos());
        // Fallback when no stored link matches: the crossing starts where the agent last stood.
        Vec3 start = a._foot;
        Vec3 exactEnd = end;
        for (const LinkEnds& l : links) {
            // The far end tells the direction. For a link from A to B, a corridor at B means A to
            // B; a corridor at A means B to A, which counts only if the link runs both ways. The
            // first match wins.
            if (glm::distance(l.end, end) < kLinkMatch) {
                start = l.start;
                exactEnd = l.end;
                break;
            }
            if (l.bidirectional && glm::distance(l.start, end) < kLinkMatch) {
                start = l.end;
                exactEnd = l.start;
                break;
            }
        }
        a._linkStart = start;
        a._linkEnd = exactEnd;
        if (a.autoTraverseOffMeshLink) {
            a._phase = Phase::Crossing;
        } else {
            // The crowd would carry it over; it keeps the crowd's agent (which ends up at the
            // far end, without a target) and walks the object to the start itself.
            a._phase = Phase::Approach;
            crowd->resetMoveTarget(a._crowdIndex);
            // The reset dropped the crowd's target, so the destination is marked for sending again
            // when Finalize gives the agent a new slot.
            a._requestPending = a._hasDestination;
        }
    }

    void StepApproach(NavAgent& a, float dt) {
        const Vec3 to = a._linkStart - a._foot;
        const float d = glm::length(to);
        const float step = std::max(0.0f, a.speed) * dt;
        // At speed 4 and a step of 0.1 s the agent covers 0.4: from 1.0 away it goes to 0.6, then
        // 0.2, then lands exactly on the start. The tiny limit keeps the division below away from
        // a near-zero length.
        if (d <= step || d < 1e-4f) {
            a._approachVelocity = Vec3(0.0f);
            a._foot = a._linkStart;
            // The agent now stands still until AgentCompleteLink takes it to the far end, or a
            // warp takes it elsewhere.
            a._phase = Phase::Waiting;
        } else {
            a._approachVelocity = to / d * a.speed;
            a._foot += to / d * step;
        }
    }

    // The crowd knows just the next few corners. If the last is not the path's end, the rest is
    // taken as a straight line, so the result can fall short. From (0,0,0) by corners (3,0,0) and
    // (3,0,4) to a destination at (3,0,10): 3 + 4 + 6 = 13.
    float RemainingOnPath(const NavAgent& a, const dtCrowdAgent& ag) const {
        Vec3 p = V(ag.npos);
        if (ag.targetState != DT_CROWDAGENT_TARGET_VALID || ag.ncorners == 0) return glm::distance(p, a._destination);
        float sum = 0.0f;
        for (int i = 0; i < ag.ncorners; ++i) {
            const Vec3 c = V(&ag.cornerVerts[i * 3]);
            sum += glm::distance(p, c);
            p = c;
        }
        if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) sum += glm::distance(p, a._destination);
        return sum;
    }

    void PreUpdate(NavAgent& a) {
        // Agents without a slot are tried again each frame, so one that is carried onto the mesh,
        // or that found the crowd full, joins without a call from outside.
        if (a._crowdIndex < 0) {
            if (Place(a, FootOf(a))) Request(a);
            return;
        }
        dtCrowdAgent& ag = *Agent(a);
        if (a.speed != a._appliedSpeed || a.acceleration != a._appliedAcceleration || a.radius != a._appliedRadius ||
            a.height != a._appliedHeight) {
            const dtCrowdAgentParams p = Params(a);
            crowd->updateAgentParameters(a._crowdIndex, &p);
        }
        // A stop or resume during a link is not lost: the applied flag still differs once the
        // phase is back to None, and the change is handled then.
        if (a._phase != Phase::None) return;
        // Acts on the change alone. Stopping clears the crowd's target but leaves the destination
        // pending, so after a resume the next check sends it again.
        if (a.isStopped != a._stoppedApplied) {
            a._stoppedApplied = a.isStopped;
            if (a.isStopped) {
                crowd->resetMoveTarget(a._crowdIndex);
                a._requestPending = a._hasDestination;
            }
        }
        if (a._requestPending && !a._stoppedApplied) Request(a);
        if (a.updatePosition && a._crowdIndex >= 0) {
            const Vec3 foot = FootOf(a);
            if (glm::distance(foot, a._foot) > kAdoptEpsilon) Adopt(a, ag, foot);
        }
        if (!a.autoBraking && a._crowdIndex >= 0) Unbrake(a, ag);
    }

    // The crowd scales an agent's speed by its distance to the path's end over the last two
    // radii. Raising the speed it is given by the inverse keeps the agent at its own speed;
    // the end stays where the last steering saw it unless a new path is on its way.
    void Unbrake(NavAgent& a, dtCrowdAgent& ag) {
        constexpr float kMaxBoost = 8.0f;   // the last 1/8 of the slowdown still brakes
        const float speed = std::max(0.0f, a.speed);
        float maxSpeed = speed;
        if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.ncorners > 0 &&
            (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) {
            const float range = ag.params.radius * 2.0f;
            const float d = dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]);
            // With radius 0.5 the range is 1. At 0.25 from the end the crowd scales speed by 0.25,
            // so it is given four times the speed and the two cancel. At 0.05 the boost would be
            // 20 but is held to 8, leaving 0.4 of the speed.
            if (d < range) maxSpeed = speed * std::min(kMaxBoost, range / std::max(d, 1e-6f));
        }
        // Parameters go to the crowd only when the value changes. Outside the slowdown range this
        // same path brings the plain speed back.
        if (maxSpeed == a._appliedMaxSpeed) return;
        dtCrowdAgentParams p = ag.params;
        p.maxSpeed = maxSpeed;
        crowd->updateAgentParameters(a._crowdIndex, &p);
        a._appliedMaxSpeed = maxSpeed;
    }

    void PostUpdate(NavAgent& a, float dt) {
        dtCrowdAgent* ag = Agent(a);
        if (!ag) return;
        switch (a._phase) {
        case Phase::None:
            // First frame of a crossing. BeginLink sets the phase, and the code below already acts
            // on it in this frame.
            if (ag->state == DT_CROWDAGENT_STATE_OFFMESH) BeginLink(a, *ag);
            break;
        case Phase::Crossing:
            if (ag->state != DT_CROWDAGENT_STATE_OFFMESH) a._phase = Phase::None;
            break;
        default: break;
        }
        if (a._phase == Phase::Approach) {
            StepApproach(a, dt);
            if (a.updatePosition) a.Object().SetPosition(a._foot + Vec3(0.0f, a.baseOffset, 0.0f));
            Turn(a, dt);
            return;
        }
        // The object is left alone here, so whoever plays the crossing can move it without being
        // overwritten each frame.
        if (a._phase == Phase::Waiting) return;

        if (a._phase == Phase::None && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            a._partial = ag->partial;
            // With a stopping distance of 1.5 and 1.4 left to go, the target is dropped and the
            // agent slows to a halt. The arrived flag keeps a repeated call with the same
            // destination from starting it again.
            if (a.stoppingDistance > 0.0f && !a._arrived && RemainingOnPath(a, *ag) <= a.stoppingDistance) {
                crowd->resetMoveTarget(a._crowdIndex);
                a._arrived = true;
            }
        }
        a._foot = V(ag->npos);
        if (a.updatePosition) a.Object().SetPosition(a._foot + Vec3(0.0f, a.baseOffset, 0.0f));
        Turn(a, dt);
    }

    void Turn(NavAgent& a, float dt) const {
        if (!a.updateRotation) return;
        Vec3 v = Velocity(a);
        // Heading comes from the level part of the velocity, so slopes do not tilt the object;
        // below 0.1 the direction is too unsteady to follow.
        v.y = 0.0f;
        if (glm::length(v) < 0.1f) return;
        SceneObject& o = a.Object();
        const Quat current = o.Rotation();
        const Quat target = math::LookRotation(v);
        // A quaternion and its negative are the same rotation, so the sign is dropped to get the
        // shorter turn. The cap at 1 keeps rounding from handing acos a value outside its range.
        const float cosHalf = std::min(1.0f, std::fabs(glm::dot(current, target)));
        const float angle = glm::degrees(2.0f * std::acos(cosHalf));
        const float maxStep = std::max(0.0f, a.angularSpeed) * dt;
        if (angle < 1e-3f) return;
        // Angles are in degrees. A 90 degree turn at 360 degrees per second over 0.05 s may cover
        // 18, so the blend is 18 / 90 = 0.2.
        o.SetRotation(math::Slerp(current, target, angle <= maxStep ? 1.0f : maxStep / angle));
    }

    Vec3 Velocity(const NavAgent& a) const {
        switch (a._phase) {
        case Phase::Approach: return a._approachVelocity;
        case Phase::Waiting: return Vec3(0.0f);
        default: break;
        }
        const dtCrowdAgent* ag = Agent(a);
        return ag ? V(ag->vel) : Vec3(0.0f);
    }

    void ReleaseLingering() {
        // Runs from the back so that a removal can fill the gap with the last entry: that entry
        // has been looked at already, and none is skipped.
        for (std::size_t i = lingering.size(); i-- > 0;) {
            const int idx = lingering[i];
            const dtCrowdAgent* ag = crowd->getAgent(idx);
            if (ag->active && ag->state == DT_CROWDAGENT_STATE_OFFMESH) continue;
            if (ag->active) crowd->removeAgent(idx);
            lingering[i] = lingering.back();
            lingering.pop_back();
        }
    }
};

NavWorld::NavWorld() : _impl(std::make_unique<Impl>()) {}

NavWorld::~NavWorld() {
    // Agents are not owned and may outlive the world, so their link to it is cut before Impl frees
    // the crowd.
    for (NavAgent* a : _impl->agents) {
        a->_crowdIndex = -1;
        a->_world = nullptr;
    }
}

void NavWorld::Frame(Scene& scene, float dt) {
    (void)scene;
    Impl& m = *_impl;
    if (!m.crowd || dt <= 0.0f) return;
    // Order matters: moved objects and new requests must reach the crowd before it steps, and
    // positions are read back only after it. Ghost slots are released last, once this step may
    // have ended their crossings.
    for (std::size_t i = 0; i < m.agents.size(); ++i) m.PreUpdate(*m.agents[i]);
    m.crowd->update(dt, nullptr);
    for (std::size_t i = 0; i < m.agents.size(); ++i) m.PostUpdate(*m.agents[i], dt);
    if (!m.lingering.empty()) m.ReleaseLingering();
}

// The new mesh, query and crowd are built completely before the old ones are freed, so a failure
// returns false with the old mesh and its agents still running.
bool NavWorld::InstallMesh(NavMeshBlob blob, const void* owner) {
    Impl& m = *_impl;
    if (blob.Empty()) return false;
    const int polygons = blob.polygonCount;
    dtNavMesh* nav = dtAllocNavMesh();
    dtNavMeshParams params{};
    params.orig[0] = blob.tileOrigin.x;
    params.orig[1] = blob.tileOrigin.y;
    params.orig[2] = blob.tileOrigin.z;
    params.tileWidth = blob.tileWidth;
    params.tileHeight = blob.tileWidth;
    params.maxTiles = blob.maxTiles;
    params.maxPolys = blob.maxPolysPerTile;
    if (!nav || dtStatusFailed(nav->init(&params))) {
        dtFreeNavMesh(nav);
        return false;
    }
    for (int i = 0; i < blob.TileCount(); ++i) {
        const int size = blob.TileBytes(i);
        // Ownership moves in steps: the blob gives up the tile, and the mesh takes it only if
        // addTile succeeds. On failure it is freed here, while tiles added earlier go with the
        // mesh.
        unsigned char* data = blob.ReleaseTile(i);
        if (dtStatusFailed(nav->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            dtFreeNavMesh(nav);
            return false;
        }
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtCrowd* crowd = dtAllocCrowd();
    if (!query || !crowd || dtStatusFailed(query->init(nav, kQueryNodes)) ||
        !crowd->init(kMaxAgents, kCrowdMaxRadius, nav)) {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(nav);
        return false;
    }

    // The indices belong to the crowd about to be freed. Place would also take an agent with an
    // old index as already placed and skip it.
    for (NavAgent* a : m.agents) a->_crowdIndex = -1;
    m.FreeRuntime();
    m.nav = nav;
    m.query = query;
    m.crowd = crowd;
    m.owner = owner;
    m.links.clear();
    for (int t = 0; t < nav->getMaxTiles(); ++t) {
        // The cast picks the public const getTile; unused tile slots come back without a header.
        const dtMeshTile* tile = static_cast<const dtNavMesh*>(nav)->getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->offMeshConCount; ++i) {
            const dtOffMeshConnection& con = tile->offMeshCons[i];
            const dtPoly& poly = tile->polys[con.poly];
            // The ends are read from the connection's polygon, not from the connection record,
            // because corridor positions come from these vertices and BeginLink must match them
            // within kLinkMatch.
            m.links.push_back({V(&tile->verts[poly.verts[0] * 3]), V(&tile->verts[poly.verts[1] * 3]),
                               (con.flags & DT_OFFMESH_CON_BIDIR) != 0});
        }
    }
    m.polygons = polygons;
    m.path.resize(kMaxPath);
    m.straight.resize(kMaxStraight * 3);
    m.straightFlags.resize(kMaxStraight);
    m.straightRefs.resize(kMaxStraight);

    for (NavAgent* a : m.agents) {
        switch (a->_phase) {
        case Impl::Phase::None:
            if (m.Place(*a, FootOf(*a)))
                m.Request(*a);
            else
                a->_requestPending = a->_hasDestination;
            break;
        case Impl::Phase::Approach:
        case Impl::Phase::Waiting:
            // The crossing goes on; its crowd agent waits at the far end as before.
            m.Place(*a, a->_linkEnd);
            break;
        // The old crowd was carrying this agent over and is gone, so the crossing is cut short at
        // its far end.
        case Impl::Phase::Crossing: m.Finalize(*a); break;
        }
    }
    return true;
}

void NavWorld::ClearMesh(const void* owner) {
    Impl& m = *_impl;
    // A null owner clears whatever is installed. If A installs, B replaces it and A then clears,
    // nothing happens, so B's mesh survives A's late cleanup.
    if (owner && owner != m.owner) return;
    for (NavAgent* a : m.agents) {
        a->_crowdIndex = -1;
        a->_phase = Impl::Phase::None;
        // Destinations outlive the mesh and are sent again when an agent is placed on the next
        // one.
        a->_requestPending = a->_hasDestination;
    }
    m.FreeRuntime();
    m.owner = nullptr;
    m.links.clear();
    m.polygons = 0;
}

bool NavWorld::HasMesh() const { return _impl->nav != nullptr; }
const void* NavWorld::MeshOwner() const { return _impl->owner; }
int NavWorld::PolygonCount() const { return _impl->polygons; }

int NavWorld::LinkCount() const { return static_cast<int>(_impl->links.size()); }

int NavWorld::AgentsOnMesh() const {
    int n = 0;
    for (const NavAgent* a : _impl->agents) n += a->_crowdIndex >= 0 ? 1 : 0;
    return n;
}

bool NavWorld::SamplePosition(Vec3 point, float maxDistance, Vec3& out) const {
    if (!(maxDistance > 0.0f)) return false;
    dtPolyRef ref;
    Vec3 nearest;
    if (!_impl->Nearest(point, Vec3(maxDistance), ref, nearest)) return false;
    // The search covers a cube, whose corners lie beyond the distance: a point 0.9 off on all
    // three axes fits a limit of 1 but is about 1.56 away, and is refused.
    if (glm::distance(nearest, point) > maxDistance) return false;
    out = nearest;
    return true;
}

NavPathStatus NavWorld::CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, float snapDistance) const {
    Impl& m = *_impl;
    // Cleared first and filled only at the end, so an Invalid result leaves the list empty.
    corners.clear();
    if (!m.query || !(snapDistance > 0.0f)) return NavPathStatus::Invalid;
    dtPolyRef startRef, endRef;
    Vec3 start, end;
    if (!m.Nearest(from, Vec3(snapDistance), startRef, start) || !m.Nearest(to, Vec3(snapDistance), endRef, end))
        return NavPathStatus::Invalid;
    int npath = 0;
    const dtStatus status =
        m.query->findPath(startRef, endRef, F(start), F(end), &m.filter, m.path.data(), &npath, kMaxPath);
    if (dtStatusFailed(status) || npath == 0) return NavPathStatus::Invalid;
    // When the target cannot be reached, Detour gives the route to the polygon that came closest.
    // The end is then moved to the point of that polygon nearest the target.
    const bool partial = m.path[static_cast<std::size_t>(npath - 1)] != endRef;
    if (partial) {
        float closest[3];
        if (dtStatusSucceed(
                m.query->closestPointOnPoly(m.path[static_cast<std::size_t>(npath - 1)], F(end), closest, nullptr)))
            end = V(closest);
    }
    int nstraight = 0;
    if (dtStatusFailed(m.query->findStraightPath(F(start), F(end), m.path.data(), npath, m.straight.data(),
                                                 m.straightFlags.data(), m.straightRefs.data(), &nstraight,
                                                 kMaxStraight, 0)))
        return NavPathStatus::Invalid;
    corners.reserve(static_cast<std::size_t>(nstraight));
    for (int i = 0; i < nstraight; ++i) corners.push_back(V(&m.straight[static_cast<std::size_t>(i) * 3]));
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

void NavWorld::Triangulate(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    const dtNavMesh* nav = _impl->nav;
    if (!nav) return;
    for (int t = 0; t < nav->getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav->getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // A connection's polygon is just two points and has no surface to draw.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& pd = tile->detailMeshes[p];
            for (int j = 0; j < pd.triCount; ++j) {
                // Detail triangles take four bytes: three corner indices and one of edge flags,
                // hence the stride.
                const unsigned char* tri = &tile->detailTris[(pd.triBase + static_cast<unsigned int>(j)) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Indices below the polygon's vertex count name its own corners; the rest go
                    // on into the detail vertices. With 4 corners and a base of 10, index 2 is
                    // corner 2 and index 5 is detail vertex 10 + 5 - 4 = 11.
                    const float* v = tri[k] < poly.vertCount
                        ? &tile->verts[poly.verts[tri[k]] * 3]
                        : &tile->detailVerts[(pd.vertBase + tri[k] - poly.vertCount) * 3];
                    // Appends to what the lists already hold and shares no vertices: a triangle
                    // adds three vertices and three indices.
                    indices.push_back(static_cast<int>(vertices.size()));
                    vertices.push_back(V(v));
                }
            }
        }
    }
}

// ---- agents ---------------------------------------------------------------------------------

void NavWorld::Register(NavAgent& agent) {
    Impl& m = *_impl;
    agent._world = this;
    if (std::find(m.agents.begin(), m.agents.end(), &agent) == m.agents.end()) m.agents.push_back(&agent);
    agent._phase = Impl::Phase::None;
    // Taken over as applied, so a stopped agent has its destination held back by Request, not sent
    // and then cancelled.
    agent._stoppedApplied = agent.isStopped;
    if (m.Place(agent, FootOf(agent)))
        m.Request(agent);
    else
        agent._requestPending = agent._hasDestination;
}

void NavWorld::Unregister(NavAgent& agent) {
    Impl& m = *_impl;
    // An agent caught in a crossing leaves its slot behind as a ghost.
    m.Remove(agent);
    agent._phase = Impl::Phase::None;
    agent._approachVelocity = Vec3(0.0f);
    auto it = std::find(m.agents.begin(), m.agents.end(), &agent);
    if (it != m.agents.end()) m.agents.erase(it);
}

bool NavWorld::AgentSetDestination(NavAgent& a, Vec3 target) {
    Impl& m = *_impl;
    // Off the mesh nothing can be snapped or checked yet. The raw target is kept for when the
    // agent is placed, though the answer is false.
    if (a._crowdIndex < 0) {
        a._requested = target;
        a._destination = target;
        a._hasDestination = true;
        a._requestPending = true;
        return false;
    }
    dtPolyRef ref;
    Vec3 snapped;
    if (!m.Nearest(target, Vec3(kDestinationReach), ref, snapped)) return false;
    const dtCrowdAgent* ag = m.Agent(a);
    const bool same = a._hasDestination && glm::distance(snapped, a._destination) < 1e-3f;
    // Callers may set the same target each frame without restarting the path search. A target that
    // failed or was dropped matches none of these states, so it is asked for again.
    if (same &&
        (a._requestPending || a._arrived || ag->targetState == DT_CROWDAGENT_TARGET_VALID || Pending(ag->targetState)))
        return true;
    a._requested = target;
    a._destination = snapped;
    a._hasDestination = true;
    a._arrived = false;
    a._partial = false;
    m.Request(a);
    return true;
}

void NavWorld::AgentResetPath(NavAgent& a) {
    Impl& m = *_impl;
    a._hasDestination = false;
    a._requestPending = false;
    a._arrived = false;
    // Only the target goes; a link being crossed is still finished.
    if (m.Agent(a)) m.crowd->resetMoveTarget(a._crowdIndex);
}

bool NavWorld::AgentPathPending(const NavAgent& a) const {
    const dtCrowdAgent* ag = _impl->Agent(a);
    if (!a._hasDestination || !ag) return false;
    // A request still held here counts as pending just as one in the crowd's queue does, unless a
    // stop or a link is what holds it back.
    if (a._requestPending && !a._stoppedApplied && a._phase == Impl::Phase::None) return true;
    return Pending(ag->targetState);
}

NavPathStatus NavWorld::AgentPathStatus(const NavAgent& a) const {
    const dtCrowdAgent* ag = _impl->Agent(a);
    if (!a._hasDestination || !ag || ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavPathStatus::Invalid;
    return a._partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

float NavWorld::AgentRemainingDistance(const NavAgent& a) const {
    if (!a._hasDestination) return 0.0f;
    const dtCrowdAgent* ag = _impl->Agent(a);
    // Infinity, so that a test for being close to the goal cannot pass before the path is known.
    if (!ag || AgentPathPending(a)) return std::numeric_limits<float>::infinity();
    switch (a._phase) {
    case Impl::Phase::None: return _impl->RemainingOnPath(a, *ag);
    case Impl::Phase::Crossing:
        return glm::distance(V(ag->npos), a._linkEnd) + glm::distance(a._linkEnd, a._destination);
    default:
        // Straight lines through both link ends: 1 to the start, 4 across and 5 on to the
        // destination make 10.
        return glm::distance(a._foot, a._linkStart) + glm::distance(a._linkStart, a._linkEnd) +
            glm::distance(a._linkEnd, a._destination);
    }
}

Vec3 NavWorld::AgentVelocity(const NavAgent& a) const { return _impl->Velocity(a); }

Vec3 NavWorld::AgentNextPosition(const NavAgent& a) const {
    const dtCrowdAgent* ag = _impl->Agent(a);
    if (!ag) return a.Object().Position();
    // While approaching or waiting, the crowd's agent is over the link or at its far end, so the
    // foot tracked here is the true position.
    const Vec3 foot = (a._phase == Impl::Phase::None || a._phase == Impl::Phase::Crossing) ? V(ag->npos) : a._foot;
    return foot + Vec3(0.0f, a.baseOffset, 0.0f);
}

void NavWorld::AgentSetVelocity(NavAgent& a, Vec3 velocity) {
    dtCrowdAgent* ag = _impl->Agent(a);
    if (!ag || a._phase != Impl::Phase::None) return;
    // The next crowd step starts from this velocity and bends it toward its own steering within
    // the agent's acceleration, so a shove fades over time.
    dtVcopy(ag->vel, F(velocity));
}

void NavWorld::AgentCompleteLink(NavAgent& a) {
    Impl& m = *_impl;
    if (a._phase != Impl::Phase::Approach && a._phase != Impl::Phase::Waiting) return;
    m.Finalize(a);
}

bool NavWorld::AgentWarp(NavAgent& a, Vec3 position) {
    Impl& m = *_impl;
    const Vec3 foot = position - Vec3(0.0f, a.baseOffset, 0.0f);
    dtPolyRef ref;
    Vec3 nearest;
    // Tested before anything changes, so a warp to a point off the mesh leaves the agent as it
    // was.
    if (!m.Nearest(foot, PlacementExtents(a), ref, nearest)) return false;
    a._phase = Impl::Phase::None;
    a._approachVelocity = Vec3(0.0f);
    m.Remove(a);
    // The object moves before Place, which records the foot from it; in the other order the next
    // PreUpdate would see the warp as an outside move.
    if (a.updatePosition) a.Object().SetPosition(nearest + Vec3(0.0f, a.baseOffset, 0.0f));
    if (!m.Place(a, nearest)) {
        a._requestPending = a._hasDestination;
        return false;
    }
    m.Request(a);
    return true;
}

}   // namespace br
