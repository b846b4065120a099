#include "shared/Arrays/Storage/VQArrayMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "shared/Arrays/Storage/ArrayOf.h"
#include "shared/Arrays/Storage/VQArrayStorage.h"
#include "shared/Classes/PointRecords.h"

namespace {

constexpr long kLargeDoubles = long(VQLargeBlockRelease::kLargeBlock / sizeof(double));

// A storage record of n doubles, written through so that its pages exist.
VQArrayStorage<double>* filledStorage(long n) {
    VQArrayStorage<double>* r = VQCreateArrayStorage<double>(n, 1, 1);
    std::memset(r->data, 1, size_t(n) * sizeof(double));
    return r;
}

}  // namespace

// Large blocks freed while a release is open wait for it; small ones, and
// every block freed while none is open, go at once. Nested releases hold
// them to the outer one's end, which frees them (a leak-checking build
// reports any block never freed).
TEST(VQLargeBlockRelease, HoldsLargeBlocksBackToTheOuterEnd) {
    ASSERT_EQ(VQLargeBlockRelease::heldBack(), 0u);
    VQDestroyArrayStorage(filledStorage(kLargeDoubles));
    EXPECT_EQ(VQLargeBlockRelease::heldBack(), 0u);
    {
        VQLargeBlockRelease outer;
        {
            VQLargeBlockRelease inner;
            VQDestroyArrayStorage(filledStorage(kLargeDoubles));
            VQDestroyArrayStorage(filledStorage(kLargeDoubles - 1));  // one double short of a large block
            EXPECT_EQ(VQLargeBlockRelease::heldBack(), 1u);
            {
                ArrayOf<_Point2D> points(kLargeDoubles);
                std::memset(static_cast<void*>(points.Pointer()), 0, size_t(points.Length()) * sizeof(_Point2D));
                ArrayOf<_Point2D> copy = points;
            }
            EXPECT_EQ(VQLargeBlockRelease::heldBack(), 2u);  // the shared buffer once, when its last handle went
        }
        EXPECT_EQ(VQLargeBlockRelease::heldBack(), 2u);
    }
    EXPECT_EQ(VQLargeBlockRelease::heldBack(), 0u);
}

namespace {

// The VmFlags line of the mapping of /proc/self/smaps that holds `address`
// ("hg": huge pages advised, "nh": none), empty where it is not found.
std::string vmFlagsAt(const void* address) {
    std::ifstream smaps("/proc/self/smaps");
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2) {  // a mapping's first line
            inside = at >= from && at < to;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0) return line;
    }
    return {};
}

bool hasFlag(const std::string& flags, const char* flag) {
    return (" " + flags + " ").find(std::string(" ") + flag + " ") != std::string::npos;
}

}  // namespace

// The free blocks of 2 MB (order 9) and more of every zone, in bytes; the
// smaller ones do not count.
TEST(VQFreeHugePageBytes, SumsTheFreeBlocksOfTwoMegabytesAndMore) {
    const char* info =
        "Node 0, zone      DMA      0      0      0      0      0      0      0      0      1      1      3 \n"
        "Node 0, zone    DMA32   2056   1248    509   1215    406    374    118     34     36     79     27 \n"
        "Node 0, zone   Normal  15817   4964    945    279     52     87     68      3      1      0      0 \n";
    const int64_t mb = int64_t(1) << 20;
    EXPECT_EQ(VQFreeHugePageBytesIn(info), (1 + 79) * 2 * mb + (3 + 27) * 4 * mb);
    EXPECT_EQ(VQFreeHugePageBytesIn(""), -1);
#if defined(__linux__)
    EXPECT_GE(VQFreeHugePageBytes(), 0);
#endif
}

// Blocks advised while the budget lasts are marked for huge pages; the
// block it cannot cover gets ordinary pages and leaves the budget as it was.
TEST(VQHugePageBudget, GivesHugePagesWhileTheFreeBlocksLast) {
#if defined(__linux__)
    const size_t block = size_t(8) << 20;
    const size_t unit = size_t(2) << 20;
    void* mapped = mmap(nullptr, 2 * block + unit, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    char* first = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(mapped) + unit - 1) & ~(unit - 1));
    char* second = first + block;
    // The margin kept for the rest of the machine (64 MB) and room for one block.
    VQHugePageBudget budget((int64_t(64) << 20) + int64_t(block) + int64_t(unit));
    budget.advise(first, block);
    EXPECT_EQ(budget.left(), int64_t(unit));
    budget.advise(second, block);
    EXPECT_EQ(budget.left(), int64_t(unit));
    EXPECT_TRUE(hasFlag(vmFlagsAt(first), "hg")) << vmFlagsAt(first);
    EXPECT_TRUE(hasFlag(vmFlagsAt(second), "nh")) << vmFlagsAt(second);
    munmap(mapped, 2 * block + unit);
#endif
}
