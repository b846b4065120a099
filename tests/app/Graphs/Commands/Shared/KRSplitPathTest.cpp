// Label gaps cut into paths.
#include <gtest/gtest.h>

#include <vector>

#include "app/Graphs/Commands/Shared/KRSplitPath.h"

namespace {

// A straight piece along +x from 0 to `length` (through 1 unit steps).
Path2D line(double length) {
    std::vector<double> xs;
    for (double x = 0; x < length; x += 1) xs.push_back(x);
    xs.push_back(length);
    MutableDoubleArray a(2, long(xs.size()) + 1, 1);
    a(0, 0) = 0;
    a(1, 0) = double(xs.size());
    for (size_t k = 0; k < xs.size(); ++k) {
        a(0, long(k) + 1) = xs[k];
        a(1, long(k) + 1) = 0;
    }
    return Path2D(a);
}

// Each piece as its first and last x.
std::vector<std::pair<double, double>> stretches(const Path2D& path) {
    const DoubleArray loops = MatlabFormat(path);
    std::vector<std::pair<double, double>> out;
    for (long c = 0; c < loops.n();) {
        const long count = long(loops(1, c));
        out.emplace_back(loops(0, c + 1), loops(0, c + count));
        c += count + 1;
    }
    return out;
}

TEST(SplitPathMB, GapsAroundEvenlySpacedCentres) {
    struct Case {
        double length, spacing, gap;
        std::vector<std::pair<double, double>> pieces;
        std::vector<double> labels;
    };
    const Case cases[] = {
        {10, 4, 1, {{0, 2}, {3, 7}, {8, 10}}, {2.5, 7.5}},
        {3, 4, 1, {{0, 1}, {2, 3}}, {1.5}},
        {1.9, 4, 1, {{0, 1.9}}, {}},          // shorter than half the spacing
        {10, 4, 5, {{0, 10}}, {}},            // gap beyond the spacing
        // At least half the spacing but shorter than the gap: whole, no label.
        {2.5, 4, 3, {{0, 2.5}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const SplitReturnStructure split = SplitPathMB(line(c.length), 0, c.spacing, c.gap);
        EXPECT_EQ(stretches(split.path), c.pieces);
        ASSERT_EQ(split.labels.Length(), long(c.labels.size()));
        ASSERT_EQ(split.labels.Directions().Length(), long(c.labels.size()));
        for (size_t k = 0; k < c.labels.size(); ++k) {
            EXPECT_DOUBLE_EQ(split.labels.PointCollection().Points()(long(k)).x, c.labels[k]);
            EXPECT_DOUBLE_EQ(split.labels.Directions()(long(k)).x, 0);
            EXPECT_DOUBLE_EQ(split.labels.Directions()(long(k)).y, -1);
        }
    }
}

TEST(SplitPathMB, ShortPiecesBesideLongOnesStayWhole) {
    const SplitReturnStructure split = SplitPathMB(line(10), 20, 4, 1);
    EXPECT_EQ(stretches(split.path), (std::vector<std::pair<double, double>>{{0, 10}}));
    EXPECT_EQ(split.labels.Length(), 0);
}

}  // namespace
