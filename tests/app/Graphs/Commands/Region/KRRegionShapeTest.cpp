/*
 * Checks which points count as inside a region, the outline drawn for a tilted ellipse, and the
 * column of ones and zeros made from a set of points. The test helper builds a KRRegionMaskTest
 * from a box, collection packs points with optional row numbers, and columnFor runs the two
 * together and copies the result into vectors. Tilted ellipses are held against insideByForm, a
 * second route to the same answer. Long columns are held against one call of inside per point, so
 * those tests check how rows are filled and not the geometry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "app/Graphs/Commands/Region/KRRegionShape.h"
#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/PointCollection2D/PointCollection2D.h"

namespace {

PointCollection2D collection(const std::vector<_Point2D>& points, const std::vector<int32_t>& numbers = {}) {
    ArrayOf<_Point2D> p(static_cast<long>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) p.Pointer()[i] = points[i];
    // An empty list means no numbers at all, so the points take rows 0, 1, 2 and so on. A
    // collection with an empty number array cannot be made through this helper.
    if (numbers.empty()) return PointCollection2D(p);
    MutableIntArray n(static_cast<long>(numbers.size()), 1, 1);
    for (size_t i = 0; i < numbers.size(); ++i) n.Pointer()[i] = numbers[i];
    return PointCollection2D(p, n);
}

KRRegionMaskTest test(int32_t type, double f, double x0, double x1, double y0, double y1, bool xLog = false,
                      bool yLog = false) {
    // The result of create is dereferenced unchecked, so pass only ranges it accepts; invalid and
    // empty ones give nothing to dereference.
    return *KRRegionMaskTest::create(type, f, VQBoundingRangeCreate(x0, x1), VQBoundingRangeCreate(y0, y1), xLog, yLog);
}

// The defining form of the tilted ellipse, independent of its eigen-decomposition.
bool insideByForm(double x, double y, double x0, double x1, double y0, double y1, double f) {
    const double a = (x1 - x0) / 2, b = (y1 - y0) / 2;
    const double u = x - (x0 + x1) / 2, v = y - (y0 + y1) / 2;
    // The ellipse touches the box where u = a and v = f * b. For the box -2..4 by 0..8 and f = 0.5
    // that is the point (4, 6): 1 + 0.25 - 0.5 = 0.75 = 1 - f * f. The strict comparison leaves
    // the outline outside. The half-widths must not be zero.
    return u * u / (a * a) + v * v / (b * b) - 2 * f * u * v / (a * b) < 1 - f * f;
}

// The mask tells a row that has a point from one that has none; both a point outside and a missing
// point have the value 0.
struct Column {
    std::vector<double> values;
    std::vector<char> mask;
};

Column columnFor(const PointCollection2D& points, const KRRegionMaskTest& t) {
    const KRRegionMaskColumn c = KRRegionMaskColumnFor(points, t);
    Column out;
    const double* v = c.values->constDoublePointer();
    const char* m = c.mask->constCharPointer();
    out.values.assign(v, v + c.values->length());
    out.mask.assign(m, m + c.mask->length());
    return out;
}

}  // namespace

TEST(KRRegionShape, EdgesAndOutlines) {
    struct Case {
        int32_t type;
        double x, y;
        bool xLog;
        bool inside;
    } cases[] = {
        {kRegionRectangle, 0, 0.5, false, true},  // on the edge: inside
        {kRegionRectangle, 1, 1, false, true},
        {kRegionRounded, 0.01, 0.99, false, true},  // rounded corners are ignored
        {kRegionRectangle, 1.0001, 0.5, false, false},
        {kRegionEllipse, 0, 0.5, false, false},  // on the outline: outside
        {kRegionEllipse, 0.5, 0.5, false, true},
        {kRegionEllipse, 0.05, 0.05, false, false},
        {kRegionRectangle, NAN, 0.5, false, false},
    };
    // The box is the unit square in each case. For the ellipse at (0.05, 0.05) both offsets are
    // -0.45, so the form is 0.81 + 0.81 = 1.62, above 1 and outside, though the point is within
    // the box. A NaN coordinate fails the comparisons and so is outside.
    for (const Case& c : cases)
        EXPECT_EQ(test(c.type, 0, 0, 1, 0, 1).inside(c.x, c.y), c.inside) << c.type << " " << c.x << "," << c.y;
}

TEST(KRRegionShape, LogarithmicAxesTestTheEllipseInLogarithms) {
    const KRRegionMaskTest t = test(kRegionEllipse, 0, 1, 100, 0, 1, true);
    EXPECT_TRUE(t.inside(10, 0.5));  // the centre in ln x
    // 50.5 is the centre of 1..100 on a linear axis, where the form would be 0.81 and the point
    // inside. In logarithms the x term adds about 0.49, the sum is 1.30 and the point is outside.
    EXPECT_FALSE(t.inside(50.5, 0.5 + 0.45));
    // Zero and negative x have no finite logarithm and must come out as outside, for the plain and
    // the tilted ellipse alike.
    EXPECT_FALSE(t.inside(0, 0.5));
    EXPECT_FALSE(t.inside(-10, 0.5));
    EXPECT_FALSE(test(kRegionTilted, 0.3, 1, 100, 0, 1, true).inside(-1, 0.5));
}

TEST(KRRegionShape, TiltedMaskAgreesWithTheQuadraticForm) {
    std::mt19937 random(7);
    // The points are drawn from the box widened by 1 on each side, so both answers occur. The
    // fixed seed keeps a failure repeatable.
    std::uniform_real_distribution<double> x(-3, 5), y(-1, 9);
    for (double f : {-0.9, -0.5, 0.2, 0.5, 0.95}) {
        const KRRegionMaskTest t = test(kRegionTilted, f, -2, 4, 0, 8);
        int inside = 0;
        for (int i = 0; i < 4000; ++i) {
            const double px = x(random), py = y(random);
            const bool expected = insideByForm(px, py, -2, 4, 0, 8, f);
            inside += expected;
            // Points within rounding of the outline may go either way.
            const double a = 3, b = 4, u = px - 1, v = py - 4;
            // The form less its limit: zero on the outline, negative inside. The box gives the
            // half-widths 3 and 4 and the centre (1, 4).
            const double q = u * u / (a * a) + v * v / (b * b) - 2 * f * u * v / (a * b) - (1 - f * f);
            if (std::fabs(q) > 1e-9) {
                EXPECT_EQ(t.inside(px, py), expected) << f << " " << px << "," << py;
            }
        }
        // Guards against a run in which no point was expected inside, which would leave that
        // answer untested.
        EXPECT_GT(inside, 0);
    }
    // At an ellipticity of one the ellipse is a line and holds no point.
    EXPECT_FALSE(test(kRegionTilted, 1, 0, 1, 0, 1).inside(0.5, 0.5));
    EXPECT_FALSE(test(kRegionTilted, -1, 0, 1, 0, 1).inside(0.5, 0.5));
}

TEST(KRRegionShape, DrawnTiltedEllipseIsTheMaskedOne) {
    for (double f : {-0.7, 0.5}) {
        const auto shape = KRTiltedEllipseInBox(-2, 4, 0, 8, f);
        ASSERT_TRUE(shape);
        const auto& e = std::get<KRRegionEllipse>(*shape);
        // Points on the drawn outline satisfy the form with equality.
        for (double t = 0; t < 6.2; t += 0.7) {
            // Takes a point in the ellipse's own axes, then turns it by the angle into box
            // directions measured from the centre. Nine steps of 0.7 go almost once round.
            const double lu = e.firstAxis * std::cos(t), lv = e.secondAxis * std::sin(t);
            const double u = lu * std::cos(e.angle) - lv * std::sin(e.angle);
            const double v = lu * std::sin(e.angle) + lv * std::cos(e.angle);
            const double q = u * u / 9 + v * v / 16 - 2 * f * u * v / 12;
            EXPECT_NEAR(q, 1 - f * f, 1e-12);
        }
        // f > 0 leans along the lower-left to upper-right diagonal.
        EXPECT_EQ(f > 0, std::sin(2 * e.angle) * (e.firstAxis - e.secondAxis) > 0);
    }
    const auto up = KRTiltedEllipseInBox(0, 2, 0, 1, 1);
    ASSERT_TRUE(up && std::holds_alternative<KRRegionDiagonal>(*up));
    EXPECT_EQ(std::get<KRRegionDiagonal>(*up).from.y, 0);
    // An ellipticity beyond -1 gives the falling diagonal, just as one of 1 gives the rising
    // diagonal.
    const auto down = KRTiltedEllipseInBox(0, 2, 0, 1, -1.5);
    EXPECT_EQ(std::get<KRRegionDiagonal>(*down).from.y, 1);
}

TEST(KRRegionShape, FlatBoxHasNoTiltedEllipse) {
    // Formerly the form divided by the zero half-width and gave a shape of infinities.
    EXPECT_FALSE(KRTiltedEllipseInBox(3, 3, 0, 1, 0.5));
    EXPECT_FALSE(KRTiltedEllipseInBox(0, 1, 2, 2, -0.2));
    EXPECT_FALSE(KRTiltedEllipseInBox(0, INFINITY, 0, 1, 0.2));
    EXPECT_TRUE(KRTiltedEllipseInBox(0, 1, 0, 1, 0));
}

TEST(KRRegionShape, MaskColumnWithAndWithoutPointNumbers) {
    const KRRegionMaskTest t = test(kRegionRectangle, 0, 0, 1, 0, 1);
    const Column plain = columnFor(collection({{0.5, 0.5}, {2, 2}, {1, 0}}), t);
    EXPECT_EQ(plain.values, (std::vector<double>{1, 0, 1}));
    EXPECT_EQ(plain.mask, (std::vector<char>{1, 1, 1}));

    // Three points numbered 0, 2 and 5 make six rows. Row 2 has a point outside, value 0 and mask
    // 1; rows 1, 3 and 4 have no point, value 0 and mask 0.
    const Column rows = columnFor(collection({{0.5, 0.5}, {2, 2}, {1, 0}}, {0, 2, 5}), t);
    EXPECT_EQ(rows.values, (std::vector<double>{1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(rows.mask, (std::vector<char>{1, 0, 1, 0, 0, 1}));
}

TEST(KRRegionShape, MaskColumnSizedByTheLargestPointNumber) {
    // Points out of row order: the last number is not the largest. Sized by
    // the last one, rows 5 and 4 fell off the end of the column.
    const KRRegionMaskTest t = test(kRegionRectangle, 0, 0, 1, 0, 1);
    const Column c = columnFor(collection({{0.5, 0.5}, {0.2, 0.2}, {3, 3}, {0.9, 0.1}}, {5, 0, 4, 2}), t);
    EXPECT_EQ(c.values, (std::vector<double>{1, 0, 1, 0, 0, 1}));
    EXPECT_EQ(c.mask, (std::vector<char>{1, 0, 1, 0, 1, 1}));
}

TEST(KRRegionShape, MissingOrEmptyRangesGiveNoTest) {
    EXPECT_FALSE(KRRegionMaskTest::create(1, 0, VQBoundingRangeCreateInvalid(), VQBoundingRangeCreate(0, 1), false, false));
    EXPECT_FALSE(KRRegionMaskTest::create(1, 0, VQBoundingRangeCreate(0, 1), VQBoundingRangeCreateEmpty(), false, false));
}

TEST(KRRegionShape, LongNumberedColumnAgreesWithOnePointAtATime) {
    // Enough points for several processors' chunks, every third row without a point.
    std::vector<_Point2D> points;
    std::vector<int32_t> numbers;
    for (int32_t i = 0; i < 700000; ++i) {
        // 1000 and 777 share no factor, so the pair of coordinates repeats only after 777,000
        // points, more than are made here. A value written to the wrong row is thus more likely to
        // show.
        points.push_back({(i % 1000) / 1000.0, (i % 777) / 777.0});
        // Gives 0, 1, 3, 4, 6, 7 and so on, leaving out rows 2, 5, 8. The last number is 699,999 +
        // 349,999 = 1,049,998, and the column is one longer.
        numbers.push_back(i + i / 2);
    }
    const KRRegionMaskTest t = test(kRegionEllipse, 0, 0, 1, 0, 1);
    const Column c = columnFor(collection(points, numbers), t);
    ASSERT_EQ(c.values.size(), size_t(numbers.back()) + 1);
    std::vector<char> expectedMask(c.values.size(), 0);
    std::vector<double> expected(c.values.size(), 0);
    for (size_t i = 0; i < points.size(); ++i) {
        expectedMask[size_t(numbers[i])] = 1;
        expected[size_t(numbers[i])] = t.inside(points[i].x, points[i].y);
    }
    EXPECT_EQ(c.mask, expectedMask);
    EXPECT_EQ(c.values, expected);
}

TEST(KRRegionShape, ALongColumnOutOfOrderOnlyWhereChunksMeetIsWrittenInOnePass) {
    // Rising numbers except for one pair swapped where two chunks of the
    // numbers meet, and the largest number early on: the column is sized by
    // it and written as the points come.
    std::vector<_Point2D> points;
    std::vector<int32_t> numbers;
    const int32_t n = 700000;
    for (int32_t i = 0; i < n; ++i) {
        points.push_back({(i % 1000) / 1000.0, (i % 777) / 777.0});
        numbers.push_back(2 * i);
    }
    // Each swap straddles the point where an even split into two, three or four parts would cut.
    // For two parts, entries 349,999 and 350,000 become 700,000 and 699,998, so the step down lies
    // between the halves and not within either.
    for (int32_t at : {n / 2 - 1, n / 3 - 1, n / 4 - 1}) std::swap(numbers[size_t(at)], numbers[size_t(at) + 1]);
    // 2,100,000 is above the largest other number, 1,399,998, so the numbers stay distinct and
    // each row has at most one writer. Row 200, which this entry had, is left without a point.
    numbers[100] = 3 * n;
    const KRRegionMaskTest t = test(kRegionRectangle, 0, 0.2, 0.6, 0.1, 0.9);
    const Column c = columnFor(collection(points, numbers), t);
    ASSERT_EQ(c.values.size(), size_t(3 * n) + 1);
    std::vector<char> expectedMask(c.values.size(), 0);
    std::vector<double> expected(c.values.size(), 0);
    for (size_t i = 0; i < points.size(); ++i) {
        expectedMask[size_t(numbers[i])] = 1;
        expected[size_t(numbers[i])] = t.inside(points[i].x, points[i].y);
    }
    EXPECT_EQ(c.mask, expectedMask);
    EXPECT_EQ(c.values, expected);
}
