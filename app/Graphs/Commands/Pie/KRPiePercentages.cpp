#include "app/Graphs/Commands/Pie/KRPiePercentages.h"

#include <algorithm>
#include <cmath>

namespace KRPiePercentages {

namespace {

// Beyond this the floored parts are no longer whole numbers a double counts exactly.
constexpr double kExactLimit = 9007199254740992.0;  // 2^53

}  // namespace

std::vector<double> compute(const std::vector<double>& values, double sum, double K) {
    const size_t n = values.size();
    std::vector<double> p(n);
    bool countable = std::isfinite(K) && K > 0;
    for (size_t i = 0; i < n; ++i) {
        p[i] = values[i] / sum * 100 * K;
        if (!std::isfinite(p[i]) || std::fabs(p[i]) >= kExactLimit) countable = false;
    }
    // A sum of 0 (or quotients too large to count) gives the quotients themselves, undistributed.
    if (!countable) {
        for (double& v : p) v /= K;
        return p;
    }
    std::vector<KRPercentRemainder> records(n);
    int64_t total = 0;
    for (size_t i = 0; i < n; ++i) {
        const double floored = std::floor(p[i]);
        records[i] = {p[i] - floored, static_cast<int32_t>(i)};
        p[i] = floored;
        total += static_cast<int64_t>(floored);
    }
    std::sort(records.begin(), records.end(),
              [](const KRPercentRemainder& a, const KRPercentRemainder& b) { return a.remainder < b.remainder; });
    const double target = std::trunc(100 * K);
    int64_t missing = target < kExactLimit ? static_cast<int64_t>(target) - total : 0;
    size_t next = n;  // one past the record of the largest remainder still to serve
    while (missing > 0 && next > 0) {
        const double r = records[next - 1].remainder;
        size_t first = next - 1;
        while (first > 0 && records[first - 1].remainder == r) --first;
        const size_t group = next - first;
        if (static_cast<int64_t>(group) > missing) break;
        for (size_t j = first; j < next; ++j) p[static_cast<size_t>(records[j].index)] += 1;
        missing -= static_cast<int64_t>(group);
        next = first;
    }
    for (double& v : p) v /= K;
    return p;
}

}  // namespace KRPiePercentages
