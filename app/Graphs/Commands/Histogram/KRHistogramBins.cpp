#include "app/Graphs/Commands/Histogram/KRHistogramBins.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/Support/QXParallelChunks.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/VQCalendar.h"

namespace {

constexpr const char* kTooManyBins = "Too many bins";
constexpr const char* kNegativeRange = "Negative range";

void fail(KRHistogramBins& bins, const std::string& reason) {
    bins.failed = true;
    bins.reason = reason;
}

// An empty bin list, so that binning is not tried again until something changes.
void failTooManyBins(KRHistogramBins& bins) {
    fail(bins, kTooManyBins);
    bins.counts = std::vector<double>();
    bins.dx = NAN;
}

double weightOf(const KRHistogramBinRequest& r, int64_t i) { return r.weights ? r.weights[i] : 1.0; }

// Values per chunk when unweighted values are counted at once.
constexpr int64_t kValuesPerChunk = 1 << 18;

// A bin number computed in double precision, held to the bins there are.
int64_t clampedBin(double k, int64_t n) {
    if (!(k >= 0)) return 0;
    if (k >= static_cast<double>(n)) return n - 1;
    return static_cast<int64_t>(k);
}

// ⌊q⌋ or q rounded (halves away from zero), exactly, without a library call
// for the quotients that fit the mantissa.
template <bool Starting>
inline double wholeQuotient(double q) {
    if (!(std::fabs(q) < 0x1p52)) return Starting ? std::floor(q) : std::round(q);
    const double t = static_cast<double>(static_cast<int64_t>(q));  // toward zero
    if (Starting) return t > q ? t - 1 : t;
    const double rest = q - t;  // exact
    return rest >= 0.5 ? t + 1 : rest <= -0.5 ? t - 1 : t;
}

// The bins of the values [begin, end): their quotients by the step (⌊q⌋,
// or q rounded with halves away from zero), less the first bin's number,
// held to the n bins. When every quotient fits 32 bits (known from the
// range) the loop has no branch and the compiler vectorises it; the bins of
// a block are counted while they are in the cache.
constexpr int64_t kBlock = 1024;

template <bool Starting>
inline double smallWhole(double q) {
    const double t = static_cast<double>(static_cast<int32_t>(q));  // toward zero
    if (Starting) return t - static_cast<double>(t > q);
    const double rest = q - t;
    return t + static_cast<double>(rest >= 0.5) - static_cast<double>(rest <= -0.5);
}

// Quotients too large for the mantissa are taken by the library.
template <bool Starting>
void largeBins(const double* v, int64_t count, double step, double a, int64_t n, int32_t* binOf) {
    for (int64_t i = 0; i < count; ++i)
        binOf[i] = static_cast<int32_t>(clampedBin(wholeQuotient<Starting>(v[i] / step) - a, n));
}

// Quotients within 32 bits: bin numbers within 32 bits too. Four values at
// a time in vectors of the compiler, whose comparisons give masks (-1 or 0),
// so that the loop has no branch: ⌊q⌋ is the truncated quotient less 1
// where truncation went up; rounding adds 1 (takes 1) where the rest from
// the truncated quotient is at least 1/2 (at most -1/2).
using KRQuotients = double __attribute__((vector_size(32)));
using KRMasks = int64_t __attribute__((vector_size(32)));
using KRBinNumbers = int32_t __attribute__((vector_size(16)));

template <bool Starting>
void smallBins(const double* v, int64_t count, double step, double a, int32_t last, int32_t* binOf) {
    const int32_t first = static_cast<int32_t>(a);
    int64_t i = 0;
    for (; i + 4 <= count; i += 4) {
        KRQuotients q;
        std::memcpy(&q, v + i, sizeof q);
        q /= step;
        const KRBinNumbers truncated = __builtin_convertvector(q, KRBinNumbers);
        const KRQuotients t = __builtin_convertvector(truncated, KRQuotients);
        KRBinNumbers k;
        if (Starting) {
            k = truncated + __builtin_convertvector(KRMasks(t > q), KRBinNumbers);
        } else {
            const KRQuotients rest = q - t;
            k = truncated - __builtin_convertvector(KRMasks(rest >= 0.5), KRBinNumbers) +
                __builtin_convertvector(KRMasks(rest <= -0.5), KRBinNumbers);
        }
        k -= first;
        k = k < 0 ? 0 : k;
        k = k > last ? last : k;
        std::memcpy(binOf + i, &k, sizeof k);
    }
    for (; i < count; ++i) {
        const int32_t k = static_cast<int32_t>(smallWhole<Starting>(v[i] / step) - a);
        binOf[i] = std::min(std::max(k, 0), last);
    }
}

// Counts the values [begin, end) a block at a time, recording their bins
// when asked (binOf), else in a buffer of the block.
template <bool Starting, bool Small>
void countRange(const KRHistogramBinRequest& r, int64_t begin, int64_t end, double step, double a, int64_t n,
                int32_t* binOf, int64_t* counts) {
    int32_t buffer[kBlock];
    for (int64_t i = begin; i < end; i += kBlock) {
        const int64_t count = std::min(kBlock, end - i);
        int32_t* bins = binOf ? binOf + i : buffer;
        if (Small)
            smallBins<Starting>(r.values + i, count, step, a, static_cast<int32_t>(n - 1), bins);
        else
            largeBins<Starting>(r.values + i, count, step, a, n, bins);
        for (int64_t j = 0; j < count; ++j) ++counts[bins[j]];
    }
}

// The bin of each value and the count or summed weight of each bin. Without
// weights the values are counted in integers over chunks that run at once,
// which gives the same counts as one pass.
template <bool Starting>
std::vector<double> countInto(const KRHistogramBinRequest& r, double step, double a, int64_t n, int32_t* binOf) {
    std::vector<double> counts(static_cast<size_t>(n), 0.0);
    if (r.weights) {
        std::vector<int32_t> buffer(static_cast<size_t>(binOf ? 0 : kBlock));
        for (int64_t i = 0; i < r.count; i += kBlock) {
            const int64_t count = std::min(kBlock, r.count - i);
            int32_t* bins = binOf ? binOf + i : buffer.data();
            largeBins<Starting>(r.values + i, count, step, a, n, bins);
            for (int64_t j = 0; j < count; ++j) counts[static_cast<size_t>(bins[j])] += r.weights[i + j];
        }
        return counts;
    }
    // Every quotient lies between those of the range's ends.
    const bool small = std::fabs(r.lo / step) < 0x1p31 && std::fabs(r.hi / step) < 0x1p31;
    const int chunks = QXChunkCountFor(r.count, kValuesPerChunk);
    std::vector<std::vector<int64_t>> partial(static_cast<size_t>(chunks), std::vector<int64_t>(static_cast<size_t>(n)));
    QXRunChunks(r.count, chunks, [&](int64_t begin, int64_t end, int chunk) {
        int64_t* local = partial[static_cast<size_t>(chunk)].data();
        if (small)
            countRange<Starting, true>(r, begin, end, step, a, n, binOf, local);
        else
            countRange<Starting, false>(r, begin, end, step, a, n, binOf, local);
    });
    for (const std::vector<int64_t>& local : partial)
        for (size_t k = 0; k < counts.size(); ++k) counts[k] += static_cast<double>(local[k]);
    return counts;
}

}  // namespace

double KRHistogramBinning::automaticStep(int64_t n, double span) {
    const double u = n > 999 ? 100 : n > 59 ? std::floor(static_cast<double>(n) / 10) : 6;
    const double l = span / u;
    if (!(l > 0) || !std::isfinite(l)) return 0;
    if (l > 0.5 && l < 2) return 1;
    const double e = std::log10(l), f = std::floor(e), m = std::pow(10.0, e - f);
    if (m > 1.5 && m < 3.4) return 2 * std::pow(10.0, f);
    if (m >= 3.4 && m < 7) return 5 * std::pow(10.0, f);
    return std::pow(10.0, std::round(e));
}

int32_t KRHistogramBinning::automaticCalendarType(double r) {
    if (r > 157'788'000) return 1;  // five years of 365.25 days
    if (r > 63'115'200) return 2;   // two years
    if (r > 25'920'000) return 3;   // 300 days
    if (r > 6'048'000) return 10;   // 70 days
    if (r > 432'000) return 20;     // 5 days
    if (r > 36'000) return 30;      // 10 hours
    return 40;
}

KRHistogramBins KRHistogramBinning::bin(const KRHistogramBinRequest& request) {
    if (usesCalendar(request)) return calendarBins(request);
    if (request.spacing == 4) return logarithmicBins(request);
    return numberBins(request);
}

void KRHistogramBinning::summarize(KRHistogramBins& bins) {
    bins.maxBinCount = bins.totalCount = 0;
    bins.countRange = VQBoundingRangeCreateInvalid();
    if (!bins.counts) return;
    double smallestPositive = HUGE_VAL, largest = 0;
    for (double c : *bins.counts) {
        bins.totalCount += c;
        largest = std::max(largest, c);
        if (c > 0) smallestPositive = std::min(smallestPositive, c);
    }
    bins.maxBinCount = largest;
    if (std::isfinite(smallestPositive)) bins.countRange = VQBoundingRangeCreate(smallestPositive, largest);
}

KRHistogramBins KRHistogramBinning::numberBins(const KRHistogramBinRequest& r) {
    KRHistogramBins bins;
    bins.kind = KRHistogramBins::Kind::Number;
    double step;
    if (r.spacing == 2 || r.spacing == 3) {
        // Bins of a chosen width: the width must be a number other than 0.
        step = r.stepSize && std::isfinite(*r.stepSize) ? std::fabs(*r.stepSize) : 0;
        if (step == 0) {
            fail(bins, "The \"Step Size\" must be a number above 0");
            bins.counts = std::vector<double>();
            return bins;
        }
    } else {
        step = automaticStep(r.count, r.hi - r.lo);
        if (step == 0) step = 1;
    }
    const bool starting = r.spacing == 3;
    auto binNumber = [starting](double v, double s) {
        return starting ? wholeQuotient<true>(v / s) : wholeQuotient<false>(v / s);
    };
    double a = binNumber(r.lo, step), b = binNumber(r.hi, step);
    if ((r.hi - r.lo) / step > kMaximumSteps || !std::isfinite(a) || !std::isfinite(b)) {
        failTooManyBins(bins);
        return bins;
    }
    while (b - a > kMaximumNumberBins) {
        step *= 10;
        a = binNumber(r.lo, step);
        b = binNumber(r.hi, step);
    }
    bins.binWidth = step;
    const int64_t n = static_cast<int64_t>(b - a) + 1;
    if (r.recordBins) bins.binOfValue.resize(static_cast<size_t>(r.count));
    int32_t* binOf = r.recordBins ? bins.binOfValue.data() : nullptr;
    std::vector<double> counts = starting ? countInto<true>(r, step, a, n, binOf) : countInto<false>(r, step, a, n, binOf);
    bins.counts = std::move(counts);
    bins.x0 = a * step + (starting ? step / 2 : 0);
    bins.dx = step;
    summarize(bins);
    return bins;
}

KRHistogramBins KRHistogramBinning::logarithmicBins(const KRHistogramBinRequest& r) {
    KRHistogramBins bins;
    bins.kind = KRHistogramBins::Kind::Logarithmic;
    const double first = r.stepSize && std::isfinite(*r.stepSize) && std::fabs(*r.stepSize) > 1 ? std::fabs(*r.stepSize)
                                                                                                  : 2;
    // A crop limit at or below 0 is no exponent: the smallest value stands in.
    const double lo = r.lo > 0 ? r.lo : r.smallestValue;
    double s = first;
    auto exponent = [&s](double v) { return std::floor(std::log(v) / std::log(s) + 0.0001); };
    double a = exponent(lo), b = exponent(r.hi);
    if (!std::isfinite(a) || !std::isfinite(b)) {
        failTooManyBins(bins);
        return bins;
    }
    while (b - a > kMaximumLogarithmicBins) {
        s *= first;
        a = exponent(lo);
        b = exponent(r.hi);
    }
    bins.binWidth = s;
    const int64_t n = static_cast<int64_t>(b - a) + 1;
    std::vector<double> counts(static_cast<size_t>(n), 0.0);
    if (r.recordBins) bins.binOfValue.resize(static_cast<size_t>(r.count));
    for (int64_t i = 0; i < r.count; ++i) {
        const int64_t k = clampedBin(exponent(r.values[i]) - a, n);
        if (r.recordBins) bins.binOfValue[static_cast<size_t>(i)] = static_cast<int32_t>(k);
        counts[static_cast<size_t>(k)] += weightOf(r, i);
    }
    bins.counts = std::move(counts);
    bins.x0 = a;
    bins.dx = s;
    summarize(bins);
    return bins;
}

KRHistogramBins KRHistogramBinning::calendarBins(const KRHistogramBinRequest& r) {
    KRHistogramBins bins;
    bins.kind = KRHistogramBins::Kind::Calendar;
    if (r.recordBins) bins.binOfValue.assign(static_cast<size_t>(r.count), -1);
    bins.calendarType = r.spacing == 1 ? automaticCalendarType(r.hi - r.lo) : r.dateStep;
    if (bins.calendarType == 1 || bins.calendarType == 2 || bins.calendarType == 3)
        periodBins(r, bins);
    else
        fixedStepBins(r, bins);
    if (bins.failed || !bins.counts) {
        bins.counts.reset();
        return bins;
    }

    // Empty bins at both ends go; the weights stay as they are (fractions included).
    std::vector<double>& counts = *bins.counts;
    size_t front = 0, back = counts.size();
    while (front < back && counts[front] == 0) ++front;
    while (back > front && counts[back - 1] == 0) --back;
    counts = std::vector<double>(counts.begin() + static_cast<long>(front), counts.begin() + static_cast<long>(back));
    bins.starts = std::vector<double>(bins.starts.begin() + static_cast<long>(front),
                                      bins.starts.begin() + static_cast<long>(back));
    bins.ends = std::vector<double>(bins.ends.begin() + static_cast<long>(front),
                                    bins.ends.begin() + static_cast<long>(back));
    for (int32_t& k : bins.binOfValue)
        if (k >= 0) k -= static_cast<int32_t>(front);
    bins.dx = 1;
    summarize(bins);
    return bins;
}

// Years, quarters or months: every period of the calendar years that the range touches.
void KRHistogramBinning::periodBins(const KRHistogramBinRequest& r, KRHistogramBins& bins) {
    const int32_t type = bins.calendarType;
    const int64_t y0 = YearFromDate(r.lo), y1 = YearFromDate(r.hi), c = y1 - y0;
    if (c < 0) {
        char text[96];
        std::snprintf(text, sizeof text, "Negative range d%d - [%d,%d]", type, static_cast<int>(y0),
                      static_cast<int>(y1));
        VQMessageCenter::seriousErrorMessage(text);
        fail(bins, kNegativeRange);
        return;
    }
    if (type == 3 && 12 * c > 1'000'000) return fail(bins, "Too many months (>million)");
    if (type == 2 && c > 250'000) return fail(bins, "Too many quarters (>million)");
    if (type == 1 && c > 1'000'000) return fail(bins, "Too many years (>million)");
    const int32_t months = type == 1 ? 12 : type == 2 ? 3 : 1;
    auto start = [](int64_t year, int32_t month) {
        const int64_t y = year + (month - 1) / 12;
        return ComputeSecondsSinceJan1st1970(static_cast<int32_t>(y), (month - 1) % 12 + 1, 1, 0, 0, 0);
    };
    for (int64_t year = y0; year <= y1; ++year)
        for (int32_t month = 1; month <= 12; month += months) {
            bins.starts.push_back(start(year, month));
            bins.ends.push_back(start(year, month + months));
        }
    std::vector<double> counts(bins.starts.size(), 0.0);
    for (int64_t i = 0; i < r.count; ++i) {
        const double v = r.values[i];
        if (!std::isfinite(v)) continue;
        // The bins follow each other without gaps: the last start at or below v.
        const auto at = std::upper_bound(bins.starts.begin(), bins.starts.end(), v);
        if (at == bins.starts.begin()) continue;
        const size_t k = static_cast<size_t>(at - bins.starts.begin()) - 1;
        if (!(v < bins.ends[k])) continue;
        if (r.recordBins) bins.binOfValue[static_cast<size_t>(i)] = static_cast<int32_t>(k);
        counts[k] += weightOf(r, i);
    }
    bins.counts = std::move(counts);
}

// Weeks, days, hours, minutes and seconds: fixed steps from an origin.
void KRHistogramBinning::fixedStepBins(const KRHistogramBinRequest& r, KRHistogramBins& bins) {
    double origin = 0, t = 1;
    switch (bins.calendarType) {
        case 10: origin = ComputeSecondsSinceJan1st1970(2009, 11, 22, 0, 0, 0), t = 604'800; break;  // a Sunday
        case 11: origin = ComputeSecondsSinceJan1st1970(2009, 11, 23, 0, 0, 0), t = 604'800; break;  // a Monday
        case 20: t = 86'400; break;
        case 30: t = 3'600; break;
        case 40: t = 60; break;
        default: break;
    }
    const double o = std::floor((r.lo - origin) / t) * t + origin;
    const double q = (r.hi - o) / t;
    if (q > kMaximumSteps || !std::isfinite(q)) return fail(bins, "Too many date bins (>million)");
    if (q < 0) {
        char text[160];
        std::snprintf(text, sizeof text, "Negative range v1 - [%g,%g] %g", o, r.hi, t);
        VQMessageCenter::seriousErrorMessage(text);
        return fail(bins, kNegativeRange);
    }
    if (std::floor(q) == kMaximumSteps) return;
    const int64_t n = static_cast<int64_t>(std::floor(q)) + 1;
    for (int64_t i = 0; i < n; ++i) {
        bins.starts.push_back(o + static_cast<double>(i) * t);
        bins.ends.push_back(o + static_cast<double>(i + 1) * t);
    }
    std::vector<double> counts(static_cast<size_t>(n), 0.0);
    for (int64_t i = 0; i < r.count; ++i) {
        const double v = r.values[i];
        if (!std::isfinite(v)) continue;
        const int64_t k = clampedBin(std::floor((v - o) / t), n);
        if (r.recordBins) bins.binOfValue[static_cast<size_t>(i)] = static_cast<int32_t>(k);
        counts[static_cast<size_t>(k)] += weightOf(r, i);
    }
    bins.counts = std::move(counts);
}
