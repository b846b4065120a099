/*
 * Computes the statistics of one group from its sorted values and answers them by name.
 * KRComputeBoxStatistics stores the values and rows first, then fills in the moments, the
 * quartiles and finally the whiskers, which read the stored quartiles and rows. Groups of one or
 * two values skip the whisker step, and an empty group keeps its defaults apart from its count.
 * numberFor later looks up a finished result by its text key.
 */
#include "app/Graphs/Commands/Box/KRBoxStatistics.h"

#include <cmath>
#include <utility>

#include "app/Foundation/Calculations/MBStatisticsFunctions.h"

namespace {

// Takes the mean in a first pass and sums powers of the deviations from it in a second. sigma
// divides by n and s by n - 1, so a single value gives sigma 0 but s NaN (0/0). Skewness and
// kurtosis are also NaN when all values are equal, since s2 is then 0.
void computeMoments(const double* x, int64_t n, KRBoxGroupStatistics& st) {
    double sum = 0;
    for (int64_t i = 0; i < n; ++i) sum += x[i];
    const double mean = sum / double(n);
    double s2 = 0, s3 = 0, s4 = 0;
    for (int64_t i = 0; i < n; ++i) {
        const double d = x[i] - mean, d2 = d * d;
        s2 += d2;
        s3 += d2 * d;
        s4 += d2 * d2;
    }
    const double N = double(n);
    st.mean = mean;
    st.sigma = std::sqrt(s2 / N);
    st.s = std::sqrt(s2 / (N - 1));
    st.skewness = n >= 3 ? s3 * (std::sqrt(N - 1) * N / (N - 2)) / (std::sqrt(s2) * s2) : NAN;
    st.kurtosis = n >= 4 ? (N * (N + 1) * (N - 1) / ((N - 2) * (N - 3))) * s4 / (s2 * s2) -
                               3 * (N - 1) * (N - 1) / ((N - 2) * (N - 3))
                         : NAN;
}

// Files an outlier together with its table row; i indexes the sorted values, so rows must run
// parallel to them.
struct OutlierSink {
    KRBoxGroupStatistics& st;
    const std::vector<int32_t>& rows;
    void normal(double v, int64_t i) {
        st.normalOutliers.push_back(v);
        st.normalOutlierRows.push_back(rows[size_t(i)]);
    }
    void extreme(double v, int64_t i) {
        st.extremeOutliers.push_back(v);
        st.extremeOutlierRows.push_back(rows[size_t(i)]);
    }
};

// Needs ascending values, the quartiles already set and n of at least 3; with n = 1, sHi would be
// 1, past the end.
void computeWhiskers(const double* x, int64_t n, KRBoxGroupStatistics& st) {
    const double q1 = st.firstQuartile, q3 = st.thirdQuartile, iqr = q3 - q1;
    const double innerHi = q3 + 1.5 * iqr, outerHi = q3 + 3 * iqr;
    const double innerLo = q1 - 1.5 * iqr, outerLo = q1 - 3 * iqr;
    OutlierSink sink{st, st.rows};
    st.normalOutliers.reserve(size_t(n / 2 + 1));

    // The upper whisker starts at this index and walks outwards while values stay strictly below
    // the inner fence. For 1, 2, 3, 4, 5, 6, 7, 30 with quartiles 2.5 and 6.5, sHi is 6 and the
    // fences are 12.5 and 18.5: the whisker stays at 7 and 30 is extreme.
    const int64_t h = (n + 1) / 2, sHi = h + (n - h) / 2;
    double upper = x[sHi];
    int64_t j = sHi + 1;
    for (; j < n && x[j] < innerHi; ++j) upper = x[j];
    st.largestNonOutlier = upper;
    for (; j < n; ++j) {
        if (iqr != 0) {
            // A value exactly on the outer fence counts as extreme.
            if (x[j] < outerHi) sink.normal(x[j], j);
            else sink.extreme(x[j], j);
        } else if (x[j] > q3) {
            sink.extreme(x[j], j);
        }
    }

    // The mirror image downwards, so low outliers are appended after the high ones, in descending
    // order.
    const int64_t sLo = n / 4;
    double lower = x[sLo];
    if (n != 3) {
        int64_t i = sLo - 1;
        for (; i >= 0 && x[i] > innerLo; --i) lower = x[i];
        for (; i >= 0; --i) {
            if (iqr != 0) {
                if (x[i] > outerLo) sink.normal(x[i], i);
                else sink.extreme(x[i], i);
            } else if (x[i] < q1) {
                sink.extreme(x[i], i);
            }
        }
    }
    st.smallestNonOutlier = lower;
}

}  // namespace

KRBoxGroupStatistics KRComputeBoxStatistics(const DoubleArray& sorted, std::vector<int32_t> rows) {
    KRBoxGroupStatistics st;
    st.values = sorted;
    st.rows = std::move(rows);
    const int64_t n = sorted.Length();
    st.count = n;
    if (n == 0) return st;
    const double* x = sorted.Pointer();
    st.minimum = x[0];
    st.maximum = x[n - 1];
    st.range = x[n - 1] - x[0];
    computeMoments(x, n, st);
    // Too few values for whiskers: the ends serve as quartiles, so 2 and 6 give a median of 4 and
    // an IQR of 4, with no outliers.
    if (n < 3) {
        st.firstQuartile = st.smallestNonOutlier = x[0];
        st.thirdQuartile = st.largestNonOutlier = x[n - 1];
        st.iqr = x[n - 1] - x[0];
        st.median = (x[0] + x[n - 1]) * 0.5;
        return st;
    }
    st.firstQuartile = MBComputeFirstQuartile(sorted);
    st.thirdQuartile = MBComputeThirdQuartile(sorted);
    st.median = MBComputeMedian(sorted);
    st.iqr = st.thirdQuartile - st.firstQuartile;
    computeWhiskers(x, n, st);
    return st;
}

std::optional<double> KRBoxGroupStatistics::numberFor(const std::string& key) const {
    // Answered before the empty check, so an empty group reports 0 here and nothing for other
    // keys.
    if (key == "#") return double(count);
    if (count == 0) return std::nullopt;
    static const std::pair<const char*, double KRBoxGroupStatistics::*> table[] = {
        {"Minimum", &KRBoxGroupStatistics::minimum},
        {"Maximum", &KRBoxGroupStatistics::maximum},
        {"Range", &KRBoxGroupStatistics::range},
        {"Mean", &KRBoxGroupStatistics::mean},
        {"σ", &KRBoxGroupStatistics::sigma},
        {"s", &KRBoxGroupStatistics::s},
        {"Skewness", &KRBoxGroupStatistics::skewness},
        {"Kurtosis", &KRBoxGroupStatistics::kurtosis},
        {"First Quartile", &KRBoxGroupStatistics::firstQuartile},
        {"1st Quartile", &KRBoxGroupStatistics::firstQuartile},
        {"Third Quartile", &KRBoxGroupStatistics::thirdQuartile},
        {"3rd Quartile", &KRBoxGroupStatistics::thirdQuartile},
        {"IQR", &KRBoxGroupStatistics::iqr},
        {"Smallest Non Outlier", &KRBoxGroupStatistics::smallestNonOutlier},
        {"Largest Non Outlier", &KRBoxGroupStatistics::largestNonOutlier},
        {"Median", &KRBoxGroupStatistics::median},
    };
    // Fixed names win over a percentile stored under the same key; a NaN statistic is still
    // returned as a number.
    for (const auto& [name, member] : table)
        if (key == name) return this->*member;
    if (auto it = percentiles.find(key); it != percentiles.end()) return it->second;
    return std::nullopt;
}
