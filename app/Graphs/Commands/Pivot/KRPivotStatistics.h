#pragma once
// One statistic per cell of a pivot table over the table rows of the cell,
// the spread of three of them, and the margins (per row group, per column
// group and for the whole table) of the additive and extremal ones.
//
// Three paths, by what is summarised: nothing (the rows are counted, tags of
// "Count Value Type"), a text column ("Text Value Type") or a number or date
// column ("Value Type"). Cells without values hold NaN, except where a tag
// gives another value (sums and counts 0, the minimum +∞).
//
// The cells are split over the processors; each cell is computed by one
// thread in the order its rows are listed, so the result does not depend on
// the number of processors.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Pivot/KRPivotMatrix.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"

class VQDoubleArrayContainer;

// The column summarised per cell; none counts rows.
struct KRPivotValueColumn {
    bool isText = false;
    int64_t rows = 0;          // the column's number of entries
    KRColumnNumbers numbers;   // number and date columns
    KRColumnFlags included;
    KRColumnArrayView<int32_t> textIndex;  // text columns: per row, negative for an empty text
    int64_t uniqueTexts = 0;

    static KRPivotValueColumn of(const KRColumnLink& column);
};

struct KRPivotValues {
    std::shared_ptr<VQDoubleArrayContainer> values;   // K × L
    std::shared_ptr<VQDoubleArrayContainer> second;   // K × L spread (tags 13, 14, 22)
    std::shared_ptr<VQDoubleArrayContainer> rowMargins, columnMargins;
    double total = 0;  // meaningful only with margins
};

namespace KRPivotStatistics {
enum class Path { Count, Text, Number };

// The statistic's tags (of "Value Type"; text and count paths use 2, 4, 15, 20 and 21 too).
enum Tag : int32_t {
    kSum = 1, kCount = 2, kMean = 3, kMissing = 4, kMinimum = 5, kMaximum = 6, kMedian = 7, kPercentile = 8,
    kSigma = 9, kS = 10, kSkewness = 11, kKurtosis = 12, kMeanSigma = 13, kMeanS = 14, kDistinct = 15, kMode = 16,
    kRange = 17, kSumRowPercent = 18, kSumColumnPercent = 19, kCountRowPercent = 20, kCountColumnPercent = 21,
    kMeanSEM = 22, kSEM = 23
};

// Whether the statistic of the path and tag has margins.
bool hasMargins(Path path, int32_t tag);

// The values of a number or date column laid out by cell (positions as in
// the matrix's indices), with whether each row holds a value. The matrix's
// placement, when given, lays them out in one pass over the rows in their
// order (reading the column once, front to back); without it they are read
// in cell order. A layout stays valid while the column and the matrix do.
struct Layout {
    std::shared_ptr<double[]> values;
    std::shared_ptr<char[]> used;
};
Layout layOut(const KRPivotValueColumn& column, const int32_t* indices, int64_t placed,
              const KRPivotMatrix::Placement* placement);

// The cells of the K × L matrix given by `starts` (K·L + 1 entries) and
// `indices`; `column` is null on the count path and the number path reads
// the column's layout. `p` is the percentile's fraction (tag 8).
KRPivotValues compute(const int32_t* starts, const int32_t* indices, int64_t K, int64_t L,
                      const KRPivotValueColumn* column, Path path, int32_t tag, double p, const Layout* layout);
}  // namespace KRPivotStatistics
