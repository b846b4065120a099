// The thinning grid's cells found through the reciprocal must be the cells
// the division finds, on the edges between cells above all.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "app/DrawCenters/Graph/Commands/KRLabelGridSpacing.h"

TEST(KRLabelGridSpacing, FindsTheCellTheDivisionFinds) {
    std::mt19937_64 random(57);
    // Cell sizes of page grids (a width plus 20 over its columns) and awkward ones.
    for (const double cell : {660.0 / 132, 500.0 / 100, 0.1, 1.0 / 3, 4.990000000000001, 7.3, 1e-3}) {
        SCOPED_TRACE(cell);
        const KRLabelGridSpacing spacing(cell);
        long checked = 0;
        for (int k = 0; k <= 300; ++k) {
            // Each edge k·cell, the numbers a few units of the last place around it, and the cell's middle.
            double d = k * cell;
            for (int step = 0; step < 8; ++step) d = std::nextafter(d, 0.0);
            for (int step = 0; step < 17; ++step, d = std::nextafter(d, 1e9)) {
                if (d < 0) continue;
                ASSERT_EQ(spacing.cellOf(d), static_cast<int>(d / cell)) << d;
                ++checked;
            }
            const double middle = (k + 0.5) * cell;
            ASSERT_EQ(spacing.cellOf(middle), static_cast<int>(middle / cell));
        }
        std::uniform_real_distribution<double> anywhere(0, 300 * cell);
        for (int i = 0; i < 100000; ++i) {
            const double d = anywhere(random);
            ASSERT_EQ(spacing.cellOf(d), static_cast<int>(d / cell)) << d;
        }
        EXPECT_GT(checked, 4000);
    }
}
