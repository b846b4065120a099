/*
 * Checks how 3D segments and paths are cut by a box, and the operations that simplify, join,
 * project or refine paths. Paths are built from a point list and a flat connection list, then
 * cropped in place, mostly against the unit cube. The results are read back as connection lists,
 * which show both how many pieces remain and in what order their points run. A path also remembers
 * its cropping box, so successive crops depend on each other.
 */
#include "shared/Variables/3D/Path3D/Path3DCrop.h"

#include <vector>

#include "shared/Variables/3D/Path3D/Path3D.h"
#include "shared/Variables/3D/Path3D/Path3DOperations.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

namespace {

class Path3DCropTest : public plane_test::PlaneTest {};

// The list in loops holds, for each loop, a count followed by that many zero-based point indices.
// Repeating the first index at the end closes a loop, as in {5, 0, 1, 2, 3, 0}.
Path3D pathOf(const std::vector<_Point3D>& pts, const std::vector<int>& loops) {
    ArrayOf<_Point3D> p(static_cast<long>(pts.size()));
    std::copy(pts.begin(), pts.end(), p.Pointer());
    ArrayOf<int> c(static_cast<long>(loops.size()));
    std::copy(loops.begin(), loops.end(), c.Pointer());
    return Path3D(p, c);
}

// Returns the flat list with the counts included, so indices into it must step over them.
std::vector<int> connections(const Path3D& p) {
    return std::vector<int>(p.Connections().Pointer(), p.Connections().Pointer() + p.ConnectionsLength());
}

const Box3D kUnit = CreateBox3D(0, 1, 0, 1, 0, 1);

TEST_F(Path3DCropTest, SegmentTypes) {
    // The types are 1 for wholly inside, 2 for nothing to keep, 3 for leaving, 4 for entering and
    // 5 for passing through with both ends outside. Touching the box in a single point counts as
    // 2, and so does a NaN coordinate.
    struct Case {
        _Point3D a, b;
        int type;
    } cases[] = {
        {{0.2f, 0.2f, 0.2f}, {0.8f, 0.8f, 0.8f}, 1},
        {{0.5f, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, 3},
        {{2, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, 4},
        {{-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, 5},
        {{-1, 0.5f, 0.5f}, {-2, 0.5f, 0.5f}, 2},
        {{0, 0.5f, 0.5f}, {-1, 0.5f, 0.5f}, 2},   // from the xmin face outwards
        {{0, 0.5f, 0.5f}, {0, 2, 0.5f}, 2},       // in the xmin plane, leaving through ymax
        {{0, 0.2f, 0.5f}, {0, 0.8f, 0.5f}, 1},    // on a face inside its rectangle
        {{-1, 1, 0.5f}, {1, -1, 0.5f}, 2},        // exactly through an edge
        {{NAN, 0, 0}, {0.5f, 0.5f, 0.5f}, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(CalculateTypeOfSegment(c.a, c.b, 0, 1, 0, 1, 0, 1), c.type) << c.a.x << " " << c.b.x;
}

TEST_F(Path3DCropTest, CropLineSegmentsCutsToTheFaces) {
    MutableFloatArray s(6, 2, 1);
    // Each column holds a start and an end point. The first segment crosses both x faces and is
    // cut to x from 0 to 1; the second lies wholly outside and vanishes.
    const float v[12] = {-1, 0.5f, 0.5f, 2, 0.5f, 0.5f, 5, 5, 5, 6, 6, 6};
    std::copy_n(v, 12, s.Pointer());
    const FloatArray out = CropLineSegments(s, kUnit);
    ASSERT_EQ(out.n(), 1);
    const float expected[6] = {0, 0.5f, 0.5f, 1, 0.5f, 0.5f};
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(out(k, 0), expected[k]);
    EXPECT_EQ(CropLineSegments(MutableFloatArray(6, 0, 1), kUnit).n(), 0);
}

TEST_F(Path3DCropTest, ClosedSquareCutOnceIsJoinedAcrossItsStart) {
    // Square closed by index, first point inside; the corner (1.5, 0.8) lies beyond xmax.
    Path3D p = pathOf({{0.2f, 0.2f, 0.5f}, {1.5f, 0.2f, 0.5f}, {1.5f, 0.8f, 0.5f}, {0.2f, 0.8f, 0.5f}},
                      {5, 0, 1, 2, 3, 0});
    // The cut leaves one piece from the start to the exit and another from the entry back to the
    // start. They meet at the old start point and must become one open loop.
    p.Crop(kUnit);
    ASSERT_EQ(p.NumberOfLoops(), 1);
    EXPECT_FALSE(p.IsClosed());
    // Both ends now lie on the xmax face of the box.
    EXPECT_TRUE(p.OnlyEndsAtBoundaries());
    const std::vector<int> c = connections(p);
    // Entry (1, 0.8), (0.2, 0.8), the former start (0.2, 0.2), exit (1, 0.2).
    ASSERT_EQ(c[0], 4);
    EXPECT_EQ(p.Points()(c[3]).y, 0.2f);
    const _Point3D first = p.Points()(c[1]), last = p.Points()(c[4]);
    EXPECT_EQ(first.x, 1);
    EXPECT_EQ(last.x, 1);
    EXPECT_TRUE(p.HasCroppingBox());
    expectNoMessage();
}

TEST_F(Path3DCropTest, SquareWithAllCornersOutsideGivesTwoPieces) {
    Path3D p = pathOf({{-1, 0.2f, 0.5f}, {2, 0.2f, 0.5f}, {2, 0.8f, 0.5f}, {-1, 0.8f, 0.5f}}, {5, 0, 1, 2, 3, 0});
    p.Crop(kUnit);
    // Only the sides at y = 0.2 and y = 0.8 pass through the cube. Each gives a separate piece of
    // two new points, and there is no inside start point to join them.
    EXPECT_EQ(connections(p), (std::vector<int>{2, 0, 1, 2, 2, 3}));
}

TEST_F(Path3DCropTest, InsideBoxesChangeNothingAndCropsNarrowTheBox) {
    Path3D p = pathOf({{0.2f, 0.2f, 0.2f}, {0.8f, 0.8f, 0.8f}}, {2, 0, 1});
    p.Crop(kUnit);
    // A crop that removes nothing does not record its box, whereas SetCroppingBox does so without
    // touching the points.
    EXPECT_FALSE(p.HasCroppingBox());
    p.SetCroppingBox(kUnit);
    EXPECT_TRUE(p.HasCroppingBox());
    EXPECT_EQ(p.NumberOfPoints(), 2);

    Path3D q = pathOf({{-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}}, {2, 0, 1});
    q.Crop(CreateBox3D(0, 1.5, 0, 1, 0, 1));
    // The recorded box is the intersection of both crops: x runs from 0.25 to 1, and ymax stays 1
    // although this box reaches to 2.
    q.Crop(CreateBox3D(0.25, 1, 0, 2, 0, 2));
    const Box3D b = q.GetCroppingBox();
    EXPECT_EQ(b.xmin, 0.25);
    EXPECT_EQ(b.xmax, 1);
    EXPECT_EQ(b.ymax, 1);
    // A degenerate box empties the path and clears the box.
    q.Crop(CreateBox3D(0.5, 0.5, 0, 1, 0, 1));
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_FALSE(q.HasCroppingBox());
}

TEST_F(Path3DCropTest, TangentsAndNormalsAreBlendedAtCrossings) {
    ArrayOf<_Point3D> p(2);
    p.Pointer()[0] = {-1, 0.5f, 0.5f};
    p.Pointer()[1] = {1, 0.5f, 0.5f};
    ArrayOf<_Vector3D> t(2), n(2);
    t.Pointer()[0] = {1, 0, 0}, t.Pointer()[1] = {0, 1, 0};
    n.Pointer()[0] = {0, 0, 1}, n.Pointer()[1] = {0, 0, 1};
    ArrayOf<int> c(3);
    c.Pointer()[0] = 2, c.Pointer()[1] = 0, c.Pointer()[2] = 1;
    Path3D path(p, t, n, c);
    path.Crop(kUnit);
    ASSERT_EQ(path.NumberOfPoints(), 2);
    // The crossing at x = 0 is halfway between the two points, so the tangents (1, 0, 0) and (0,
    // 1, 0) blend to equal x and y, scaled back to unit length.
    const _Vector3D blended = path.Tangents()(0);
    EXPECT_FLOAT_EQ(blended.x, blended.y);  // halfway, normalised
    EXPECT_NEAR(blended.x * blended.x + blended.y * blended.y, 1, 1e-6);
}

TEST_F(Path3DCropTest, OperationsOnPaths) {
    Path3D open = pathOf({{0, 0, 0}, {1, 0, 0}, {2, 0.001f, 0}, {3, 0, 0}, {3, 1, 0}}, {5, 0, 1, 2, 3, 4});
    // The points at x = 1 and x = 2 lie within 0.01 of the line from (0, 0, 0) to (3, 0, 0) and
    // go; the corner at x = 3 stays. A tolerance of 0 keeps all five.
    Path3D simple = SimplifyPathAllowingMovement(open, 0.01);
    ASSERT_EQ(simple.NumberOfPoints(), 3);
    EXPECT_EQ(simple.Points()(1).x, 3);
    EXPECT_EQ(simple.Points()(2).y, 1);
    EXPECT_EQ(SimplifyPathAllowingMovement(open, 0).NumberOfPoints(), 5);

    Path3D flipped = Flip(open);
    EXPECT_EQ(connections(flipped), (std::vector<int>{5, 4, 3, 2, 1, 0}));
    // Flipping reverses only the connections and shares the points.
    EXPECT_TRUE(flipped.Points().SharesBufferWith(open.Points()));

    Path3D both = Combine(open, flipped);
    EXPECT_EQ(both.NumberOfPoints(), 10);
    // Entry 6 is the second loop's count. Entry 7 is its first index, 4, moved up by the five
    // points of the first path.
    EXPECT_EQ(connections(both)[7], 9);

    // Scales of 0 in x and y flatten the path but are allowed; point (3, 1, 0) lands on (1, 2, 3).
    // Only with three zero scales is the result expected to be empty.
    Path3D scaled = ScaleAndShift(open, _Point3D{1, 2, 3}, 0, 0, 1);
    EXPECT_EQ(scaled.Points()(4).x, 1);
    EXPECT_EQ(scaled.Points()(4).y, 2);
    EXPECT_EQ(scaled.Points()(4).z, 3);
    EXPECT_TRUE(ScaleAndShift(open, _Point3D{1, 2, 3}, 0, 0, 0).IsEmpty());

    const Path2D projected = ProjectPath(open, 3);
    EXPECT_EQ(projected.Points()(4).y, 1);
    // The projected y becomes z, and 7 fills the y coordinate.
    const Path3D placed = PathInXZPlane(projected, 7);
    EXPECT_EQ(placed.Points()(4).y, 7);
    EXPECT_EQ(placed.Points()(4).z, 1);

    Path3D withNaN = pathOf({{0, 0, 0}, {NAN, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {4, 0, 1, 2, 3});
    // The NaN splits the loop. The single point before it cannot form a segment and is dropped,
    // and the remaining two are renumbered from 0.
    EXPECT_EQ(connections(RemoveNaNAndInfPoints(withNaN)), (std::vector<int>{2, 0, 1}));

    Path3D unit = pathOf({{0, 0, 0}, {1, 0, 0}}, {2, 0, 1});
    // Length 1 at no more than 0.3 needs four parts of 0.25, hence five points.
    Path3D refined = WithMaximumLength(unit, 0.3);
    ASSERT_EQ(refined.NumberOfPoints(), 5);
    EXPECT_FLOAT_EQ(refined.Points()(1).x, 0.25f);
    EXPECT_EQ(WithMaximumLength(unit, 1).NumberOfPoints(), 2);
    // A million parts exceed the limit, so the path stays as it was and a message is given.
    EXPECT_EQ(WithMaximumLength(unit, 0.000001).NumberOfPoints(), 2);
    expectMessages({"Refining a path, the new length will be > 500000"});
}

}  // namespace
