// The order of the groups of a text variable by value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Pivot/KRPivotOrder.h"

using KRPivotOrder::order;
using KRPivotOrder::sortedOrder;
using Order = std::vector<int32_t>;

TEST(KRPivotOrder, StableWithNaNLast) {
    // NaN between numbers once broke the sort's ordering rule.
    const std::vector<double> values{3, NAN, 1, 3, NAN, -INFINITY, 2, INFINITY, NAN, 1};
    EXPECT_EQ(sortedOrder(values, false), (Order{5, 2, 9, 6, 0, 3, 7, 1, 4, 8}));
    EXPECT_EQ(sortedOrder(values, true), (Order{7, 3, 0, 6, 9, 2, 5, 1, 4, 8}));
    std::vector<double> many;
    for (int i = 0; i < 2000; ++i) many.push_back(i % 7 == 0 ? NAN : std::sin(i) * 100);
    for (bool decreasing : {false, true}) {
        Order o = sortedOrder(many, decreasing);
        Order sorted = o;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(sorted[size_t(i)], i);
        for (size_t i = 1; i < o.size(); ++i) {
            const double a = many[size_t(o[i - 1])], b = many[size_t(o[i])];
            if (std::isnan(b)) continue;
            ASSERT_FALSE(std::isnan(a)) << "a number after NaN at " << i;
            ASSERT_TRUE(decreasing ? a >= b : a <= b) << i;
        }
    }
}

TEST(KRPivotOrder, EntriesOfTheMenu) {
    // Three row groups by two column groups, cell (r, c) at r + 3c.
    const double cells[] = {5, 1, 3, 2, 8, 2};
    const double margins[] = {7, 9, 5};
    const std::vector<std::string> columns{"x", "y"};
    const auto request = [&](const std::string& entry) {
        KRPivotOrder::Request r;
        r.entry = entry;
        r.cells = cells;
        r.K = 3, r.L = 2;
        r.margins = margins;
        r.otherLabels = &columns;
        r.labels = 3;
        return r;
    };
    EXPECT_FALSE(order(request("Automatic")));
    EXPECT_FALSE(order(request("Sideways")));
    EXPECT_EQ(order(request("Increasing")), (Order{2, 0, 1}));
    EXPECT_EQ(order(request("Decreasing")), (Order{1, 0, 2}));
    EXPECT_EQ(order(request("\u2B06y")), (Order{0, 2, 1}));
    EXPECT_EQ(order(request("\u2B07y")), (Order{1, 2, 0}));
    // A label that is not there orders by the first group.
    EXPECT_EQ(order(request("\u2B06z")), (Order{1, 2, 0}));

    KRPivotOrder::Request invalid = request("Increasing");
    invalid.valid = false;
    EXPECT_FALSE(order(invalid));
    KRPivotOrder::Request noMargins = request("Decreasing");
    noMargins.margins = nullptr;
    EXPECT_EQ(order(noMargins), (Order{0, 1, 2}));
    KRPivotOrder::Request wrongCount = request("Increasing");
    wrongCount.labels = 2;
    EXPECT_FALSE(order(wrongCount));

    // The column groups by the cells of row group "b".
    const std::vector<std::string> rows{"a", "b", "c"};
    KRPivotOrder::Request byRow = request("\u2B07b");
    byRow.rows = false;
    byRow.otherLabels = &rows;
    byRow.margins = nullptr;
    byRow.labels = 2;
    EXPECT_EQ(order(byRow), (Order{1, 0}));
}
