// The structured mesh container: its answers, the operations that return
// the receiver, the shared grid portion, the once-computed outline, and the
// resampling onto uniform grids (quadrant split, nearest corner, borders).
#include "shared/Variables/2D/StructuredMesh2D/VQContainerStructuredMesh2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Mesh2D/Mesh2D.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"
#include "shared/Variables/2D/StructuredGrid2D/VQContainerStructuredGrid2D.h"
#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_container_structured_mesh2_d_test_file {

using namespace mesh_test;

namespace {

class VQContainerStructuredMesh2DTest : public plane_test::PlaneTest {};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Marks target samples that no cell reached. The constant is a float widened to double, so that
// samples held in single precision compare exactly equal to it.
constexpr double kUnreached = double(1.3232341e30f);

// One square cell from (0, 0) to (4, 4). The four values go to the corners in flat order: lower
// left, lower right, upper left, upper right.
VQContainerStructuredMesh2D::Ptr square(const std::vector<float>& v) {
    return VQContainerStructuredMesh2D::createWithObject(
        StructuredMesh2D(StructuredGrid2D(floats(2, 1, {0, 4}), floats(1, 2, {0, 4})), floats(2, 2, v)));
}

// The samples as rows of the target, l = 0 first.
std::vector<std::vector<double>> rows(const VQContainerMesh2D& mesh) {
    // Turns the sample array into nested rows indexed [l][k], that is y first and then x. An
    // expectation on r[1][3] is therefore about the target point x = 3, y = 1 when the origin is 0
    // and the steps are 1.
    const DoubleArray v = mesh.mesh2D().GetDoubleArray();
    std::vector<std::vector<double>> out(static_cast<size_t>(v.n()));
    for (long l = 0; l < v.n(); ++l)
        for (long k = 0; k < v.m(); ++k) out[static_cast<size_t>(l)].push_back(v(k, l));
    return out;
}

}  // namespace

TEST_F(VQContainerStructuredMesh2DTest, AnswersAboutTheMesh) {
    const auto empty = VQContainerStructuredMesh2D::createEmpty();
    EXPECT_EQ(empty->description(), "Empty");
    EXPECT_TRUE(empty->valueRange().isEmpty);
    EXPECT_TRUE(empty->boundingBox2D().isEmpty);
    const auto masked = VQContainerStructuredMesh2D::createWithObject(StructuredMesh2D(
        StructuredGrid2D({0, 0}, 1, 1, 3, 4, maskWithout(3, 4, {5})), MutableFloatArray(3, 4, 1)));
    // The description counts all the points of the grid, masked or not, and only adds a suffix for
    // the mask.
    EXPECT_EQ(masked->description(), "3 x 4 (+mask)");
    EXPECT_EQ(std::get<VQNumber>(masked->returnParameter("Number Of Y-Points")).int64Value(), 4);
    EXPECT_NE(masked->serialNumber(), empty->serialNumber());
    // No usable value: the stored (+inf, -inf) comes back as the whole line.
    const VQBoundingRange none = square({kNaN, kNaN, kNaN, kNaN})->valueRange();
    EXPECT_EQ(none.minR, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(none.maxR, std::numeric_limits<double>::infinity());
    // Narrowed to single precision.
    EXPECT_EQ(square({0.1f, 1, 2, 3})->valueRange().minR, double(0.1f));
    // The two containers are built separately and have different grids in memory, so equality has
    // to go by content.
    EXPECT_TRUE(square({1, 2, 3, 4})->isEqualTo(*square({1, 2, 3, 4})));
    EXPECT_FALSE(square({1, 2, 3, 4})->isEqualTo(*square({1, 2, 3, 5})));
    // A container of another class has to compare unequal instead of failing on the cast, even
    // though a mesh contains a grid.
    EXPECT_FALSE(square({1, 2, 3, 4})->isEqualTo(*VQContainerStructuredGrid2D::createEmpty()));
}

TEST_F(VQContainerStructuredMesh2DTest, OperationsThatChangeNothingAnswerTheReceiver) {
    const auto mesh = square({1, 2, 3, 4});
    // Comparing shared pointers compares addresses: the operation must return this very object and
    // not an equal copy.
    EXPECT_EQ(mesh->sparsifyStartXStrideXStartYStrideY(0, 1, 0, 1), mesh);
    EXPECT_EQ(mesh->maskOutNanAndInfPoints(), mesh);
    EXPECT_EQ(mesh->removeValue(std::nullopt), mesh);
    // The exception in this test: cropping with no path gives null and not the receiver.
    EXPECT_EQ(mesh->cropWith2D(nullptr), nullptr);
    // The mesh's own grid portion, and the mesh itself given as the source, both bring the grid it
    // already has, so there is nothing to replace.
    EXPECT_EQ(mesh->overwriteSharedPortion(mesh->sharedPortion()), mesh);
    EXPECT_EQ(mesh->overwriteSharedPortion(mesh), mesh);
    // The 2 is at point (1, 0) and is really there, so a new mesh with a mask results. Its size
    // stays 2 x 2.
    EXPECT_EQ(mesh->removeValue(VQNumber::real(2))->description(), "2 x 2 (+mask)");
}

TEST_F(VQContainerStructuredMesh2DTest, OverwritingTheSharedGridKeepsValuesAndRange) {
    const auto mesh = square({1, 2, 3, 4});
    // Same 2 x 2 shape but at another position, so the values still fit while the coordinates
    // differ.
    const auto other = VQContainerStructuredGrid2D::createWithObject(StructuredGrid2D({10, 10}, 1, 1, 2, 2));
    const auto swapped = std::dynamic_pointer_cast<VQContainerStructuredMesh2D>(mesh->overwriteSharedPortion(other));
    ASSERT_TRUE(swapped);
    EXPECT_NE(swapped, mesh);
    // The serial of the other grid shows that the mesh took that grid over and did not build an
    // equal one.
    EXPECT_EQ(swapped->meshReference().grid().serial(), other->gridReference().serial());
    EXPECT_EQ(valuesOf(swapped->meshReference().values()), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(swapped->valueRange().maxR, 4);
    EXPECT_EQ(mesh->sharedSize(), 4 * 4 + 72);
}

TEST_F(VQContainerStructuredMesh2DTest, OutlineComputedOnceForAllThreads) {
    // A new mesh, so its outline has not been asked for before the threads start and they compete
    // for the first computation.
    const auto mesh = square({1, 2, 3, 4});
    constexpr int kThreads = 8;
    // Sized in advance, with one slot per thread. Each thread writes only its own element, so no
    // lock is needed; growing the vector from the threads would not have that property.
    std::vector<std::shared_ptr<VQContainerPath2D>> seen(kThreads);
    std::vector<std::thread> threads;
    // The index is captured by value, because the loop goes on changing its own k while the
    // threads run.
    for (int k = 0; k < kThreads; ++k)
        threads.emplace_back([&, k] {
            // Readers of the mesh beside the outline's first computation.
            if (k % 2) (void)mesh->contourAt(2.5);
            seen[k] = mesh->domainCroppingPath();
            (void)mesh->sampleAtGridOriginDxDyMN({0, 0}, 1, 1, 5, 5);
        });
    // All threads have to be joined before seen is read, since the join is what makes their writes
    // visible here.
    for (std::thread& t : threads) t.join();
    // Checked first, as the comparisons below would also hold if every thread had received null.
    ASSERT_TRUE(seen[0]);
    // Equal addresses mean that a single path object was made, however the threads interleaved.
    for (const auto& path : seen) EXPECT_EQ(path, seen[0]);
    EXPECT_EQ(seen[0], mesh->domainCroppingPath());
    EXPECT_FALSE(seen[0]->path2D().IsEmpty());
}

TEST_F(VQContainerStructuredMesh2DTest, SamplingARectilinearMeshSplitsEachCellAtItsMiddle) {
    // Values (i, j): 1 at (0, 0), 2 at (1, 0), 3 at (0, 1), 4 at (1, 1).
    const auto sampled = square({1, 2, 3, 4})->sampleAtGridOriginDxDyMN({0, 0}, 1, 1, 5, 5);
    ASSERT_TRUE(sampled);
    // The cell's middle is at 2. Targets 0 and 1 take the left corner, while 2, exactly on the
    // middle, goes to the right one, which gives 1, 1, 2, 2, 2. The rows split alike, so row 2
    // already takes the upper values 3 and 4.
    const std::vector<double> low = {1, 1, 2, 2, 2}, high = {3, 3, 4, 4, 4};
    EXPECT_EQ(rows(*sampled), (std::vector<std::vector<double>>{low, low, high, high, high}));
    // A target with no columns has no samples, and the answer is null instead of an empty mesh.
    EXPECT_EQ(square({1, 2, 3, 4})->sampleAtGridOriginDxDyMN({0, 0}, 1, 1, 0, 5), nullptr);
}

TEST_F(VQContainerStructuredMesh2DTest, SamplingACurvedMeshFillsTheCellAndARingAroundIt) {
    // One skew cell (1, 1), (3, 1), (2, 3), (4, 3) on a 7 x 5 target.
    const auto mesh = VQContainerStructuredMesh2D::createWithObject(StructuredMesh2D(
        StructuredGrid2D(floats(2, 2, {1, 3, 2, 4}), floats(2, 2, {1, 1, 3, 3})), floats(2, 2, {1, 2, 3, 4})));
    // The target points are x = 0..6 by y = 0..4, so all four corners of the cell fall exactly on
    // target points.
    const auto sampled = mesh->sampleAtGridOriginDxDyMN({0, 0}, 1, 1, 7, 5);
    ASSERT_TRUE(sampled);
    const auto r = rows(*sampled);
    // Inside: nearest corner; (2, 1) is as near to P0 as to P1 and goes to P0.
    EXPECT_EQ(r[1][1], 1);
    EXPECT_EQ(r[1][2], 1);
    // Target (3, 1) is the corner P1 with value 2, and (4, 3) below it in the list is the upper
    // right corner with value 4.
    EXPECT_EQ(r[1][3], 2);
    EXPECT_EQ(r[3][4], 4);
    // The ring takes a neighbour's value; beyond it the unreached marker stays.
    EXPECT_NE(r[2][1], kUnreached);
    EXPECT_EQ(r[4][0], kUnreached);
    EXPECT_EQ(r[0][6], kUnreached);
    // At y = 2 the right edge is at x = 3.5, so x = 6 is beyond the ring as well.
    EXPECT_EQ(r[2][6], kUnreached);
}

TEST_F(VQContainerStructuredMesh2DTest, SamplingSkipsPointsWithNonFiniteCoordinates) {
    // 3 x 2 points, the last column's lower x NaN: only the first cell can be placed.
    const auto mesh = VQContainerStructuredMesh2D::createWithObject(
        StructuredMesh2D(StructuredGrid2D(floats(3, 2, {0, 2, kNaN, 0, 2, 4}), floats(3, 2, {0, 0, 0, 2, 2, 2})),
                         floats(3, 2, {1, 2, 3, 4, 5, 6})));
    // Both ways of resampling have to skip the NaN point, so one set of expectations runs over
    // both results.
    for (const auto& sampled : {mesh->sampleAtGridOriginDxDyMN({0, 0}, 1, 1, 5, 3),
                                mesh->interpolateOntoGridWithInterpolationType(
                                    *VQContainerMesh2DGrid::createWithOriginStepXStepYMN({0, 0}, 1, 1, 5, 3), 0)}) {
        ASSERT_TRUE(sampled);
        const auto r = rows(*sampled);
        // Corner (0, 0) has value 1, and target (2, 2) below is corner (1, 1) with value 5. Both
        // belong to the first cell, which covers x 0..2.
        EXPECT_EQ(r[0][0], 1);
        EXPECT_EQ(r[2][2], 5);
        EXPECT_EQ(r[0][4], kUnreached);  // two points beyond the placed cell
    }
}

TEST_F(VQContainerStructuredMesh2DTest, ResamplingOntoAGridMasksWhatNoCellCovers) {
    const auto mesh = VQContainerStructuredMesh2D::createWithObject(StructuredMesh2D(
        StructuredGrid2D(floats(2, 2, {1, 3, 2, 4}), floats(2, 2, {1, 1, 3, 3})), floats(2, 2, {1, 2, 3, 4})));
    // The same 7 x 5 target and skew cell as in the sampling test, so the two sets of results can
    // be compared.
    const auto grid = VQContainerMesh2DGrid::createWithOriginStepXStepYMN({0, 0}, 1, 1, 7, 5);
    const auto linear = mesh->interpolateOntoGridWithInterpolationType(*grid, 0);
    const auto cubic = mesh->interpolateOntoGridWithInterpolationType(*grid, 1);
    ASSERT_TRUE(linear && cubic);
    // Types 0 and 1 have to agree in every sample, the uncovered ones included.
    EXPECT_EQ(rows(*linear), rows(*cubic));
    // The uncovered samples are left out by a mask, so the result has a domain although the source
    // mesh had none.
    EXPECT_TRUE(linear->domainIsDefined());
    const auto r = rows(*linear);
    // The tie at (2, 1) goes to the first corner here too, as it does in plain sampling.
    EXPECT_EQ(r[1][2], 1);
    EXPECT_EQ(r[3][4], 4);
    // The pushed border: left of (1, 2) is the uncovered (0, 2), set from a covered neighbour.
    EXPECT_NE(r[2][0], kUnreached);
}

TEST_F(VQContainerStructuredMesh2DTest, FromAUniformMeshKeepsTheFieldAndTheWindow) {
    // Origin (1, 2) with steps 0.5 and 0.25, numbers that a float holds exactly, so the
    // coordinates below can be compared without a tolerance.
    const VQMesh2DGrid grid(1, 2, 0.5, 0.25);
    const auto uniform = VQContainerMesh2D::createWithMesh2DObject(Mesh2D(grid, floats(3, 2, {1, 2, 3, 4, 5, 6})));
    const auto mesh = VQContainerStructuredMesh2D::fromMesh(*uniform);
    ASSERT_EQ(mesh->m(), 3u);
    // The third column is at 1 + 2 * 0.5 = 2, and the second row below at 2 + 1 * 0.25 = 2.25.
    EXPECT_EQ(mesh->meshReference().grid().x(2, 0), 2.0f);
    EXPECT_EQ(mesh->meshReference().grid().y(0, 1), 2.25f);
    EXPECT_EQ(mesh->valueRange().maxR, 6);
    // A uniform mesh without a mask must not gain one in the conversion.
    EXPECT_FALSE(mesh->domainIsDefined());
}

}  // namespace vq_container_structured_mesh2_d_test_file
