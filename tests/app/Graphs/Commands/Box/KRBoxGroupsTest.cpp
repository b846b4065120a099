// Grouping of a box plot's rows: one group, text categories in natural or
// label order, number locations as they are or binned, the group limit, and
// the value and location extents kept for the axes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/Graphs/Commands/Box/KRBoxGroups.h"
#include "tests/app/Graphs/Commands/Box/KRBoxTestSupport.h"

namespace {

// Rows of values with their validity flags and an optional mask.
struct Rows {
    Rows() = default;
    // An empty flag list means that all rows are valid, and an empty mask that there is no mask.
    Rows(std::vector<double> v, std::vector<char> ok = {}, std::vector<char> m = {})
        : values(std::move(v)), valid(std::move(ok)), mask(std::move(m)) {}
    std::vector<double> values;
    std::vector<char> valid, mask;
    // The result points into this object's own vectors, so the Rows must outlive it and must not
    // be resized while it is in use. Missing flags are filled in once and then kept, so values
    // have to be complete before the first call. After a change of mask, a new view is needed.
    KRBoxRows view() {
        if (valid.empty()) valid.assign(values.size(), 1);
        return {values.data(), valid.data(), mask.empty() ? nullptr : mask.data(), int64_t(values.size())};
    }
};

std::vector<double> valuesOf(const KRBoxGroupEntry& e) {
    // Copies the values in their stored order, so the comparisons below also check that each group
    // is sorted.
    return std::vector<double>(e.computed.values.Pointer(), e.computed.values.Pointer() + e.computed.count);
}

}  // namespace

TEST(KRBoxGroups, OneGroupLeavesOutMaskedInvalidAndNonFiniteRows) {
    // Row 1 is NaN, row 3 infinite and row 5 flagged invalid, which leaves rows 0, 2 and 4 with 3,
    // -2 and 5.
    Rows rows{{3, NAN, -2, INFINITY, 5, 7}, {1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1}};
    KRBoxGroups g = KRBoxGroupsWithoutLocation(rows.view());
    ASSERT_EQ(g.entries.size(), 1u);
    EXPECT_EQ(valuesOf(g.entries[0]), (std::vector<double>{-2, 3, 5}));
    // The row list runs parallel to the sorted values: -2 came from row 2, 3 from row 0 and 5 from
    // row 4.
    EXPECT_EQ(g.entries[0].computed.rows, (std::vector<int32_t>{2, 0, 4}));
    EXPECT_TRUE(g.entries[0].locationFromVariable);
    EXPECT_FALSE(g.entries[0].location);
    EXPECT_EQ(g.howManyValues, 3);
    EXPECT_EQ(g.valueRange.minR, -2);
    EXPECT_EQ(g.valueRange.maxR, 5);
    // The range above zero passes over -2 and so starts at 3, as a logarithmic axis needs.
    EXPECT_EQ(g.valueRangeAboveZero.minR, 3);
    EXPECT_EQ(g.valueRangeAboveZero.maxR, 5);

    // A mask entry of 0 takes its row out. Rows 0 and 4 go, rows 1, 3 and 5 were unusable already,
    // and only the negative value stays, so there is no range above zero.
    rows.mask = {0, 1, 1, 1, 0, 1};
    g = KRBoxGroupsWithoutLocation(rows.view());
    EXPECT_EQ(valuesOf(g.entries[0]), (std::vector<double>{-2}));
    EXPECT_FALSE(g.valueRangeAboveZero.couldBeFound);

    // With no usable row left there is no group at all, rather than one empty group.
    rows.mask = {0, 0, 0, 0, 0, 0};
    g = KRBoxGroupsWithoutLocation(rows.view());
    EXPECT_TRUE(g.entries.empty());
    EXPECT_FALSE(g.valueRange.couldBeFound);
}

TEST(KRBoxGroups, CategoriesInNaturalOrderWithoutGaps) {
    // Texts "x10", "x9", "X1", "y": "y" has only an invalid row.
    const std::vector<std::string> texts = {"x10", "x9", "X1", "y"};
    // Each row's entry is a position in the texts; -1 stands for no text, so row 5 joins no group
    // although its value is valid.
    const std::vector<int32_t> index = {0, 1, 2, 0, 3, -1, 1};
    Rows rows{{1, 2, 3, 4, 5, 6, 7}, {1, 1, 1, 1, 0, 1, 1}};
    const KRBoxGroups g = KRBoxGroupsByCategory(rows.view(), texts, index.data(), nullptr);
    ASSERT_EQ(g.entries.size(), 3u);
    // Digits compare as numbers, so x9 comes before x10, which a plain character comparison would
    // reverse.
    EXPECT_EQ(g.categoryNames, (std::vector<std::string>{"X1", "x9", "x10"}));
    EXPECT_EQ(g.entries[0].category, "X1");
    EXPECT_EQ(g.entries[1].category, "x9");
    EXPECT_EQ(valuesOf(g.entries[1]), (std::vector<double>{2, 7}));
    EXPECT_EQ(valuesOf(g.entries[2]), (std::vector<double>{1, 4}));
    // Locations count the groups that have values, 1 to 3; "y" takes up no position.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(g.entries[i].location, double(i + 1));
    EXPECT_EQ(g.locationRange.minR, 1);
    EXPECT_EQ(g.locationRange.maxR, 3);
    EXPECT_EQ(g.howManyValues, 5);
}

TEST(KRBoxGroups, LabelsOrderAndRenameCategoriesAndKeepTheirPositions) {
    // Labels "b", "a", "z" (no rows); location texts "a", "b", "c" ("c" unlabelled).
    const std::vector<std::string> texts = {"a", "b", "c"};
    const std::vector<int32_t> index = {0, 1, 2, 0};
    Rows rows{{10, 20, 30, 40}};
    // The first list is matched against the location texts, the second supplies the names shown;
    // both use the same order, which sets the positions.
    const KRBoxLabels labels{{"z", "b", "a"}, {"Zed", "Bee", "Ay"}};
    const KRBoxGroups g = KRBoxGroupsByCategory(rows.view(), texts, index.data(), &labels);
    ASSERT_EQ(g.entries.size(), 2u);
    // All three names are kept, including "Zed" without rows, so position 1 stays free and the
    // groups stand at 2 and 3.
    EXPECT_EQ(g.categoryNames, labels.displayStrings);
    EXPECT_EQ(g.entries[0].category, "Bee");
    EXPECT_EQ(g.entries[0].location, 2.0);
    EXPECT_EQ(g.entries[1].category, "Ay");
    EXPECT_EQ(g.entries[1].location, 3.0);
    EXPECT_EQ(valuesOf(g.entries[1]), (std::vector<double>{10, 40}));
    // The extent covers the groups that have values, not the label positions, so it starts at 2.
    EXPECT_EQ(g.locationRange.minR, 2);
    EXPECT_EQ(g.locationRange.maxR, 3);
    // Row 2 has the unlabelled text "c", so its value 30 is not counted.
    EXPECT_EQ(g.howManyValues, 3);
}

TEST(KRBoxGroups, NumberLocationsAsTheyAreAndBinned) {
    Rows rows{{5, 3, 4}};
    const std::vector<double> at = {1, 1, 2};
    const std::vector<char> ok = {1, 1, 1};
    KRBoxGroups g = KRBoxGroupsByLocation(rows.view(), at.data(), ok.data(), std::nullopt);
    ASSERT_EQ(g.entries.size(), 2u);
    EXPECT_EQ(valuesOf(g.entries[0]), (std::vector<double>{3, 5}));
    EXPECT_EQ(g.entries[0].category, "1");
    EXPECT_EQ(g.entries[1].category, "2");
    EXPECT_FALSE(g.categoryNames);

    // Bins of 10: 3 and 7 share the bin at 5, -1 goes to -5; 12.5 to 15.
    Rows binned{{1, 2, 3, 4}};
    const std::vector<double> where = {3, 7, -1, 12.5};
    const std::vector<char> all = {1, 1, 1, 1};
    // A group's location is the middle of its bin. Bins are cut downwards, so -1 falls in the bin
    // from -10 to 0 and is not merged with 3.
    g = KRBoxGroupsByLocation(binned.view(), where.data(), all.data(), 10.0);
    ASSERT_EQ(g.entries.size(), 3u);
    EXPECT_EQ(g.entries[0].location, -5.0);
    EXPECT_EQ(g.entries[1].location, 5.0);
    EXPECT_EQ(valuesOf(g.entries[1]), (std::vector<double>{1, 2}));
    EXPECT_EQ(g.entries[2].category, "15");
    EXPECT_EQ(g.locationRange.minR, -5);
    EXPECT_EQ(g.locationRangeAboveZero.minR, 5);
    EXPECT_EQ(g.locationRangeAboveZero.maxR, 15);

    // A bin width of 0 or NaN bins nothing.
    for (double w : {0.0, -1.0, double(NAN)}) {
        g = KRBoxGroupsByLocation(binned.view(), where.data(), all.data(), w);
        EXPECT_EQ(g.entries.size(), 4u) << w;
    }
}

TEST(KRBoxGroups, DecimalLocationsNameTheirGroupsWithAPoint) {
    Rows rows{{1, 2}};
    const std::vector<double> at = {0.25, 1e20};
    const std::vector<char> ok = {1, 1};
    const KRBoxGroups g = KRBoxGroupsByLocation(rows.view(), at.data(), ok.data(), std::nullopt);
    ASSERT_EQ(g.entries.size(), 2u);
    EXPECT_EQ(g.entries[0].category, "0.25");
    EXPECT_EQ(g.entries[1].category, "1e+20");
}

TEST(KRBoxGroups, AtMostTenThousandAndOneGroups) {
    // Runs once exactly at the limit, which is accepted, and once a single group above it, which
    // is refused.
    for (int64_t count : {kKRBoxMaximumGroups, kKRBoxMaximumGroups + 1}) {
        Rows rows;
        std::vector<double> at;
        for (int64_t i = 0; i < count; ++i) {
            rows.values.push_back(double(i % 7));
            // Each row gets a location of its own, so the number of rows is the number of groups.
            at.push_back(double(i));
        }
        const std::vector<char> ok(at.size(), 1);
        const KRBoxGroups g = KRBoxGroupsByLocation(rows.view(), at.data(), ok.data(), std::nullopt);
        if (count == kKRBoxMaximumGroups) {
            EXPECT_EQ(int64_t(g.entries.size()), count);
            EXPECT_FALSE(g.errorExplanation);
        } else {
            // Going over the limit gives no groups at all, not a shortened list.
            EXPECT_TRUE(g.entries.empty());
            ASSERT_TRUE(g.errorExplanation);
            // A search with rfind from position 0 can match only at the start, so the rest of the
            // message is left open.
            EXPECT_EQ(g.errorExplanation->rfind("Too many bins (10001).  Might want to increase the bin stride", 0), 0u);
        }
    }
}

// Long groups, split over several workers and sorted by their bits, against
// a plain reference: every group's values ascending with their rows, equal
// values in table order; negative numbers, −0 and 0, tiny and huge values;
// locations that are whole numbers far apart (they differ only in their
// high bits), a −0 location grouped with 0, and rows that take no part.
TEST(KRBoxGroups, LongGroupsMatchAPlainStableSort) {
    const int64_t n = 350'000;
    Rows rows;
    std::vector<double> at;
    std::vector<char> ok;
    // The fixed start value makes the rows the same on each run; the unsigned multiplication below
    // wraps by definition.
    uint64_t state = 12345;
    auto next = [&] { return state = state * 6364136223846793005ull + 1442695040888963407ull; };
    const double specials[] = {-0.0, 0.0, 1e-310, -1e-310, 1e300, -1e300, 2.5, -2.5};
    for (int64_t r = 0; r < n; ++r) {
        const uint64_t u = next();
        // Gives multiples of 1/8 from -125 to 125, which doubles hold exactly. Only 2001 different
        // values over 350,000 rows means many ties, which test the order of equal values.
        double v = double(int64_t(u >> 40) % 2001 - 1000) / 8;  // many equal values
        if (u % 97 == 0) v = specials[(u >> 8) % 8];
        rows.values.push_back(u % 1009 == 0 ? NAN : v);
        const int64_t g = int64_t((u >> 20) % 5);
        // Group 0 mixes -0 and 0 as locations, which must end up in one group; the others stand at
        // 1e15 to 4e15.
        at.push_back(g == 0 && (u & 1) ? -0.0 : double(g) * 1e15);
        ok.push_back(u % 503 != 0);
    }
    const KRBoxGroups g = KRBoxGroupsByLocation(rows.view(), at.data(), ok.data(), std::nullopt);
    ASSERT_EQ(g.entries.size(), 5u);
    int64_t total = 0;
    for (size_t k = 0; k < g.entries.size(); ++k) {
        SCOPED_TRACE(k);
        const double location = double(k) * 1e15;
        EXPECT_EQ(*g.entries[k].location, location);
        std::vector<std::pair<double, int32_t>> expected;
        // Rows are gathered in table order, so the stable sort leaves equal values with ascending
        // rows.
        for (int64_t r = 0; r < n; ++r)
            if (ok[size_t(r)] && std::isfinite(rows.values[size_t(r)]) && at[size_t(r)] == location)
                expected.push_back({rows.values[size_t(r)], int32_t(r)});
        std::stable_sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.first < b.first; });
        const KRBoxGroupStatistics& st = g.entries[k].computed;
        ASSERT_EQ(st.count, int64_t(expected.size()));
        // Makes sure the groups are really long: about 70,000 rows each, less the few left out.
        ASSERT_GT(st.count, 50'000);
        for (size_t i = 0; i < expected.size(); ++i) {
            // Stops at the first difference, which avoids tens of thousands of failure messages.
            ASSERT_EQ(st.values(long(i)), expected[i].first) << i;
            // −0 and 0 compare equal: either order of their rows keeps values sorted.
            if (expected[i].first != 0) {
                ASSERT_EQ(st.rows[i], expected[i].second) << i;
            }
        }
        total += st.count;
    }
    EXPECT_EQ(g.howManyValues, total);
    // The extremes come from the special values, far outside the ordinary -125 to 125.
    EXPECT_EQ(g.valueRange.minR, -1e300);
    EXPECT_EQ(g.valueRange.maxR, 1e300);
}
