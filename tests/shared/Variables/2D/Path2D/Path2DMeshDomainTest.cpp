/*
 * Checks the conversion of a cell mask into the outline of its set cells. Each outline becomes a
 * closed loop around whole cells, and holes run the other way round so that their area subtracts.
 * The results are tested through loop count, area and bounding box, so the tests do not depend on
 * where a loop starts.
 */
#include "shared/Variables/2D/Path2D/Path2DMeshDomain.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The cells are given in linear index order, and the vector needs at least m * n entries.
CharacterArray mask(const std::vector<int>& cells, long m, long n) {
    MutableCharacterArray a(m, n, 1);
    for (long i = 0; i < a.Length(); ++i) a(i) = char(cells[size_t(i)]);
    return a;
}

}  // namespace

TEST(Path2DMeshDomain, OutlinesBecomeClosedLoopsOfTheCellsArea) {
    struct Case {
        const char* what;
        std::vector<int> cells;
        long m, n;
        long loops;
        double area;  // holes subtract
    };
    const Case cases[] = {
        {"one cell", {1}, 1, 1, 1, 1},
        {"cells touching at a corner", {1, 0, 0, 1}, 2, 2, 2, 2},
        {"an L of three cells", {1, 1, 1, 0}, 2, 2, 1, 3},
        {"a ring around a hole", {1, 1, 1, 1, 0, 1, 1, 1, 1}, 3, 3, 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Path2D path = DomainPath(mask(c.cells, c.m, c.n), 0, 0, 1, 1);
        EXPECT_EQ(path.NumberOfLoops(), c.loops);
        EXPECT_EQ(path.IsClosed(), 1);
        // For the ring, the outer loop encloses 9 cells and the hole removes 1.
        EXPECT_NEAR(path.Area(), c.area, 1e-9);
    }
}

TEST(Path2DMeshDomain, PointsArePlacedOnTheGridAndEmptyDomainsGiveTheEmptyPath) {
    // One cell at x0 = 10, y0 = 20, 2 wide and 0.5 high.
    const Path2D cell = DomainPath(mask({1}, 1, 1), 10, 20, 2, 0.5);
    // The origin is the centre of the first cell, so it extends half a step each way: 10 - 1 and
    // 10 + 1.
    EXPECT_EQ(cell.BoundingBox().xmin, 9);
    EXPECT_EQ(cell.BoundingBox().xmax, 11);
    EXPECT_EQ(cell.BoundingBox().ymin, 19.75);
    EXPECT_EQ(cell.BoundingBox().ymax, 20.25);
    EXPECT_NEAR(cell.Area(), 1, 1e-12);

    EXPECT_TRUE(DomainPath(mask({0, 0}, 2, 1), 0, 0, 1, 1).IsEmpty());
    EXPECT_TRUE(DomainPath(MeshDomain(4, 4, 1), 0, 0, 1, 1).IsEmpty());
    const CharacterArray ell = mask({1, 1, 1, 0}, 2, 2);
    EXPECT_NEAR(DomainPath(MeshDomain::CreateFromMask(ell), 0, 0, 1, 1).Area(), 3, 1e-9);
}
