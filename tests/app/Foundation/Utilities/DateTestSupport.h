#pragma once
// Helpers of the date tests: UTC instants written out independently of the
// calendar code under test, NaN-aware comparison, and the messages the
// message centre received.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "shared/Support/Errors/VQMessageCenter.h"

namespace date_test {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Seconds since 1970 of a proleptic Gregorian UTC date and time (days from
// the civil date by the era method).
inline double utc(int64_t y, int64_t m, int64_t d, int64_t h = 0, int64_t mi = 0, double s = 0) {
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    int64_t days = era * 146097 + doe - 719468;
    return static_cast<double>(days) * 86400 + static_cast<double>(h * 3600 + mi * 60) + s;
}

// Equal numbers, or both NaN.
inline ::testing::AssertionResult sameTime(double got, double want) {
    if ((std::isnan(got) && std::isnan(want)) || got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << std::to_string(got) << ", want " << std::to_string(want);
}

inline std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        texts.push_back(e.shortDescription());
    return texts;
}

}  // namespace date_test
