/*
 * Checks the mesh container on small arrays whose results can be worked out by hand, from creation
 * and norms to slices, point values and resampling. Inputs are either whole meshes, with or
 * without a mask, or bands that store values for their domain only, and several tests fix which
 * operations turn a band into a whole mesh. Null, an empty container and a message are separate
 * outcomes, and callers can tell them apart. Messages pile up until `expectMessages` or
 * `resetForTesting` takes them, so the order of calls and checks within a test matters.
 */
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"

#include <cmath>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"
#include "shared/Variables/2D/Point2DValue/VQContainerPoint2DValue.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"
#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

namespace vq_container_mesh2d_test_file {

using namespace mesh_test;

namespace {

using Container = VQContainerMesh2D;

class VQContainerMesh2DTest : public plane_test::PlaneTest {};

Container::Ptr meshOf(const DoubleArray& v, double x0, double y0, double dx, double dy) {
    Mesh2D mesh(v);
    mesh.SetGrid(x0, y0, dx, dy);
    return Container::createWithMesh2DObject(mesh);
}

// The mask has the shape of the values: 1 keeps a point in the domain and 0 leaves it out. The
// value under a 0 stays stored.
Container::Ptr masked(const DoubleArray& v, const CharacterArray& mask, double dx = 1, double dy = 1) {
    Mesh2D mesh(v);
    mesh.SetGrid(0, 0, dx, dy);
    mesh.SetMask(mask);
    return Container::createWithMesh2DObject(mesh);
}

TEST_F(VQContainerMesh2DTest, EmptyAndWithoutAMesh) {
    // An empty container holds a mesh without points, so norms and integral are 0 and nothing is
    // reported. The default-constructed one further down holds no mesh at all and describes itself
    // as illegal.
    auto empty = Container::createEmpty();
    EXPECT_EQ(empty->description(), "Empty");
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(empty->xCoordinates()->length(), 0);
    EXPECT_EQ(empty->twoNorm().doubleValue(), 0.0);
    EXPECT_EQ(empty->integrate().doubleValue(), 0.0);
    expectNoMessage();
    auto none = std::make_shared<Container>();
    EXPECT_TRUE(none->isEmpty());
    EXPECT_EQ(none->memoryUsed(), 16);
    EXPECT_FALSE(none->boundingBox2D().couldBeFound);
    EXPECT_EQ(none->description(), "Illegal array.");
    VQMessageCenter::resetForTesting();
    // Serial numbers tell containers apart even when neither has any data.
    EXPECT_NE(none->serialNumber(), empty->serialNumber());
}

TEST_F(VQContainerMesh2DTest, CreatedFromArraysOnGrids) {
    auto values = VQFloatArrayContainer::createArrayWithConstObject(floats(2, 2, {1, 2, 3, 4}));
    auto located = Container::createFromFloatArrayXzeroYzeroDxDy(values, 1, 2, 0, 0.5);
    EXPECT_EQ(located->dx(), 1.0);  // a zero step becomes 1
    EXPECT_EQ(located->m(), 2u);
    auto grid = VQContainerMesh2DGrid::createWithOriginStepXStepYMN({0, 0}, 1, 1, 2, 2);
    grid->setMask(maskWithout(2, 2, {3}));
    auto onGrid = Container::createFromDoubleArrayGrid(
        VQDoubleArrayContainer::createArrayWithConstObject(doubles(2, 2, {1, 2, 3, 4})), grid);
    EXPECT_TRUE(onGrid->isDoublePrecision());
    // The mask of the grid carries over to the new mesh: 4 nodes less flat index 3 leaves 3
    // points.
    EXPECT_EQ(onGrid->totalNumberOfPoints(), 3);
    EXPECT_FALSE(Container::createFromFloatArrayGrid(values, nullptr));
    EXPECT_FALSE(Container::createFromDoubleArrayXzeroYzeroDxDy(nullptr, 0, 0, 1, 1));
}

TEST_F(VQContainerMesh2DTest, Descriptions) {
    const MutableDoubleArray v = doubles(3, 2, {1, 2, 3, 4, 5, 6});
    // Equal steps are written as a fraction when their inverse is a whole number: 0.5 gives 1/2,
    // while 0.3 stays decimal. A step of 1 is plain 1, and unequal steps use a layout of their
    // own.
    EXPECT_EQ(meshOf(v, 1, 2, 0.5, 0.5)->description(), "(3,2), h = 1/2, O = (1,2)");
    EXPECT_EQ(masked(v, maskWithout(3, 2, {0}), 0.5, 0.5)->description(), "S = (3,2), h = 1/2, O = (0,0) + mask");
    EXPECT_EQ(masked(v, maskWithout(3, 2, {0}), 0.3, 0.3)->description(), "(3,2), h = 0.3, O = (0,0) + mask");
    EXPECT_EQ(meshOf(v, 1, 2, 0.5, 0.25)->description(), "S=(3,2), (dx,dy)=(0.5,0.25), O=(1,2).");
    EXPECT_EQ(meshOf(v, 1, 2, 1, 1)->description(), "(3,2), h = 1, O = (1,2)");
    // The band stores a single value, yet its description gives the size of the full grid, (3,2).
    Mesh2DBand band(doubles(1, 1, {4}), MeshDomain::CreateFromIntervals(intervals({0, 0}), 3, 2, 1));
    band.SetGrid(1, 2, 0.5, 0.5);
    EXPECT_EQ(Container::createWithMesh2DBandObject(band)->description(), "Banded : (3,2), h = 1/2, O = (1,2)");
}

TEST_F(VQContainerMesh2DTest, ParametersAndLocation) {
    auto c = meshOf(field(5, 3, [](double i, double) { return i; }), 0, 0, 2, 1);
    // The width counts the gaps between columns, not the columns: (5 - 1) * 2 = 8.
    EXPECT_EQ(VQAsNumber(c->returnParameter("Width"))->doubleValue(), 8.0);
    EXPECT_EQ(VQAsNumber(c->returnParameter("Number Of Y-Points"))->int64Value(), 3);
    // Parameter names are case-sensitive; an unknown one answers none.
    EXPECT_TRUE(VQIsNone(c->returnParameter("width")));
    VQMessageCenter::resetForTesting();
    auto other = meshOf(field(4, 3, [](double i, double) { return i; }), 0, 0, 2, 1);
    // Origin and steps agree, but 4 columns against 5 already make the location different.
    EXPECT_TRUE(c->differentLocation(*other));
    EXPECT_FALSE(c->differentLocation(*c));
    auto nanStep = meshOf(field(2, 2, [](double, double) { return 0.0; }), 0, 0, NAN, 1);
    // NaN is unequal to itself, so a mesh with a NaN step does not even share its own location.
    EXPECT_TRUE(nanStep->differentLocation(*nanStep));
}

TEST_F(VQContainerMesh2DTest, NormsAndIntegralOverTheDomain) {
    const MutableDoubleArray v = doubles(3, 1, {1, NAN, -4});
    // The domain is {NaN, -4} with the NaN first, and the infinity norm is NaN. In the plain mesh
    // at the end the NaN comes second, after 1, and the norm is 4.
    EXPECT_TRUE(std::isnan(masked(v, maskWithout(3, 1, {0}))->infinityNorm().doubleValue()));
    auto c = masked(v, maskWithout(3, 1, {1}), 0.5, 2);
    EXPECT_EQ(c->infinityNorm().doubleValue(), 4.0);
    EXPECT_EQ(c->oneNorm().doubleValue(), 5.0);
    // The two averages divide by different counts. This one divides |1| + |-4| = 5 by all 3 grid
    // points, while the next divides 1 + 16 = 17 by the 2 points in the domain before taking the
    // root.
    EXPECT_DOUBLE_EQ(c->oneNormAveraged().doubleValue(), 5.0 / 3);
    EXPECT_DOUBLE_EQ(c->twoNormAveraged().doubleValue(), std::sqrt(17.0 / 2));
    // The sum over the domain times the cell area: (1 - 4) * 0.5 * 2 = -3.
    EXPECT_EQ(c->integrate().doubleValue(), -3.0);
    auto plain = meshOf(v, 0, 0, 1, 1);
    EXPECT_TRUE(std::isnan(plain->oneNorm().doubleValue()));
    EXPECT_TRUE(std::isnan(plain->twoNorm().doubleValue()));
    EXPECT_TRUE(std::isnan(plain->integrate().doubleValue()));
    EXPECT_EQ(plain->infinityNorm().doubleValue(), 4.0);
}

TEST_F(VQContainerMesh2DTest, BandContainers) {
    // Flat index 44 of a 10 by 10 grid is the point (4,4). The bounding box and the mask still
    // describe the whole grid, hence 9 and 100 below.
    Mesh2DBand band(floats(1, 1, {5}), MeshDomain::CreateFromIntervals(intervals({44, 44}), 10, 10, 1));
    auto c = Container::createWithMesh2DBandObject(band);
    const VQBoundingBox2D box = c->boundingBox2D();
    EXPECT_EQ(box.xmax, 9.0);
    EXPECT_EQ(box.ymax, 9.0);
    EXPECT_TRUE(c->domainIsDefined());
    EXPECT_FALSE(c->transpose()->storedAsMeshBand());
    EXPECT_EQ(c->mask()->length(), 100);
    EXPECT_TRUE(c->grid()->domainIsDefined());
    EXPECT_EQ(c->oneNorm().doubleValue(), 0.0);
    expectMessages({"Not finished with Mesh2DBand_Norm"});
    // A band has no whole mesh to hand out, so this gives an empty one and a message; its values
    // are reached through `meshBandPointer`.
    EXPECT_TRUE(c->mesh2D().IsEmpty());
    expectMessages({"Internal error"});
    // For a band there is one coordinate per stored point, not one per grid column.
    EXPECT_EQ(c->xCoordinates()->length(), 1);
    // Truncating changes values only, so the band and its domain survive. Removing values changes
    // the domain, and the answer is a whole mesh even though 5 is not between 0 and 1.
    EXPECT_EQ(c->truncateValuesOutsideIntervalTo(0, 1)->meshBandPointer()->domain(), band.domain());
    EXPECT_FALSE(c->removeValuesInsideIntervalTo(0, 1)->storedAsMeshBand());
}

TEST_F(VQContainerMesh2DTest, RawFormRoundTripLosesTheMaskAndPrecision) {
    auto c = masked(doubles(2, 2, {1, 2, 3, 4}), maskWithout(2, 2, {0}), 0.5, 0.25);
    const platform::PropertyList raw = c->convertToRawFormat();
    expectMessages({"Need to save the domain."});
    EXPECT_EQ(raw.get("VQType")->asString(), "Mesh2D");
    auto back = Container::convertFromRawFormat(raw);
    EXPECT_TRUE(back->isFloatPrecision());
    EXPECT_FALSE(back->domainIsDefined());
    // All four values return, including the masked 1, because the raw form carries the array but
    // not the domain. Small whole numbers survive the change to single precision exactly.
    EXPECT_EQ(valuesOf(back->mesh2D().GetFloatArray()), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(back->dy(), 0.25);
    EXPECT_TRUE(Container::convertFromRawFormat(platform::PropertyList::dictionary())->isEmpty());
    expectMessages({"Failed at converting an array (no data).", "Could not extract mesh, the array was missing."});
}

TEST_F(VQContainerMesh2DTest, SlicesRemovalAndDifferences) {
    auto c = meshOf(doubles(4, 1, {0, 5, 10, 11}), 0, 0, 1, 1);
    EXPECT_FALSE(c->sliceFixX(NAN));
    // An x outside the grid gives an empty slice, whereas NaN gives null.
    auto left = c->sliceFixX(-3);
    ASSERT_TRUE(left);
    EXPECT_TRUE(left->isEmpty());
    auto kept = c->removeValuesOutsideIntervalTo(0, 10);
    // The limits themselves are removed too: of 0, 5, 10 and 11 only 5 lies strictly between 0 and
    // 10. Removal works through the mask and leaves the stored values as they were.
    EXPECT_EQ(valuesOf(kept->mesh2D().grid().mask()), (std::vector<double>{0, 1, 0, 0}));
    EXPECT_EQ(valuesOf(kept->mesh2D().GetDoubleArray()), (std::vector<double>{0, 5, 10, 11}));
    EXPECT_EQ(c->removeValuesInsideIntervalTo(20, 30), c);
    EXPECT_EQ(Container::createEmpty()->subtractMesh(Container::createEmpty())->isEmpty(), true);
    // The sizes match, but the origin is shifted by 1 in x, and meshes are subtracted only at the
    // same location.
    EXPECT_FALSE(c->subtractMesh(meshOf(doubles(4, 1, {0, 0, 0, 0}), 1, 0, 1, 1)));
    expectMessages({"Can not subtract these two arrays."});
    EXPECT_EQ(valuesOf(c->subtractMesh(c)->mesh2D().GetDoubleArray()), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(c->removeValue(std::nullopt), c);
    EXPECT_EQ(valuesOf(c->removeValue(5.0)->mesh2D().grid().mask()), (std::vector<double>{1, 0, 1, 1}));
    EXPECT_FALSE(std::make_shared<Container>()->removeValues(VQDoubleArrayContainer::createArrayOfLength(1)));
    expectMessages({"Asking a VQContainerMesh2D for removeValues:, but no mesh stored."});
}

TEST_F(VQContainerMesh2DTest, PointValues) {
    auto c = meshOf(field(8, 8, [](double i, double j) { return i + 10 * j; }), 0, 0, 1, 1);
    // A point slightly past the last column counts as lying on it, so the value is exactly 7 + 10
    // * 3 = 37. The same small distance before the first column is refused.
    auto justBeyond = c->pointValueForSnapToGridInterpolationType(VQContainerPoint2D::pointXY(7 + 1e-7, 3), false, 0);
    ASSERT_TRUE(justBeyond);
    EXPECT_DOUBLE_EQ(justBeyond->doubleValue(), 37.0);
    EXPECT_FALSE(c->pointValueForSnapToGridInterpolationType(VQContainerPoint2D::pointXY(-1e-7, 3), false, 0));
    // Snapping moves (2.4, 3.5) to the node (2, 4), with the half rounded up, and the value is
    // read there: 2 + 40 = 42.
    auto snapped = c->pointValueForSnapToGridInterpolationType(VQContainerPoint2D::pointXY(2.4, 3.5), true, 1);
    ASSERT_TRUE(snapped);
    EXPECT_EQ(snapped->point2d().x, 2.0);
    EXPECT_EQ(snapped->point2d().y, 4.0);
    EXPECT_EQ(snapped->doubleValue(), 42.0);
    EXPECT_DOUBLE_EQ(c->valueAtPointInterpolationType(VQContainerPoint2D::pointXY(2.5, 3.25), 0)->doubleValue(), 35.0);
    EXPECT_FALSE(c->valueAtPointInterpolationType(VQContainerPoint2D::pointXY(20, 3), 0));
    EXPECT_TRUE(c->pointValueForSnapToGridInterpolationType(VQContainerPoint2D::createEmpty(), false, 0)->isEmpty());

    // Only the nodes around the point count: a mask far from it is cut away.
    auto m = masked(field(8, 8, [](double i, double) { return i; }), maskWithout(8, 8, {0}));
    EXPECT_TRUE(m->pointValueForSnapToGridInterpolationType(VQContainerPoint2D::pointXY(5, 5), false, 0));
    // The masked node (0,0) is two steps from (2,2) in each direction and still among the nodes
    // used, so the point is refused. From (5,5) it is out of reach.
    EXPECT_FALSE(m->pointValueForSnapToGridInterpolationType(VQContainerPoint2D::pointXY(2, 2), false, 0));
    expectMessages({"Still need to implement interpolation in the presence of a mask."});
}

TEST_F(VQContainerMesh2DTest, ResamplingOntoGridContainers) {
    auto c = meshOf(field(8, 8, [](double i, double j) { return i + 10 * j; }), 0, 0, 1, 1);
    EXPECT_FALSE(c->interpolateOntoGridWithInterpolationType(nullptr, 0));
    auto half = c->interpolateOntoGridWithInterpolationType(
        VQContainerMesh2DGrid::createWithOriginStepXStepYMN({0.5, 0.5}, 1, 1, 3, 3), 0);
    ASSERT_TRUE(half);
    EXPECT_DOUBLE_EQ(half->mesh2D().GetDoubleArray()(0, 0), 5.5);
    auto target = VQContainerMesh2DGrid::createWithOriginStepXStepYMN({0, 0}, 1, 1, 8, 8);
    // Flat indices 9 and 10 with 8 columns are the nodes (1,1) and (2,1), whose values are 11 and
    // 12. A masked target gives a band holding just these.
    target->setMask(maskWith(8, 8, {9, 10}));
    auto picked = c->interpolateOntoGridWithInterpolationType(target, 0);
    ASSERT_TRUE(picked && picked->storedAsMeshBand());
    EXPECT_EQ(valuesOf(picked->meshBandPointer()->GetDoubleArray()), (std::vector<double>{11, 12}));
    auto m = masked(field(8, 8, [](double i, double) { return i; }), maskWithout(8, 8, {0}));
    EXPECT_FALSE(m->interpolateOntoGridWithInterpolationType(target, 0));
    expectMessages({"Internal: Haven't implemented interpolation from a banded domain."});
    auto x = VQFloatArrayContainer::createArrayWithConstObject(floats(1, 1, {2.5f}));
    // The same array serves as x and y, so the point is (2.5, 2.5) and the value 2.5 + 25 = 27.5.
    EXPECT_FLOAT_EQ(c->extractValuesAtPointsXYInterpolationType(x, x, 0)->floatArray()(0), 27.5f);
}

}  // namespace

}  // namespace vq_container_mesh2d_test_file
