#include "shared/Arrays/Storage/VQArrayMemory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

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

#if !defined(__SANITIZE_ADDRESS__) && !defined(AMBREL_SANITIZED)
// A process that ends after its job leaves what a release gathers to its
// end: the blocks are neither given back (their pages would read as zeros)
// nor freed, and the release holds none of them afterwards. In a child
// process, as the setting holds for the whole process.
TEST(VQLargeBlockRelease, LeavesBlocksToTheEndOfAProcessThatAskedForIt) {
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        VQLargeBlockRelease::leaveBlocksToTheEnd();
        VQArrayStorage<double>* storage = filledStorage(4 * kLargeDoubles);
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(storage->data);
        const size_t length = size_t(4 * kLargeDoubles) * sizeof(double);
        {
            VQLargeBlockRelease release;
            VQDestroyArrayStorage(storage);
            if (VQLargeBlockRelease::heldBack() != 1) _exit(2);
        }
        if (VQLargeBlockRelease::heldBack() != 0) _exit(3);
        for (size_t i = 0; i < length; i += 4096)
            if (bytes[i] != 1 || bytes[length - 1 - i] != 1) _exit(4);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: not held, 3: still held, 4: given back";
}
#endif
