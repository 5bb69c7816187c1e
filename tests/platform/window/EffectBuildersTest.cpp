/*
 * Checks the geometry that ParticleBuilder and TrailBuilder make from live components, without
 * drawing it. The fixture's scene is ticked by hand to age an effect or lay down trail points,
 * then a builder turns the component's current state into instances or vertices in a vector. Time
 * passes only through Run, so two builds with no tick between them must agree.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/gl/ParticleBuilder.h"
#include "platform/render/gl/TrailBuilder.h"
#include "platform/scene/Scene.h"

namespace br {
namespace {

class EffectBuildersTest : public ::testing::Test {
protected:
    // Ticks are a fixed sixtieth of a second, so Run(6) is 0.1 s whatever the speed of the
    // machine.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) scene.Tick(1.0f / 60.0f);
    }
    Scene scene;
};

TEST_F(EffectBuildersTest, ParticlesFollowTheirTimeAlonePaleOutAndEachLookHasItsCount) {
    SceneObject& o = scene.CreateObject("Fx");
    ParticleEffect& fx = o.AddComponent<ParticleEffect>();
    fx.effect = "hit";
    fx.duration = 1.0f;
    fx.color = Color(1.0f, 0.5f, 0.0f);
    scene.FinishAssembly();
    Run(6);
    std::vector<ParticleInstance> a, b;
    ParticleBuilder::Build(fx, Vec3(1.0f, 2.0f, 3.0f), 77, a);
    ParticleBuilder::Build(fx, Vec3(1.0f, 2.0f, 3.0f), 77, b);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].centre, b[i].centre);   // a paused game shows still particles
    const float earlyAlpha = a[0].color.a;
    // 54 ticks in all bring the effect to 0.9 s of its 1 s duration, so it has faded but has not
    // yet ended.
    Run(48);   // most of the way through
    std::vector<ParticleInstance> late;
    ParticleBuilder::Build(fx, Vec3(1.0f, 2.0f, 3.0f), 77, late);
    EXPECT_LT(late[0].color.a, earlyAlpha * 0.5f);
    EXPECT_GT(glm::distance(Vec3(late[0].centre), Vec3(1.0f, 2.0f, 3.0f)),
              glm::distance(Vec3(a[0].centre), Vec3(1.0f, 2.0f, 3.0f)));
    std::vector<ParticleInstance> other;
    // Only the fourth argument differs from the build above, so the changed position can come from
    // nothing else.
    ParticleBuilder::Build(fx, Vec3(1.0f, 2.0f, 3.0f), 78, other);
    EXPECT_NE(other[0].centre, late[0].centre);   // another effect scatters its own way

    // The name changes on the running component with no further tick; Build goes by the field's
    // value at the time of the call.
    fx.effect = "confetti";
    std::vector<ParticleInstance> confetti;
    ParticleBuilder::Build(fx, Vec3(0.0f), 1, confetti);
    EXPECT_EQ(confetti.size(), static_cast<std::size_t>(ParticleBuilder::kMaxPerEffect));
    EXPECT_EQ(confetti[0].shape.x, 1.0f);   // squares
}

TEST_F(EffectBuildersTest, TrailsBecomeRibbonsAsWideAsTheirSettingsAcrossTheView) {
    SceneObject& o = scene.CreateObject("Trail");
    TrailRenderer& trail = o.AddComponent<TrailRenderer>();
    trail.time = 10.0f;
    // Equal widths keep the ribbon from tapering, so one minimum and maximum over all its vertices
    // can measure it.
    trail.startWidth = 0.4f;
    trail.endWidth = 0.4f;
    scene.FinishAssembly();
    std::vector<ColorVertex> out;
    TrailBuilder::Build(trail, Vec3(0.0f, 0.0f, -10.0f), scene.Time(), out);
    EXPECT_TRUE(out.empty());   // one point or none: no ribbon yet
    for (int i = 0; i < 4; ++i) {
        // The object moves before each tick, so the four ticks leave points at heights 0, 1, 2 and
        // 3.
        o.SetPosition({0.0f, static_cast<float>(i), 0.0f});
        Run(1);
    }
    ASSERT_EQ(trail.PointCount(), 4u);
    TrailBuilder::Build(trail, Vec3(0.0f, 0.0f, -10.0f), scene.Time(), out);
    ASSERT_EQ(out.size(), 3u * 6u);   // two triangles between each pair of points
    // Seen from -z, a trail going up spreads sideways (along x), 0.4 across.
    float lo = 1e9f, hi = -1e9f;
    for (const ColorVertex& v : out) {
        lo = std::min(lo, v.position.x);
        hi = std::max(hi, v.position.x);
        EXPECT_NEAR(v.position.z, 0.0f, 1e-5f);
    }
    EXPECT_NEAR(hi - lo, 0.4f, 1e-4f);
}

}   // namespace
}   // namespace br
