/*
 * Turns axis results into plain vectors that a test can compare in one assertion, and builds axes
 * from a short argument list. Tests take labels apart with texts and times, build the expected
 * instants with steps, and call axisFor, whose short form uses min and max as the raw range too.
 * axisFor fixes the language tag at 1, so label texts come out in English.
 */
#pragma once
// Helpers of the date-axis tests: label texts and instants, whole ranges of
// instants, and axis equality.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Foundation/Utilities/KRDateAxis.h"
#include "tests/app/Foundation/Utilities/DateTestSupport.h"

namespace date_axis_test {

using date_test::utc;

inline std::vector<std::string> texts(const KRDateAxis::Labels& labels) {
    std::vector<std::string> out;
    for (const auto& l : labels) out.push_back(l.value);
    return out;
}

inline std::vector<double> times(const KRDateAxis::Labels& labels) {
    std::vector<double> out;
    for (const auto& l : labels) out.push_back(l.time);
    return out;
}

// The second line is optional. A missing one becomes "<absent>", so comparing with an empty vector
// passes just for a line that exists and holds no labels.
inline std::vector<std::string> secondTexts(const KRDateAxis& a) {
    return a.secondLineOfLabels() ? texts(*a.secondLineOfLabels()) : std::vector<std::string>{"<absent>"};
}

// from, from + step, … up to `to`, leaving out the instants in `except`.
inline std::vector<double> steps(double from, double to, double step, const std::vector<double>& except = {}) {
    std::vector<double> out;
    // The running sum and the comparison with except are exact for whole seconds, which doubles
    // hold without rounding at these sizes. A fractional step could drift and miss an exception or
    // the last instant.
    for (double t = from; t <= to; t += step) {
        bool skip = false;
        for (double e : except) skip = skip || e == t;
        if (!skip) out.push_back(t);
    }
    return out;
}

inline VQBoundingRange rawRange(double a, double b) { return {a, b, false, true}; }

inline void expectSameAxis(const KRDateAxis& a, const KRDateAxis& b) {
    EXPECT_EQ(a.majorTickMarks(), b.majorTickMarks());
    EXPECT_EQ(a.minorTickMarks(), b.minorTickMarks());
    EXPECT_EQ(a.veryMajorTickMarks(), b.veryMajorTickMarks());
    EXPECT_EQ(a.firstLineOfLabels(), b.firstLineOfLabels());
    EXPECT_EQ(a.secondLineOfLabels(), b.secondLineOfLabels());
}

inline KRDateAxis::Ptr axisFor(double min, double max, double length, double space, const VQBoundingRange& raw,
                               bool multipleLines = true) {
    return KRDateAxis::withMinValueMaxValueIntervalLengthMinTickSpaceFullIntervalAllowMultipleLinesLanguage(
        min, max, length, space, raw, multipleLines, 1);
}

inline KRDateAxis::Ptr axisFor(double min, double max, double length, double space) {
    return axisFor(min, max, length, space, rawRange(min, max));
}

}  // namespace date_axis_test
