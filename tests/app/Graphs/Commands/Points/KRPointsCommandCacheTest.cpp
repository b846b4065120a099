#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRMenuInputController.h"

#include <cmath>

#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

using points_test::PointsFixture;

namespace {
std::vector<std::string> cells(std::initializer_list<double> values) {
    std::vector<std::string> out;
    for (double v : values) {
        char b[32];
        std::snprintf(b, sizeof b, "%g", v);
        out.push_back(b);
    }
    return out;
}
}  // namespace

TEST_F(PointsFixture, WithoutColumnsOnePointAtTheDefaults) {
    EXPECT_FALSE(command->requiresXFloatAxis());
    command->updateCacheXLinearYLinear(true, true);
    ASSERT_EQ(cached().points.size(), 1u);
    EXPECT_EQ(cached().points[0].x, 1);
    EXPECT_EQ(cached().points[0].y, 1);
    EXPECT_TRUE(command->requiresXFloatAxis());
    // A default that gives no number admits nothing.
    setNumber("Default Y", "nonsense +");
    command->updateCacheXLinearYLinear(true, true);
    EXPECT_TRUE(cached().points.empty());
}

TEST_F(PointsFixture, RowNumbersCountedByTheLabelColumn) {
    choose("X", 0);
    command->updateCacheXLinearYLinear(true, true);
    EXPECT_TRUE(cached().points.empty());
    command->updateDataXLinearYLinear(true, true);
    EXPECT_FALSE(command->valueRangeXLinearYLinear(true, true).couldBeFound);
    EXPECT_FALSE(command->domainRangeXLinearYLinear(true, true).couldBeFound);

    choose("Labels", texts("names", {"a", "b", "c", "d", "e", "f", "g"}));
    command->updateCacheXLinearYLinear(true, true);
    const auto c = cached();
    ASSERT_EQ(c.points.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(c.points[i].x, double(i + 1));
        EXPECT_EQ(c.points[i].y, 1);
    }
}

TEST_F(PointsFixture, TheShortestCountingColumnSetsTheRows) {
    choose("X", numbers("x", cells({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})));
    choose("Y", numbers("y", cells({1, 2, 3, 4, 5, 6, 7, 8})));
    choose("Point Size Column", numbers("s", cells({1, 1, 1, 1, 1})));
    command->updateCacheXLinearYLinear(true, true);
    EXPECT_EQ(cached().points.size(), 5u);
    EXPECT_EQ(command->cachedRadius()->length(), 5);
}

TEST_F(PointsFixture, AdmissionAndRowNumbers) {
    const int64_t x = numbers("x", {"1", "2", "", "4", "5"});
    const int64_t y = numbers("y", {"-1", "2", "3", "0", "5"});
    choose("X", x);
    choose("Y", y);
    command->updateCacheXLinearYLinear(true, true);
    auto c = cached();
    ASSERT_EQ(c.points.size(), 4u);
    EXPECT_EQ(c.rows, (std::vector<int>{0, 1, 3, 4}));

    // A logarithmic y axis refuses y <= 0 and throws the error bars away on the switch back.
    choose("Positive Y Error", numbers("e", {"1", "1", "1", "1", "1"}));
    command->updateCacheXLinearYLinear(true, false);
    EXPECT_EQ(cached().rows, (std::vector<int>{1, 4}));
    command->updateErrorBars();
    ASSERT_TRUE(command->errorBars());
    command->updateCacheXLinearYLinear(true, true);
    EXPECT_EQ(command->errorBars(), nullptr);
    EXPECT_EQ(cached().points.size(), 4u);

    // Every row admitted: no row list.
    choose("X", numbers("x2", {"1", "2"}));
    choose("Y", numbers("y2", {"3", "4"}));
    command->updateCacheXLinearYLinear(true, true);
    EXPECT_EQ(cached().points.size(), 2u);
    EXPECT_TRUE(cached().rows.empty());
}

TEST_F(PointsFixture, MaskedRowsAndSizes) {
    choose("X", numbers("x", {"1", "", "3", "4"}));
    choose("Y", numbers("y", {"1", "2", "3", "4"}));
    choose("Point Size Column", numbers("s", {"1", "2", "", "4"}));
    command->mask()->maskColumn().setSelectionRecordUndo(numbers("m", {"1", "1", "1", "0"}), false);
    command->mask()->firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    command->updateCacheXLinearYLinear(true, true);
    // Row 1 has no x, row 2 no size, row 3 is masked.
    EXPECT_EQ(cached().rows, (std::vector<int>{0}));
    ASSERT_TRUE(command->cachedMask());
    EXPECT_EQ(command->cachedMask()->length(), 4);
}

TEST_F(PointsFixture, ManyRowsAreReadInPiecesAndKeepTheirOrder) {
    // Enough rows to be read in several pieces at once: the kept rows must
    // come together in order, each point with its row and its size.
    const int n = 700'000;
    std::vector<std::string> xs(n), ys(n), ss(n);
    for (int i = 0; i < n; ++i) {
        xs[i] = i % 13 == 4 ? "" : std::to_string(i);
        ys[i] = std::to_string(i % 100);
        ss[i] = i % 17 == 9 ? "" : std::to_string(i % 7 + 1);
    }
    choose("X", numbers("x", xs));
    choose("Y", numbers("y", ys));
    choose("Point Size Column", numbers("s", ss));
    command->updateCacheXLinearYLinear(true, true);
    const auto c = cached();
    const auto radius = command->cachedRadius();
    ASSERT_TRUE(radius);
    size_t k = 0;
    bool same = true;
    for (int i = 0; i < n && same; ++i) {
        if (i % 13 == 4 || i % 17 == 9) continue;
        same = k < c.rows.size() && c.rows[k] == i && c.points[k].x == i && c.points[k].y == i % 100 &&
               radius->doubleArray()(static_cast<long>(k)) == i % 7 + 1;
        ++k;
    }
    EXPECT_TRUE(same) << "first difference at kept row " << k - 1;
    EXPECT_EQ(c.points.size(), k);
    EXPECT_EQ(c.rows.size(), k);
    EXPECT_EQ(radius->length(), static_cast<int64_t>(k));
}

// Two columns alone (no mask, no sizes) over enough rows for several pieces:
// a row is kept when both cells hold numbers, and on a logarithmic axis only
// above 0; the kept points keep their order and rows, on every pairing of
// the axes' kinds, and the shorter column ends the rows.
TEST_F(PointsFixture, TwoColumnsOverManyRowsKeepWhatEachAxisAdmits) {
    const int n = 600'000;
    std::vector<std::string> xs(n), ys(n - 3);
    for (int i = 0; i < n; ++i) xs[i] = i % 11 == 3 ? "" : std::to_string(i - 1000);
    for (int i = 0; i < n - 3; ++i) ys[i] = i % 19 == 7 ? "" : std::to_string(i % 50);
    choose("X", numbers("x", xs));
    choose("Y", numbers("y", ys));
    for (const bool xLinear : {true, false})
        for (const bool yLinear : {true, false}) {
            command->updateCacheXLinearYLinear(xLinear, yLinear);
            const auto c = cached();
            std::vector<int> expected;
            for (int i = 0; i < n - 3; ++i) {
                if (i % 11 == 3 || i % 19 == 7) continue;
                if ((!xLinear && i - 1000 <= 0) || (!yLinear && i % 50 == 0)) continue;
                expected.push_back(i);
            }
            ASSERT_EQ(c.rows, expected) << xLinear << yLinear;
            ASSERT_EQ(c.points.size(), expected.size());
            bool same = true;
            size_t k = 0;
            for (; k < expected.size() && same; ++k)
                same = c.points[k].x == expected[k] - 1000 && c.points[k].y == expected[k] % 50;
            EXPECT_TRUE(same) << "first difference at kept row " << k - 1 << ", " << xLinear << yLinear;
        }
}

TEST_F(PointsFixture, SymmetricAndOneSidedErrorBars) {
    choose("X", numbers("x", {"5", "2", "3"}));
    choose("Y", numbers("y", {"1", "2", "7"}));
    choose("Positive X Error", numbers("ex", {"2", "-2", ""}));
    setTag("Error Style", 2);
    command->updateCacheXLinearYLinear(true, true);
    command->updateErrorBars();
    // Row 2 has no amount and no bar; -2 acts like 2.
    ASSERT_EQ(command->barTypes()->length(), 2);
    const DoubleArray e = command->errorBars()->doubleArray();
    EXPECT_EQ(e(2, 0), 3);
    EXPECT_EQ(e(3, 0), 7);
    EXPECT_EQ(command->barTypes()->characterArray()(0), 3);
    EXPECT_EQ(e(2, 1), 0);
    EXPECT_EQ(e(3, 1), 4);
    EXPECT_EQ(command->xBarRange().minR, 0);
    EXPECT_EQ(command->xBarRange().maxR, 7);
    EXPECT_FALSE(command->yBarRange().couldBeFound);

    // Only plus-side y bars: the range is the largest end; the value range adds it to the points.
    choose("Positive X Error", -2);
    setTag("Y Error Type", 2);
    choose("Positive Y Error", numbers("ey", {"3", "2", ""}));
    // The data step brings the bars up to date with the points.
    command->updateDataXLinearYLinear(true, true);
    const VQBoundingRange value = command->valueRangeXLinearYLinear(true, true);
    EXPECT_EQ(command->yBarRange().minR, 4);
    EXPECT_EQ(command->yBarRange().maxR, 4);
    EXPECT_EQ(value.minR, 1);
    EXPECT_EQ(value.maxR, 7);
}

TEST_F(PointsFixture, ErrorEndsBelowZeroDoNotWidenALogarithmicRange) {
    choose("X", numbers("x", {"1", "10"}));
    choose("Y", numbers("y", {"1", "1"}));
    setTag("X Error Type", 2);
    choose("Negative X Error", numbers("ex", {"3", "1"}));
    command->updateCacheXLinearYLinear(false, true);
    command->updateErrorBars();
    const DoubleArray e = command->errorBars()->doubleArray();
    EXPECT_EQ(e(2, 0), -2);
    EXPECT_EQ(command->barTypes()->characterArray()(0), 1);
    EXPECT_EQ(command->xBarRange().minR, 9);
    EXPECT_EQ(command->xBarRange().maxR, 9);
}

TEST_F(PointsFixture, SnapsToTheNearestCachedPoint) {
    choose("X", numbers("x", {"2", "3", "3.2"}));
    choose("Y", numbers("y", {"2", "3", "2.8"}));
    const auto infoHeld = points_test::tenByTen();
    const VQ1DAdezDrawingInfo& info = *infoHeld;
    command->drawingForInformation(info);
    _Point2D snap{-1, -1};
    // Rows 1 and 2 are both 2 points from (3.1, 2.9) on screen: the earlier one wins.
    EXPECT_TRUE(command->snapToCachedPoint({3.1, 2.9}, info, snap));
    EXPECT_EQ(snap.x, 3);
    EXPECT_EQ(snap.y, 3);
    _Point2D untouched{-1, -1};
    EXPECT_FALSE(command->snapToCachedPoint({8, 8}, info, untouched));
    EXPECT_EQ(untouched.x, -1);
}

TEST_F(PointsFixture, RowQueries) {
    choose("X", numbers("x", {"1", "2", "nan", "4"}));
    EXPECT_TRUE(command->rowsIncluded().empty());  // a missing y column has no rows
    choose("Y", numbers("y", {"1", "5", "3", "4"}));
    EXPECT_EQ(command->rowsIncluded(), (std::vector<int64_t>{0, 1, 3}));
    // Bounds included.
    EXPECT_EQ(command->rowsInsideXRangeYRange(VQBoundingRangeCreate(1, 2), VQBoundingRangeCreate(1, 5)),
              (std::vector<int64_t>{0, 1}));
    EXPECT_TRUE(command->rowsDisplayedInRect(VQRect{0, 0, 10, 10}).empty());
    command->drawingForInformation(*points_test::tenByTen());
    EXPECT_EQ(command->rowsDisplayedInRect(VQRect{0, 0, 25, 100}), (std::vector<int64_t>{0, 1}));
}
