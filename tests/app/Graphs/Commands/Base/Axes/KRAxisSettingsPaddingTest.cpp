/*
 * Checks how an axis range is widened before drawing, by passing two ends through one helper to
 * the static padRange and comparing the ends that come back. The cases go by pad type: nice values
 * on linear, logarithmic, category, angle and date axes, then snapping to zero and a five percent
 * margin. No axis object or document is needed, so the tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "shared/Support/Misc/VQCalendar.h"

namespace {
using A = KRAxisSettings;

// padRange takes the x flag second; here it comes last, so a test spells it out only when it wants
// the y axis.
VQBoundingRange pad(double a, double b, int32_t type, int32_t choice = A::kTicksAutomatic, bool log = false,
                    bool date = false, bool x = true) {
    return A::padRange(VQBoundingRangeCreate(a, b), x, type, choice, log, date);
}
}  // namespace

TEST(KRAxisSettingsPadding, NiceValueOnLinearRanges) {
    // Ends move outward to round values but stop at zero: 3 to 97 gives 0 to 110. Equal ends have
    // no span, so 15 percent of the value is used instead, 2 giving 1.7 to 2.3, and 0 falls back
    // to -1 to 1.
    struct Case {
        double a, b, lo, hi;
    } cases[] = {
        {0, 10, 0, 11},     {1, 9, 0, 10},      {3, 97, 0, 110},   {0.13, 0.87, 0.05, 0.95}, {-3, 7, -4, 8},
        {-13, -3, -14, -2}, {-30, -3, -34, 0},  {2, 2, 1.7, 2.3},  {-5, -5, -5.75, -4.25},   {0, 0, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + "," + std::to_string(c.b));
        VQBoundingRange r = pad(c.a, c.b, A::kPadNiceValue);
        EXPECT_NEAR(r.minR, c.lo, 1e-12);
        EXPECT_NEAR(r.maxR, c.hi, 1e-12);
        EXPECT_TRUE(r.couldBeFound);
    }
}

TEST(KRAxisSettingsPadding, NiceValueOnLogarithmicCategoryAndAngleRanges) {
    VQBoundingRange log = pad(1, 1000, A::kPadNiceValue, A::kTicksAutomatic, true);
    // The range spans 3 decades and 15 percent of that is 0.45, so the lower end is 10 to the
    // power -0.45, about 0.355. The same step upward would give about 2818, but the upper end is
    // the rounder 2500.
    EXPECT_NEAR(log.minR, std::pow(1000, -0.15), 1e-12);
    EXPECT_NEAR(log.maxR, 2500, 1e-9);
    VQBoundingRange cx = pad(1, 5, A::kPadNiceValue, A::kTicksCategories);
    // Categories get 0.75 of free space beyond the outer ones on x and 0.5 on y; a start at 0
    // stays put.
    EXPECT_DOUBLE_EQ(cx.minR, 0.25);
    EXPECT_DOUBLE_EQ(cx.maxR, 5.75);
    VQBoundingRange cy = pad(1, 5, A::kPadNiceValue, A::kTicksCategories, false, false, false);
    EXPECT_DOUBLE_EQ(cy.minR, 0.5);
    EXPECT_DOUBLE_EQ(cy.maxR, 5.5);
    VQBoundingRange c0 = pad(0, 4, A::kPadNiceValue, A::kTicksCategories);
    EXPECT_DOUBLE_EQ(c0.minR, 0);
    EXPECT_DOUBLE_EQ(c0.maxR, 4.75);
    VQBoundingRange degrees = pad(0, 170, A::kPadNiceValue, A::kTicksAnglesDegrees);
    EXPECT_NEAR(degrees.minR, 0, 1e-9);
    EXPECT_NEAR(degrees.maxR, 180, 1e-9);
    // Ends that cannot both be settled are padded as an ordinary range.
    EXPECT_EQ(pad(10, 20, A::kPadNiceValue, A::kTicksAnglesDegrees).maxR, pad(10, 20, A::kPadNiceValue).maxR);
}

TEST(KRAxisSettingsPadding, SnapToZeroAndPercentages) {
    EXPECT_EQ(pad(3, 100, A::kPadSnapToZero).minR, 0);
    EXPECT_EQ(pad(30, 100, A::kPadSnapToZero).minR, 30);
    EXPECT_EQ(pad(-100, -10, A::kPadSnapToZero).maxR, 0);
    // Zero has no logarithm, so a logarithmic axis keeps its lower end.
    EXPECT_EQ(pad(3, 100, A::kPadSnapToZero, A::kTicksAutomatic, true).minR, 3);
    VQBoundingRange number = pad(0, 100, A::kPad5Percent);
    EXPECT_DOUBLE_EQ(number.minR, 0);
    EXPECT_DOUBLE_EQ(number.maxR, 105);
    VQBoundingRange date = pad(0, 100, A::kPad5Percent, A::kTicksAutomatic, false, true);
    // On a number axis a start at 0 is held there; for a date 0 is just an instant in 1970, so
    // both ends move by 5.
    EXPECT_DOUBLE_EQ(date.minR, -5);
    EXPECT_DOUBLE_EQ(date.maxR, 105);
    // Unknown pad types and the found flags pass through unchanged.
    VQBoundingRange invalid = A::padRange(VQBoundingRangeCreateInvalid(), true, A::kPadNiceValue, 1, false, false);
    EXPECT_FALSE(invalid.couldBeFound);
    EXPECT_EQ(pad(3, 7, 42).minR, 3);
}

TEST(KRAxisSettingsPadding, NiceValueOnDatesRoundsToCalendarUnits) {
    const double from = ComputeSecondsSinceJan1st1970(2001, 3, 10, 0, 0, 0);
    const double to = ComputeSecondsSinceJan1st1970(2009, 7, 20, 0, 0, 0);
    VQBoundingRange years = pad(from, to, A::kPadNiceValue, A::kTicksAutomatic, false, true);
    EXPECT_EQ(years.minR, ComputeSecondsSinceJan1st1970(2001, 1, 1, 0, 0, 0));
    EXPECT_EQ(years.maxR, ComputeSecondsSinceJan1st1970(2010, 1, 1, 0, 0, 0));
    const double day = ComputeSecondsSinceJan1st1970(2020, 6, 1, 0, 0, 0);
    VQBoundingRange hours = pad(day + 10 * 3600 + 7 * 60, day + 11 * 3600 + 48 * 60, A::kPadNiceValue,
                                A::kTicksAutomatic, false, true);
    // A span of under two hours rounds to whole hours: 10:07 to 11:48 becomes 10:00 to 12:00.
    EXPECT_EQ(hours.minR, day + 10 * 3600);
    EXPECT_EQ(hours.maxR, day + 12 * 3600);
}
