#pragma once
// A number variable ("Value from Column") that takes a statistic of one
// column's included values, or the value at a row: the column ("Column",
// number and date columns), the statistic ("Property", by tag), whether the
// extremes answer their value or their row ("Value or Index") and the row
// for the value at a row ("Which Index", counted from 1).
//
// The statistic itself is a class method that the number-expression lines
// share. Its results are kept in one process-wide cache keyed by the
// column's change number, so that variables and lines on the same column
// and statistic compute it once per change of the column. The cache has its
// own lock; a computation that comes back to its own variable on the same
// thread (an expression column that reads the variable) is answered with no
// value and marked circular.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Graphs/DerivedVariables/KRParameterFromColumn.h"

class KRParameterNumberFromColumn : public KRParameterFromColumn {
public:
    // The "Property" tags.
    enum Property : int32_t {
        Sum = 1, Maximum, Minimum, Range, Mean, Median, Length, Row, PopulationDeviation, SampleDeviation,
        StandardError, NumberOfRows, SumOfSquares
    };
    // The column's entries kept before the whole cache is emptied.
    static constexpr int64_t kCacheColumns = 401;

    static std::shared_ptr<KRParameterNumberFromColumn> createValueFor(KRDocumentLink* document);
    // The text a column's menu puts in front of the column's name for a
    // statistic ("sum ", "max ", ...); empty for a tag without one.
    static std::string shortNameForProperty(int32_t property);
    // The statistic of the column (see the tags), or none: with no column
    // ("No column selected"), when the owner's computation is already under
    // way on this thread ("Recursive definition", circular set) or when the
    // column offers no numbers. `valueOrIndex` 2 makes the extremes answer
    // their row from 1; `whichIndex` is the row for Property::Row.
    static std::optional<double> recomputeValueWithLock(const void* owner, KRColumnLink* column, bool& circular,
                                                        int32_t property, int32_t valueOrIndex,
                                                        std::optional<double> whichIndex,
                                                        std::optional<std::string>& error);
    // Whether the statistic of a date column is a date: the extremes as
    // values, the mean, the median and the value at a row.
    static bool statisticIsDate(KRColumnLink* column, int32_t property, int32_t valueOrIndex);
    // Tests only: the cache emptied, and its count of column entries.
    static void clearCacheForTesting();
    static int64_t howManyEntriesInCache();

    std::string className() const override { return "KRParameterNumberFromColumn"; }
    std::string type() const override { return "Value from Column"; }
    std::string returnType() const override { return "Number"; }
    bool isNumber() const override { return true; }
    bool isDate() const override;
    // The value, computed when none is kept; NaN without one.
    double valueOfVariable() const override;
    // The kept value, not computed.
    std::optional<double> number() const { return valueOfVariable_; }

    // Selects the column and, for a tag of 0 or more, the statistic (no undo).
    void selectColumn(KRColumnLink* column, int32_t tag) override;
    KRMenuInputController& valueOrIndex() const { return *valueOrIndex_; }
    // The titles of the statistics ("Property") and of "Value or Index", by tag;
    // the expression's column lines offer the same.
    static const std::vector<std::pair<std::string, int>>& statisticTitles();
    static const std::vector<std::pair<std::string, int>>& valueOrIndexTitles();
    void forceViewReset() override;

protected:
    void connectMoreInputs() override;
    std::vector<std::pair<std::string, int>> propertyTitles() const override;
    bool hasValue() const override { return valueOfVariable_.has_value(); }
    void dropValue() override { valueOfVariable_.reset(); }
    void settingsChanged() override;

private:
    void recomputeValue() const;

    std::shared_ptr<KRMenuInputController> valueOrIndex_;
    mutable std::optional<double> valueOfVariable_;
    mutable std::optional<bool> variableIsDate_;  // none: not worked out since the settings changed
};
