/*
 * Checks the mesh class itself: how it joins values with a grid, what its setters accept, and how
 * ranges, assignment, differences and transposition treat mask and precision. A mesh holds float
 * or double values and a grid that carries origin, steps, strides and an optional mask. A refused
 * change is logged and leaves a defined state behind, so the tests check both the message and the
 * state. One test uses a second thread to show that assignment waits for the source's lock.
 */
#include "shared/Variables/2D/Mesh2D/Mesh2D.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

using namespace mesh_test;

namespace {

class Mesh2DTest : public plane_test::PlaneTest {};

Mesh2D onGrid(double x0, double y0, double dx, double dy, const DoubleArray& v) {
    return Mesh2D(VQMesh2DGrid(x0, y0, dx, dy), v);
}

TEST_F(Mesh2DTest, EmptyMesh) {
    const Mesh2D empty;
    // Starting from 5 shows that a failed range computation still resets min to 0.
    double min = 5, max = 5;
    EXPECT_FALSE(empty.DoublePrecision() || empty.FloatPrecision());
    EXPECT_EQ(empty.m(), 0);
    EXPECT_FALSE(empty.GetDomain().HasIntervals());
    EXPECT_FALSE(empty.calculateMinMax(min, max));
    EXPECT_EQ(min, 0.0);
    EXPECT_FALSE(empty.ContainsNonFiniteNumbers());
    EXPECT_EQ(empty.MemoryUsed(), 88);
}

TEST_F(Mesh2DTest, ConstructionSharesValuesAndSizesTheGrid) {
    const MutableFloatArray v = floats(3, 2, {1, 2, 3, 4, 5, 6});
    const Mesh2D mesh(v);
    EXPECT_TRUE(mesh.GetFloatArray().SharesStorageWith(v));
    // A mesh that stores floats also answers for doubles, with converted values.
    EXPECT_EQ(valuesOf(mesh.GetDoubleArray()), valuesOf(v));
    EXPECT_EQ(mesh.grid().offsetStrideM(), 3);
    EXPECT_EQ(mesh.grid().offsetStrideN(), 2);
    // Six floats of 4 bytes come on top of the 88 reported for an empty mesh.
    EXPECT_EQ(mesh.MemoryUsed(), 4 * 6 + 88);

    // The mask fixes this grid at 4 x 4, so it can't be resized for 5 x 5 values. The mesh then
    // falls back to a default grid, with origin 0 instead of 1 and no mask.
    const VQMesh2DGrid masked = SetMask(ChangeSize(VQMesh2DGrid(1, 1, 2, 2), 4, 4), maskWithout(4, 4, {0}));
    const Mesh2D refused(masked, doubles(5, 5, std::vector<double>(25, 1.0)));
    EXPECT_EQ(refused.grid().xzero(), 0.0);
    EXPECT_FALSE(refused.grid().domainIsDefined());
    expectMessages({"ChangeSize(VQMesh2DGrid) : Domain already defined"});
}

TEST_F(Mesh2DTest, SettersChangeTheGridOnly) {
    Mesh2D mesh(SetMask(ChangeSize(VQMesh2DGrid(), 3, 2), maskWithout(3, 2, {1})), doubles(3, 2, {1, 2, 3, 4, 5, 6}));
    // The step 0 is replaced by 1.0, the valid step 2 is kept, and setting the grid drops the
    // mask.
    mesh.SetGrid(0, 0, 0, 2);
    EXPECT_EQ(mesh.grid().dx(), 1.0);
    EXPECT_EQ(mesh.grid().dy(), 2.0);
    EXPECT_FALSE(mesh.grid().domainIsDefined());
    expectMessages({"Mesh2D : Setting the grid: One of the grid dimensions is <= 0.0, defaulting to 1.0"});
    // A stride of 0 makes the whole call fail, so iMin stays 0 rather than becoming 1.
    mesh.SetGridInfo(1, 0, 1, 1);
    // Rows are 3 values long, so an offset stride of 2 is refused and the old 3 remains.
    mesh.SetOffsetStride(2, 5);
    EXPECT_EQ(mesh.grid().iMin(), 0);
    EXPECT_EQ(mesh.grid().offsetStrideM(), 3);
    expectMessages({"Mesh2D::SetGridInfo: Strides have to be !=0", "Mesh2D::SetOffsetStride: stride too small."});
    mesh.SetOffsetStride(3, 0);
    EXPECT_EQ(mesh.grid().offsetStrideN(), 0);
    // The mask has the right count of six nodes, but 2 x 3 instead of 3 x 2; the shape must match.
    mesh.SetMask(maskWithout(2, 3, {}));
    mesh.SetDomain(FullDomain(3, 3));
    expectMessages({"Debug: Setting mask: Incorrect dimension.", "Debug: Setting Mesh domain: Incorrect dimension."});
}

TEST_F(Mesh2DTest, RangeAndNonFiniteValuesRespectTheMask) {
    const MutableDoubleArray v = doubles(3, 1, {1, NAN, 3});
    double min, max;
    const Mesh2D plain(v);
    // The NaN between 1 and 3 is passed over for the range, yet it still counts as a non-finite
    // number unless it is masked, as in the next case.
    ASSERT_TRUE(plain.calculateMinMax(min, max));
    EXPECT_EQ(min, 1.0);
    EXPECT_EQ(max, 3.0);
    EXPECT_TRUE(plain.ContainsNonFiniteNumbers());

    Mesh2D masked(v);
    masked.SetMask(maskWithout(3, 1, {1}));
    ASSERT_TRUE(masked.calculateMinMax(min, max));
    EXPECT_EQ(max, 3.0);
    EXPECT_FALSE(masked.ContainsNonFiniteNumbers());

    Mesh2D none(v);
    none.SetMask(maskWith(3, 1, {}));
    // With no node in the mask the call still succeeds and returns an inverted range, so callers
    // can't take true to mean min <= max.
    ASSERT_TRUE(none.calculateMinMax(min, max));
    EXPECT_EQ(min, INFINITY);
    EXPECT_EQ(max, -INFINITY);

    Mesh2D nanFirst(doubles(3, 1, {5, NAN, 2}));
    nanFirst.SetMask(maskWithout(3, 1, {0}));
    // The NaN is the first unmasked node, and Minimum returns it although 2 follows. In the next
    // check the NaN comes second and does not affect Maximum.
    EXPECT_TRUE(std::isnan(nanFirst.Minimum()));
    EXPECT_EQ(Mesh2D(v).Maximum(), 3.0);

    const Mesh2D allNaN(doubles(2, 1, {NAN, NAN}));
    EXPECT_FALSE(allNaN.ContainsNonFiniteNumbers());  // no valid range
}

// Assignment must read the source's cache under the source's lock, the lock
// that a concurrent range computation on the source holds.
TEST_F(Mesh2DTest, AssignmentCopiesTheCacheUnderTheSourceLock) {
    const Mesh2D source(doubles(2, 1, {1, 2}));
    Mesh2D target;
    std::atomic<bool> done{false};
    source.lock().Lock();
    // The thread must block inside the assignment for as long as this test holds the source's
    // lock.
    std::thread assign([&] {
        target = source;
        done = true;
    });
    // Gives the thread time to start and reach the lock before done is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(done.load());
    // The lock has to be released before join, or both threads would wait for ever.
    source.lock().Unlock();
    assign.join();
    EXPECT_TRUE(done.load());
    // An assigned mesh shares the lock of its source from then on, while a copy-constructed one
    // has a lock of its own.
    EXPECT_TRUE(target.lock().SharesLockWith(source.lock()));
    const Mesh2D copy(source);
    EXPECT_FALSE(copy.lock().SharesLockWith(source.lock()));
}

// One subtraction a - b with the values and the message it must give. An empty list stands for the
// empty mesh because that mesh has no values to read back.
struct Difference {
    const char* name;
    Mesh2D a, b;
    std::vector<double> expected;  // empty: the empty mesh
    const char* message;           // nullptr: none
};

TEST_F(Mesh2DTest, Differences) {
    // When scale equals the grid step, the value at a position (x, y) is x + 10 * y on either
    // grid. Meshes with different steps then differ by exactly 0 at shared nodes.
    auto ramp = [](long m, long n, double scale) {
        return field(m, n, [scale](double i, double j) { return scale * (i + 10 * j); });
    };
    // Nine nodes at step 0.5 and five at step 1 both span 0 to 4. Six coarse nodes would reach 5
    // and eight fine ones just 3.5, which is why those cases below are refused.
    const Mesh2D fine = onGrid(0, 0, 0.5, 0.5, ramp(9, 9, 0.5));
    const Mesh2D coarse = onGrid(0, 0, 1, 1, ramp(5, 5, 1));
    Mesh2D maskedB = onGrid(0, 0, 1, 1, ramp(5, 5, 1));
    maskedB.SetMask(maskWithout(5, 5, {0}));
    // The difference of a fine and a coarse mesh lies on the coarse nodes, whichever comes first,
    // hence 25 zeros. Unequal origins, or a mask combined with unequal steps, give the other
    // message.
    const Difference cases[] = {
        {"finer minus coarser", fine, coarse, std::vector<double>(25, 0.0), nullptr},
        {"finer, coarse too long",
         fine,
         onGrid(0, 0, 1, 1, ramp(6, 5, 1)),
         {},
         "Not finished with this case of Mesh-Mesh"},
        {"coarser minus finer", coarse, fine, std::vector<double>(25, 0.0), nullptr},
        // Before the mend this case answered the empty mesh without a word.
        {"coarser, fine too short",
         coarse,
         onGrid(0, 0, 0.5, 0.5, ramp(8, 9, 0.5)),
         {},
         "Not finished with this case of Mesh-Mesh"},
        {"mixed steps", onGrid(0, 0, 0.5, 2, ramp(5, 5, 1)), coarse, {}, "Not finished with this case of Mesh-Mesh"},
        {"other origin", onGrid(1, 0, 1, 1, ramp(5, 5, 1)), coarse, {}, "Can not subtract these two arrays."},
        {"masked, other steps", fine, maskedB, {}, "Can not subtract these two arrays."},
    };
    for (const Difference& c : cases) {
        const Mesh2D d = c.a - c.b;
        EXPECT_EQ(valuesOf(d.GetDoubleArray()), c.expected) << c.name;
        if (c.message)
            expectMessages({c.message});
        else
            expectNoMessage();
    }
}

TEST_F(Mesh2DTest, DifferenceOnOneGridKeepsPrecisionAndMasks) {
    const Mesh2D a(floats(2, 2, {5, 6, 7, 8}));
    const Mesh2D b(floats(2, 2, {1, 1, 1, 1}));
    const Mesh2D d = a - b;
    EXPECT_TRUE(d.FloatPrecision());
    EXPECT_EQ(valuesOf(d.GetFloatArray()), (std::vector<double>{4, 5, 6, 7}));
    // One float operand is enough to make the result float.
    EXPECT_TRUE((Mesh2D(doubles(2, 2, {5, 6, 7, 8})) - b).FloatPrecision());

    Mesh2D ma = a, mb = b;
    mb.SetMask(maskWithout(2, 2, {0}));
    EXPECT_EQ(valuesOf((a - mb).grid().mask()), (std::vector<double>{0, 1, 1, 1}));
    ma.SetMask(maskWithout(2, 2, {3}));
    // A node stays in the result only if both masks hold it: node 0 is cleared by one and node 3
    // by the other.
    EXPECT_EQ(valuesOf((ma - mb).grid().mask()), (std::vector<double>{0, 1, 1, 0}));
}

TEST_F(Mesh2DTest, TransposeExchangesAxesInDoublePrecision) {
    Mesh2D mesh(floats(3, 2, {1, 2, 3, 4, 5, 6}));
    mesh.SetGrid(1, 2, 0.5, 4);
    // Origin and steps swap along with the sizes: (1, 2) becomes (2, 1), and the steps 0.5 and 4
    // become 4 and 0.5. The result is double although the source holds floats.
    const Mesh2D t = Transpose(mesh);
    EXPECT_TRUE(t.DoublePrecision());
    EXPECT_EQ(t.m(), 2);
    EXPECT_EQ(t.grid().xzero(), 2.0);
    EXPECT_EQ(t.grid().dy(), 0.5);
    EXPECT_EQ(t.grid().offsetStrideM(), 2);
    EXPECT_EQ(t.GetDoubleArray()(1, 2), 6.0);  // old (2, 1)
}

}  // namespace
