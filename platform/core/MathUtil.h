#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace br {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation whose forward (+Z) looks along `forward` with world up; identity for a zero vector.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
// Spherical interpolation, t clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
float Lerp(float a, float b, float t);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
// Two rotations are the same when their dot product is above 0.999999 (q and -q agree).
bool RotationsEqual(const Quat& a, const Quat& b);
Quat Euler(float xDegrees, float yDegrees, float zDegrees);
Vec3 EulerAngles(const Quat& q);   // degrees
float Clamp01(float v);
float Distance(const Vec3& a, const Vec3& b);
float AngleBetween(const Vec3& a, const Vec3& b);   // degrees

}   // namespace math
}   // namespace br
