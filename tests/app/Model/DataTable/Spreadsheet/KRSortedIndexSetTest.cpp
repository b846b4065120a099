// Indices appended in ascending order go after those held, each once, only
// where they are above all held and the filter takes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/Model/DataTable/Spreadsheet/KRSortedIndexSet.h"

namespace kr_sorted_index_set_test_file {

using Index = std::vector<int64_t>;

TEST(SortedIndexSet, AppendingInOrderKeepsEachIndexOnceAboveThoseHeld) {
    const auto nonNegative = [](int64_t i) { return i >= 0; };
    struct Case {
        const char* name;
        Index held, appended, expected;
    };
    const Case cases[] = {
        {"into an empty set", {}, {-3, 0, 0, 2, 5, 5, 9}, {0, 2, 5, 9}},
        {"after those held, skipping what is not above them", {1, 4}, {2, 4, 4, 6, 7, 7}, {1, 4, 6, 7}},
        {"nothing taken", {3}, {-1, 1, 3}, {3}},
        {"nothing to take", {2}, {}, {2}},
        {"only rejected ones into an empty set", {}, {-5, -2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KRSortedIndexSet set(c.held.begin(), c.held.end());
        EXPECT_TRUE(set.appendAscending(c.appended, nonNegative));
        EXPECT_EQ(set.values(), c.expected);
        // Still a set: a later insert finds what was appended.
        if (!c.expected.empty()) {
            EXPECT_FALSE(set.insert(c.expected.back()).second);
        }
    }
}

// Indices out of order are left to the caller, with the set as it was.
TEST(SortedIndexSet, IndicesOutOfOrderAreNotAppended) {
    const auto any = [](int64_t) { return true; };
    for (const Index& appended : {Index{5, 7, 6}, Index{9, 2}, Index{3, 3, 1, 4}}) {
        KRSortedIndexSet set{1, 2};
        EXPECT_FALSE(set.appendAscending(appended, any));
        EXPECT_EQ(set.values(), (Index{1, 2}));
    }
}

}  // namespace kr_sorted_index_set_test_file
