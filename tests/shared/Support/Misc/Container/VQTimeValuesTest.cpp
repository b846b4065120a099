/*
 * Checks how lists of times, held in double containers, are searched, compared and merged. Times
 * that differ by a tiny amount count as one, and this tolerance decides both which step a lookup
 * finds and whether a merge adds an entry. The merge answers one of its arguments itself when that
 * already covers both lists, so several checks compare pointers and not contents.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/shared/Arrays/VQContainerTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_time_values_test_file {

using namespace container_test;
using Ptr = VQDoubleArrayContainer::Ptr;

namespace {

// The lookups and merges expect ascending times, and nothing here sorts them, so the caller has to
// pass them in order.
Ptr times(std::vector<double> values) {
    auto c = VQDoubleArrayContainer::createArrayOfLength(values.size());
    for (size_t i = 0; i < values.size(); ++i) c->setValueAtIndex(values[i], i);
    return c;
}

std::vector<double> values(const Ptr& c) {
    return std::vector<double>(c->constDoublePointer(), c->constDoublePointer() + c->length());
}

}  // namespace

TEST(VQTimeValuesTest, FindsTheTimeStepThatApplies) {
    clearMessages();
    struct Case {
        std::vector<double> list;
        double x;
        int32_t index;
    } cases[] = {
        {{0, 1, 2, 3}, 2.5, 2},     {{0, 1, 2, 3}, 3, 3},         {{0, 1, 2, 3}, 7, 3},
        {{0, 1, 2, 3}, -0.5, -1},   {{0, 1, 2, 3}, 1.9999999, 2}, {{1, 2}, 0.99999995, 0},
        {{1, 2}, 0.5, -1},          {{1, 2}, 1.5, 0},             {{5}, 5, 0},
        {{}, 1, -1},                {{0, 1, 2}, NAN, -1},         {{0, 10, 20, 30, 40, 50}, 35, 3},
    };
    // 1.9999999 already counts as step 2, and 0.99999995 reaches the first entry of {1, 2}, while
    // 0.5 lies before it and gives -1. A time past the end gives the last step, and NaN gives -1.
    for (const auto& c : cases) {
        auto list = times(c.list);
        EXPECT_EQ(list->findIndexOfClosestValueBelow(c.x), c.index) << c.x;
        // The value search has no NaN test of its own.
        if (!std::isnan(c.x)) {
            EXPECT_EQ(list->findClosestValueBelow(c.x), c.index < 0 ? -1.0 : c.list[c.index]) << c.x;
        }
    }
    EXPECT_TRUE(messages().empty());
}

TEST(VQTimeValuesTest, SameTimeTolerance) {
    EXPECT_TRUE(VQDoubleArrayContainer::timeValuesAreConsideredTheSame(2, 1.9999999));
    EXPECT_FALSE(VQDoubleArrayContainer::timeValuesAreConsideredTheSame(2, 1.9999));
    // The tolerance doesn't extend to negative times: -2 and -1.99999999 are only 1e-8 apart and
    // still differ, while two equal values match.
    EXPECT_FALSE(VQDoubleArrayContainer::timeValuesAreConsideredTheSame(-2, -1.99999999));
    EXPECT_TRUE(VQDoubleArrayContainer::timeValuesAreConsideredTheSame(-2, -2));
}

TEST(VQTimeValuesTest, ZeroTimeListIsOneSharedObject) {
    // Eight threads ask at about the same moment. Each writes only its own slot, so the vector
    // needs no lock, and it is read after all have been joined.
    std::vector<Ptr> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = VQDoubleArrayContainer::onlyTheZeroTime(); });
    for (auto& t : threads) t.join();
    for (const auto& s : seen) EXPECT_EQ(s, seen[0]);
    EXPECT_EQ(values(seen[0]), (std::vector<double>{0}));
}

TEST(VQTimeValuesTest, CombiningTimeLists) {
    auto zero = VQDoubleArrayContainer::onlyTheZeroTime();
    auto a = times({1, 2, 3});
    // The zero list is neutral on either side: the other list comes back as the same object. A
    // null list gives null.
    EXPECT_EQ(VQDoubleArrayContainer::combineTimeArrayAndTimeArray(a, zero), a);
    EXPECT_EQ(VQDoubleArrayContainer::combineTimeArrayAndTimeArray(zero, a), a);
    EXPECT_EQ(VQDoubleArrayContainer::combineTimeArrayAndTimeArray(a, nullptr), nullptr);
    // Both entries lie within tolerance of entries in a, so a is returned as it is. When the lists
    // match pair by pair, as on the next call, the second argument is returned instead.
    EXPECT_EQ(VQDoubleArrayContainer::combineTimeArrayAndTimeArray(a, times({2.00000001, 3})), a);
    auto pairwise = times({1, 2, 3.0000001});
    EXPECT_EQ(VQDoubleArrayContainer::combineTimeArrayAndTimeArray(a, pairwise), pairwise);
    EXPECT_EQ(VQDoubleArrayContainer::combineTimeArrayAndTimeArray(a, a), a);

    struct Case {
        std::vector<double> a, b, merged;
    } cases[] = {
        {{1, 3}, {2, 4}, {1, 2, 3, 4}},
        {{0, 2}, {1}, {0, 1, 2}},
        {{0, 1, 2}, {0, 1.5, 2.0000001}, {0, 1, 1.5, 2}},
        {{5, 6}, {0, 7}, {0, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        auto merged = VQDoubleArrayContainer::combineTimeArrayAndTimeArray(times(c.a), times(c.b));
        ASSERT_TRUE(merged);
        // Compared exactly: 2 and 2.0000001 merge into one entry, and it is the first list's 2
        // that stays.
        EXPECT_EQ(values(merged), c.merged);
    }
}

}  // namespace vq_time_values_test_file
