/*
 * Computes the statistic shown in each cell of a pivot table, with its margins where the cell
 * results can be combined into them. For number columns, layOut() first copies the values into
 * cell order, so that a cell is one contiguous stretch; compute() then visits the cells in
 * parallel, through numberCell(), textCell() or a plain row count. Percentages and margins follow
 * only after the parallel pass, because they need the finished cells of a whole row or column.
 * Cells are numbered r + K·c throughout, and the rows of cell c lie between starts[c] and starts[c
 * + 1].
 */
#include "app/Graphs/Commands/Pivot/KRPivotStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "app/Foundation/Calculations/MBStatisticsFunctions.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

// A text column fills only the text members and a number or date column only the numbers and
// flags. Without a view of the unique texts the index stays empty, and textCell() then treats each
// row as missing.
KRPivotValueColumn KRPivotValueColumn::of(const KRColumnLink& column) {
    KRPivotValueColumn data;
    data.rows = column.howManyEntries();
    data.isText = column.isStringColumn();
    if (data.isText) {
        if (std::optional<KRColumnUniqueTexts> texts = column.uniqueTextsView()) {
            data.textIndex = texts->indices;
            data.uniqueTexts = static_cast<int64_t>(texts->texts.size());
        }
        return data;
    }
    data.numbers = column.numbersView(data.rows);
    data.included = column.includedView(data.rows);
    return data;
}

namespace KRPivotStatistics {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// What one thread needs while it visits its cells.
struct CellScratch {
    // Grows and never shrinks, so one buffer serves cell after cell. Growing replaces the array
    // without keeping its contents; a pointer from an earlier room() call must not be used after
    // the next one.
    MutableDoubleArray values{0, 1, 1};
    long capacity = 0;
    // One flag per distinct text, all zero between cells; textSet lists the flags that the current
    // cell has set.
    std::vector<char> textSeen;
    std::vector<int32_t> textSet;
    double* room(long n) {
        if (n > capacity) values = MutableDoubleArray(n, 1, 1), capacity = n;
        return values.Pointer();
    }
};

struct Cell {
    const int32_t* rows;
    int64_t count;
};

// The value of a cell of a number or date column, and its spread.
struct CellResult {
    double value = kNaN, second = kNaN;
    // The reversed start values are neutral: a cell without finite values changes nothing when
    // margins() merges the extremes with min and max.
    double low = kInf, high = -kInf;  // smallest and largest finite value (ranges)
};

struct NumberSource {
    const KRPivotValueColumn& column;
    // Rows from here on have no entry in at least one of the views and count as not used, so
    // used() must be asked before value().
    int64_t valued;
    explicit NumberSource(const KRPivotValueColumn& c)
        : column(c), valued(std::min({c.rows, c.numbers.size(), c.included.size()})) {}
    bool used(int64_t j) const { return j < valued && column.included[j]; }
    double value(int64_t j) const { return column.numbers[j]; }
};

// A cell's values, laid out.
struct NumberCell {
    const double* v;
    const char* used;
    int64_t count;
};

// Moves the order statistics that a type-7 percentile reads into their places.
void placeForPercentile(double* v, long n, double p) {
    if (std::isnan(p)) return;
    p = std::fmin(1.0, std::fmax(0.0, p));
    // The 1-based rank of the lower of the two neighbours, from 1 + (n − 1)·p. For n = 5 and p =
    // 0.3 this is 2.2, so j = 2 and the percentile lies between v[1] and v[2].
    const long j = static_cast<long>(std::floor(double(n) * p + (1 - p)));
    if (j < 1) {
        std::nth_element(v, v, v + n);
    } else if (j >= n) {
        std::nth_element(v, v + n - 1, v + n);
    } else {
        // After the partition nothing behind v[j − 1] is smaller than it, so the smallest of the
        // tail is the next value in sorted order. This avoids a full sort.
        std::nth_element(v, v + j - 1, v + n);
        std::iter_swap(v + j, std::min_element(v + j, v + n));
    }
}

// Moves the one or two middle values into their places.
void placeForMedian(double* v, long n) {
    if (n <= 0) return;
    // For 7, 1, 5, 3 the partition puts 5 at v[2]; the largest of the lower half, 3, then goes to
    // v[1], and both middle values are in place.
    std::nth_element(v, v + n / 2, v + n);
    if (n % 2 == 0) std::iter_swap(v + n / 2 - 1, std::max_element(v, v + n / 2));
}

// The finite values of the cell's used rows, copied to the scratch; their count.
long finiteValues(const NumberCell& cell, CellScratch& scratch) {
    // The copy lets callers partition or sort the values, while the layout itself stays in row
    // order within each cell.
    double* v = scratch.room(long(cell.count));
    long n = 0;
    for (int64_t i = 0; i < cell.count; ++i)
        if (cell.used[i] && std::isfinite(cell.v[i])) v[n++] = cell.v[i];
    return n;
}

// Mean and second moment of the used rows (all values as they are), or of the finite ones.
struct Moments {
    double n = 0, mean = kNaN, m2 = 0, m3 = 0, m4 = 0;
};
// Two passes: the deviations in the second need the finished mean of the first. Without any value
// taken the mean is 0/0, hence NaN, and the moments stay 0. The third and fourth moments are
// summed only on request.
Moments moments(const NumberCell& cell, bool finiteOnly, bool higher) {
    Moments m;
    double sum = 0;
    const auto takes = [&](int64_t i) { return cell.used[i] && (!finiteOnly || std::isfinite(cell.v[i])); };
    for (int64_t i = 0; i < cell.count; ++i)
        if (takes(i)) sum += cell.v[i], m.n += 1;
    m.mean = sum / m.n;
    for (int64_t i = 0; i < cell.count; ++i) {
        if (!takes(i)) continue;
        const double d = cell.v[i] - m.mean, d2 = d * d;
        m.m2 += d2;
        if (higher) m.m3 += d2 * d, m.m4 += d2 * d2;
    }
    return m;
}

// The first switch answers the tags that need no reordering and returns; the others leave it
// through default and work on a copy of the finite values. Sums, counts, means and the spreads
// shown with a mean take each used value, infinite ones included, whereas the plain deviations,
// skewness and kurtosis take finite values only.
CellResult numberCell(const NumberCell& cell, int32_t tag, double p, CellScratch& scratch) {
    CellResult r;
    switch (tag) {
        case kSum: case kSumRowPercent: case kSumColumnPercent: case kCount: case kCountRowPercent:
        case kCountColumnPercent: case kMissing: case kMean: {
            double sum = 0, used = 0;
            for (int64_t i = 0; i < cell.count; ++i)
                if (cell.used[i]) sum += cell.v[i], used += 1;
            const bool counts = tag == kCount || tag == kCountRowPercent || tag == kCountColumnPercent;
            // A cell of 5 rows with 3 used ones has 2 missing. With no used row the sum is 0 and
            // the mean 0/0, hence NaN.
            r.value = tag == kMissing ? double(cell.count) - used : counts ? used : tag == kMean ? sum / used : sum;
            return r;
        }
        case kMeanSigma: case kMeanS: case kMeanSEM: case kSEM: {
            const Moments m = moments(cell, false, false);
            // For 2, 4, 6 the squared deviations add up to 8: σ = √(8/3) ≈ 1.63, s = √(8/2) = 2
            // and the standard error is √(8/6) ≈ 1.15.
            const double spread = tag == kMeanSigma ? std::sqrt(m.m2 / m.n)
                                  : tag == kMeanS   ? std::sqrt(m.m2 / (m.n - 1))
                                                    : std::sqrt(m.m2 / (m.n * (m.n - 1)));
            r.value = tag == kSEM ? spread : m.mean;
            r.second = spread;
            return r;
        }
        case kSigma: case kS: case kSkewness: case kKurtosis: {
            // The comparison rests on the numbering of the tags: if kKurtosis came before
            // kSkewness, its fourth moment would stay 0.
            const Moments m = moments(cell, true, tag >= kSkewness);
            const double n = m.n;
            if (tag == kSigma) r.value = std::sqrt(m.m2 / n);
            if (tag == kS) r.value = std::sqrt(m.m2 / (n - 1));
            // The bias-adjusted skewness: 1, 1, 4 has mean 2, m2 = 6 and m3 = 6, which gives about
            // 1.73. Equal values make it 0/0, hence NaN.
            if (tag == kSkewness) r.value = n * std::sqrt(n - 1) / (n - 2) * m.m3 / (std::sqrt(m.m2) * m.m2);
            // The bias-adjusted excess kurtosis, which needs at least four values; with fewer, the
            // zero factors end in NaN.
            if (tag == kKurtosis)
                r.value = n * (n + 1) * (n - 1) / ((n - 3) * (n - 2)) * m.m4 / (m.m2 * m.m2) -
                          3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3));
            // Needed for s: with no values 0 / (0 − 1) is −0, whose root would show as a zero
            // deviation.
            if (n == 0) r.value = kNaN;
            return r;
        }
        default: break;
    }
    const long n = finiteValues(cell, scratch);
    double* v = scratch.values.Pointer();
    switch (tag) {
        // The two empty results differ: +∞ is neutral when margins() takes the smallest cell,
        // while the NaN of an empty maximum is skipped there explicitly.
        case kMinimum: r.value = n ? *std::min_element(v, v + n) : kInf; break;
        case kMaximum: r.value = n ? *std::max_element(v, v + n) : kNaN; break;
        case kRange:
            if (n) {
                const auto [lo, hi] = std::minmax_element(v, v + n);
                r.low = *lo, r.high = *hi, r.value = *hi - *lo;
            }
            break;
        case kMedian:
            placeForMedian(v, n);
            r.value = MBComputeMedian(scratch.values, int(n));
            break;
        case kPercentile:
            placeForPercentile(v, n, p);
            r.value = MBComputePercentile(scratch.values, int(n), p, 7);
            break;
        case kDistinct: case kMode: {
            // Sorting brings equal values together: distinct values are counted as changes between
            // neighbours, and the mode is the longest run. The strict comparison lets the smallest
            // value win a tie, so 1, 1, 3, 3 gives 1.
            std::sort(v, v + n);
            if (tag == kDistinct) {
                long distinct = n ? 1 : 0;
                for (long i = 1; i < n; ++i) distinct += v[i] != v[i - 1];
                r.value = double(distinct);
                break;
            }
            long best = 0;
            for (long i = 0; i < n;) {
                long k = i;
                while (k < n && v[k] == v[i]) ++k;
                if (k - i > best) best = k - i, r.value = v[i];
                i = k;
            }
            break;
        }
        default: break;
    }
    return r;
}

double textCell(const KRPivotValueColumn& column, const Cell& cell, int32_t tag, CellScratch& scratch) {
    // Rows at or beyond this limit have no text entry: they count as missing and are passed over
    // for distinct texts. The plain count still includes them, since it is the number of rows in
    // the cell.
    const int64_t within = std::min(column.rows, column.textIndex.size());
    switch (tag) {
        case kCount: case kCountRowPercent: case kCountColumnPercent: return double(cell.count);
        case kMissing: {
            double empty = 0;
            for (int64_t i = 0; i < cell.count; ++i) {
                const int32_t j = cell.rows[i];
                empty += j >= within || column.textIndex[j] < 0;
            }
            return empty;
        }
        case kDistinct: {
            if (scratch.textSeen.size() < size_t(column.uniqueTexts)) scratch.textSeen.assign(size_t(column.uniqueTexts), 0);
            scratch.textSet.clear();
            for (int64_t i = 0; i < cell.count; ++i) {
                const int32_t j = cell.rows[i];
                if (j >= within) continue;
                const int32_t k = column.textIndex[j];
                if (k < 0 || k >= column.uniqueTexts || scratch.textSeen[size_t(k)]) continue;
                scratch.textSeen[size_t(k)] = 1;
                scratch.textSet.push_back(k);
            }
            // Clears just the flags this cell has set, so the cost follows the cell's rows and not
            // the number of distinct texts, and the next cell starts with all flags zero.
            for (int32_t k : scratch.textSet) scratch.textSeen[size_t(k)] = 0;
            return double(scratch.textSet.size());
        }
        default: return kNaN;
    }
}

// Scales each row group (or column group) so that its cells add up to 100.
void percentages(double* v, int64_t K, int64_t L, bool byRow) {
    const int64_t groups = byRow ? K : L, members = byRow ? L : K;
    const auto at = [&](int64_t g, int64_t m) -> double& { return byRow ? v[g + K * m] : v[m + K * g]; };
    for (int64_t g = 0; g < groups; ++g) {
        double sum = 0;
        for (int64_t m = 0; m < members; ++m) sum += at(g, m);
        // Cells 1 and 3 add up to 4 and become 25 and 75. A group whose sum is 0 has no shares and
        // becomes NaN.
        for (int64_t m = 0; m < members; ++m) at(g, m) = sum == 0 ? kNaN : at(g, m) * (100 / sum);
    }
}

// Builds the margins from the cell results, not from the rows. Each accumulator therefore starts
// at the neutral value of its operation: +∞ for the smallest, −∞ for the largest, 0 for sums.
void margins(Path path, int32_t tag, const double* v, const std::vector<CellResult>* extremes, int64_t K, int64_t L,
             KRPivotValues& out) {
    out.rowMargins = VQDoubleArrayContainer::createArrayOfLength(K);
    out.columnMargins = VQDoubleArrayContainer::createArrayOfLength(L);
    double* row = out.rowMargins->mutableDoublePointer();
    double* column = out.columnMargins->mutableDoublePointer();
    const bool smallest = path == Path::Number && tag == kMinimum, largest = path == Path::Number && tag == kMaximum;
    const bool ranges = path == Path::Number && tag == kRange;
    const double start = smallest ? kInf : largest ? -kInf : 0;
    std::fill(row, row + K, start);
    std::fill(column, column + L, start);
    std::vector<double> rowLow(size_t(K), kInf), rowHigh(size_t(K), -kInf), colLow(size_t(L), kInf),
        colHigh(size_t(L), -kInf);
    double total = start, low = kInf, high = -kInf;
    for (int64_t c = 0; c < L; ++c)
        for (int64_t r = 0; r < K; ++r) {
            const double x = v[r + K * c];
            if (ranges) {
                // Ranges cannot be combined from the cells' ranges: cells spanning 1 to 3 and 8 to
                // 9 have ranges 2 and 1, but together 8. So the extremes are merged and subtracted
                // at the end.
                const CellResult& e = (*extremes)[size_t(r + K * c)];
                rowLow[size_t(r)] = std::min(rowLow[size_t(r)], e.low), rowHigh[size_t(r)] = std::max(rowHigh[size_t(r)], e.high);
                colLow[size_t(c)] = std::min(colLow[size_t(c)], e.low), colHigh[size_t(c)] = std::max(colHigh[size_t(c)], e.high);
                low = std::min(low, e.low), high = std::max(high, e.high);
            } else if (smallest) {
                row[r] = std::min(row[r], x), column[c] = std::min(column[c], x);
            } else if (largest) {
                if (std::isnan(x)) continue;
                row[r] = std::max(row[r], x), column[c] = std::max(column[c], x);
            } else {
                row[r] += x, column[c] += x, total += x;
            }
        }
    // A group without any finite value has no range: −∞.
    const auto range = [](double lo, double hi) { return hi >= lo ? hi - lo : -kInf; };
    if (ranges) {
        for (int64_t r = 0; r < K; ++r) row[r] = range(rowLow[size_t(r)], rowHigh[size_t(r)]);
        for (int64_t c = 0; c < L; ++c) column[c] = range(colLow[size_t(c)], colHigh[size_t(c)]);
        total = range(low, high);
    } else if (smallest || largest) {
        // The row margins already cover each cell once, so the column margins are not needed for
        // the total.
        for (int64_t r = 0; r < K; ++r) total = smallest ? std::min(total, row[r]) : std::max(total, row[r]);
    }
    out.total = total;
}

}  // namespace

// Means, medians and distinct counts are left out because margins() sees only cell results: a
// value present in two cells would be counted twice.
bool hasMargins(Path path, int32_t tag) {
    switch (path) {
        case Path::Count: return tag != kCountRowPercent && tag != kCountColumnPercent;
        case Path::Text: return tag == kCount;
        case Path::Number:
            return tag == kSum || tag == kCount || tag == kMissing || tag == kMinimum || tag == kMaximum || tag == kRange;
    }
    return false;
}

// Slot k holds the value of row indices[k]. A placement must be the one that produced these
// indices; it fills the same slots while reading the column in row order. The buffers start
// uninitialised, so each slot below `placed` has to be written.
Layout layOut(const KRPivotValueColumn& column, const int32_t* indices, int64_t placed,
              const KRPivotMatrix::Placement* placement) {
    const size_t size = size_t(std::max<int64_t>(placed, 1));
    Layout out{std::shared_ptr<double[]>(new double[size]), std::shared_ptr<char[]>(new char[size])};
    double* v = out.values.get();
    char* used = out.used.get();
    const NumberSource source(column);
    const auto put = [&](int64_t j, int64_t slot) {
        used[slot] = source.used(j);
        // A row without a value gets 0, so the number at such a slot means nothing without its
        // flag.
        v[slot] = used[slot] ? source.value(j) : 0.0;
    };
    if (placement) {
        placement->forEachPlacedRow(put);
        return out;
    }
    QXRunChunks(placed, QXChunkCountFor(placed, int64_t(1) << 18), [&](int64_t begin, int64_t end, int) {
        for (int64_t k = begin; k < end; ++k) put(indices[k], k);
    });
    return out;
}

// The column may be null only for Path::Count, and a layout passed in must belong to the same
// starts and indices.
KRPivotValues compute(const int32_t* starts, const int32_t* indices, int64_t K, int64_t L,
                      const KRPivotValueColumn* column, Path path, int32_t tag, double p, const Layout* layout) {
    const int64_t cells = K * L;
    std::optional<Layout> own;
    // `own` keeps a layout made here alive until the function returns, as `layout` only points to
    // it.
    if (path == Path::Number && !layout) layout = &own.emplace(layOut(*column, indices, starts[cells], nullptr));
    KRPivotValues out;
    out.values = VQDoubleArrayContainer::createArrayOfSizeMN(K, L);
    double* v = out.values->mutableDoublePointer();
    const bool spread = path == Path::Number && (tag == kMeanSigma || tag == kMeanS || tag == kMeanSEM);
    double* second = nullptr;
    if (spread && K > 0 && L > 0) {
        out.second = VQDoubleArrayContainer::createArrayOfSizeMN(K, L);
        second = out.second->mutableDoublePointer();
    }
    const bool ranges = path == Path::Number && tag == kRange;
    std::vector<CellResult> extremes(ranges ? size_t(cells) : 0);
    // The number of chunks follows the placed rows, not the cells, but is capped at the number of
    // cells. Each chunk has its own scratch and writes only the entries of its own cells, so no
    // locking is needed.
    const int chunks = QXChunkCountFor(starts[cells], int64_t(1) << 16);
    QXRunChunks(cells, std::min<int64_t>(chunks, std::max<int64_t>(cells, 1)), [&](int64_t begin, int64_t end, int) {
        CellScratch scratch;
        for (int64_t c = begin; c < end; ++c) {
            const Cell cell{indices + starts[c], starts[c + 1] - starts[c]};
            if (path == Path::Count) {
                v[c] = double(cell.count);
            } else if (path == Path::Text) {
                v[c] = textCell(*column, cell, tag, scratch);
            } else {
                const NumberCell values{layout->values.get() + starts[c], layout->used.get() + starts[c], cell.count};
                const CellResult r = numberCell(values, tag, p, scratch);
                v[c] = r.value;
                if (second) second[c] = r.second;
                if (ranges) extremes[size_t(c)] = r;
            }
        }
    });
    // For numbers this relies on the known tags being numbered without foreign ones from kSum to
    // kSEM. A tag that does not suit the path turns the whole matrix into NaN.
    const bool known = path == Path::Count || (path == Path::Number ? tag >= kSum && tag <= kSEM
                                                                    : tag == kCount || tag == kMissing || tag == kDistinct ||
                                                                          tag == kCountRowPercent || tag == kCountColumnPercent);
    if (!known) std::fill(v, v + cells, kNaN);
    const bool sumPercent = path == Path::Number && (tag == kSumRowPercent || tag == kSumColumnPercent);
    // Until here percentage cells hold plain sums or counts; scaling has to wait for the complete
    // row or column group.
    if (known && (sumPercent || tag == kCountRowPercent || tag == kCountColumnPercent))
        percentages(v, K, L, tag == kSumRowPercent || tag == kCountRowPercent);
    if (hasMargins(path, tag)) margins(path, tag, v, &extremes, K, L, out);
    return out;
}

}  // namespace KRPivotStatistics
