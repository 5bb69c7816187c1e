#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/BulletMemory.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace br::test {
namespace {

struct BlockCase {
    std::size_t size;
    int alignment;
    bool recycled;   // comes back from the lists instead of the heap
};

// Sizes at the edges of the classes, the largest recycled size, one past it, and an alignment
// beyond the usual 16.
const BlockCase kBlocks[] = {
    {0, 16, true},       {1, 16, true},   {16, 16, true},  {17, 16, true},     {256, 16, true},
    {257, 16, true},     {512, 16, true}, {513, 16, true}, {65536, 16, true},  {65537, 16, false},
    {200000, 16, false}, {96, 0, true},   {96, 64, false}, {5000, 128, false},
};

TEST(BulletMemoryTest, BlocksAreAlignedWholeAndHandedOutAgainOnceFreed) {
    BulletMemory::Install();
    for (const BlockCase& c : kBlocks) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, alignment " << c.alignment);
        const std::size_t align = c.alignment > 16 ? static_cast<std::size_t>(c.alignment) : 16;
        void* a = BulletMemory::Allocate(c.size, c.alignment);
        void* b = BulletMemory::Allocate(c.size, c.alignment);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % align, 0u);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % align, 0u);
        // Both usable in full and apart (the sanitizers check the bounds).
        std::memset(a, 0xab, c.size);
        std::memset(b, 0xcd, c.size);
        if (c.size > 0) {
            EXPECT_EQ(static_cast<unsigned char*>(a)[c.size - 1], 0xab);
        }

        BulletMemory::Free(b);
        const std::uint64_t heapBefore = BulletMemory::HeapBlocks();
        const std::size_t cachedBefore = BulletMemory::CachedBlocks();
        void* again = BulletMemory::Allocate(c.size, c.alignment);
        if (c.recycled) {
            // Listed when freed, handed out again without the heap.
            EXPECT_EQ(again, b);
            EXPECT_EQ(BulletMemory::HeapBlocks(), heapBefore);
            EXPECT_EQ(BulletMemory::CachedBlocks() + 1, cachedBefore);
        } else {
            // Given back to the heap and taken from it again, never listed. The heap may well
            // hand out the very block it got back, so the address tells nothing here.
            EXPECT_EQ(BulletMemory::HeapBlocks(), heapBefore + 1);
            EXPECT_EQ(BulletMemory::CachedBlocks(), cachedBefore);
        }
        std::memset(again, 0xef, c.size);
        BulletMemory::Free(again);
        BulletMemory::Free(a);
    }
    BulletMemory::Free(nullptr);
}

TEST(BulletMemoryTest, ABlockIsNeverHandedOutForALargerSize) {
    BulletMemory::Install();
    void* small = BulletMemory::Allocate(24, 16);
    BulletMemory::Free(small);
    void* larger = BulletMemory::Allocate(40, 16);
    EXPECT_NE(larger, small);
    std::memset(larger, 0, 40);
    void* same = BulletMemory::Allocate(20, 16);   // same class as 24
    EXPECT_EQ(same, small);
    BulletMemory::Free(larger);
    BulletMemory::Free(same);
}

TEST(BulletMemoryTest, ReservedRoomHandsOutBlocksWithoutTheHeap) {
    BulletMemory::Install();
    constexpr std::size_t kSize = 3000;   // a class no other block here uses
    constexpr std::size_t kCount = 40;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        BulletMemory::Reserve(kSize, kCount);   // again: the room made before still holds
        const std::uint64_t heapBefore = BulletMemory::HeapBlocks();
        std::vector<unsigned char*> live;
        for (std::size_t i = 0; i < kCount; ++i) {
            auto* block = static_cast<unsigned char*>(BulletMemory::Allocate(kSize, 16));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
            std::memset(block, static_cast<int>(i), kSize);
            live.push_back(block);
        }
        EXPECT_EQ(BulletMemory::HeapBlocks(), heapBefore);
        // Whole and apart: no block overlaps the one carved after it.
        for (std::size_t i = 0; i < kCount; ++i) {
            EXPECT_EQ(live[i][0], static_cast<unsigned char>(i));
            EXPECT_EQ(live[i][kSize - 1], static_cast<unsigned char>(i));
        }
        for (unsigned char* block : live) BulletMemory::Free(block);
    }
    // Touching the room ahead never writes into a block handed out.
    std::vector<unsigned char*> live;
    for (std::size_t i = 0; i < kCount / 2; ++i) {
        live.push_back(static_cast<unsigned char*>(BulletMemory::Allocate(kSize, 16)));
        std::memset(live.back(), 0x5a, kSize);
    }
    std::size_t left = BulletMemory::TouchAhead(1);
    for (int guard = 0; left > 0 && guard < 100000; ++guard) {
        const std::size_t now = BulletMemory::TouchAhead(8);
        EXPECT_LT(now, left);
        left = now;
    }
    EXPECT_EQ(left, 0u);
    for (unsigned char* block : live) {
        for (std::size_t b = 0; b < kSize; b += 97) ASSERT_EQ(block[b], 0x5a);
        BulletMemory::Free(block);
    }
}

using BulletMemoryWorldTest = PhysicsTest;

// A heap of bodies all touching each other (a knocked-down column) makes a manifold per pair,
// far past Bullet's own pool of one; the rest come from the room the world keeps.
TEST_F(BulletMemoryWorldTest, APileOfTouchingBodiesTakesItsManifoldsFromTheKeptRoom) {
    CreateFloor(0.0f);
    std::vector<SceneObject*> pile;
    for (int i = 0; i < 12; ++i) {
        SceneObject& b = CreateBox(Vec3(0.01f * static_cast<float>(i), 0.2f + 0.01f * static_cast<float>(i), 0.0f),
                                   Vec3(0.4f, 0.15f, 0.25f), false, "Brick");
        AddBody(b);
        pile.push_back(&b);
    }
    Step(kStep);
    const PhysicsWorld& world = *scene.GetSystem<PhysicsWorld>();
    EXPECT_GE(world.PeakManifolds(), 12u * 11u / 2u);   // every pair of the pile
    EXPECT_LE(world.PeakManifolds(), PhysicsWorld::ManifoldRoom());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (SceneObject* b : pile) b->SetActive(false);
        Step(kStep);
        const std::uint64_t heapBefore = BulletMemory::HeapBlocks();
        for (SceneObject* b : pile) b->SetActive(true);
        Step(kStep);
        if (round > 0) {
            EXPECT_EQ(BulletMemory::HeapBlocks(), heapBefore);
        }
    }
}

// Pooled bricks leave and come back as a race does it; Bullet's blocks go back to the lists
// when they leave and are taken from there when they return.
TEST_F(BulletMemoryWorldTest, ObjectsLeavingTheWorldReturnBulletsBlocksForTheirReturn) {
    CreateFloor(0.0f);
    std::vector<SceneObject*> bricks;
    for (int i = 0; i < 40; ++i) {
        SceneObject& b = CreateBox(Vec3(static_cast<float>(i % 8), 0.1f, static_cast<float>(i / 8)),
                                   Vec3(0.4f, 0.15f, 0.25f), true, "Brick");
        AddBody(b, true);
        bricks.push_back(&b);
    }
    ASSERT_TRUE(BulletMemory::Installed());
    Step(3 * kStep);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::size_t cachedBefore = BulletMemory::CachedBlocks();
        for (SceneObject* b : bricks) b->SetActive(false);
        EXPECT_GT(BulletMemory::CachedBlocks(), cachedBefore);
        Step(kStep);
        const std::uint64_t heapBefore = BulletMemory::HeapBlocks();
        for (SceneObject* b : bricks) b->SetActive(true);
        Step(3 * kStep);
        if (round > 0) {
            EXPECT_EQ(BulletMemory::HeapBlocks(), heapBefore);
        }
        RaycastHit hit;
        ASSERT_TRUE(RayDown(Vec3(0.0f, 1.0f, 0.0f), 2.0f, hit));
        EXPECT_EQ(hit.object, bricks[0]);
    }
}

}   // namespace
}   // namespace br::test
