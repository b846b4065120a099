#pragma once
// Counting the values of a histogram into bins: equal steps (chosen
// automatically or given, centred on or starting at multiples of the step),
// powers of a scale, or calendar periods of dates in seconds since 1970
// (years, quarters, months, weeks from Sunday or Monday, days, hours,
// minutes, seconds; no time zones). Each bin holds the number of its values,
// or the sum of their weights. Caps keep the number of bins bounded; a
// binning that cannot be done says why.
//
// The quotients of the values by the step are taken in double precision:
// values far from 0 binned finely (dates in steps below a second) have
// quotients beyond 32 bits. What is kept per value is its bin counted from
// the first bin, which the caps hold to 32 bits. Pure computation, no state
// (unweighted number bins of many values are counted on several threads,
// with the counts of one pass).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/Classes/VQBoundingRange.h"

struct KRHistogramBinRequest {
    const double* values = nullptr;
    const double* weights = nullptr;  // none: every value counts 1
    int64_t count = 0;
    // The range the bins cover (the crop range where it is finite), and the
    // smallest kept value.
    double lo = 0, hi = 0, smallestValue = 0;
    // "Spacing": 1 automatic, 2 centred on multiples of the step, 3 starting
    // at multiples, 4 logarithmic, 5 calendar step "Date Step".
    int32_t spacing = 1;
    std::optional<double> stepSize;  // the "Step Size" number, when it gives one
    int32_t dateStep = 1;
    bool dateColumn = false;
    // Whether the bin of every value is kept (it maps bins back to rows,
    // which only columns with a map from values to rows have).
    bool recordBins = true;
};

struct KRHistogramBins {
    enum class Kind { Number, Logarithmic, Calendar };
    Kind kind = Kind::Number;
    // Absent when nothing was binned (a given step of 0, a calendar failure);
    // empty after "Too many bins".
    std::optional<std::vector<double>> counts;
    // Number bins: bin k is centred at x0 + k·dx. Logarithmic: bin k starts
    // at dx^(x0 + k). Calendar: dx is 1 and the bins are [starts, ends).
    double x0 = 0, dx = 0;
    std::vector<double> starts, ends;
    // The calendar step used (a "Date Step" tag).
    int32_t calendarType = 0;
    // Per value its bin (when recorded); negative for a value in no calendar bin.
    std::vector<int32_t> binOfValue;
    double maxBinCount = 0, totalCount = 0;
    // From the smallest positive count to the largest; invalid without one.
    VQBoundingRange countRange = VQBoundingRangeCreateInvalid();
    // The step (number bins) or the scale (logarithmic bins) in use.
    std::optional<double> binWidth;
    bool failed = false;
    std::string reason;
};

class KRHistogramBinning {
public:
    static constexpr double kMaximumSteps = 1'000'000;
    static constexpr double kMaximumNumberBins = 100'000;
    static constexpr double kMaximumLogarithmicBins = 1'000;
    // Whether the request is binned by calendar periods.
    static bool usesCalendar(const KRHistogramBinRequest& request) {
        return request.spacing == 5 || (request.spacing == 1 && request.dateColumn);
    }
    // The automatic step for n values over a span.
    static double automaticStep(int64_t n, double span);
    // The calendar step of a span in seconds: years (1) to minutes (40).
    static int32_t automaticCalendarType(double span);
    static KRHistogramBins bin(const KRHistogramBinRequest& request);

private:
    static KRHistogramBins numberBins(const KRHistogramBinRequest& r);
    static KRHistogramBins logarithmicBins(const KRHistogramBinRequest& r);
    static KRHistogramBins calendarBins(const KRHistogramBinRequest& r);
    static void periodBins(const KRHistogramBinRequest& r, KRHistogramBins& bins);
    static void fixedStepBins(const KRHistogramBinRequest& r, KRHistogramBins& bins);
    static void summarize(KRHistogramBins& bins);
};
