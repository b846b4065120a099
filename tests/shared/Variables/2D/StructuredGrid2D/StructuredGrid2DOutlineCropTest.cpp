// Domain outlines of structured grids and cropping them to boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2DCrop.h"
#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2DOutline.h"
#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

using namespace mesh_test;

namespace {

class StructuredGrid2DOutlineCropTest : public plane_test::PlaneTest {};

using Seg = Segment;

StructuredGrid2D integerGrid(long m, long n) { return StructuredGrid2D({0, 0}, 1, 1, m, n); }

StructuredGrid2D withMask(long m, long n, const std::vector<long>& cleared) {
    return StructuredGrid2D(integerGrid(m, n).X(), integerGrid(m, n).Y(), maskWithout(m, n, cleared));
}

// x = i + 0.01 j, y = j + 0.01 i on a 5 x 4 grid: both stored in full.
StructuredGrid2D disturbed() {
    MutableFloatArray X(5, 4, 1), Y(5, 4, 1);
    for (long j = 0; j < 4; ++j)
        for (long i = 0; i < 5; ++i) {
            X(i, j) = float(i + 0.01 * j);
            Y(i, j) = float(j + 0.01 * i);
        }
    return StructuredGrid2D(X, Y);
}

std::vector<long> window(const StructuredGrid2D& g) {
    return {g.iMin(), g.jMin(), g.iStride(), g.jStride(), g.offsetStride()};
}

}  // namespace

TEST_F(StructuredGrid2DOutlineCropTest, BorderLoopWithoutADomain) {
    EXPECT_EQ(valuesOf(MatlabFormat(DomainPath(integerGrid(4, 3)))),
              (std::vector<double>{0, 11, 0, 0, 1, 0, 2, 0, 3, 0, 3, 1, 3, 2, 2, 2, 1, 2, 0, 2, 0, 1, 0, 0}));
    for (const StructuredGrid2D& g : {integerGrid(1, 4), integerGrid(4, 1), StructuredGrid2D()})
        EXPECT_TRUE(DomainPath(g).IsEmpty());
}

TEST_F(StructuredGrid2DOutlineCropTest, DomainOutlinesKeepTheirCellsOnTheLeft) {
    const Path2D full = DomainPath(withMask(4, 3, {}));
    EXPECT_EQ(sortedSegments(full), sorted({{0, 0, 1, 0}, {1, 2, 0, 2}, {1, 0, 2, 0}, {2, 2, 1, 2}, {2, 0, 3, 0},
                                        {3, 2, 2, 2}, {0, 1, 0, 0}, {3, 0, 3, 1}, {0, 2, 0, 1}, {3, 1, 3, 2}}));
    EXPECT_EQ(full.NumberOfLoops(), 1);
    EXPECT_DOUBLE_EQ(signedArea(full), 6);

    EXPECT_EQ(sortedSegments(DomainPath(withMask(4, 3, {1 + 4}))),
              sorted({{2, 0, 3, 0}, {3, 2, 2, 2}, {2, 2, 2, 1}, {2, 1, 2, 0}, {3, 0, 3, 1}, {3, 1, 3, 2}}));

    const Path2D holed = DomainPath(withMask(5, 5, {12}));
    EXPECT_EQ(holed.Segments().n(), 24);
    EXPECT_EQ(holed.NumberOfLoops(), 2);
    EXPECT_DOUBLE_EQ(signedArea(holed), 16 - 4);  // the hole runs clockwise

    EXPECT_TRUE(DomainPath(withMask(3, 3, {4})).IsEmpty());
    const Path2D touching = DomainPath(withMask(3, 3, {2, 6}));
    EXPECT_EQ(touching.Segments().n(), 8);
    EXPECT_DOUBLE_EQ(signedArea(touching), 2);
}

TEST_F(StructuredGrid2DOutlineCropTest, NonFiniteCornersLeaveTheDomain) {
    // A NaN row takes every cell away; a NaN corner only the corner cell,
    // and the grid without a mask is then outlined by segments.
    EXPECT_TRUE(DomainPath(StructuredGrid2D(floats(3, 1, {0, 1, 2}), floats(1, 3, {0, NAN, 2}))).IsEmpty());
    MutableFloatArray X(3, 3, 1);
    for (long k = 0; k < 9; ++k) X(k) = float(k % 3);
    X(0) = NAN;
    const Path2D path = DomainPath(StructuredGrid2D(X, floats(1, 3, {0, 1, 2})));
    EXPECT_DOUBLE_EQ(signedArea(path), 3);
    EXPECT_EQ(path.NumberOfLoops(), 1);
}

TEST_F(StructuredGrid2DOutlineCropTest, CropAndRoughCropOfARectilinearGrid) {
    StructuredGrid2D g = integerGrid(5, 4);
    const StructuredGrid2D exact = Crop(g, CreateBox2D(1.5, 3.5, 0.5, 2.5));
    EXPECT_EQ(valuesOf(exact.X()), (std::vector<double>{2, 3}));
    EXPECT_EQ(valuesOf(exact.Y()), (std::vector<double>{1, 2}));
    EXPECT_FALSE(exact.HasDomain());
    EXPECT_EQ(window(exact), (std::vector<long>{2, 1, 1, 1, 5}));
    const StructuredGrid2D rough = RoughCropOutside(g, CreateBox2D(1.5, 3.5, 0.5, 2.5));
    EXPECT_EQ(valuesOf(rough.X()), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(valuesOf(rough.Y()), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(window(rough), (std::vector<long>{1, 0, 1, 1, 5}));
    // Between two grid lines: nothing either way.
    EXPECT_TRUE(Crop(g, CreateBox2D(1.2, 1.4, 0.5, 2.5)).IsEmpty());
    EXPECT_TRUE(RoughCropOutside(g, CreateBox2D(1.2, 1.4, 0.5, 2.5)).IsEmpty());
    // A box that holds the grid, bounds equal included: the very grid.
    EXPECT_EQ(Crop(g, CreateBox2D(0, 4, 0, 3)).serial(), g.serial());
    EXPECT_EQ(RoughCropOutside(g, CreateBox2D(-1, 4, 0, 9)).serial(), g.serial());
    EXPECT_TRUE(Crop(StructuredGrid2D(), CreateBox2D(1, 2, 1, 2)).IsEmpty());
    EXPECT_TRUE(RoughCropOutside(integerGrid(2, 6), CreateBox2D(0.5, 2, 1, 2)).IsEmpty());
}

TEST_F(StructuredGrid2DOutlineCropTest, CropAndRoughCropOfAFullGrid) {
    const StructuredGrid2D g = disturbed();
    EXPECT_FALSE(g.XIsColumn());
    EXPECT_TRUE(Crop(g, CreateBox2D(1.2, 1.4, 1.2, 1.4)).IsEmpty());
    const StructuredGrid2D rough = RoughCropOutside(g, CreateBox2D(1.2, 1.4, 1.2, 1.4));
    EXPECT_EQ(rough.m(), 2);
    EXPECT_EQ(rough.n(), 2);
    EXPECT_EQ(rough.iMin(), 1);
    EXPECT_EQ(rough.jMin(), 1);
    const StructuredGrid2D corner = Crop(g, CreateBox2D(-5, 0.5, -5, 0.5));
    EXPECT_EQ(corner.m(), 1);
    EXPECT_EQ(corner.n(), 1);
    const StructuredGrid2D roughCorner = RoughCropOutside(g, CreateBox2D(-5, 0.5, -5, 0.5));
    EXPECT_EQ(roughCorner.m(), 2);
    EXPECT_EQ(roughCorner.n(), 2);
}

TEST_F(StructuredGrid2DOutlineCropTest, MarksAndTheDomainOfACroppedGrid) {
    // The marked rectangle keeps the points outside the box outside its domain.
    const StructuredGrid2D g = withMask(5, 4, {2 + 1 * 5});
    const StructuredGrid2D cropped = Crop(g, CreateBox2D(1, 3, 0.5, 2));
    ASSERT_TRUE(cropped.HasDomain());
    EXPECT_EQ(cropped.m(), 3);
    EXPECT_EQ(cropped.n(), 2);
    EXPECT_EQ(valuesOf(cropped.mask()), (std::vector<double>{1, 0, 1, 1, 1, 1}));

    // An interior point alone within a bound, its eight neighbours beyond it: dropped.
    MutableFloatArray X(3, 3, 1), Y(3, 3, 1);
    for (long k = 0; k < 9; ++k) {
        X(k) = float(k % 3);
        Y(k) = float(k / 3);
    }
    X(4) = 10;  // the centre lies far right of the others
    const StructuredGrid2D spike(X, Y);
    const CharacterArray mark = FindRoughPortionInsideBox(spike, CreateBox2D(9, 11, -1, 3));
    EXPECT_EQ(mark(4), 0);
    // A NaN coordinate keeps its point in the exact mark.
    X(4) = NAN;
    const CharacterArray nanMark = FindPortionInsideBox(StructuredGrid2D(X, Y), CreateBox2D(0.5, 3, -1, 3));
    EXPECT_EQ(nanMark(4), 1);
    EXPECT_EQ(nanMark(3), 0);
}
