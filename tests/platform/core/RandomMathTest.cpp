/*
 * Checks the seeded random numbers and the helpers for rotations and movement. The random sequence
 * is shared state that each call advances, so the Random tests set a seed before drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"

namespace br {
namespace {

TEST(Random, SameSeedSameSequence) {
    Random::Seed(42);
    int a[8];
    for (int& v : a) v = Random::Range(0, 1000);
    Random::Seed(42);
    for (int v : a) EXPECT_EQ(v, Random::Range(0, 1000));
}

TEST(Random, RangesStayInBounds) {
    Random::Seed(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The upper end is excluded for whole numbers, so -2 to 3 gives the five values -2 to 2;
        // for floats the test allows it.
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        float f = Random::Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
        glm::vec2 p = Random::InsideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
    }
    EXPECT_EQ(seen.size(), 5u);          // every integer of the half-open range occurs
    EXPECT_EQ(Random::Range(4, 4), 4);   // empty range
}

TEST(MathUtil, LookRotationTurnsForwardOntoTheDirection) {
    struct Case {
        Vec3 dir;
    } cases[] = {{{1, 0, 0}}, {{0, 0, -1}}, {{1, 0, 1}}, {{0.3f, 0.5f, -0.2f}}};
    for (const Case& c : cases) {
        Quat q = math::LookRotation(c.dir);
        Vec3 f = q * math::kForward;
        EXPECT_NEAR(glm::length(f - glm::normalize(c.dir)), 0.0f, 1e-5f);
        EXPECT_GE((q * math::kUp).y, 0.0f);   // stays upright
    }
    // A zero vector has no direction to turn to, and the answer is no rotation.
    EXPECT_TRUE(math::RotationsEqual(math::LookRotation(Vec3(0)), math::kIdentity));
}

TEST(MathUtil, RotationEqualityAcceptsTheNegatedQuaternion) {
    Quat q = math::Euler(0, 90, 0);
    // q and -q turn a vector the same way, so comparing components would wrongly tell them apart.
    // One degree of difference must still count.
    EXPECT_TRUE(math::RotationsEqual(q, -q));
    EXPECT_FALSE(math::RotationsEqual(q, math::Euler(0, 91, 0)));
}

TEST(MathUtil, MoveTowardsNeverOvershoots) {
    EXPECT_EQ(math::MoveTowards(Vec3(0), Vec3(0, 0, 1), 0.25f), Vec3(0, 0, 0.25f));
    // The step of 5 is longer than the distance of 1, so the result is the target itself.
    EXPECT_EQ(math::MoveTowards(Vec3(0), Vec3(0, 0, 1), 5.0f), Vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(math::MoveTowards(3.0f, 1.0f, 0.5f), 2.5f);
}

TEST(MathUtil, EulerAnglesRoundTrip) {
    Vec3 angles = math::EulerAngles(math::Euler(20, 135, 0));
    // The angles are in degrees, and so is the tolerance.
    EXPECT_NEAR(angles.x, 20, 1e-3);
    EXPECT_NEAR(angles.y, 135, 1e-3);
}

}   // namespace
}   // namespace br
