#include "shared/Arrays/Storage/VQArrayMemory.h"

#include <gtest/gtest.h>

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
