#pragma once
// The grouping of one side of a pivot table: every examined table row gets
// the number of its group (0 … K−1, or −1 for a row in no group) and every
// group a title and, for number and date columns, a value.
//
// What the column holds decides the method: a text column is grouped by its
// distinct texts (natural order, key and title columns, or a given list), a
// number column by values, bins or lists (KRPivotGrouping+Numbers.cpp), a
// date column by calendar periods or recurring calendar positions
// (KRPivotGrouping+Dates.cpp). The grouping is a pure computation on its
// arguments: it keeps nothing between calls.
//
// Long per-row passes are split over the processors; their result is that of
// one pass.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"

class DoubleArray;
class KRCacheOnDiskIfNeeded;
class VQCharacterArrayContainer;
class VQDoubleArrayContainer;
class VQIntArrayContainer;

// The common step of the first n values: the smallest non-zero difference of
// neighbours when every non-zero difference is a whole multiple of it (within
// 0.001 of a step); +∞ for fewer than two values or when there is none.
double MBUniformStepSize(const DoubleArray& x, long n);
double MBUniformStepSize(const double* x, long n);

// The column to group, read in place.
struct KRPivotColumnData {
    enum class Kind { Text, Number, Date };
    Kind kind = Kind::Number;
    std::string name;
    KRColumnNumbers numbers;   // numbers and dates (seconds since 1970)
    KRColumnFlags included;    // non-zero where the row holds a value
    std::vector<std::string> uniqueTexts;  // text columns
    KRColumnArrayView<int32_t> textIndex;  // per row, negative without text
    int64_t rows = 0;                      // the column's number of entries

    // The column's views for grouping up to `rowsWanted` rows.
    static KRPivotColumnData of(const KRColumnLink& column, int64_t rowsWanted);
};

// The settings of one side, read from its inputs.
struct KRPivotGroupingOptions {
    std::string nothingLabel = "All";
    // Text columns: 1 natural order, 2 key and title columns, 3 the specified list.
    int32_t stringOption = 1;
    const KRColumnLink* stringKeyColumn = nullptr;
    const KRColumnLink* stringTitleColumn = nullptr;
    std::string stringSpecified = "A,B,C";
    // Number columns: 1 automatic, 2 bins on multiples, 3 centred bins,
    // 4 logarithmic, 5 distinct values, 6 key and title columns, 7 a list.
    int32_t numberOption = 1;
    std::optional<double> binWidth = 1.0;
    const KRColumnLink* numberKeyColumn = nullptr;
    const KRColumnLink* numberTitleColumn = nullptr;
    std::optional<std::vector<double>> numbersSpecified;
    // Date columns: the date option's tag, the evaluated month selection and
    // the month titles.
    int32_t dateOption = 1;
    std::optional<std::vector<double>> whichMonths;
    int32_t monthDisplay = 1;
};

// The grouping record of one side.
struct KRPivotGrouping {
    static constexpr int64_t kMaximumBins = 1'000'001;
    static constexpr int64_t kMaximumUniqueValues = 1'000'001;
    static constexpr int64_t kMaximumPeriods = 1'000'000;

    // "Map Entries": the group of each row, in a holder that may move it to disk.
    std::shared_ptr<KRCacheOnDiskIfNeeded> mapEntries;
    std::optional<std::vector<std::string>> labelStrings;  // no column, text columns
    std::optional<std::vector<std::string>> display;       // number and date columns
    std::shared_ptr<VQDoubleArrayContainer> labelValues;
    std::optional<double> width;
    std::optional<double> minValue, maxValue;
    bool dateVersion = false;
    std::optional<std::string> error;

    // K: the count of "Label Strings" when present, else of "Display".
    int64_t groupCount() const;
    // The titles that count K.
    const std::vector<std::string>* titles() const;
    // The per-row group numbers (none when missing or unreadable).
    std::shared_ptr<VQIntArrayContainer> map() const;
};

// Groups rows 0 … n−1 of the column (none: one group under the nothing
// label). A mask (one byte per row, 0 = left out) shorter than n is reported
// as "Mask is not long enough" and answers none.
std::optional<KRPivotGrouping> KRPivotQuantize(const KRPivotColumnData* column, const VQCharacterArrayContainer* mask,
                                               int64_t n, const KRPivotGroupingOptions& options);

// The methods; `map` holds n entries, `masked` is null or n bytes.
namespace krpivot {
// Runs work(begin, end) over [0, n) in chunks on the available processors.
void forRows(int64_t n, const std::function<void(int64_t, int64_t)>& work);
void groupTexts(const KRPivotColumnData& column, const char* masked, int64_t n, const KRPivotGroupingOptions& options,
                int32_t* map, KRPivotGrouping& result);
void groupNumbers(const KRPivotColumnData& column, const char* masked, int64_t n,
                  const KRPivotGroupingOptions& options, int32_t* map, KRPivotGrouping& result);
void groupDates(const KRPivotColumnData& column, const char* masked, int64_t n, const KRPivotGroupingOptions& options,
                int32_t* map, KRPivotGrouping& result);
// "%g" of a value, locale-independent.
std::string formatG(double value);
std::shared_ptr<VQDoubleArrayContainer> valuesContainer(const std::vector<double>& values);
}  // namespace krpivot
