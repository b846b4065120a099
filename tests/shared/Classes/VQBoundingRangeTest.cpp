/*
 * Checks how ranges are built, padded, intersected, joined and compared, mostly through one helper
 * that looks at both ends and both marks. The two marks separate an empty range that was found
 * (isEmpty and couldBeFound) from one that could not be found (isEmpty alone), and many cases turn
 * on which of these a call returns. Messages reported along the way are read back from a shared
 * list.
 */
#include "shared/Classes/VQBoundingRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/shared/Classes/ExtentTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_bounding_range_test_file {

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The ends are compared exactly, which works for infinities too. A NaN equals nothing, so it can't
// be given as an expected end.
void expectRange(const VQBoundingRange& r, double lo, double hi, bool empty, bool found) {
    EXPECT_EQ(r.minR, lo);
    EXPECT_EQ(r.maxR, hi);
    EXPECT_EQ(r.isEmpty, empty);
    EXPECT_EQ(r.couldBeFound, found);
}

class VQBoundingRangeTest : public ambrel_test::ExtentTest {};

TEST_F(VQBoundingRangeTest, Create) {
    // Ends given in the wrong order are swapped, not refused.
    expectRange(VQBoundingRangeCreate(3, 1), 1, 3, false, true);
    expectRange(VQBoundingRangeCreate(-kInf, 2), -kInf, 2, false, true);
    expectRange(VQBoundingRangeCreateEmpty(), 0, 0, true, true);
    expectRange(VQBoundingRangeCreateInvalid(), 0, 0, true, false);
    EXPECT_TRUE(ambrel_test::reportedMessages().empty());

    // The check above shows the list was still empty, so the single message counted below belongs
    // to this call.
    expectRange(VQBoundingRangeCreate(kNaN, 1), 0, 0, true, false);
    auto messages = ambrel_test::reportedMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Not allowing VQBoundingRange to contain NaN - [nan,1]");
    EXPECT_TRUE(messages[0].serious);
}

TEST_F(VQBoundingRangeTest, Pad) {
    // An empty range that was found is padded from its stored ends 0, 0, and stops being empty.
    expectRange(VQBoundingRangePad(VQBoundingRangeCreateEmpty(), 2), -2, 2, false, true);
    // A negative pad leaves the range as it was; applied, it would cross the ends to 6 and -2.
    expectRange(VQBoundingRangePad(VQBoundingRangeCreate(1, 3), -5), 1, 3, false, true);
    expectRange(VQBoundingRangePad(VQBoundingRangeCreate(1, 3), 0.5), 0.5, 3.5, false, true);
    // Ends other than 0 show that padding returns a range that was not found untouched, rather
    // than making a new one.
    VQBoundingRange notFound{7, 8, true, false};
    expectRange(VQBoundingRangePad(notFound, 2), 7, 8, true, false);
}

TEST_F(VQBoundingRangeTest, IntersectionAndUnion) {
    auto r = [](double a, double b) { return VQBoundingRangeCreate(a, b); };
    // Disjoint ranges give an empty result that still counts as found, while ranges that touch
    // give the single point 1, which is not empty.
    expectRange(VQBoundingRangeIntersection(r(0, 1), r(2, 3)), 0, 0, true, true);
    expectRange(VQBoundingRangeIntersection(r(0, 1), r(1, 2)), 1, 1, false, true);
    expectRange(VQBoundingRangeIntersection(r(0, 5), r(1, 2)), 1, 2, false, true);
    expectRange(VQBoundingRangeIntersection(r(0, 5), VQBoundingRangeCreateInvalid()), 0, 0, true, false);
    // The empty marks are not consulted: the stored ends 0, 0 take part.
    expectRange(VQBoundingRangeIntersection(r(-1, 5), VQBoundingRangeCreateEmpty()), 0, 0, false, true);

    expectRange(VQBoundingRangeUnion(r(0, 1), VQBoundingRangeCreateEmpty()), 0, 1, false, true);
    // An operand without values is skipped on either side. If its stored 0, 0 took part, the
    // result would be 0 to 5.
    expectRange(VQBoundingRangeUnion(VQBoundingRangeCreateInvalid(), r(4, 5)), 4, 5, false, true);
    expectRange(VQBoundingRangeUnion(r(4, 5), VQBoundingRangeCreateInvalid()), 4, 5, false, true);
    expectRange(VQBoundingRangeUnion(VQBoundingRangeCreateEmpty(), r(4, 5)), 4, 5, false, true);
    expectRange(VQBoundingRangeUnion(r(0, 1), r(4, 5)), 0, 5, false, true);
    expectRange(VQBoundingRangeUnion(VQBoundingRangeCreateInvalid(), VQBoundingRangeCreateEmpty()), 0, 0, true, true);
}

TEST_F(VQBoundingRangeTest, Equal) {
    // Two empty ranges are equal whatever their ends and found marks.
    EXPECT_TRUE(VQBoundingRangeEqual(VQBoundingRangeCreateEmpty(), VQBoundingRangeCreateInvalid()));
    EXPECT_TRUE(VQBoundingRangeEqual(VQBoundingRangeCreateInvalid(), VQBoundingRange{3, 4, true, false}));
    EXPECT_TRUE(VQBoundingRangeEqual(VQBoundingRangeCreate(1, 2), VQBoundingRangeCreate(2, 1)));
    EXPECT_FALSE(VQBoundingRangeEqual(VQBoundingRangeCreate(1, 2), VQBoundingRangeCreate(1, 3)));
    EXPECT_FALSE(VQBoundingRangeEqual(VQBoundingRangeCreate(1, 2), VQBoundingRangeCreateEmpty()));
}

}  // namespace

}  // namespace vq_bounding_range_test_file
