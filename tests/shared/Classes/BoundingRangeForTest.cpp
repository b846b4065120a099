/*
 * Checks the bounding ranges of point lists and the side and aspect-ratio functions of a triangle.
 * A point with a NaN or infinite coordinate is left out whole, and when no point remains the box
 * is marked as not found.
 */
#include "shared/Classes/BoundingRangeFor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shared/Classes/Triangle3D.h"
#include "tests/shared/Classes/ExtentTestSupport.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Callers name P explicitly, because it cannot be deduced from nested braces.
template <class P>
ArrayOf<P> list(std::initializer_list<P> points) {
    ArrayOf<P> a(static_cast<long>(points.size()));
    long i = 0;
    for (const P& p : points) a.Pointer()[i++] = p;
    return a;
}

TEST(BoundingRangeFor, Points2D) {
    VQMessageCenter::resetForTesting();
    // If only the NaN coordinate were skipped, the middle point's y of 0 would pull ymin down from
    // 2.
    VQBoundingBox2D b = BoundingRangeFor(list<_Point2D>({{1, 2}, {kNaN, 0}, {-1, 5}}));
    EXPECT_EQ((std::vector<double>{b.xmin, b.xmax, b.ymin, b.ymax}), (std::vector<double>{-1, 1, 2, 5}));
    EXPECT_TRUE(b.couldBeFound && !b.isEmpty);
    b = BoundingRangeFor(ArrayOf<_Point2D>());
    EXPECT_FALSE(b.couldBeFound);
    b = BoundingRangeFor(list<_Point2D>({{kNaN, 1}, {1, HUGE_VAL}}));
    EXPECT_FALSE(b.couldBeFound);
    EXPECT_TRUE(b.isEmpty);
    // The unusable point comes first, so the range has to start from the second one; a single
    // point gives equal minimum and maximum.
    b = BoundingRangeFor(list<_Point2D>({{kNaN, 1}, {3, 4}}));
    EXPECT_EQ((std::vector<double>{b.xmin, b.xmax, b.ymin, b.ymax}), (std::vector<double>{3, 3, 4, 4}));
    EXPECT_TRUE(ambrel_test::reportedMessages().empty());
}

TEST(BoundingRangeFor, Points3D) {
    VQBoundingBox3D f = BoundingRangeFor(list<_Point3D>({{1, 2, 3}, {NAN, 0, 0}, {-1, 5, 0.5f}}));
    EXPECT_EQ((std::vector<double>{f.xmin, f.xmax, f.ymin, f.ymax, f.zmin, f.zmax}),
              (std::vector<double>{-1, 1, 2, 5, 0.5, 3}));
    EXPECT_TRUE(f.couldBeFound);
    // The infinite z removes the second point, so xmin stays 0.1 and not -0.1.
    VQBoundingBox3D d = BoundingRangeFor(list<_DoublePoint3D>({{0.1, 0.2, 0.3}, {-0.1, 0.2, HUGE_VAL}}));
    EXPECT_EQ((std::vector<double>{d.xmin, d.xmax, d.ymin, d.ymax, d.zmin, d.zmax}),
              (std::vector<double>{0.1, 0.1, 0.2, 0.2, 0.3, 0.3}));
    EXPECT_FALSE(BoundingRangeFor(ArrayOf<_DoublePoint3D>()).couldBeFound);
}

TEST(Triangle3D, AspectRatioAndSides) {
    _Triangle3D right{{0, 0, 0}, {3, 0, 0}, {0, 4, 0}};
    // The sides are 3, 4 and 5: longest over shortest.
    EXPECT_FLOAT_EQ(AspectRatio(right), 5.0f / 3.0f);
    // Two corners coincide, so the shortest side is 0 and a fixed large value stands in for the
    // quotient.
    EXPECT_EQ(AspectRatio(_Triangle3D{{1, 1, 1}, {1, 1, 1}, {0, 4, 0}}), 100000.0f);
    // The third side runs from corner 3 at 0 back to corner 1 at 1.
    _Point3D p = PointOnThirdSide(right, 0);
    EXPECT_EQ((std::vector<float>{p.x, p.y, p.z}), (std::vector<float>{0, 4, 0}));
    p = PointOnThirdSide(right, 1);
    EXPECT_EQ((std::vector<float>{p.x, p.y, p.z}), (std::vector<float>{0, 0, 0}));
    p = PointOnFirstSide(right, 0.5f);
    EXPECT_EQ((std::vector<float>{p.x, p.y, p.z}), (std::vector<float>{1.5f, 0, 0}));
    // The parameter is not clamped: from (3, 0) towards (0, 4), 2 gives x = 3 - 2 * 3 = -3 and y =
    // 2 * 4 = 8.
    p = PointOnSecondSide(right, 2);  // extrapolated beyond corner 3
    EXPECT_EQ((std::vector<float>{p.x, p.y, p.z}), (std::vector<float>{-3, 8, 0}));
}

}  // namespace
