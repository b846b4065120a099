/*
 * Builds small mesh domains, sets of grid cells held as inclusive intervals of cell indices, and
 * compares their intervals, bounds and reported messages with values worked out by hand. A cell
 * (i, j, k) has the index i + m (j + n k), and the domains built here are expected to have no
 * interval that crosses the end of a row of m cells. Helpers turn plain vectors into arrays and
 * domains back into vectors, so that expectations read as literals. Messages collect in a list
 * shared by the tests: the fixture clears it before each test, and taken() empties it after each
 * check, so a test has to call taken() in the order in which the messages arise.
 */
#include "shared/Classes/MeshDomain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/shared/Arrays/ArrayTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace mesh_domain_test_file {

namespace {

using Strings = std::vector<std::string>;
using Pairs = std::vector<std::pair<int, int>>;

// Gives each test an empty message list and a way to read it in steps.
class MeshDomainTest : public ::testing::Test {
protected:
    // Messages left by an earlier test would otherwise show up in this test's first call of
    // taken().
    void SetUp() override { arraytest::clearMessages(); }
    // The messages since the last call, and a fresh centre.
    static Strings taken() {
        // The copy has to be made before the list is cleared.
        Strings all = arraytest::messages();
        arraytest::clearMessages();
        return all;
    }
};

// Builds the 2 x N array that the domain functions take: column c holds the first index in row 0
// and the last index, which belongs to the interval, in row 1. An empty list gives a default array
// instead of one with no columns.
IntArray intervals(const Pairs& list) {
    if (list.empty()) return IntArray();
    MutableIntArray a(2, long(list.size()), 1);
    for (size_t c = 0; c < list.size(); ++c) a(0, long(c)) = list[c].first, a(1, long(c)) = list[c].second;
    return a;
}

// Reads the intervals as the domain stores them, after splitting at row ends, so they can differ
// from the ones a test passed in.
Pairs intervalsOf(const MeshDomain& d) {
    Pairs out;
    for (long c = 0; c < d.IntervalCount(); ++c) out.emplace_back(d.First(c), d.Last(c));
    return out;
}

// One column of cell indices, the form CreateFromPoints is given.
IntArray list(const std::vector<int>& values) {
    MutableIntArray a(long(values.size()), 1, 1);
    for (size_t i = 0; i < values.size(); ++i) a(long(i)) = values[i];
    return a;
}

// Fills the mask in storage order, with i running fastest, then j, then k. The vector needs a
// value for each of the mask's cells, because it is read without a range check.
CharacterArray mask(const std::vector<int>& cells, long m, long n, long o = 1) {
    MutableCharacterArray a(m, n, o);
    for (long i = 0; i < a.Length(); ++i) a(i) = char(cells[size_t(i)]);
    return a;
}

// The order is the lowest and highest i, then j, then k, both ends included.
std::vector<long> bounds(const MeshDomain& d) {
    return {d.minI(), d.maxI(), d.minJ(), d.maxJ(), d.minK(), d.maxK()};
}

// True for the domain without a grid, which is also what the operations tested here return when
// they refuse their input. Its six bounds are 0, unlike those of an empty domain on a real grid.
bool isZero(const MeshDomain& d) {
    return !d.HasIntervals() && d.numberOfPoints() == 0 && d.m() == 0 && d.n() == 0 && d.o() == 0 &&
           bounds(d) == std::vector<long>(6, 0);
}

// True for a domain without points that still knows its grid. Its bounds span the whole grid
// instead of collapsing to 0: on a 5 x 2 x 1 grid they are 0..4, 0..1 and 0..0.
bool isEmptyOf(const MeshDomain& d, long m, long n, long o) {
    return !d.HasIntervals() && d.numberOfPoints() == 0 && d.m() == m && d.n() == n && d.o() == o &&
           bounds(d) == std::vector<long>{0, m - 1, 0, n - 1, 0, o - 1};
}

}  // namespace

TEST_F(MeshDomainTest, IntervalsAreSplitAtRowEnds) {
    const MeshDomain d = MeshDomain::CreateFromIntervals(intervals({{3, 12}}), 5, 4, 1);
    // Rows of 5 cells end at 4, 9 and 14, so 3..12 becomes three pieces of 2, 5 and 3 cells, 10
    // points in all. The middle piece fills its row, which is why i spans 0..4.
    EXPECT_EQ(intervalsOf(d), (Pairs{{3, 4}, {5, 9}, {10, 12}}));
    EXPECT_EQ(d.numberOfPoints(), 10);
    EXPECT_EQ(bounds(d), (std::vector<long>{0, 4, 0, 2, 0, 0}));
    // In three dimensions k comes from the first and last index.
    const MeshDomain s = MeshDomain::CreateFromIntervals(intervals({{7, 8}, {13, 14}, {25, 26}}), 3, 3, 3);
    EXPECT_EQ(intervalsOf(s), (Pairs{{7, 8}, {13, 14}, {25, 26}}));
    // Index 7 is (1, 2, 0), 13 is (1, 1, 1) and 25 is (1, 2, 2), which gives i 1..2, j 1..2 and k
    // 0..2.
    EXPECT_EQ(bounds(s), (std::vector<long>{1, 2, 1, 2, 0, 2}));
    // Already within rows: the array itself is kept.
    const IntArray rows = intervals({{0, 2}, {3, 4}});
    const MeshDomain kept = MeshDomain::CreateFromIntervals(rows, 5, 2, 1);
    // Sharing the storage shows that no copy is made when there is nothing to split.
    EXPECT_TRUE(kept.intervals().SharesStorageWith(rows));
    EXPECT_EQ(kept.numberOfPoints(), 5);  // adjacent intervals stay separate
    EXPECT_EQ(taken(), Strings{});
}

// Both ways of building from intervals keep the grid size on bad input and report once, but they
// check differently, so the table names the way each case takes.
TEST_F(MeshDomainTest, BadIntervalsAreReportedAndGiveTheEmptyDomain) {
    const struct {
        const char* name;
        Pairs given;
        // True calls the constructor directly, false goes through CreateFromIntervals. The wording
        // depends on this: intervals that share a point have a message of their own in the
        // factory, while the constructor reports overlapping ones with its general format error.
        bool constructor;
        const char* message;
    } cases[] = {
        {"shared point", {{0, 2}, {2, 4}}, false, "Mesh Domain: Two of the segments share a point."},
        {"decreasing", {{0, 5}, {3, 4}}, false, "Mesh Domain: The segments are not in increasing order."},
        {"negative start", {{-1, 2}}, false, "Mesh Domain: The first interval was invalid (negative offset)."},
        {"reversed inner", {{3, 1}, {5, 6}}, false, "Debug: Mesh Domain: One of the segment has negative length."},
        {"reversed last", {{0, 1}, {5, 3}}, false, "Format error for a MeshDomain.  On of the intervals was incorrect."},
        {"beyond the grid", {{0, 1}, {5, 30}}, false, "Format error for a MeshDomain.  Index out of range."},
        {"overlap", {{0, 2}, {1, 4}}, true, "Format error for a MeshDomain.  On of the intervals was incorrect."},
        {"constructor beyond", {{8, 12}}, true, "Format error for a MeshDomain.  Index out of range."},
        {"constructor negative", {{-2, 1}}, true, "Format error for a MeshDomain.  Index out of range."},
    };
    // taken() empties the list in each round, so a case is compared with its own message alone.
    for (const auto& c : cases) {
        const MeshDomain d = c.constructor ? MeshDomain(intervals(c.given), 5, 2, 1)
                                           : MeshDomain::CreateFromIntervals(intervals(c.given), 5, 2, 1);
        EXPECT_TRUE(isEmptyOf(d, 5, 2, 1)) << c.name;
        EXPECT_EQ(taken(), Strings{c.message}) << c.name;
    }
    // A huge interval beyond the grid is refused before it is split into rows.
    const MeshDomain huge = MeshDomain::CreateFromIntervals(intervals({{0, 2000000000}}), 1, 10, 1);
    // With m = 1 each cell is a row of its own, so splitting first would create about two billion
    // intervals.
    EXPECT_TRUE(isEmptyOf(huge, 1, 10, 1));
    EXPECT_EQ(taken(), Strings{"Format error for a MeshDomain.  Index out of range."});
    // The wrong shape of array, and a grid without cells.
    MutableIntArray three(3, 2, 1);
    three.Fill(0);
    // Three rows fit neither the 2 x N interval form nor a single column of points.
    EXPECT_TRUE(isEmptyOf(MeshDomain::CreateFromIntervals(three, 5, 2, 1), 5, 2, 1));
    EXPECT_TRUE(isEmptyOf(MeshDomain(three, 5, 2, 1), 5, 2, 1));
    // On a 0 x 3 grid even index 0 lies outside.
    EXPECT_TRUE(isEmptyOf(MeshDomain::CreateFromIntervals(intervals({{0, 0}}), 0, 3, 1), 0, 3, 1));
    EXPECT_EQ(taken(), (Strings{"Debug: Mesh Domain: Array needs to have intervals or individual points.",
                                "Debug: Mesh Domain: array has incorrect dimension.",
                                "Format error for a MeshDomain.  Index out of range."}));
}

TEST_F(MeshDomainTest, PointsAndMasks) {
    // Consecutive indices are joined into runs: 0, 1, 2 give 0..2, and the gap up to 7 starts a
    // new interval.
    EXPECT_EQ(intervalsOf(MeshDomain::CreateFromPoints(list({0, 1, 2, 7, 8}), 5, 2, 1)), (Pairs{{0, 2}, {7, 8}}));
    // A run across a row end is split.
    EXPECT_EQ(intervalsOf(MeshDomain::CreateFromPoints(list({3, 4, 5}), 5, 2, 1)), (Pairs{{3, 4}, {5, 5}}));
    // In turn a repeated point, a decreasing pair, a negative index, and 10, which is one past the
    // last cell of a 5 x 2 grid.
    for (const auto& bad : {std::vector<int>{0, 0}, {2, 1}, {-1, 3}, {0, 10}}) {
        EXPECT_TRUE(isEmptyOf(MeshDomain::CreateFromPoints(list(bad), 5, 2, 1), 5, 2, 1));
        EXPECT_EQ(taken(),
                  Strings{"Debug: Mesh Domain: The points need to be in increasing order and inside the valid range."});
    }

    // Four columns and three rows, with the inner comment marks at the row ends. Cells 3 and 4 are
    // both set and adjacent in storage, but they belong to different rows.
    const CharacterArray cells = mask({1, 1, 0, 1, /**/ 1, 0, 0, 1, /**/ 0, 0, 0, 0}, 4, 3);
    const MeshDomain byRows = MeshDomain::CreateFromMask(cells);
    EXPECT_EQ(intervalsOf(byRows), (Pairs{{0, 1}, {3, 3}, {4, 4}, {7, 7}}));
    // The flat scan finds the run 3..4 across the row end; it is split the same way.
    EXPECT_EQ(CreateDomainFromMask(cells), byRows);
    // A mask without set cells still passes on its size, 3 x 2.
    EXPECT_TRUE(isEmptyOf(MeshDomain::CreateFromMask(mask(std::vector<int>(6, 0), 3, 2)), 3, 2, 1));
    const MeshDomain none = MeshDomain::CreateFromMask(CharacterArray());
    EXPECT_EQ(none.m(), 0);
    // An empty array gives a grid of size 0 whose upper bounds are 0 - 1 = -1, so isZero() would
    // not hold here.
    EXPECT_EQ(bounds(none), (std::vector<long>{0, -1, 0, -1, 0, -1}));
    // The round trip also shows that Mask writes 1 for cells in the domain and 0 for the others,
    // the values used in cells above.
    EXPECT_EQ(Mask(byRows), cells);
    EXPECT_EQ(taken(), Strings{});
}

TEST_F(MeshDomainTest, FullAndRectangularDomains) {
    // A full domain holds one interval per row, not a single one for the whole grid.
    EXPECT_EQ(intervalsOf(FullDomain(3, 2)), (Pairs{{0, 2}, {3, 5}}));
    EXPECT_EQ(FullDomain(2, 2, 2).numberOfPoints(), 8);
    // A size of zero or less gives the zero domain without a message; the check at the end of this
    // test finds the report of the oversized grid and nothing else.
    EXPECT_TRUE(isZero(FullDomain(0, 2)));
    EXPECT_TRUE(isZero(FullDomain(3, 2, -1)));
    // The arguments come in threes, first, last and grid size, for i, j and k. Layer k = 1 of the
    // 4 x 3 x 2 grid starts at 12, so columns 1..2 are 13..14 in row 0 and 17..18 in row 1.
    const MeshDomain box = RectangularPortion(1, 2, 4, 0, 1, 3, 1, 1, 2);
    EXPECT_EQ(intervalsOf(box), (Pairs{{13, 14}, {17, 18}}));
    EXPECT_EQ(bounds(box), (std::vector<long>{1, 2, 0, 1, 1, 1}));
    // A reversed range, and then a last column of 4 where the highest is 3.
    EXPECT_TRUE(isZero(RectangularPortion(2, 1, 4, 0, 0, 1, 0, 0, 1)));
    EXPECT_TRUE(isZero(RectangularPortion(0, 4, 4, 0, 0, 1, 0, 0, 1)));
    // Grids past 32-bit indices are refused, not wrapped around.
    EXPECT_TRUE(isZero(FullDomain(100000, 100000)));
    EXPECT_EQ(taken(), Strings{"Mesh Domain: The grid has more than 2147483647 cells."});
}

TEST_F(MeshDomainTest, ValueIntervals) {
    MutableDoubleArray values(3, 1, 1);
    values(0) = 1, values(1) = 2, values(2) = 3;
    // The end values 1 and 3 count as outside here and as inside in the next check, so the two
    // functions are not complements of each other.
    EXPECT_EQ(intervalsOf(DomainOutsideInterval(values, 1.0, 3.0)), (Pairs{{0, 0}, {2, 2}}));
    EXPECT_EQ(intervalsOf(DomainInsideInterval(values, 1.0, 3.0)), (Pairs{{0, 2}}));
    MutableFloatArray f(2, 2, 1);
    f(0) = NAN, f(1) = 5, f(2) = -1, f(3) = 0.5f;
    // The values 5 and 0.5 lie within 0..10. NaN compares false with both limits and is left out.
    EXPECT_EQ(intervalsOf(DomainInsideInterval(f, 0.0f, 10.0f)), (Pairs{{1, 1}, {3, 3}}));
    // Cells 1 and 2 are adjacent, but rows of 2 cells end at 1, so they stay two intervals.
    EXPECT_EQ(intervalsOf(DomainOutsideInterval(f, 0.0f, 1.0f)), (Pairs{{1, 1}, {2, 2}}));  // NaN is neither
}

TEST_F(MeshDomainTest, SetOperations) {
    const MeshDomain a = MeshDomain::CreateFromIntervals(intervals({{0, 5}}), 10, 1, 1);
    const MeshDomain b = MeshDomain::CreateFromIntervals(intervals({{3, 9}}), 10, 1, 1);
    // a is 0..5 and b is 3..9 on a single row of 10 cells: they share 3..5, a alone has 0..2, and
    // 6..9 is outside a.
    EXPECT_EQ(intervalsOf(Intersection(a, b)), (Pairs{{3, 5}}));
    EXPECT_EQ(intervalsOf(RemoveFromDomain(a, b)), (Pairs{{0, 2}}));
    EXPECT_EQ(intervalsOf(Complement(a)), (Pairs{{6, 9}}));
    // Many intervals on both sides.
    const MeshDomain c = MeshDomain::CreateFromIntervals(intervals({{0, 1}, {4, 8}, {12, 13}, {15, 19}}), 5, 4, 1);
    const MeshDomain d = MeshDomain::CreateFromIntervals(intervals({{1, 4}, {8, 16}}), 5, 4, 1);
    // d is stored as 1..4, 8..9, 10..14 and 15..16. One interval can meet several on the other
    // side: 4..8 in c gives cell 4 from the first and cell 8 from the second.
    EXPECT_EQ(intervalsOf(Intersection(c, d)), (Pairs{{1, 1}, {4, 4}, {8, 8}, {12, 13}, {15, 16}}));
    EXPECT_EQ(Intersection(c, d), Intersection(d, c));
    // Removal can cut at either end: 0..1 loses its last cell, 5..8 loses cell 8, and 15..19 loses
    // its first two. The interval 12..13 lies wholly inside d and disappears.
    EXPECT_EQ(intervalsOf(RemoveFromDomain(c, d)), (Pairs{{0, 0}, {5, 7}, {17, 19}}));
    // The gap 9..11 crosses the row end after 9 and is split there.
    EXPECT_EQ(intervalsOf(Complement(c)), (Pairs{{2, 3}, {9, 9}, {10, 11}, {14, 14}}));
    EXPECT_EQ(Complement(Complement(c)), c);
    // Full and empty.
    EXPECT_TRUE(isEmptyOf(Complement(FullDomain(3, 2)), 3, 2, 1));
    EXPECT_EQ(Complement(MeshDomain(3, 2, 1)), FullDomain(3, 2));
    EXPECT_TRUE(isEmptyOf(Intersection(a, MeshDomain(10, 1, 1)), 10, 1, 1));
    EXPECT_EQ(RemoveFromDomain(a, MeshDomain(10, 1, 1)), a);
    EXPECT_EQ(taken(), Strings{});

    // This grid has 10 cells like that of a, but as 5 x 2 instead of 10 x 1. The dimensions have
    // to agree, not just the cell count.
    const MeshDomain other = FullDomain(5, 2);
    EXPECT_TRUE(isZero(Intersection(a, other)));
    EXPECT_TRUE(isZero(RemoveFromDomain(a, other)));
    EXPECT_TRUE(isZero(Complement(MeshDomain())));
    EXPECT_EQ(taken(), (Strings{"Incompatible domains for domain intersection.  The domains have different sizes.",
                                "Difference of Mesh domains, the domains need to have the same size.",
                                "Complement: Trying to take a complement of an invalid domain."}));
    EXPECT_NE(a, b);
    // Domains without points are still unequal when their grids differ.
    EXPECT_NE(MeshDomain(3, 2, 1), MeshDomain(2, 3, 1));
    EXPECT_EQ(MeshDomain(3, 2, 1), MeshDomain(3, 2, 1));
}

TEST_F(MeshDomainTest, QueriesAndValues) {
    const MeshDomain d = MeshDomain::CreateFromIntervals(intervals({{2, 3}, {7, 8}}), 5, 2, 1);
    // A domain offset counts the points in order: 0, 1, 2 and 3 stand for cells 2, 3, 7 and 8.
    // With four points, 4 and -1 are out of range and give -1.
    EXPECT_EQ(d.GridOffsetFromDomainOffset(0), 2);
    EXPECT_EQ(d.GridOffsetFromDomainOffset(2), 7);
    EXPECT_EQ(d.GridOffsetFromDomainOffset(3), 8);
    EXPECT_EQ(d.GridOffsetFromDomainOffset(4), -1);
    EXPECT_EQ(d.GridOffsetFromDomainOffset(-1), -1);
    long a, b, c, e, f, g;
    // The results come back through the arguments as lowest and highest i, j and k. Cells 7 and 8
    // are columns 2 and 3 of row 1.
    RangeOfDomain(d, a, b, c, e, f, g);
    EXPECT_EQ((std::vector<long>{a, b, c, e, f, g}), (std::vector<long>{2, 3, 0, 1, 0, 0}));

    const MutableIntArray xy = d.Coordinates();
    // A grid with a single layer gives two coordinates per point, one point per column: (2, 0),
    // (3, 0), (2, 1), (3, 1).
    ASSERT_EQ(xy.m(), 2);
    EXPECT_EQ(arraytest::flat(xy), (std::vector<int32_t>{2, 0, 3, 0, 2, 1, 3, 1}));
    // With two layers there is a third coordinate, k. The single point is (1, 0, 1).
    const MutableIntArray xyz = RectangularPortion(1, 1, 2, 0, 0, 2, 1, 1, 2).Coordinates();
    EXPECT_EQ(arraytest::flat(xyz), (std::vector<int32_t>{1, 0, 1}));
    EXPECT_TRUE(MeshDomain().Coordinates().IsEmpty());

    MutableDoubleArray grid(3, 3, 1);
    // Each value is ten times its index, so an extracted value tells which cell it came from.
    for (long i = 0; i < 9; ++i) grid(i) = 10.0 * i;
    const MeshDomain picks = MeshDomain::CreateFromIntervals(intervals({{1, 2}, {6, 6}}), 3, 3, 1);
    // The values come out in domain order, cells 1, 2 and 6. This has to be read before the next
    // call overwrites them.
    EXPECT_EQ(arraytest::flat(ExtractValues(grid, picks)), (std::vector<double>{10, 20, 60}));
    SetValuesInDomain(grid, picks, -1.0);
    EXPECT_EQ(grid(2), -1);
    // Cell 3 follows the interval 1..2 directly and would change if the last index were overrun.
    EXPECT_EQ(grid(3), 30);
    MutableFloatArray fgrid(3, 3, 1);
    fgrid.Fill(0);
    SetValuesInDomain(fgrid, picks, 2.5f);
    EXPECT_EQ(arraytest::flat(ExtractValues(fgrid, picks)), (std::vector<float>{2.5f, 2.5f, 2.5f}));
    EXPECT_EQ(taken(), Strings{});

    // A 3 x 2 array does not fit the 3 x 3 domain: setting leaves the values alone, extracting
    // gives an empty array, and both report.
    MutableDoubleArray wrong(3, 2, 1);
    wrong.Fill(4);
    SetValuesInDomain(wrong, picks, 1.0);
    EXPECT_EQ(wrong(0), 4);
    EXPECT_TRUE(ExtractValues(wrong, picks).IsEmpty());
    EXPECT_EQ(taken(), (Strings{"Setting values in domain: the dimensions don't match.",
                                "Extracting values from a mesh: Domain is incompatible."}));
}

TEST_F(MeshDomainTest, Slices) {
    // A 3 x 2 x 2 domain: row (j = 0, k = 0) cells 0..1, row (j = 1, k = 0) cell 5,
    // row (j = 0, k = 1) cells 6..8.
    const MeshDomain d = MeshDomain::CreateFromIntervals(intervals({{0, 1}, {5, 5}, {6, 8}}), 3, 2, 2);
    // i = 2: (j, k) = (1, 0) and (0, 1), at j + n k = 1 and 2 on the 2 x 2
    // grid: two rows there, so two intervals.
    const MeshDomain x = d.SliceFixX(2);
    EXPECT_EQ(x.m(), 2);
    EXPECT_EQ(x.n(), 2);
    EXPECT_EQ(intervalsOf(x), (Pairs{{1, 1}, {2, 2}}));
    // Fixing j leaves an i by k grid of 3 x 2. Cells 0..1 stay where they are, and 6..8 of layer 1
    // move to row 1, which is 3..5.
    const MeshDomain y = d.SliceFixY(0);
    EXPECT_EQ(intervalsOf(y), (Pairs{{0, 1}, {3, 5}}));
    EXPECT_EQ(y.n(), 2);
    const MeshDomain z = d.SliceFixZ(0);
    EXPECT_EQ(intervalsOf(z), (Pairs{{0, 1}, {5, 5}}));
    // A position outside the grid gives an empty slice that still has the slice's size: m x n for
    // a fixed k, n x o for a fixed i.
    EXPECT_TRUE(isEmptyOf(d.SliceFixZ(5), 3, 2, 1));
    EXPECT_TRUE(isEmptyOf(d.SliceFixX(7), 2, 2, 1));
    EXPECT_TRUE(isEmptyOf(MeshDomain().SliceFixY(0), 0, 0, 1));
}

TEST_F(MeshDomainTest, Regions) {
    const MeshDomain line = MeshDomain::CreateFromIntervals(intervals({{0, 3}}), 4, 1, 1);
    // Columns 1..2 are cut out and renumbered from 0, so the result is 0..1 on a grid 2 wide.
    const MeshDomain r = Region(line, 1, 2, 0, 0);
    EXPECT_EQ(intervalsOf(r), (Pairs{{0, 1}}));
    EXPECT_EQ(r.m(), 2);
    // A 4 x 3 domain cut to columns 1..3, rows 1..2.
    const MeshDomain d = MeshDomain::CreateFromIntervals(intervals({{0, 1}, {5, 7}, {8, 8}, {10, 11}}), 4, 3, 1);
    // Row 1 has columns 1..3, which become 0..2. Cell 8 is column 0 and drops out. Columns 2..3 of
    // row 2 become 1..2, and with the new width of 3 that is 4..5.
    EXPECT_EQ(intervalsOf(Region(d, 1, 3, 1, 2)), (Pairs{{0, 2}, {4, 5}}));
    EXPECT_TRUE(isEmptyOf(Region(d, 2, 3, 0, 0), 2, 1, 1));
    EXPECT_TRUE(isEmptyOf(Region(d, 2, 1, 0, 0), 0, 1, 1));  // a range of length 0
    const MeshDomain cube = FullDomain(3, 3, 3);
    // One column, two rows and one layer: the rows are one cell wide, so the two points stay
    // separate intervals.
    const MeshDomain inner = Region(cube, 1, 1, 1, 2, 2, 2);
    EXPECT_EQ(intervalsOf(inner), (Pairs{{0, 0}, {1, 1}}));
    EXPECT_EQ(inner.o(), 1);
    EXPECT_EQ(Region(cube, 0, 2, 0, 2, 0, 2), cube);
    EXPECT_EQ(taken(), Strings{});

    // A range from 3 to 1 has length -1 and is refused, whereas the range from 2 to 1 above has
    // length 0 and is accepted. The two refused calls leave one message between them.
    EXPECT_TRUE(isZero(Region(d, 3, 1, 0, 0)));
    EXPECT_TRUE(isZero(Region(cube, 0, 0, 0, 0, 3, 1)));
    EXPECT_EQ(taken(), Strings{"Debug: Mesh Domain region: negative dimensions."});
    // A region larger than 32-bit indices allow is refused, not wrapped.
    EXPECT_TRUE(isZero(Region(d, 0, 100000, 0, 100000)));
    EXPECT_EQ(taken(), Strings{"Mesh Domain: The grid has more than 2147483647 cells."});

    MeshDomain* made = MeshDomain_Region2D(&d, 1, 3, 1, 2);
    // The same cut as above, 3 + 2 points. The function returns a new object that the caller has
    // to delete.
    EXPECT_EQ(MeshDomain_Length(made), 5);
    delete made;
}

TEST_F(MeshDomainTest, Sampling) {
    const MeshDomain full = FullDomain(5, 1);
    // The arguments are start and step for each axis. Columns 1 and 3 of the five are sampled,
    // which gives a grid 2 wide.
    const MeshDomain sampled = Sparsify(full, 1, 2, 0, 1);
    EXPECT_EQ(sampled, FullDomain(2, 1));
    const MeshDomain first = MeshDomain::CreateFromIntervals(intervals({{0, 0}}), 5, 1, 1);
    // The one point is in column 0, which is not sampled, but the result still has the sampled
    // grid's size.
    EXPECT_TRUE(isEmptyOf(Sparsify(first, 1, 2, 0, 1), 2, 1, 1));
    // Every third column from 0, every second row from 1 of a 7 x 5 band.
    const MeshDomain band = MeshDomain::CreateFromIntervals(intervals({{2, 5}, {9, 12}, {15, 20}, {23, 27}}), 7, 5, 1);
    const MeshDomain s = Sparsify(band, 0, 3, 1, 2);
    // Columns 0, 3 and 6 and rows 1 and 3 are sampled. In the new 3 x 2 grid old column 3 is
    // column 1, so row 3 gives 3 + 1 = 4 and 3 + 2 = 5.
    EXPECT_EQ(s.m(), 3);
    EXPECT_EQ(s.n(), 2);
    // Row 1 (columns 2..5) keeps column 3; row 3 (columns 2..6) keeps 3 and 6.
    EXPECT_EQ(intervalsOf(s), (Pairs{{1, 1}, {4, 5}}));
    // The same in three dimensions, and along k.
    EXPECT_EQ(Sparsify(band, 0, 3, 1, 2, 0, 1), s);
    const MeshDomain cube = FullDomain(4, 4, 4);
    // Indices 0 and 3 are sampled on each axis, the eight corners of the cube.
    const MeshDomain corners = Sparsify(cube, 0, 3, 0, 3, 0, 3);
    EXPECT_EQ(corners, FullDomain(2, 2, 2));
    EXPECT_EQ(taken(), Strings{});

    // The form for two axes gives the zero domain for a grid with several layers, for a step of 0
    // and for a start past the last column, 4. The three calls leave two messages.
    EXPECT_TRUE(isZero(Sparsify(cube, 0, 1, 0, 1)));
    EXPECT_TRUE(isZero(Sparsify(full, 0, 0, 0, 1)));
    EXPECT_TRUE(isZero(Sparsify(full, 5, 1, 0, 1)));
    EXPECT_EQ(taken(), (Strings{"Debug: Mesh Domain sparsification: Calling it for a 3D mesh.",
                                "Debug: Mesh Domain sparsification: Out of range."}));
    // The form for three axes returns the domain unchanged when a step is zero or negative, unlike
    // the form above.
    EXPECT_EQ(Sparsify(cube, 0, 0, 0, 1, 0, 1), cube);
    EXPECT_EQ(Sparsify(cube, 0, -2, 0, 1, 0, 1), cube);
    EXPECT_EQ(taken(), Strings{"Sparsify mesh domain : Invalid stride"});
    // A start past the end is refused here too, with a message of its own.
    EXPECT_TRUE(isZero(Sparsify(cube, 9, 1, 0, 1, 0, 1)));
    EXPECT_EQ(taken(), Strings{"Debug: Mesh Domain sparsification: negative dimensions."});
}

TEST_F(MeshDomainTest, PlainFunctionBridge) {
    // A null pointer is accepted: reading it gives the zero domain and its length is 0. The two
    // calls leave one message together.
    EXPECT_TRUE(isZero(ExtractMeshDomain(nullptr)));
    EXPECT_EQ(MeshDomain_Length(nullptr), 0);
    EXPECT_EQ(taken(), Strings{"Internal error: Trying to access a nil mesh domain."});

    const IntArray given = intervals({{3, 12}});
    // The creating functions take arrays by pointer and return new domains, which this test has to
    // delete itself.
    MeshDomain* flat = MeshDomain_CreateFromArray2D(&given, 5, 4);
    MeshDomain* deep = MeshDomain_CreateFromArray3D(&given, 5, 2, 2);
    const CharacterArray cells = mask({0, 1, 1, 0}, 2, 2);
    MeshDomain* masked = MeshDomain_CreateFromMask(&cells);
    EXPECT_EQ(MeshDomain_Length(flat), 10);
    EXPECT_EQ(ExtractMeshDomain(deep).o(), 2);
    // Cells 1 and 2 are neighbours in storage but lie in different rows of the 2 x 2 mask.
    EXPECT_EQ(intervalsOf(*masked), (Pairs{{1, 1}, {2, 2}}));
    delete flat;
    delete deep;
    delete masked;
    EXPECT_EQ(taken(), Strings{});
}

}  // namespace mesh_domain_test_file
