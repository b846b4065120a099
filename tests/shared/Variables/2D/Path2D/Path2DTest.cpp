/*
 * Checks how Path2D reads, validates, rebuilds and measures paths made of several loops. Tests
 * build a path from loop lists with makePath, from segments with segmentForm, or straight from a
 * point list and a table, then read it back as the connection table (tableOf) or as coordinates
 * (loopsOf). In the table each loop is a count followed by that many point indices, so {4, 0, 1,
 * 2, 0} is one loop of four entries over three points. Refused input leaves an empty path, and the
 * messages it raised are compared with the expected texts.
 */
#include "shared/Variables/2D/Path2D/Path2D.h"

#include <cmath>
#include <limits>

#include "tests/shared/Variables/2D/Path2D/Path2DTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace path2_d_test_file {

using namespace path_test;

namespace {

class Path2DTest : public plane_test::PlaneTest {};

// Unit square, counterclockwise and closed by repeating its first point. Its length of 4 and area
// of 1 are relied on by the length and area tests below.
const Loop kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};

TEST_F(Path2DTest, LoopFormStoresAClosedLoopsFirstPointOnceAndWritesItBack) {
    Path2D path = makePath({{{0, 0}, {1, 0}, {1, 1}, {0, 0}}});
    EXPECT_EQ(path.NumberOfPoints(), 3);
    EXPECT_EQ(tableOf(path), (std::vector<int>{4, 0, 1, 2, 0}));
    // The written form starts each loop with a header column (0, count), here (0, 4), and repeats
    // the closing point that is stored only once.
    EXPECT_EQ(values(MatlabFormat(path)), (std::vector<double>{0, 4, 0, 0, 1, 0, 1, 1, 0, 0}));
    EXPECT_TRUE(path.IsClosed());
    expectNoMessage();
}

TEST_F(Path2DTest, LoopFormErrorsLeaveAnEmptyPath) {
    const char* tooShort = "Path2D : Error in matlab form (one of the loops had length <2.";
    const char* tooLong = "Path2D : Error in matlab form (one of the loops is too long.";
    const char* general = "Path2D : Error in the matlab form";
    struct Case {
        std::vector<double> values;  // two rows, column after column
        std::vector<std::string> expected;
    };
    // A header count of 1, 2.5 or NaN in the first loop gives the too-short text. In the third
    // case the first loop is well formed and the 2.5 stands in the second header, which gives the
    // general text alone. A count of 3 with two columns left is too long.
    const Case cases[] = {
        {{0, 1, 5, 5}, {tooShort, general}},
        {{0, 2.5, 0, 0, 1, 1}, {tooShort, general}},
        {{0, 2, 0, 0, 1, 1, 0, 2.5, 0, 0, 1, 1}, {general}},
        {{0, 3, 0, 0, 1, 1}, {tooLong, general}},
        {{0, std::nan(""), 0, 0, 1, 1}, {tooShort, general}},
    };
    for (const Case& c : cases) {
        // Two values make one column, so {0, 1, 5, 5} becomes the header (0, 1) and the point (5,
        // 5). The copy relies on the array being stored column after column.
        MutableDoubleArray a(2, static_cast<long>(c.values.size() / 2), 1);
        std::copy(c.values.begin(), c.values.end(), a.Pointer());
        Path2D path(a);
        EXPECT_TRUE(path.IsEmpty());
        expectMessages(c.expected);
    }
    EXPECT_TRUE(Path2D(MutableDoubleArray(2, 0, 1)).IsEmpty());
    expectNoMessage();
    // The constructor reads only 2- and 4-row arrays; the readers themselves report other shapes.
    EXPECT_TRUE(Path2D(MutableDoubleArray(3, 2, 1)).IsEmpty());
    expectNoMessage();
    Path2D direct;
    direct.InitializeFromMatlabForm(MutableDoubleArray(3, 2, 1));
    EXPECT_TRUE(direct.IsEmpty());
    expectMessages({"Path2D : Error in the matlab form, needs two rows."});
}

TEST_F(Path2DTest, SegmentFormChainsSegmentsWithoutReversingThem) {
    Path2D open(segmentForm({{0, 0, 1, 0}, {1, 0, 1, 1}}));
    EXPECT_EQ(loopsOf(open), (std::vector<Loop>{{{0, 0}, {1, 0}, {1, 1}}}));
    EXPECT_EQ(tableOf(open), (std::vector<int>{3, 0, 1, 2}));

    // The backward walk from the first segment goes all the way round.
    Path2D closed(segmentForm({{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 0}}));
    // Points are numbered by first appearance: (0,0) is 0, (1,0) is 1, (1,1) is 2. Walking back
    // from the first segment passes (1,1)-(0,0) and stops at (1,0)-(1,1), so the loop starts at
    // point 1 and not at point 0.
    EXPECT_EQ(tableOf(closed), (std::vector<int>{4, 1, 2, 0, 1}));
    EXPECT_TRUE(closed.IsClosed());

    // The third segment starts where the first one starts and ends where the second one ends. It
    // could only be joined by turning it round, so it stays a loop of its own.
    Path2D against(segmentForm({{0, 0, 1, 0}, {1, 0, 1, 1}, {0, 0, 1, 1}}));
    EXPECT_EQ(against.NumberOfLoops(), 2);

    // A segment whose two ends are equal adds neither a point nor a loop. If it is the only
    // segment, the path is empty.
    Path2D degenerate(segmentForm({{0, 0, 1, 0}, {2, 2, 2, 2}}));
    EXPECT_EQ(degenerate.NumberOfPoints(), 2);
    EXPECT_TRUE(Path2D(segmentForm({{2, 2, 2, 2}})).IsEmpty());
    Path2D direct;
    direct.InitializeFromSegmentForm(MutableDoubleArray(5, 1, 1));
    EXPECT_TRUE(direct.IsEmpty());
    expectMessages({"Path2D::InitializeFromSegmentForm: Need a 4 by something array."});
}

TEST_F(Path2DTest, SegmentFormOfAManySegmentPolylineIsOneLoop) {
    // Segments given in shuffled order still chain into one loop.
    std::vector<std::vector<double>> segments;
    // Segment k runs from (k, k²) to (k+1, (k+1)²). The first one given is k = 3, from (3,9) to
    // (4,16), so the chain has to grow backwards to (0,0) as well as forwards to (5,25).
    for (int k : {3, 0, 4, 2, 1}) segments.push_back({double(k), double(k * k), double(k + 1), double((k + 1) * (k + 1))});
    Path2D path(segmentForm(segments));
    ASSERT_EQ(path.NumberOfLoops(), 1);
    Loop expected;
    for (int k = 0; k <= 5; ++k) expected.push_back({double(k), double(k * k)});
    EXPECT_EQ(loopsOf(path)[0], expected);
}

TEST_F(Path2DTest, ValidFormatChecksCountsLengthsAndIndices) {
    ArrayOf<_Point2D> points(3);
    auto table = [](std::vector<int> v) {
        ArrayOf<int> t(static_cast<long>(v.size()));
        std::copy(v.begin(), v.end(), t.Pointer());
        return t;
    };
    EXPECT_EQ(Path2D::ValidFormat(points, table({})), 1);
    // Two loops, 0-1-2 and 2-0: loops may share points, and an empty table is valid too.
    EXPECT_EQ(Path2D::ValidFormat(points, table({3, 0, 1, 2, 2, 2, 0})), 1);
    // The three bad tables follow the order of the messages: a loop of length 1, a count of 3 with
    // two entries left, and index 3 where three points allow only 0 to 2.
    EXPECT_EQ(Path2D::ValidFormat(points, table({1, 0})), 0);
    EXPECT_EQ(Path2D::ValidFormat(points, table({3, 0, 1})), 0);
    EXPECT_EQ(Path2D::ValidFormat(points, table({2, 0, 3})), 0);
    expectMessages({"Path2D(Points,Connections): One of the loops had length less than or equal to 1.",
                    "Path2D(Points,Connections): One of the loops was too long.",
                    "Path2D(Points,Connections): One of the point offsets was out of range."});
    Path2D refused(points, table({2, 0, 3}), 1);
    EXPECT_TRUE(refused.IsEmpty());
}

TEST_F(Path2DTest, StandardizeKeepsStandardPathsAndCopiesSharedPoints) {
    Path2D standard = makePath({kSquare});
    standard.SetCroppingBox(CreateBox2D(-1, 2, -1, 2));
    Path2D same = standard.Standardize();
    // A path already in standard form comes back with the same point buffer and keeps its cropping
    // box, whereas the rebuilt path further down loses its box.
    EXPECT_TRUE(same.Points().SharesBufferWith(standard.Points()));
    EXPECT_TRUE(same.HasCroppingBox());

    // Two loops sharing the point 1.
    ArrayOf<_Point2D> points(3);
    points.Pointer()[0] = {0, 0};
    points.Pointer()[1] = {1, 0};
    points.Pointer()[2] = {1, 1};
    ArrayOf<int> table(6);
    const int t[] = {2, 0, 1, 2, 1, 2};
    std::copy(t, t + 6, table.Pointer());
    Path2D shared(points, table, 1);
    shared.SetCroppingBox(CreateBox2D(0, 1, 0, 1));
    Path2D rebuilt = shared.Standardize();
    EXPECT_EQ(rebuilt.NumberOfPoints(), 4);
    // Point 1 was used by both loops and is now stored twice, as 1 and 2, which makes four points.
    // The indices change but the coordinates of the loops do not.
    EXPECT_EQ(tableOf(rebuilt), (std::vector<int>{2, 0, 1, 2, 2, 3}));
    EXPECT_EQ(loopsOf(rebuilt), loopsOf(shared));
    EXPECT_FALSE(rebuilt.HasCroppingBox());
    expectNoMessage();
}

TEST_F(Path2DTest, SegmentsListEveryConsecutivePair) {
    // A loop of three points gives two segments and a loop of two gives one. Nothing joins (1,1)
    // to (5,5), since pairs are formed only within a loop.
    Path2D path = makePath({{{0, 0}, {1, 0}, {1, 1}}, {{5, 5}, {6, 6}}});
    DoubleArray s = path.Segments();
    EXPECT_EQ(s.m(), 4);
    EXPECT_EQ(values(s), (std::vector<double>{0, 0, 1, 0, 1, 0, 1, 1, 5, 5, 6, 6}));
    // and the segment form reads back as the same loops
    EXPECT_EQ(loopsOf(Path2D(s)), loopsOf(path));
}

TEST_F(Path2DTest, PointAtLengthWrapsAndSnaps) {
    Path2D square = makePath({kSquare});
    EXPECT_EQ(square.Length(), 4);
    // Lengths wrap modulo the total of 4: 5 becomes 1, -1 becomes 3, and 1e17 is an exact multiple
    // of 4 and becomes 0. With snap set, 0.4 goes back to the vertex at 0 while the halfway value
    // 0.5 goes on to the vertex at 1.
    struct Case {
        double s;
        int snap;
        _Point2D expected;
    } cases[] = {
        {5, 0, {1, 0}},   {-1, 0, {0, 1}},   {4, 0, {0, 0}},  {0.4, 1, {0, 0}}, {0.5, 1, {1, 0}},
        {2.5, 0, {0.5, 1}}, {8, 0, {0, 0}}, {1e17, 0, {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(square.PointAtLength(c.s, c.snap), c.expected) << c.s;
    // Not finite: the last entry's point, without looping.
    EXPECT_EQ(square.PointAtLength(std::numeric_limits<double>::infinity(), 0), (_Point2D{0, 0}));
    EXPECT_EQ(square.PointAtLength(std::nan(""), 0), (_Point2D{0, 0}));

    // Both points coincide, so the total length is 0 and there is nothing to wrap by. Each length
    // must then give the point itself, and an empty path gives the origin.
    Path2D dot = makePath({{{3, 4}, {3, 4}}});
    EXPECT_EQ(dot.Length(), 0);
    EXPECT_EQ(dot.PointAtLength(7, 0), (_Point2D{3, 4}));
    EXPECT_EQ(Path2D().PointAtLength(1, 0), (_Point2D{0, 0}));
}

TEST_F(Path2DTest, PointAndNormalStayOnTheLoopThatHoldsTheLength) {
    Path2D path = makePath({{{0, 0}, {2, 0}}, {{10, 10}, {10, 13}}});
    _Point2D p;
    _Vector2D n;
    path.PointAndNormal(1, p, n);
    EXPECT_EQ(p, (_Point2D{1, 0}));
    EXPECT_EQ(n.x, 0);
    EXPECT_EQ(n.y, -1);  // to the right of the direction of travel
    // Length runs on from loop to loop without counting the gap between them. The first loop uses
    // up 2, so 3 lies 1 into the second loop, at (10,11).
    path.PointAndNormal(3, p, n);
    EXPECT_EQ(p, (_Point2D{10, 11}));
    EXPECT_EQ(n.x, 1);
    EXPECT_EQ(n.y, 0);
    Path2D().PointAndNormal(1, p, n);
    EXPECT_EQ(p, (_Point2D{0, 0}));
}

TEST_F(Path2DTest, ClosestPointOnSegmentsOrVertices) {
    Path2D segment = makePath({{{0, 0}, {2, 0}}});
    // With the last argument 0 the nearest place on the segment counts: (1,5) drops to (1,0), and
    // (3,1) lies beyond the end and is held at (2,0). With 1 only vertices count.
    EXPECT_EQ(segment.ClosestPoint({1, 5}, 0), (_Point2D{1, 0}));
    EXPECT_EQ(segment.ClosestPoint({1, 5}, 1), (_Point2D{0, 0}));  // the earlier of two equal vertices
    EXPECT_EQ(segment.ClosestPoint({3, 1}, 0), (_Point2D{2, 0}));
    EXPECT_EQ(Path2D().ClosestPoint({1, 1}, 0), (_Point2D{0, 0}));
}

TEST_F(Path2DTest, AreaCountsClosedLoopsWithTheirDirection) {
    Loop clockwise(kSquare.rbegin(), kSquare.rend());
    EXPECT_EQ(makePath({kSquare}).Area(), 1);
    EXPECT_EQ(makePath({clockwise}).Area(), 1);
    // The hole runs clockwise, against the square, so its 0.25 is subtracted from 1. A clockwise
    // loop alone still gives a positive area, and the open triangle in the last check adds
    // nothing.
    Loop hole{{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}, {0.25, 0.25}};
    EXPECT_EQ(makePath({kSquare, hole}).Area(), 0.75);
    EXPECT_EQ(makePath({kSquare, {{5, 5}, {6, 5}, {6, 6}}}).Area(), 1);
}

TEST_F(Path2DTest, ClosednessAndEndsOnTheCroppingBox) {
    EXPECT_EQ(Path2D().IsClosed(), 1);
    EXPECT_EQ(makePath({kSquare, {{0, 0}, {1, 1}}}).IsClosed(), 0);
    // The open loop starts on the left edge of the unit box and ends on its right edge. Its middle
    // point may lie inside, and the closed square has no ends to check. Without a cropping box the
    // answer is 0.
    Path2D cut = makePath({{{0, 0.5}, {0.5, 0.5}, {1, 0.2}}, kSquare});
    EXPECT_EQ(cut.OnlyEndsAtBoundaries(), 0);
    cut.SetCroppingBox(CreateBox2D(0, 1, 0, 1));
    EXPECT_EQ(cut.OnlyEndsAtBoundaries(), 1);
    // One end at x = 0.1 lies inside the box, and that is enough for the answer 0.
    Path2D inner = makePath({{{0.1, 0.5}, {1, 0.2}}});
    inner.SetCroppingBox(CreateBox2D(0, 1, 0, 1));
    EXPECT_EQ(inner.OnlyEndsAtBoundaries(), 0);
    Path2D none;
    none.GetCroppingBox();
    expectMessages({"Path2D::GetCroppingBox: cropping box not set."});
}

TEST_F(Path2DTest, BoundingBoxSkipsNonFinitePoints) {
    Path2D path = makePath({{{0, 0}, {std::nan(""), 1}, {2, std::numeric_limits<double>::infinity()}, {3, -1}}});
    EXPECT_TRUE(path.HasNonFinite());
    Box2D b = path.BoundingBox();
    // A point is skipped whole when either coordinate is not finite, so the 1 beside the NaN does
    // not raise ymax. Only (0,0) and (3,-1) count.
    EXPECT_EQ((std::vector<double>{b.xmin, b.xmax, b.ymin, b.ymax}), (std::vector<double>{0, 3, -1, 0}));
    EXPECT_TRUE(makePath({{{std::nan(""), 0}, {1, std::nan("")}}}).BoundingBox().isEmpty);
}

TEST_F(Path2DTest, CopiesShareTheListsAndTheCachedLength) {
    Path2D a = makePath({kSquare});
    // The length is asked for before the copy, so b is made from a path whose length has already
    // been worked out.
    EXPECT_EQ(a.Length(), 4);
    Path2D b(a);
    EXPECT_TRUE(b.Points().SharesBufferWith(a.Points()));
    EXPECT_TRUE(b.Connections().SharesBufferWith(a.Connections()));
    EXPECT_EQ(b.Length(), 4);
}

}  // namespace

}  // namespace path2_d_test_file
