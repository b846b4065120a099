/*
 * Checks how a path is built from its three input forms and how it answers questions about length,
 * position and segments. A three-row array is read as loops with header columns, a six-row array
 * as directed segments to be chained, and a point array comes with an explicit connection list.
 * Malformed input is expected to leave an empty path and one message. The later tests reuse a
 * small L-shaped path of length 2, for which distances can be worked out by hand.
 */
#include "shared/Variables/3D/Path3D/Path3D.h"

#include <cmath>
#include <vector>

#include "tests/shared/Variables/PlaneTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace path3_d_test_file {

namespace {

class Path3DTest : public plane_test::PlaneTest {};

// Values are taken column by column, so with m = 3 each triple is a point or a header, and with m
// = 6 each group is a segment's start and end.
FloatArray columns(long m, const std::vector<float>& values) {
    MutableFloatArray a(m, static_cast<long>(values.size()) / m, 1);
    std::copy(values.begin(), values.end(), a.Pointer());
    return a;
}

std::vector<int> connections(const Path3D& p) {
    return std::vector<int>(p.Connections().Pointer(), p.Connections().Pointer() + p.ConnectionsLength());
}

TEST_F(Path3DTest, LoopFormNumbersEachLoopsOwnPoints) {
    // Headers 3 and 2: five points, [3, 0, 1, 2, 2, 3, 4].
    Path3D p(columns(3, {0, 0, 3, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 2, 5, 5, 5, 6, 6, 6}));
    EXPECT_EQ(p.NumberOfPoints(), 5);
    // The headers are removed from the points and the indices run on across loops, so the second
    // loop starts at 3.
    EXPECT_EQ(connections(p), (std::vector<int>{3, 0, 1, 2, 2, 3, 4}));
    EXPECT_EQ(p.NumberOfLoops(), 2);
    const DoubleArray back = MatlabFormat(p);
    ASSERT_EQ(back.n(), 7);
    // The way back must restore the headers too, including their two leading zeros.
    for (long i = 0; i < back.Length(); ++i)
        EXPECT_EQ(back(i), columns(3, {0, 0, 3, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 2, 5, 5, 5, 6, 6, 6})(i));
    expectNoMessage();
}

TEST_F(Path3DTest, BadLoopFormsGiveTheMessageAndAnEmptyPath) {
    const std::vector<std::vector<float>> bad = {
        {0, 0, 1, 1, 1, 1},                       // header 1
        {0, 0, 2.5f, 1, 1, 1, 2, 2, 2},           // not whole
        {0, 0, NAN, 1, 1, 1, 2, 2, 2},            // NaN header
        {0, 0, 2e9f, 1, 1, 1, 2, 2, 2},           // runs past the end
        {0, 0, 2, 1, 1, 1, 2, 2, 2, 3, 3, 3},     // a column left over
    };
    // The message is checked inside the loop so that each bad form has to produce its own.
    for (const auto& values : bad) {
        Path3D p(columns(3, values));
        EXPECT_TRUE(p.IsEmpty());
        expectMessages({"Path3D : Error in the matlab form"});
    }
}

TEST_F(Path3DTest, SegmentFormChainsDirectedSegmentsAndNumbersPointsByZYX) {
    // a→b, b→c, c→a: one loop closed by index.
    const float a[3] = {0, 0, 1}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
    auto seg = [](const float* p, const float* q) { return std::vector<float>{p[0], p[1], p[2], q[0], q[1], q[2]}; };
    std::vector<float> ring;
    for (auto s : {seg(a, b), seg(b, c), seg(c, a)}) ring.insert(ring.end(), s.begin(), s.end());
    Path3D p(columns(6, ring));
    ASSERT_EQ(p.NumberOfPoints(), 3);
    // Sorted by z, then y, then x: b (1,0,0), c (0,1,0), a (0,0,1).
    EXPECT_EQ(p.Points()(0).x, 1);
    EXPECT_EQ(p.Points()(1).y, 1);
    EXPECT_EQ(p.Points()(2).z, 1);
    // With b, c and a numbered 0, 1 and 2, the three segments chain into four entries whose first
    // and last index agree. That makes the loop closed by index and the list five long with its
    // count.
    const std::vector<int> loop = connections(p);
    ASSERT_EQ(loop.size(), 5u);
    EXPECT_EQ(loop[0], 4);
    EXPECT_EQ(loop[1], loop[4]);
    EXPECT_TRUE(p.IsClosed());

    // Both segments end at b. Chaining needs an end to meet a start, so they stay two loops of a
    // count and two indices each, six entries in all.
    std::vector<float> meeting = seg(a, b);
    const auto cb = seg(c, b);
    meeting.insert(meeting.end(), cb.begin(), cb.end());
    Path3D twoLoops(columns(6, meeting));
    EXPECT_EQ(connections(twoLoops).size(), 6u);
    EXPECT_EQ(twoLoops.NumberOfLoops(), 2);
    expectNoMessage();
}

TEST_F(Path3DTest, SegmentFormInputChecks) {
    // One NaN rejects the whole input, while an infinite coordinate further down is accepted and
    // left out of the bounding box, whose xmax of 1 comes from the point (1, 2, 3).
    Path3D withNaN(columns(6, {0, 0, 0, NAN, 1, 1}));
    EXPECT_TRUE(withNaN.IsEmpty());
    expectMessages({"Path3D::Initialize : NaN values in input"});

    Path3D none(MutableFloatArray(6, 0, 1));
    EXPECT_TRUE(none.IsEmpty());
    expectNoMessage();

    Path3D withInf(columns(6, {0, 0, 0, INFINITY, 1, 1, 0, 0, 0, 1, 2, 3}));
    EXPECT_TRUE(withInf.HasNonFinitePoints());
    EXPECT_EQ(withInf.BoundingBox().xmax, 1);
    expectNoMessage();

    Path3D fourRows(columns(4, {1, 2, 3, 4}));
    EXPECT_TRUE(fourRows.IsEmpty());
    expectMessages({"Path3D(Array): Array needs to have 3 or 6 rows."});
    // With no columns, the wrong row count passes without a message.
    Path3D fourRowsEmpty(MutableFloatArray(4, 0, 1));
    expectNoMessage();
}

TEST_F(Path3DTest, PointAndConnectionConstructorChecksLoops) {
    ArrayOf<_Point3D> points(2);
    points.Pointer()[0] = {0, 0, 0};
    points.Pointer()[1] = {1, 0, 0};
    // The cases are an index beyond the two points, a loop of a single point, a count larger than
    // the indices that follow, and a negative index.
    for (std::vector<int> bad : {std::vector<int>{2, 0, 2}, {1, 0}, {3, 0, 1}, {2, -1, 0}}) {
        ArrayOf<int> c(static_cast<long>(bad.size()));
        std::copy(bad.begin(), bad.end(), c.Pointer());
        Path3D p(points, c);
        EXPECT_TRUE(p.IsEmpty());
        expectMessages({"Path3D(P,C): Incorrect format"});
        EXPECT_FALSE(ConnectionsAndPointsAreValid(c, points));
        // Clears the messages so that the next case starts from none.
        VQMessageCenter::resetForTesting();
    }
    Path3D noLoops(points, ArrayOf<int>());
    EXPECT_EQ(noLoops.NumberOfLoops(), 0);
    EXPECT_EQ(noLoops.Length(), 0);
    // A path without loops counts as closed, although it has points.
    EXPECT_TRUE(noLoops.IsClosed());
}

TEST_F(Path3DTest, PointAtLengthWrapsAndSnaps) {
    Path3D p(columns(3, {0, 0, 3, 0, 0, 0, 1, 0, 0, 1, 1, 0}));
    ASSERT_DOUBLE_EQ(p.Length(), 2);
    // Distances wrap by the length 2, so -1 is the same place as 1. The length itself is not
    // wrapped to 0 but gives the end point (1, 1).
    EXPECT_EQ(p.PointAtLength(-1, 0).x, p.PointAtLength(1, 0).x);
    EXPECT_EQ(p.PointAtLength(-1, 0).y, p.PointAtLength(1, 0).y);
    const _Point3D end = p.PointAtLength(2, 0);
    EXPECT_EQ(end.x, 1);
    EXPECT_EQ(end.y, 1);
    EXPECT_FLOAT_EQ(p.PointAtLength(0.25, 0).x, 0.25f);
    // With 1 as the second argument the answer snaps to the nearest path point: 0.4999 goes back
    // to x = 0, and the tie at 0.5 goes forward to x = 1.
    EXPECT_EQ(p.PointAtLength(0.4999, 1).x, 0);
    EXPECT_EQ(p.PointAtLength(0.5, 1).x, 1);
    // 1e9 is a whole number of lengths, which leaves 0.5.
    EXPECT_FLOAT_EQ(p.PointAtLength(1e9 + 0.5, 0).x, 0.5f);
}

TEST_F(Path3DTest, PointAtLengthOnAZeroLengthPathAnswersTheFirstPoint) {
    // Two equal points: length 0. The wrap must not loop for ever.
    Path3D p(columns(3, {0, 0, 2, 4, 5, 6, 4, 5, 6}));
    ASSERT_EQ(p.Length(), 0);
    // Infinity and NaN are included because neither can be brought into range by wrapping.
    for (double d : {0.0, 1.0, -3.0, double(INFINITY), double(NAN)}) {
        const _Point3D q = p.PointAtLength(d, 0);
        EXPECT_EQ(q.x, 4);
        EXPECT_EQ(q.z, 6);
    }
    const _Point3D origin = Path3D().PointAtLength(1, 0);
    EXPECT_EQ(origin.x, 0);
}

TEST_F(Path3DTest, SegmentsAndArrays) {
    Path3D p(columns(3, {0, 0, 3, 0, 0, 0, 1, 0, 0, 1, 1, 0}));
    const FloatArray s = p.Segments();
    ASSERT_EQ(s.m(), 6);
    ASSERT_EQ(s.n(), 2);
    // Rows 0 to 2 hold a segment's start and rows 3 to 5 its end, so this is the x where the first
    // segment ends, and the next line the y where the second ends.
    EXPECT_EQ(s(3, 0), 1);
    EXPECT_EQ(s(4, 1), 1);
    EXPECT_EQ(p.GetPointArray().n(), 3);
    // One count and three indices.
    EXPECT_EQ(p.GetConnectionsArray().m(), 4);
    EXPECT_EQ(Path3D().Segments().Length(), 0);
    // Called for its message alone, as no crop has set a box.
    p.GetCroppingBox();
    expectMessages({"Path3D::GetCroppingBox: cropping box not set."});
    EXPECT_FALSE(p.OnlyEndsAtBoundaries());
}

}  // namespace

}  // namespace path3_d_test_file
