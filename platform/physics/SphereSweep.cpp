/*
 * Sweeps a sphere by shrinking it to a point and growing the target by its radius, which leaves a
 * ray test. SweepSphere takes the ray into the shape's frame, checks for overlap at the start,
 * runs the test for that shape, and takes the contact back to world space. The ray tests build on
 * each other: boxes use capsules for their edges, and capsules use spheres for their ends.
 * SphereOverlaps is the same sweep with no length.
 */
#include "platform/physics/SphereSweep.h"

#include <cmath>

namespace br {

namespace {

// Bound on the squared sine of the angle between ray and capsule axis; below it the ray counts as
// parallel and only the end spheres are tested.
constexpr float kParallel = 1e-12f;

// First t in [0, tMax] where the ray p + t d (d unit) meets the sphere (c, R); the ray starts
// outside it.
bool RaySphere(const btVector3& p, const btVector3& d, const btVector3& c, float R, float tMax, float& t) {
    const btVector3 m = p - c;
    const float b = m.dot(d);
    const float k = m.length2() - R * R;
    // Outside and heading away, so both roots lie behind the start.
    if (k > 0.0f && b > 0.0f) return false;
    const float disc = b * b - k;
    if (disc < 0.0f) return false;
    // Smaller root of t² + 2bt + k = 0, clamped for a start slightly inside. With p = (-5,0,0), d
    // = +x, c at the origin and R = 2: b = -5, k = 21, disc = 4, hit = 3.
    const float hit = std::max(0.0f, -b - std::sqrt(disc));
    if (hit > tMax) return false;
    t = hit;
    return true;
}

// First t in [0, tMax] where the ray meets the capsule around segment a-b of radius R.
bool RayCapsule(const btVector3& p, const btVector3& d, const btVector3& a, const btVector3& b, float R, float tMax,
                float& t) {
    bool found = false;
    float best = tMax;
    const btVector3 axis = b - a;
    const btVector3 m = p - a;
    const float dd = axis.length2();
    const float md = m.dot(axis);
    const float nd = d.dot(axis);
    // The quadratic for an endless cylinder, multiplied through by dd to avoid normalising the
    // axis. For a = (0,-1,0), b = (0,1,0), R = 1, p = (-3,0,0), d = +x: qa = 4, qb = -12, qc = 32,
    // disc = 16, hit = 2. A zero-length axis gives qa = 0 and skips this part.
    const float qa = dd - nd * nd;   // d is unit length
    if (qa > kParallel * dd) {
        const float qb = dd * m.dot(d) - nd * md;
        const float qc = dd * (m.length2() - R * R) - md * md;
        const float disc = qb * qb - qa * qc;
        if (disc >= 0.0f) {
            const float hit = (-qb - std::sqrt(disc)) / qa;
            // Position along the axis scaled by dd, so 0 is at a and dd at b; a hit beyond either
            // end is left to the spheres.
            const float along = md + hit * nd;
            if (hit >= 0.0f && hit <= best && along >= 0.0f && along <= dd) {
                best = hit;
                found = true;
            }
        }
    }
    float capHit;
    // Passing best as the limit means a sphere can only replace the hit found so far with one no
    // later.
    if (RaySphere(p, d, a, R, best, capHit)) {
        best = capHit;
        found = true;
    }
    if (RaySphere(p, d, b, R, best, capHit)) {
        best = capHit;
        found = true;
    }
    if (found) t = best;
    return found;
}

// A point inside the box comes back unchanged, at distance zero.
btVector3 ClosestOnBox(const btVector3& q, const btVector3& h) {
    return btVector3(btClamped(q.x(), -h.x(), h.x()), btClamped(q.y(), -h.y(), h.y()), btClamped(q.z(), -h.z(), h.z()));
}

btVector3 ClosestOnSegmentY(const btVector3& q, float half) {
    return btVector3(0.0f, btClamped(q.y(), -half, half), 0.0f);
}

// Unit vector from `from` to `to`, or `fallback` when they coincide.
btVector3 Towards(const btVector3& from, const btVector3& to, const btVector3& fallback) {
    const btVector3 v = to - from;
    const float len2 = v.length2();
    return len2 > 1e-12f ? v / std::sqrt(len2) : fallback;
}

SweepOutcome SweepBox(const btVector3& h, const btVector3& p, const btVector3& d, float length, float r,
                      SweepContact& c) {
    const btVector3 nearest = ClosestOnBox(p, h);
    if ((p - nearest).length2() <= r * r) {
        c.point = nearest;
        return SweepOutcome::StartOverlap;
    }
    // Slabs of the box grown by r: the rounded box lies inside them.
    float tEnter = 0.0f, tExit = length;
    // Stays -1 when the ray starts inside all three grown slabs.
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        const float lo = -h[i] - r, hi = h[i] + r;
        // Dividing by a component this small is avoided; such a ray stays in or out of the slab
        // for its whole length.
        if (std::abs(d[i]) < 1e-9f) {
            if (p[i] < lo || p[i] > hi) return SweepOutcome::Miss;
            continue;
        }
        float t0 = (lo - p[i]) / d[i], t1 = (hi - p[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
        }
        tExit = std::min(tExit, t1);
        // tExit starts at length, so a box entered beyond the sweep's end is a miss too.
        if (tEnter > tExit) return SweepOutcome::Miss;
    }
    const btVector3 q = p + d * tEnter;
    int outside = 0;
    // Counts the axes on which the entry point lies past the original box: one means a face, two
    // an edge, three a corner. For h = (1,1,1), r = 0.5, p = (-5,0,0), d = +x: tEnter = 3.5, q.x =
    // -1.5, so one axis and a face hit at (-1,0,0).
    for (int i = 0; i < 3; ++i) outside += std::abs(q[i]) > h[i] + 1e-6f ? 1 : 0;
    if (outside <= 1 || r <= 0.0f) {
        if (enterAxis < 0) return SweepOutcome::StartOverlap;   // only when r is 0 and p is on the box
        c.t = tEnter;
        c.normal = btVector3(0, 0, 0);
        c.normal[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
        c.point = ClosestOnBox(q, h);
        return SweepOutcome::Hit;
    }
    // Entered near an edge or a corner: the rounded box is the union of capsules round its
    // twelve edges there.
    float best = length;
    bool found = false;
    // The flat faces lie on the grown box's surface, which the ray has already crossed, so only an
    // edge capsule can be met from here. The two bits of corner pick the signs on the other two
    // axes: 3 axes times 4 corners.
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            btVector3 a, b;
            a[u] = b[u] = corner & 1 ? h[u] : -h[u];
            a[v] = b[v] = corner & 2 ? h[v] : -h[v];
            a[axis] = -h[axis];
            b[axis] = h[axis];
            float t;
            if (RayCapsule(p, d, a, b, r, best, t)) {
                best = t;
                found = true;
            }
        }
    }
    // The ray cut through the gap between the grown box's sharp corner and the rounded one.
    if (!found) return SweepOutcome::Miss;
    const btVector3 center = p + d * best;
    c.t = best;
    c.point = ClosestOnBox(center, h);
    c.normal = Towards(c.point, center, -d);
    return SweepOutcome::Hit;
}

}   // namespace

SweepOutcome SweepSphere(const btCollisionObject& o, const btVector3& from, const btVector3& dir, float length, float r,
                         SweepContact& c) {
    const btCollisionShape* shape = o.getCollisionShape();
    const btTransform& xf = o.getWorldTransform();
    const int type = shape->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE)
        return SweepOutcome::Unsupported;
    // Work in the shape's frame; rotations keep lengths, so t carries over unchanged.
    const btVector3 p = xf.invXform(from);
    const btVector3 d = xf.getBasis().transpose() * dir;
    SweepOutcome outcome = SweepOutcome::Miss;
    switch (type) {
    case BOX_SHAPE_PROXYTYPE:
        // Bullet stores the half extents with the collision margin taken off; this call gives the
        // full size.
        outcome = SweepBox(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), p, d, length, r, c);
        break;
    case SPHERE_SHAPE_PROXYTYPE: {
        const float rs = static_cast<const btSphereShape*>(shape)->getRadius();
        const btVector3 zero(0, 0, 0);
        if (p.length2() <= (r + rs) * (r + rs)) {
            c.point = Towards(zero, p, -d) * rs;
            outcome = SweepOutcome::StartOverlap;
        } else if (RaySphere(p, d, zero, r + rs, length, c.t)) {
            c.normal = Towards(zero, p + d * c.t, -d);
            c.point = c.normal * rs;
            outcome = SweepOutcome::Hit;
        }
        break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        // Half the length of the inner segment, without the round ends. The segment is taken to
        // run along local Y.
        const float half = capsule->getHalfHeight();
        const float rc = capsule->getRadius();
        const btVector3 onAxis = ClosestOnSegmentY(p, half);
        if ((p - onAxis).length2() <= (r + rc) * (r + rc)) {
            c.point = onAxis + Towards(onAxis, p, -d) * rc;
            outcome = SweepOutcome::StartOverlap;
        } else if (RayCapsule(p, d, btVector3(0, -half, 0), btVector3(0, half, 0), r + rc, length, c.t)) {
            const btVector3 center = p + d * c.t;
            const btVector3 axisPoint = ClosestOnSegmentY(center, half);
            c.normal = Towards(axisPoint, center, -d);
            c.point = axisPoint + c.normal * rc;
            outcome = SweepOutcome::Hit;
        }
        break;
    }
    default: break;
    }
    // A start overlap leaves the normal unset, so callers may read it only after a hit.
    if (outcome == SweepOutcome::Hit) c.normal = xf.getBasis() * c.normal;
    if (outcome != SweepOutcome::Miss) c.point = xf * c.point;
    return outcome;
}

bool SphereOverlaps(const btCollisionObject& o, const btVector3& center, float r, bool& supported, btVector3& nearest) {
    SweepContact c;
    // With no length the direction matters only when the centres coincide, where it picks the side
    // that nearest is put on.
    const SweepOutcome outcome = SweepSphere(o, center, btVector3(1, 0, 0), 0.0f, r, c);
    supported = outcome != SweepOutcome::Unsupported;
    if (outcome == SweepOutcome::StartOverlap) nearest = c.point;
    return outcome == SweepOutcome::StartOverlap;
}

}   // namespace br
