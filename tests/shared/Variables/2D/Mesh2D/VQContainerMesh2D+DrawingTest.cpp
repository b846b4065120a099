// Container operations for drawing and analysis: identities, refusals,
// outlines, contours of each form, cropping with a margin, value scaling
// and expressions evaluated on grids in pieces.
#include <cmath>
#include <vector>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/TaskMonitor/VQProgressCPP.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DContour.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

using namespace mesh_test;

namespace {

using Container = VQContainerMesh2D;

class VQContainerMesh2DDrawingTest : public plane_test::PlaneTest {};

// By default the origin is (0,0) and both steps are 1, so node (i, j) lies at x = i, y = j and
// expected coordinates can be read straight off the indices.
Container::Ptr meshOf(const DoubleArray& v, double x0 = 0, double y0 = 0, double dx = 1, double dy = 1) {
    Mesh2D mesh(v);
    mesh.SetGrid(x0, y0, dx, dy);
    return Container::createWithMesh2DObject(mesh);
}

// `values` holds one number per point of the domain, in the order of its intervals, and not one
// per grid point.
Container::Ptr bandOf(const DoubleArray& values, const MeshDomain& domain) {
    return Container::createWithMesh2DBandObject(Mesh2DBand(values, domain));
}

// The values as one column, in flat order.
MutableDoubleArray column(const DoubleArray& v) {
    // Copying first leaves the caller's array in its m by n shape, since only the copy is
    // reshaped. A band takes its values as a single column.
    MutableDoubleArray c = v.Copy();
    c.Reshape(v.Length(), 1, 1);
    return c;
}

// The flat form starts a loop with a 0 and its number of points, followed by the x, y pairs. A
// closed rectangle thus gives 0, 5 and five pairs, the last equal to the first.
std::vector<double> loopForm(const Path2D& path) { return valuesOf(MatlabFormat(path)); }

// Records every progress report; aborts once `abortAfter` reports were made.
class RecordingProgress : public VQProgress {
public:
    explicit RecordingProgress(int abortAfter = 1 << 30) : abortAfter_(abortAfter) {}
    // The answer depends on the reports made so far. With `abortAfter` 1 it is false before the
    // first report and true from then on; the default of 1 << 30 is out of reach for these tests.
    bool userHasAborted() override { return static_cast<int>(fractions.size()) >= abortAfter_; }
    void updatePercentage(float f) override { fractions.push_back(f); }
    std::vector<float> fractions;

private:
    int abortAfter_;
};

}  // namespace

TEST_F(VQContainerMesh2DDrawingTest, IdentitiesAnswerTheSameContainer) {
    auto c = meshOf(field(4, 3, [](double i, double j) { return i + j; }));
    // Comparing the pointers checks that the very same object comes back, not an equal copy. Start
    // 0 with stride 1 keeps every node, and factor 1 with shift 0 keeps every value.
    EXPECT_EQ(c->sparsifyStartXStrideXStartYStrideY(0, 1, 0, 1), c);
    EXPECT_EQ(c->scaleValuesByMultiplyingAndShifting(1, 0), c);
    EXPECT_EQ(c->maskOutNonFinite(), c);
    // The x window runs from 2 to 1, so it holds no column. The answer is an empty container and
    // not null, unlike the missing mesh or argument below.
    auto emptyWindow = c->sparsifyStartXStrideXEndXStartYStrideYEndY(2, 1, 1, 0, 1, 2);
    ASSERT_TRUE(emptyWindow);
    EXPECT_TRUE(emptyWindow->isEmpty());
    // Start 1 with stride 2 takes columns 1 and 3 of 0 .. 3, and start 0 with stride 2 takes rows
    // 0 and 2 of 0 .. 2.
    auto thinned = c->sparsifyStartXStrideXStartYStrideY(1, 2, 0, 2);
    EXPECT_EQ(thinned->m(), 2u);
    EXPECT_EQ(thinned->n(), 2u);
    // A band with NaN: nothing to mask out.
    auto band = bandOf(doubles(2, 1, {1, NAN}), FullDomain(2, 1));
    EXPECT_EQ(band->maskOutNonFinite(), band);
    // Without a mesh or an argument: none, and no message for these.
    auto none = std::make_shared<Container>();
    EXPECT_FALSE(none->cropWith2D(VQContainerRegion2D::createWithRegion(CreateBox2D(0, 1, 0, 1))));
    EXPECT_FALSE(c->cropWith2D(nullptr));
    EXPECT_FALSE(none->scaleWith2D(VQContainerShiftScale2D::createWithXYAndScale(0, 0, 2)));
    EXPECT_FALSE(none->sparsifyStartXStrideXStartYStrideY(0, 2, 0, 2));
    EXPECT_FALSE(none->contourAtEdgeType(1, 1));
    expectNoMessage();
}

TEST_F(VQContainerMesh2DDrawingTest, ScalingValuesGivesAWholeSinglePrecisionMesh) {
    // Both ends of an interval belong to the domain. Flat indices 1 to 3 of a 3 by 2 grid are the
    // points (1,0), (2,0) and (0,1), which take the values 1, 2 and 3.
    auto band = bandOf(doubles(3, 1, {1, 2, 3}), MeshDomain::CreateFromIntervals(intervals({1, 3}), 3, 2, 1));
    auto scaled = band->scaleValuesByMultiplyingAndShifting(2, 1);
    ASSERT_TRUE(scaled);
    EXPECT_FALSE(scaled->storedAsMeshBand());
    EXPECT_TRUE(scaled->isFloatPrecision());
    // The band has become a whole mesh, but its points outside the domain must stay excluded, so a
    // domain is still defined.
    EXPECT_TRUE(scaled->domainIsDefined());
    const FloatArray v = scaled->mesh2D().GetFloatArray();
    // The whole mesh is indexed by flat grid position, so the band's first value is now at 1 and
    // not at 0: 2 * 1 + 1 = 3.
    EXPECT_EQ(v(1), 3.0f);
    EXPECT_EQ(v(2), 5.0f);
    EXPECT_EQ(v(3), 7.0f);
    // Without a mesh, scaling values answers an empty container and leaves a message, whereas
    // cropping or moving such a container gives null silently.
    auto none = std::make_shared<Container>()->scaleValuesByMultiplyingAndShifting(2, 1);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
    EXPECT_FALSE(plane_test::messages().empty());
}

TEST_F(VQContainerMesh2DDrawingTest, ExtremesAndTheirRefusal) {
    auto c = meshOf(doubles(3, 1, {4, -2, 7}));
    EXPECT_EQ(c->minimumValue()->doubleValue(), -2.0);
    EXPECT_EQ(c->maximumValue()->doubleValue(), 7.0);
    auto band = bandOf(doubles(2, 1, {3, 9}), FullDomain(2, 1));
    EXPECT_EQ(band->maximumValue()->doubleValue(), 9.0);
    EXPECT_FALSE(std::make_shared<Container>()->minimumValue());
    expectMessages({"Asking a VQContainerMesh2D for minimumValue, but no mesh stored."});
}

TEST_F(VQContainerMesh2DDrawingTest, DomainOutlineOfWholeMeshesAndBands) {
    auto plain = meshOf(doubles(3, 2, {0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(loopForm(plain->domainCroppingPath()->path2D()), (std::vector<double>{0, 5, 0, 0, 2, 0, 2, 1, 0, 1, 0, 0}));
    // Flat indices 0, 1 and 3, 4 are the first two columns of both rows, so x = 2 is left out.
    const MeshDomain domain = MeshDomain::CreateFromIntervals(intervals({0, 1, 3, 4}), 3, 2, 1);
    auto band = bandOf(doubles(4, 1, {0, 0, 0, 0}), domain);
    const Path2D outline = band->domainCroppingPath()->path2D();
    EXPECT_FALSE(outline.IsEmpty());
    const Box2D bb = outline.BoundingBox();
    // The bound is halfway between the last column inside, x = 1, and the first one outside, x =
    // 2.
    EXPECT_LE(bb.xmax, 1.5);  // the third column is outside the domain
    EXPECT_FALSE(std::make_shared<Container>()->domainCroppingPath());
}

TEST_F(VQContainerMesh2DDrawingTest, ContoursOfEachForm) {
    const MutableDoubleArray v = doubles(3, 3, {0, 0, 0, 0, 2, 0, 0, 0, 0});
    auto whole = meshOf(v);
    // The only high value is in the centre and touches all four cells. Each cell has one corner
    // above the level, hence one segment per cell.
    EXPECT_EQ(whole->contourAt(1)->path2D().Segments().n(), 4);
    // The 8 further segments match the 8 unit edges along the border of the 3 by 3 grid, where the
    // values 0 lie below the level 1.
    EXPECT_EQ(whole->contourAtEdgeType(1, -1)->path2D().Segments().n(), 12);
    auto band = bandOf(column(v), FullDomain(3, 3));
    EXPECT_EQ(band->contourAtEdgeType(1, 0)->path2D().Segments().n(), 4);
    expectNoMessage();
    // Edge type 0 works for a band because it adds no border; another edge type is refused with
    // null and a message.
    EXPECT_FALSE(band->contourAtEdgeType(1, 1));
    expectMessages({"Contour with edges is not supported for a banded mesh."});
    EXPECT_FALSE(std::make_shared<Container>()->contourAt(1));
    expectMessages({"No mesh defined to take a contour."});
    // Here a missing mesh gives an empty path, while `contourAt` just above gives null, so callers
    // must handle the two differently.
    EXPECT_TRUE(std::make_shared<Container>()->cubicContourAt(1)->path2D().IsEmpty());
    // The cubic contour of a band goes through its whole mesh.
    auto squares = field(6, 5, [](double i, double) { return i * i; });
    auto squareBand = bandOf(column(squares), FullDomain(6, 5));
    // Between x = 1 (value 1) and x = 2 (value 4), linear interpolation would put the level 2 at
    // 1.333. Only a curved fit reaches 1.41421 within the tolerance.
    EXPECT_NEAR(squareBand->cubicContourAt(2)->path2D().BoundingBox().xmin, std::sqrt(2.0), 1e-7);
}

TEST_F(VQContainerMesh2DDrawingTest, CropOutsideWidensOntoGridLines) {
    auto c = meshOf(field(6, 4, [](double i, double j) { return i + 10 * j; }));
    auto inner = c->cropWith2D(VQContainerRegion2D::createWithRegion(CreateBox2D(0.2, 0.7, 1, 2)));
    auto widened = c->cropOutside2D(VQContainerRegion2D::createWithRegion(CreateBox2D(0.2, 0.7, 1, 2)));
    ASSERT_TRUE(inner && widened);
    // floor(0.2 - 0.5) = -1 and ceil(0.7 + 0.5) = 2: columns 0 .. 2 (clipped to the grid).
    EXPECT_EQ(widened->xzero(), 0.0);
    EXPECT_EQ(widened->m(), 3u);
    EXPECT_EQ(widened->yzero(), 0.0);
    EXPECT_EQ(widened->n(), 4u);  // floor(1 - 0.5) = 0, ceil(2 + 0.5) = 3
    // No grid column lies between 0.2 and 0.7, so the plain crop must still answer a mesh here but
    // with fewer than 3 columns.
    EXPECT_LT(inner->m(), widened->m());
}

TEST_F(VQContainerMesh2DDrawingTest, ExpressionOnASmallGridInOneEvaluation) {
    auto expression = VQExpression::createFromString("x + y");
    ASSERT_TRUE(expression);
    // The corners give the expected sums: (1, 2) adds up to 3, and the last node (1 + 99, 2 + 99)
    // to 201.
    auto grid = VQContainerMesh2DGrid::createWithOriginStepXStepYMN({1, 2}, 1, 1, 100, 100);
    auto progress = std::make_shared<RecordingProgress>();
    VQProgressCPP handle(progress);
    auto c = Container::computeExpressionOnGridProgress(expression, grid, &handle);
    ASSERT_TRUE(c);
    const DoubleArray v = c->mesh2D().GetDoubleArray();
    EXPECT_EQ(v(0, 0), 3.0);
    EXPECT_EQ(v(99, 99), 201.0);
    // A grid of 10000 points is evaluated in one go and makes no progress report, even though a
    // handle was passed.
    EXPECT_TRUE(progress->fractions.empty());
    EXPECT_EQ(c->xzero(), 1.0);

    auto five = Container::computeExpressionOnGridProgress(VQExpression::createFromString("5"), grid, nullptr);
    EXPECT_EQ(five->maximumValue()->doubleValue(), 5.0);
    EXPECT_EQ(five->minimumValue()->doubleValue(), 5.0);
    EXPECT_FALSE(Container::computeExpressionOnGridProgress(nullptr, grid, nullptr));
    // A failed evaluation is no field of zeros.
    auto failed = Container::computeExpressionOnGridProgress(VQExpression::createFromString("x + z"), grid, nullptr);
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->isEmpty());
    // Drops whatever the failed evaluation reported, so that the last check of this test sees only
    // the message about the band.
    VQMessageCenter::resetForTesting();
    EXPECT_TRUE(Container::computeExpressionOnGridProgress(expression, VQContainerMesh2DGrid::createEmpty(), nullptr)
                    ->isEmpty());
    auto maskedGrid = VQContainerMesh2DGrid::createWithOriginStepXStepYMN({0, 0}, 1, 1, 2, 2);
    // Leaving out flat index 3, the point (1,1), is enough to give the grid a partial domain,
    // which the evaluation refuses with an empty container.
    maskedGrid->setMask(maskWithout(2, 2, {3}));
    EXPECT_TRUE(Container::computeExpressionOnGridProgress(expression, maskedGrid, nullptr)->isEmpty());
    expectMessages({"computeExpression:onGrid: not implemented for band."});
}

TEST_F(VQContainerMesh2DDrawingTest, ExpressionOnALargeGridInPiecesWithProgressAndAbort) {
    auto expression = VQExpression::createFromString("x * 2 + sin(y)");
    auto grid = VQContainerMesh2DGrid::createWithOriginStepXStepYMN({0.5, -1}, 0.25, 0.5, 200, 300);
    auto progress = std::make_shared<RecordingProgress>();
    VQProgressCPP handle(progress);
    auto c = Container::computeExpressionOnGridProgress(expression, grid, &handle);
    ASSERT_TRUE(c);
    // The grid of 60000 points is done in two pieces. Each report comes before its piece, so the
    // list starts at 0 and never reaches 1.
    EXPECT_EQ(progress->fractions, (std::vector<float>{0.0f, 0.5f}));
    const DoubleArray v = c->mesh2D().GetDoubleArray();
    ASSERT_EQ(v.m(), 200);
    ASSERT_EQ(v.n(), 300);
    // Rows 149 and 150 lie on either side of the halfway point where the pieces meet, so a wrong
    // offset in the second piece would show. The tolerance also rules out single precision.
    for (long j : {0L, 149L, 150L, 299L})
        for (long i : {0L, 199L}) EXPECT_NEAR(v(i, j), (0.5 + i * 0.25) * 2 + std::sin(-1 + j * 0.5), 1e-12) << i << " " << j;
    // A constant keeps its double value whatever the grid's size.
    auto tenth = Container::computeExpressionOnGridProgress(VQExpression::createFromString("0.1"), grid, nullptr);
    // The comparison is exact on purpose: 0.1 passed through a float would come back as about
    // 0.1000000015.
    EXPECT_EQ(tenth->maximumValue()->doubleValue(), 0.1);

    // The first report is recorded and the next question about aborting is answered with yes. The
    // result is then empty, so no half-filled mesh gets out.
    auto aborting = std::make_shared<RecordingProgress>(1);
    VQProgressCPP abortHandle(aborting);
    auto stopped = Container::computeExpressionOnGridProgress(expression, grid, &abortHandle);
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(stopped->isEmpty());
}
