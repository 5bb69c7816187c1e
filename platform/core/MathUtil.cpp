/*
 * Builds and compares rotations, and moves or blends vectors and numbers. Angles are degrees for
 * callers and radians inside. Euler and EulerAngles share one turn order and must change together.
 * Lengths close to zero are caught before they are divided by.
 */
#include "platform/core/MathUtil.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace br::math {

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return kIdentity;
    Vec3 f = forward / len;
    // The order of the factors fixes the handedness: up +Y and forward +Z give +X, hence the
    // identity.
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight up or down: any right vector perpendicular to f will do.
        r = glm::cross(Vec3(0, 0, 1) == f || Vec3(0, 0, -1) == f ? Vec3(1, 0, 0) : Vec3(0, 0, 1), f);
        // An f almost on the Z axis passes the exact comparison above yet gives a tiny cross
        // product with Z.
        if (glm::length(r) < 1e-6f) r = kRight;
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float dist = glm::length(d);
    // Returning the target here prevents overshoot, and the zero test avoids 0/0 when maxDelta is
    // negative.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// For unit quaternions this accepts turns up to about 0.16 degrees apart.
bool RotationsEqual(const Quat& a, const Quat& b) { return std::fabs(glm::dot(a, b)) > 0.999999f; }

Quat Euler(float x, float y, float z) {
    // Applied as Z, then X, then Y, so yaw is the outermost turn.
    Quat qy = glm::angleAxis(glm::radians(y), kUp);
    Quat qx = glm::angleAxis(glm::radians(x), kRight);
    Quat qz = glm::angleAxis(glm::radians(z), kForward);
    return qy * qx * qz;
}

Vec3 EulerAngles(const Quat& q) {
    // Inverse of Euler(): yaw-pitch-roll with yaw about Y.
    glm::mat3 m = glm::mat3_cast(q);
    // glm indexes by column, then row, so this is the negated Y part of the turned forward axis,
    // the sine of the pitch. Rounding can push it just past 1, where asin would give NaN, hence
    // the clamp.
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near a pitch of 90 degrees either way, yaw and roll turn about the same axis, so the
        // whole turn is given to yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    // Negative angles move up a full turn, so a pitch of -30 comes back as 330.
    auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

float AngleBetween(const Vec3& a, const Vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

}   // namespace br::math
