// The column statistic shared by the column variables and the
// number-expression lines, with its process-wide cache.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

#include "app/Graphs/DerivedVariables/KRParameterNumberFromColumn.h"
#include "app/Graphs/DerivedVariables/KRReentryGuard.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Results by column change number, then by statistic key. Variables and
// lines may ask from the thumbnail and export threads too, so the cache
// takes a lock; the computation itself runs outside it.
struct StatisticCache {
    std::mutex lock;
    std::map<int64_t, std::map<std::string, double>> entries;
    int64_t added = 0;
};
StatisticCache& cache() {
    static StatisticCache shared;
    return shared;
}

std::optional<double> cached(int64_t serial, const std::string& key) {
    StatisticCache& c = cache();
    std::lock_guard<std::mutex> hold(c.lock);
    auto column = c.entries.find(serial);
    if (column == c.entries.end()) return std::nullopt;
    auto value = column->second.find(key);
    if (value == column->second.end()) return std::nullopt;
    return value->second;
}

void store(int64_t serial, const std::string& key, double value) {
    StatisticCache& c = cache();
    std::lock_guard<std::mutex> hold(c.lock);
    auto column = c.entries.find(serial);
    if (column == c.entries.end()) {
        if (c.added >= KRParameterNumberFromColumn::kCacheColumns) {
            c.entries.clear();
            c.added = 0;
        }
        column = c.entries.emplace(serial, std::map<std::string, double>()).first;
        ++c.added;
    }
    column->second[key] = value;
}

std::string keyFor(int32_t property, int32_t valueOrIndex) {
    if (property == KRParameterNumberFromColumn::Maximum || property == KRParameterNumberFromColumn::Minimum)
        return std::to_string(property) + " - " + std::to_string(valueOrIndex);
    return std::to_string(property);
}

// The rows read: the numbers and the include flags, cut to the shorter.
struct Rows {
    const double* x;
    const char* in;
    int64_t n;
    bool use(int64_t i) const { return in[i] != 0 && !std::isnan(x[i]); }
};

struct Moments {
    double sum = 0;
    int64_t count = 0;
};

Moments moments(const Rows& r) {
    // Four running sums: independent additions the processor overlaps. A
    // row left out adds 0 rather than being branched around, as NaN cells
    // scattered through a column would make the branch mispredict.
    double s[4] = {0, 0, 0, 0};
    int64_t c[4] = {0, 0, 0, 0};
    int64_t i = 0;
    for (; i + 4 <= r.n; i += 4)
        for (int k = 0; k < 4; ++k) {
            const double v = r.x[i + k];
            const bool used = (r.in[i + k] != 0) & (v == v);
            s[k] += used ? v : 0.0;
            c[k] += used;
        }
    for (; i < r.n; ++i)
        if (r.use(i)) {
            s[0] += r.x[i];
            ++c[0];
        }
    return Moments{(s[0] + s[1]) + (s[2] + s[3]), c[0] + c[1] + c[2] + c[3]};
}

double sumOfSquares(const Rows& r, double around) {
    double s = 0;
    for (int64_t i = 0; i < r.n; ++i)
        if (r.use(i)) {
            double d = r.x[i] - around;
            s += d * d;
        }
    return s;
}

// The first strictly larger (smaller) value wins; its row counted from 1.
std::pair<double, double> extreme(const Rows& r, bool largest) {
    double best = largest ? -kInf : kInf;
    int64_t where = -1;
    for (int64_t i = 0; i < r.n; ++i) {
        if (!r.use(i)) continue;
        double v = r.x[i];
        if (where < 0 ? (largest ? v >= best : v <= best) : (largest ? v > best : v < best)) {
            best = v;
            where = i;
        }
    }
    return {best, where < 0 ? kNaN : static_cast<double>(where + 1)};
}

// A key whose unsigned order is the order of the doubles (-0 just below +0).
uint64_t orderKey(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (bits >> 63) != 0 ? ~bits : bits | (uint64_t(1) << 63);
}

// The median of the included finite values. One pass counts the values by
// the top 16 bits of their order key, which tells the bins that hold the
// middle rank(s); a second pass gathers only those bins, and the middle is
// found among them by partial ordering. Far less is copied and ordered than
// when all values are partitioned.
double median(const Rows& r) {
    constexpr int kShift = 48;
    std::vector<int64_t> counts(size_t(1) << (64 - kShift), 0);
    int64_t total = 0;
    for (int64_t i = 0; i < r.n; ++i) {
        // Counted without a branch: a value left out adds 0 to some bin.
        const double v = r.x[i];
        const bool used = (r.in[i] != 0) & std::isfinite(v);
        counts[orderKey(v) >> kShift] += used;
        total += used;
    }
    if (total == 0) return kNaN;
    // The ranks wanted (from 0): the upper middle, and for an even count the one below it.
    const int64_t upperRank = total / 2;
    const int64_t lowerRank = total % 2 == 0 ? upperRank - 1 : upperRank;
    size_t lowBin = 0, highBin = 0;
    int64_t before = 0;
    for (size_t bin = 0, seen = 0; bin < counts.size(); ++bin) {
        if (counts[bin] == 0) continue;
        if (int64_t(seen) <= lowerRank && lowerRank < int64_t(seen) + counts[bin]) {
            lowBin = bin;
            before = int64_t(seen);
        }
        if (int64_t(seen) <= upperRank && upperRank < int64_t(seen) + counts[bin]) {
            highBin = bin;
            break;
        }
        seen += size_t(counts[bin]);
    }
    std::vector<double> values;
    int64_t gathered = 0;
    for (size_t bin = lowBin; bin <= highBin; ++bin) gathered += counts[bin];
    values.reserve(size_t(gathered));
    for (int64_t i = 0; i < r.n; ++i) {
        const double v = r.x[i];
        const size_t bin = size_t(orderKey(v) >> kShift);
        // One rarely taken branch: most values lie outside the middle bins.
        if ((r.in[i] != 0) & std::isfinite(v) & (bin >= lowBin) & (bin <= highBin)) values.push_back(v);
    }
    const size_t upper = size_t(upperRank - before);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(upper), values.end());
    const double upperValue = values[upper];
    if (lowerRank == upperRank) return upperValue;
    const double lowerValue = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(upper));
    return (lowerValue + upperValue) / 2;
}

double valueAtRow(const Rows& r, std::optional<double> whichIndex) {
    if (!whichIndex) return kNaN;
    double index = *whichIndex == kInf ? static_cast<double>(r.n) : std::round(*whichIndex);
    if (std::isnan(index) || index < 1 || index > static_cast<double>(r.n)) return kNaN;
    const int64_t row = static_cast<int64_t>(index) - 1;
    return r.in[row] != 0 ? r.x[row] : kNaN;
}

double compute(const Rows& r, int32_t property, int32_t valueOrIndex) {
    using P = KRParameterNumberFromColumn;
    switch (property) {
        case P::Sum: return moments(r).sum;
        case P::Length: return static_cast<double>(moments(r).count);
        case P::NumberOfRows: return static_cast<double>(r.n);
        case P::SumOfSquares: return sumOfSquares(r, 0);
        case P::Mean: {
            Moments m = moments(r);
            return m.sum / static_cast<double>(m.count);
        }
        case P::Maximum:
        case P::Minimum: {
            if (r.n == 0) return kNaN;
            auto [value, row] = extreme(r, property == P::Maximum);
            return valueOrIndex == 2 ? row : value;
        }
        case P::Range: {
            if (r.n == 0) return -kInf;
            return extreme(r, true).first - extreme(r, false).first;
        }
        case P::Median: return median(r);
        case P::PopulationDeviation:
        case P::SampleDeviation:
        case P::StandardError: {
            Moments m = moments(r);
            const double count = static_cast<double>(m.count);
            const double squares = sumOfSquares(r, m.sum / count);
            const double divisor = property == P::PopulationDeviation ? count
                                   : property == P::SampleDeviation   ? count - 1
                                                                      : count * (count - 1);
            return std::sqrt(squares / divisor);
        }
        default: return 0;
    }
}
}  // namespace

std::string KRParameterNumberFromColumn::shortNameForProperty(int32_t property) {
    static const char* const names[] = {"sum ",    "max ",    "min ", "range ", "mean ", "median ",
                                        "length ", "row ", "\xCF\x83 ", "s ",    "sem "};
    return property >= 1 && property <= 11 ? names[property - 1] : std::string();
}

std::optional<double> KRParameterNumberFromColumn::recomputeValueWithLock(const void* owner, KRColumnLink* column,
                                                                          bool& circular, int32_t property,
                                                                          int32_t valueOrIndex,
                                                                          std::optional<double> whichIndex,
                                                                          std::optional<std::string>& error) {
    error.reset();
    circular = false;
    KRReentryGuard guard(owner);
    if (!guard.entered()) {
        error = "Recursive definition";
        circular = true;
        return std::nullopt;
    }
    if (!column) {
        error = "No column selected";
        return std::nullopt;
    }
    const int64_t serial = column->serialNumber();
    const bool cacheable = property != Row;
    const std::string key = keyFor(property, valueOrIndex);
    if (cacheable)
        if (std::optional<double> hit = cached(serial, key)) return hit;
    const KRColumnNumbers numbers = column->numbersView(0);
    const KRColumnFlags included = column->includedView(0);
    if (!numbers || !included) {
        VQMessageCenter::seriousErrorMessage("Should not happen (from column)");
        return std::nullopt;
    }
    const int64_t n = std::min({column->howManyEntries(), numbers.size(), included.size()});
    const Rows rows{numbers.data(), included.data(), std::max<int64_t>(n, 0)};
    const double value = property == Row ? valueAtRow(rows, whichIndex) : compute(rows, property, valueOrIndex);
    if (cacheable) store(serial, key, value);
    return value;
}

void KRParameterNumberFromColumn::clearCacheForTesting() {
    StatisticCache& c = cache();
    std::lock_guard<std::mutex> hold(c.lock);
    c.entries.clear();
    c.added = 0;
}

int64_t KRParameterNumberFromColumn::howManyEntriesInCache() {
    StatisticCache& c = cache();
    std::lock_guard<std::mutex> hold(c.lock);
    return c.added;
}
