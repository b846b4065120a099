/*
 * Checks the conversion of doubles to 32-bit integers at the limits of the range, for infinities
 * and for NaN. Asking whether a value fits and clamping it are tested side by side on one table,
 * and the truncating form is tested for the error it adds when a value does not fit.
 */
#include "core/Support/QXCheckedConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The edges of the range: a value fits when its truncation toward zero is a
// 32-bit integer, so the fractions just beyond both ends still fit.
TEST(QXCheckedConversionTest, FitsAndClampsAtTheEdgesOfTheRange) {
    struct Case {
        double value;
        bool fits;
        int32_t clamped;
    };
    const Case cases[] = {
        {0.0, true, 0},
        {-0.9, true, 0},
        {1.9, true, 1},
        {-1.9, true, -1},
        {2147483647.0, true, INT32_MAX},
        {2147483647.99, true, INT32_MAX},
        {2147483648.0, false, INT32_MAX},
        {-2147483648.0, true, INT32_MIN},
        {-2147483648.99, true, INT32_MIN},
        {-2147483649.0, false, INT32_MIN},
        {1e300, false, INT32_MAX},
        {kInf, false, INT32_MAX},
        {-kInf, false, INT32_MIN},
        {std::nan(""), false, 0},
    };
    for (const Case& c : cases) {
        // Adds the value to a failure message, since the checks below are shared by the whole
        // table.
        SCOPED_TRACE(c.value);
        EXPECT_EQ(QXFitsInt32(c.value), c.fits);
        EXPECT_EQ(QXClampToInt32(c.value), c.clamped);
    }
}

TEST(QXCheckedConversionTest, TruncationReportsWhatDoesNotFit) {
    // The error list is shared by the process, so it must be empty before counts are compared.
    QXResetErrorListForTesting();
    EXPECT_EQ(QXTruncateToInt32(-7.5, "test"), -7);
    EXPECT_EQ(QXHowManyErrors(), 0);
    EXPECT_EQ(QXTruncateToInt32(3e9, "test"), INT32_MAX);
    EXPECT_EQ(QXHowManyErrors(), 1);
    // NaN has no nearest end: it becomes 0, and the report is what tells it from a real zero.
    EXPECT_EQ(QXTruncateToInt32(std::nan(""), "test"), 0);
    EXPECT_EQ(QXHowManyErrors(), 2);
    QXResetErrorListForTesting();
}

}  // namespace
