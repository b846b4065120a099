#include "shared/Classes/VQSinglePrecision.h"

#include <gtest/gtest.h>

// Kept out of line and out of constant propagation, so the compiler sees the
// roundings as a caller would hand them over.
#if defined(__clang__)
#define OPAQUE [[gnu::noinline]]
#else
#define OPAQUE [[gnu::noipa]]
#endif

namespace {

struct Pair {
    double x, y;
};

// Two neighbouring roundings, written as points are rounded when stored in
// single precision. GCC 12's straight-line vectorizer compiled this to a
// plain return of the argument, keeping digits a float cannot hold.
OPAQUE Pair roundedPair(Pair p) {
    const Pair rounded{VQSinglePrecision(p.x), VQSinglePrecision(p.y)};
    return rounded;
}

OPAQUE void roundInPlace(double* p) {
    p[0] = static_cast<float>(p[0]);
    p[1] = static_cast<float>(p[1]);
}

TEST(VQSinglePrecisionTest, NeighbouringRoundingsAreKept) {
    const double x = 0.1, y = 0.2;
    const double fx = static_cast<double>(static_cast<float>(x)), fy = static_cast<double>(static_cast<float>(y));
    ASSERT_NE(fx, x);
    const Pair p = roundedPair({x, y});
    EXPECT_EQ(p.x, fx);
    EXPECT_EQ(p.y, fy);
    double q[2] = {x, y};
    roundInPlace(q);
    EXPECT_EQ(q[0], fx);
    EXPECT_EQ(q[1], fy);
}

} // namespace
