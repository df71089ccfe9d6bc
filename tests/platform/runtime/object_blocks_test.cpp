// Objects and components are made in blocks kept by size: every place is a whole number of
// cache lines on a line boundary, no two live places overlap, what is given back is handed
// out again, and the objects of one size follow each other in memory.
#include "platform/runtime/detail/object_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "platform/runtime/object.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

using detail::ObjectBlocks;

std::uintptr_t Address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

TEST(ObjectBlocksTest, SizesTakeWholeLinesAndTheLargestComeFromTheHeap) {
    const std::pair<std::size_t, std::size_t> cases[] = {
        {0, 64},    {1, 64},    {56, 64},   {64, 64}, {65, 128}, {200, 256},
        {448, 448}, {511, 512}, {512, 512}, {513, 0}, {4096, 0},
    };
    for (const auto& [size, slot] : cases) EXPECT_EQ(ObjectBlocks::SlotSize(size), slot) << size;
}

// Many places of mixed sizes, each filled with its own byte and checked after all were
// made: an overlap or a place shorter than asked for shows as a wrong byte.
TEST(ObjectBlocksTest, LivePlacesAreAlignedAndNeverOverlap) {
    ObjectBlocks blocks;
    const std::size_t sizes[] = {8, 56, 64, 100, 200, 208, 333, 512, 700};
    struct Place {
        unsigned char* At;
        std::size_t Size;
        unsigned char Fill;
    };
    std::vector<Place> live;
    for (int i = 0; i < 3000; ++i) {
        const std::size_t size = sizes[std::size_t(i) % std::size(sizes)];
        auto* p = static_cast<unsigned char*>(blocks.Allocate(size));
        if (ObjectBlocks::SlotSize(size) != 0) {
            EXPECT_EQ(Address(p) % ObjectBlocks::LINE, 0u);
        }
        const auto fill = static_cast<unsigned char>(i * 37 + 1);
        std::memset(p, fill, size);
        live.push_back({p, size, fill});
        if (i % 5 == 4) {  // some given back along the way, their places used again
            const Place gone = live[live.size() / 2];
            blocks.Free(gone.At, gone.Size);
            live.erase(live.begin() + std::ptrdiff_t(live.size() / 2));
        }
    }
    for (const Place& p : live) {
        const bool intact =
            std::all_of(p.At, p.At + p.Size, [&](unsigned char b) { return b == p.Fill; });
        EXPECT_TRUE(intact) << "a place of " << p.Size << " bytes was written by another";
        blocks.Free(p.At, p.Size);
    }
}

TEST(ObjectBlocksTest, TheLowestFreePlaceIsHandedOutFirst) {
    ObjectBlocks blocks;
    void* a = blocks.Allocate(100);
    void* b = blocks.Allocate(100);
    void* other = blocks.Allocate(40);  // another size: its own run
    blocks.Free(a, 100);
    EXPECT_EQ(blocks.Allocate(120), a) << "same size class";
    EXPECT_EQ(Address(blocks.Allocate(40)), Address(other) + ObjectBlocks::LINE)
        << "the next line of its own run";
    const std::size_t made = blocks.BlockCount();
    for (int round = 0; round < 3; ++round) {  // a herd made and torn down again and again
        std::vector<void*> herd;
        for (int i = 0; i < 5000; ++i) herd.push_back(blocks.Allocate(64));
        for (void* p : herd) blocks.Free(p, 64);
    }
    const std::size_t afterFirstHerd = blocks.BlockCount();
    std::vector<void*> herd;
    for (int i = 0; i < 5000; ++i) herd.push_back(blocks.Allocate(64));
    EXPECT_EQ(blocks.BlockCount(), afterFirstHerd) << "the herd's places are used again";
    EXPECT_GT(afterFirstHerd, made);
    // Torn down in any order, a herd made again lies in creation order.
    std::reverse(herd.begin() + 1000, herd.begin() + 3000);
    std::swap(herd[10], herd[4000]);
    std::vector<std::uintptr_t> before;
    for (void* p : herd) before.push_back(Address(p));
    for (void* p : herd) blocks.Free(p, 64);
    std::vector<std::uintptr_t> again;
    for (int i = 0; i < 5000; ++i) again.push_back(Address(blocks.Allocate(64)));
    std::sort(before.begin(), before.end());
    EXPECT_EQ(again, before);
    for (std::uintptr_t p : again) blocks.Free(reinterpret_cast<void*>(p), 64);
    blocks.Free(b, 100);
}

TEST(ObjectBlocksTest, ThreadsMakingAndFreeingAtOnceGetPlacesOfTheirOwn) {
    ObjectBlocks blocks;
    std::vector<std::thread> threads;
    std::vector<int> bad(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            std::vector<unsigned char*> mine;
            for (int i = 0; i < 2000; ++i) {
                auto* p = static_cast<unsigned char*>(blocks.Allocate(96));
                std::memset(p, t + 1, 96);
                mine.push_back(p);
            }
            for (unsigned char* p : mine) {
                if (!std::all_of(p, p + 96, [&](unsigned char b) { return b == t + 1; })) ++bad[t];
                blocks.Free(p, 96);
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(bad[std::size_t(t)], 0) << "thread " << t;
}

// What the frame's walk gains: the components of one class made one after another lie
// line after line, and so do their objects, at the stride of their size.
class Small : public Component {
  public:
    void Update() override { ++Ticks; }
    int Ticks = 0;
};

TEST(ObjectBlocksTest, ObjectsAndComponentsOfOneSizeLieSideBySide) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer build makes every object on the heap";
#endif
    test::EngineHarness harness;
    std::vector<Small*> comps;
    std::vector<GameObject*> objs;
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("s");
        objs.push_back(go);
        comps.push_back(go->AddComponent<Small>());
    }
    const std::size_t compStride = ObjectBlocks::SlotSize(sizeof(Small));
    const std::size_t objStride = ObjectBlocks::SlotSize(sizeof(GameObject));
    int compNeighbours = 0, objNeighbours = 0;
    for (std::size_t i = 1; i < comps.size(); ++i) {
        EXPECT_EQ(Address(comps[i]) % ObjectBlocks::LINE, 0u);
        EXPECT_EQ(Address(objs[i]) % ObjectBlocks::LINE, 0u);
        if (Address(comps[i]) - Address(comps[i - 1]) == compStride) ++compNeighbours;
        if (Address(objs[i]) - Address(objs[i - 1]) == objStride) ++objNeighbours;
    }
    // Freed places of earlier tests and the ends of blocks may break a few runs.
    EXPECT_GT(compNeighbours, 150);
    EXPECT_GT(objNeighbours, 150);
    harness.Step(2);
    for (Small* s : comps) EXPECT_EQ(s->Ticks, 2);
}

}  // namespace
}  // namespace mc
