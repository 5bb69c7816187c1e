#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/scene/ComponentCache.h"
#include "platform/scene/Scene.h"

namespace br {
namespace {

struct Listed : Component {
    static constexpr bool kListedInScene = true;
};
struct Plain : Component {};

std::vector<Listed*> Walked(const Scene& scene) { return scene.FindComponents<Listed>(true); }

// The cache must give what a walk of the scene gives after every kind of change to the tree,
// and must not be looked up again for changes that cannot touch what it lists.
TEST(ComponentCache, FollowsTheTreeAsAWalkWouldAndIgnoresUnlistedMoves) {
    Scene scene;
    SceneObject& a = scene.CreateObject("a");
    SceneObject& b = scene.CreateObject("b");
    SceneObject& holder = scene.CreateObject("holder", &b);
    Listed& first = holder.AddComponent<Listed>();
    SceneObject& loose = scene.CreateObject("loose", &a);
    loose.AddComponent<Plain>();
    scene.FinishAssembly();
    ComponentCache<Listed> cache;
    EXPECT_EQ(cache.All(scene), Walked(scene));

    // Moving and hiding what holds nothing listed keeps the version: no walk next frame.
    const std::uint64_t before = scene.StructureVersion();
    loose.SetParent(&b);
    loose.SetSiblingIndex(0);
    scene.CreateObject("more", &loose);
    holder.SetActive(false);
    EXPECT_EQ(scene.StructureVersion(), before);
    EXPECT_EQ(cache.All(scene), Walked(scene)) << "inactive ones stay listed";
    EXPECT_EQ(cache.FirstActive(scene), nullptr);
    holder.SetActive(true);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    SceneObject* second = nullptr;
    const Change changes[] = {
        {"a listed component added in front",
         [&] {
             second = &scene.CreateObject("second", &a);
             second->AddComponent<Listed>();
         }},
        {"its holder moved behind the first", [&] { second->SetParent(&holder); }},
        {"the first's parent moved to the front",
         [&] {
             b.SetParent(nullptr);
             b.SetSiblingIndex(0);
         }},
        {"a subtree holding one moved under another", [&] { holder.SetParent(&a); }},
        {"a listed component removed", [&] { holder.RemoveComponent(first); }},
        {"an object holding one destroyed", [&] { scene.Destroy(*second); }},
    };
    for (const Change& c : changes) {
        const std::uint64_t v = scene.StructureVersion();
        c.apply();
        scene.Tick(0.0f);   // removals and destruction happen at the end of the frame
        EXPECT_NE(scene.StructureVersion(), v) << c.what;
        EXPECT_EQ(cache.All(scene), Walked(scene)) << c.what;
    }
    EXPECT_TRUE(cache.All(scene).empty());
}

TEST(ComponentCache, TwoScenesNeverShareAVersion) {
    Scene one;
    one.CreateObject("o").AddComponent<Listed>();
    ComponentCache<Listed> cache;
    ASSERT_EQ(cache.All(one).size(), 1u);
    Scene other;   // the same number of changes made on a new scene
    other.CreateObject("o");
    EXPECT_NE(other.StructureVersion(), one.StructureVersion());
    EXPECT_TRUE(cache.All(other).empty());
}

}   // namespace
}   // namespace br
