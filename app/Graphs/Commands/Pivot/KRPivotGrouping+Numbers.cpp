// The grouping of number columns: automatic values or bins, bins of a given
// width, logarithmic bins, distinct values, key and title columns, a list.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

#include "app/Graphs/Commands/Pivot/KRPivotGrouping.h"
#include "core/Support/QXCheckedConversion.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace krpivot {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Up to this many distinct values, the automatic option gives each value its own group; beyond it,
// the values are binned.
constexpr int kAutomaticDistinct = 40;

// A row counts when it is inside the column, included and not masked out.
struct Rows {
    const KRPivotColumnData& column;
    const char* masked;
    int64_t n;
    int64_t valued;  // rows that have a value and an include flag

    Rows(const KRPivotColumnData& c, const char* m, int64_t count)
        : column(c), masked(m), n(count), valued(std::min({count, c.numbers.size(), c.included.size()})) {}
    // Unlike the row test for dates, this lets NaN and infinite values through, so code that calls
    // value(r) has to deal with them itself.
    bool taken(int64_t r) const { return r < valued && column.included[r] && (!masked || masked[r]); }
    double value(int64_t r) const { return column.numbers[r]; }
};

// What one pass over the taken finite values finds.
struct FiniteSummary {
    int64_t count = 0;
    double min = kInf, max = -kInf;
    std::vector<double> distinct;  // sorted, at most kAutomaticDistinct + 1
    void add(double v) {
        ++count;
        min = std::min(min, v);
        max = std::max(max, v);
        // One value past the limit is enough to show that there are too many, so collecting stops
        // there. This also keeps the sorted insertions below cheap for long columns.
        if (distinct.size() > size_t(kAutomaticDistinct)) return;
        auto it = std::lower_bound(distinct.begin(), distinct.end(), v);
        if (it == distinct.end() || *it != v) distinct.insert(it, v);
    }
    // Chunks may arrive in any order. As long as the total stays within the limit, the distinct
    // list is complete; once it goes past, only its size still means something, and count, min and
    // max remain exact.
    void merge(const FiniteSummary& other) {
        count += other.count;
        min = std::min(min, other.min);
        max = std::max(max, other.max);
        for (double v : other.distinct) {
            if (distinct.size() > size_t(kAutomaticDistinct)) break;
            auto it = std::lower_bound(distinct.begin(), distinct.end(), v);
            if (it == distinct.end() || *it != v) distinct.insert(it, v);
        }
    }
};

// Without a matching value, count is 0 and min and max stay at plus and minus infinity, so callers
// test count before using them.
FiniteSummary summarise(const Rows& rows, bool positiveOnly) {
    FiniteSummary total;
    std::mutex lock;
    forRows(rows.n, [&](int64_t begin, int64_t end) {
        FiniteSummary part;
        for (int64_t r = begin; r < end; ++r) {
            if (!rows.taken(r)) continue;
            const double v = rows.value(r);
            if (std::isfinite(v) && (!positiveOnly || v > 0)) part.add(v);
        }
        std::lock_guard<std::mutex> guard(lock);
        total.merge(part);
    });
    return total;
}

// The result for a column with nothing to group: one title that no row belongs to. emptyValues
// decides whether labelValues becomes an empty container or is left unset.
void nothingTitle(int32_t* map, int64_t n, KRPivotGrouping& result, bool emptyValues) {
    std::fill(map, map + n, -1);
    result.display = std::vector<std::string>{"Nothing"};
    if (emptyValues) result.labelValues = valuesContainer({});
}

// Each row's bin from binOf(r) (a whole number, NaN or out of range for
// none); the largest bin number, −1 when none.
template <class BinOf>
int64_t assignBinsBy(const Rows& rows, int32_t* map, BinOf binOf) {
    int64_t largest = -1;
    std::mutex lock;
    forRows(rows.n, [&](int64_t begin, int64_t end) {
        int64_t high = -1;
        for (int64_t r = begin; r < end; ++r) {
            const double q = binOf(r);
            // NaN fails q >= 0. The fit test must come before the cast, because converting a
            // double outside the int32 range is undefined.
            const int32_t b = q >= 0 && QXFitsInt32(q) ? static_cast<int32_t>(q) : -1;
            map[r] = b;
            high = std::max<int64_t>(high, b);
        }
        std::lock_guard<std::mutex> guard(lock);
        largest = std::max(largest, high);
    });
    return largest;
}

// Bin numbers floor((v − s)/w) of the taken rows.
int64_t assignBins(const Rows& rows, double s, double w, int32_t* map) {
    // With s = 10 and w = 5, a value of 12 gives floor(0.4) = 0 and 15 gives 1: a bin includes its
    // lower edge but not its upper one.
    return assignBinsBy(rows, map, [&](int64_t r) { return rows.taken(r) ? std::floor((rows.value(r) - s) / w) : NAN; });
}

// Titles "%g - %g" and middles of K bins from s in steps of w.
void binTitles(double s, double w, int64_t count, KRPivotGrouping& result) {
    std::vector<std::string> titles;
    std::vector<double> middles;
    titles.reserve(size_t(count));
    middles.reserve(size_t(count));
    // Rounding can leave a residue where an edge should be zero: −0.3 + 3 × 0.1 is about 5.6e-17,
    // which would show up in the title. Edges tiny in relation to the width become 0, and the
    // middles below are treated likewise.
    const auto edge = [w](double e) { return std::fabs(e / w) < 1e-10 ? 0.0 : e; };
    for (int64_t i = 0; i < count; ++i) {
        const double lo = edge(s + double(i) * w), hi = edge(s + double(i + 1) * w);
        titles.push_back(formatG(lo) + " - " + formatG(hi));
        const double middle = (lo + hi) / 2;
        middles.push_back(std::fabs(middle) / w < 1e-05 ? 0.0 : middle);
    }
    result.display = std::move(titles);
    result.labelValues = valuesContainer(middles);
}

std::string tooManyBins(const KRPivotColumnData& column, int64_t count) {
    return "Too many bins " + column.name + " (" + VQNumberFormatter::convertToLocalizedCount(count) +
           ").  Maximum is 1 million";
}

// Each row whose value equals one of the sorted values gets that value's group.
void matchValues(const Rows& rows, const std::vector<double>& sorted, const std::vector<int32_t>& groupOfSorted,
                 int32_t* map) {
    forRows(rows.n, [&](int64_t begin, int64_t end) {
        for (int64_t r = begin; r < end; ++r) {
            int32_t g = -1;
            if (rows.taken(r)) {
                const double v = rows.value(r);
                // upper_bound steps past the last value not above v, so the element before it is
                // the only candidate. The comparison is exact, without tolerance, and needs sorted
                // to be ascending; infinite values can match, NaN cannot.
                auto it = std::upper_bound(sorted.begin(), sorted.end(), v);
                if (!std::isnan(v) && it != sorted.begin() && *(it - 1) == v) g = groupOfSorted[size_t(it - sorted.begin() - 1)];
            }
            map[r] = g;
        }
    });
}

// Groups by a list of distinct values given in group order.
void valueListGroups(const Rows& rows, const std::vector<double>& values, std::vector<std::string> titles,
                     int32_t* map, KRPivotGrouping& result) {
    if (values.empty()) return nothingTitle(map, rows.n, result, true);
    // order[i] becomes the group of the i-th smallest value, which lets matchValues search a
    // sorted list while the groups keep the given order. Values {30, 10, 20} give order {1, 2, 0},
    // so a row with 10 gets group 1, the place of 10 in the list.
    std::vector<int32_t> order(values.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int32_t(i);
    std::sort(order.begin(), order.end(), [&values](int32_t a, int32_t b) { return values[size_t(a)] < values[size_t(b)]; });
    std::vector<double> sorted;
    sorted.reserve(values.size());
    for (int32_t g : order) sorted.push_back(values[size_t(g)]);
    matchValues(rows, sorted, order, map);
    // The step is measured on the sorted copy, since the given order may go up and down. {30, 10,
    // 20} gives 10; uneven or single values give infinity and leave width as it was.
    const double step = MBUniformStepSize(sorted.data(), long(sorted.size()));
    if (std::isfinite(step)) result.width = step;
    result.display = std::move(titles);
    result.labelValues = valuesContainer(values);
}

std::vector<std::string> titlesOf(const std::vector<double>& values) {
    std::vector<std::string> titles;
    titles.reserve(values.size());
    for (double v : values) titles.push_back(formatG(v));
    return titles;
}

// Makes one group per distinct value when there are few of them, otherwise bins of a round width
// (1, 2 or 5 times a power of ten) chosen from the range and the number of values.
void automatic(const Rows& rows, int32_t* map, KRPivotGrouping& result) {
    const FiniteSummary summary = summarise(rows, false);
    if (summary.count == 0) return nothingTitle(map, rows.n, result, false);
    if (summary.distinct.size() <= size_t(kAutomaticDistinct)) {
        // The distinct values are sorted: group j is the j-th of them.
        std::vector<int32_t> groups(summary.distinct.size());
        for (size_t i = 0; i < groups.size(); ++i) groups[i] = int32_t(i);
        matchValues(rows, summary.distinct, groups, map);
        const double step = MBUniformStepSize(summary.distinct.data(), long(summary.distinct.size()));
        if (std::isfinite(step)) result.width = step;
        result.display = titlesOf(summary.distinct);
        result.labelValues = valuesContainer(summary.distinct);
        return;
    }
    // The number of bins aimed at: 10 from 100 values on, fewer below that, so 57 values aim at 5.
    // The real number differs, because the width is rounded afterwards.
    const double target = summary.count > 99 ? 10.0 : std::max(3.0, std::floor(double(summary.count) / 10));
    const double s0 = (summary.max - summary.min) / target;
    double w = 1;
    if (!(s0 <= 0 || (s0 > 0.5 && s0 < 2))) {
        // Splits the raw width into a power of ten and a factor m from 1 to 10. A raw width of 47
        // has F = 1 and m = 4.7, which gives 50; 30 gives 20, 80 gives 100 and 12 gives 10.
        const double L = std::log10(s0), F = std::floor(L), m = std::pow(10.0, L - F);
        if (m > 1.5 && m < 3.4)
            w = 2 * std::pow(10.0, F);
        else if (m >= 3.4 && m < 7)
            w = 5 * std::pow(10.0, F);
        else
            w = std::pow(10.0, std::round(L));
    }
    // Starts at a multiple of w, so the edges are round numbers and the smallest value falls in
    // bin 0: a minimum of 12 with w = 5 starts at 10.
    const double s = std::floor(summary.min / w) * w;
    const int64_t largest = assignBins(rows, s, w, map);
    binTitles(s, w, std::max<int64_t>(largest + 1, 1), result);
    result.width = w;
    result.minValue = summary.min;
    result.maxValue = summary.max;
}

void fixedBins(const Rows& rows, const KRPivotGroupingOptions& options, bool centred, int32_t* map,
               KRPivotGrouping& result) {
    // A missing or non-finite width counts as 1 and a negative one loses its sign. Zero is
    // replaced as well, since w is a divisor below.
    double w = options.binWidth && std::isfinite(*options.binWidth) ? std::fabs(*options.binWidth) : 1.0;
    if (w == 0) w = 1;
    const FiniteSummary summary = summarise(rows, false);
    result.minValue = summary.min;
    result.maxValue = summary.max;
    if (summary.count == 0) return nothingTitle(map, rows.n, result, true);
    // Centred bins have their middles on multiples of w. For a minimum of 12 and w = 5, round(2.4)
    // × 5 + 2.5 = 12.5 lies above the minimum, so the loop below steps down to 7.5 and the first
    // bin runs from 7.5 to 12.5 around 10. Plain bins start at 10.
    double s = centred ? std::round(summary.min / w) * w + w / 2 : std::floor(summary.min / w) * w;
    // A width far below the values' spacing of doubles cannot move s: stop then.
    for (int guard = 0; s > summary.min && guard < 4 && s - w < s; ++guard) s -= w;
    const int64_t largest = assignBins(rows, s, w, map);
    // The limit counts empty bins too, as it goes by the highest bin number. It is tested before
    // binTitles, which would build a string for every bin.
    if (largest >= KRPivotGrouping::kMaximumBins) {
        result.error = tooManyBins(rows.column, largest + 1);
        return;
    }
    binTitles(s, w, std::max<int64_t>(largest + 1, 1), result);
    result.width = w;
}

void logarithmicBins(const Rows& rows, const KRPivotGroupingOptions& options, int32_t* map, KRPivotGrouping& result) {
    double base = options.binWidth && std::isfinite(*options.binWidth) ? std::fabs(*options.binWidth) : 2.0;
    // A logarithm base must be above 1 here: 1 would make lnBase zero, and a smaller base would
    // reverse the order of the bins.
    if (base <= 1) base = 2;
    const FiniteSummary summary = summarise(rows, true);
    result.minValue = summary.min;
    result.maxValue = summary.max;
    if (summary.count == 0) {
        // Without a positive value there is no first power to count bins from.
        result.error = "No positive values in " + rows.column.name + " for logarithmic bins";
        return;
    }
    const double lnBase = std::log(base);
    // Rows and the first bin use the same quotient, so the smallest value is always in bin 0.
    const double lo = std::floor(std::log(summary.min) / lnBase);
    // Zero and negative values have no logarithm bin and get −1. With base 2 and a smallest value
    // of 3, lo is 1; a value of 20 has floor(4.32) = 4 and lands in bin 3, titled "16 - 32".
    const int64_t largest = assignBinsBy(rows, map, [&](int64_t r) {
        return rows.taken(r) && rows.value(r) > 0 ? std::floor(std::log(rows.value(r)) / lnBase) - lo : NAN;
    });
    if (largest >= KRPivotGrouping::kMaximumBins) {
        result.error = tooManyBins(rows.column, largest + 1);
        return;
    }
    const int64_t count = std::max<int64_t>(largest + 1, 1);
    std::vector<std::string> titles;
    std::vector<double> values;
    for (int64_t i = 0; i < count; ++i) {
        const double p = lo + double(i);
        titles.push_back(formatG(std::pow(base, p)) + " - " + formatG(std::pow(base, p + 1)));
        // The middle on a logarithmic scale, not the arithmetic one: the bin from 2 to 4 gets
        // 2^1.5, about 2.83.
        values.push_back(std::pow(base, p + 0.5));
    }
    result.display = std::move(titles);
    result.labelValues = valuesContainer(values);
}

void distinctValues(const Rows& rows, int32_t* map, KRPivotGrouping& result) {
    std::vector<double> values;
    // NaN has to be left out before sorting, because it breaks the ordering std::sort relies on.
    // Infinite values stay and form groups of their own.
    for (int64_t r = 0; r < rows.n; ++r)
        if (rows.taken(r) && !std::isnan(rows.value(r))) values.push_back(rows.value(r));
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    if (int64_t(values.size()) > KRPivotGrouping::kMaximumUniqueValues) {
        result.error = "Too many unique values in " + rows.column.name + " (" +
                       VQNumberFormatter::convertToLocalizedCount(int64_t(values.size())) + ").  Maximum is 1 million";
        return;
    }
    std::vector<std::string> titles = titlesOf(values);
    valueListGroups(rows, values, std::move(titles), map, result);
}

void keyColumnGroups(const Rows& rows, const KRPivotGroupingOptions& options, int32_t* map, KRPivotGrouping& result) {
    // The key column must not be null; groupNumbers checks this before calling.
    const KRColumnLink& key = *options.numberKeyColumn;
    const KRColumnLink* title = options.numberTitleColumn;
    const int64_t keyRows = key.howManyEntries();
    const KRColumnNumbers numbers = key.numbersView(keyRows);
    const KRColumnFlags included = key.includedView(keyRows);
    const int64_t usable = std::min({keyRows, numbers.size(), included.size()});
    const int64_t titleRows = title ? title->howManyEntries() : 0;
    std::map<double, int32_t> seen;
    std::vector<double> values;
    std::vector<std::string> titles;
    for (int64_t r = 0; r < usable; ++r) {
        const double v = numbers[r];
        // emplace stands last because it also registers the key, with the next free group number.
        // Rows that are excluded or NaN must not reach it, and a repeated key fails here, so its
        // first row decides the title.
        if (!included[r] || std::isnan(v) || !seen.emplace(v, int32_t(values.size())).second) continue;
        values.push_back(v);
        // Key rows beyond the end of the title column, or all of them without a title column, are
        // titled with the key's own text.
        const std::optional<std::string> text = r < titleRows ? title->stringVersionForRow(r) : key.stringVersionForRow(r);
        titles.push_back(text.value_or(std::string()));
    }
    valueListGroups(rows, values, std::move(titles), map, result);
}

// Keeps the list's order and drops NaN and repeats, so {5, 2, 5} gives group 0 for 5 and group 1
// for 2. A missing or empty list ends in valueListGroups as "Nothing".
void listGroups(const Rows& rows, const KRPivotGroupingOptions& options, int32_t* map, KRPivotGrouping& result) {
    std::vector<double> values;
    if (options.numbersSpecified)
        for (double v : *options.numbersSpecified)
            if (!std::isnan(v) && std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
    std::vector<std::string> titles = titlesOf(values);
    valueListGroups(rows, values, std::move(titles), map, result);
}

}  // namespace

void groupNumbers(const KRPivotColumnData& column, const char* masked, int64_t n,
                  const KRPivotGroupingOptions& options, int32_t* map, KRPivotGrouping& result) {
    const Rows rows(column, masked, n);
    switch (options.numberOption) {
        case 2: return fixedBins(rows, options, false, map, result);
        case 3: return fixedBins(rows, options, true, map, result);
        case 4: return logarithmicBins(rows, options, map, result);
        case 5: return distinctValues(rows, map, result);
        // Without a key column this option falls back to the automatic grouping, as unknown
        // options do.
        case 6:
            if (options.numberKeyColumn) return keyColumnGroups(rows, options, map, result);
            return automatic(rows, map, result);
        case 7: return listGroups(rows, options, map, result);
        default: return automatic(rows, map, result);
    }
}

}  // namespace krpivot
