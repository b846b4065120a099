#pragma once
// The part of the computed kinds whose rows are numbers worked out from
// their sources all at once: the rows and which of them hold a value are
// kept until a source changes, worked out again on the next question, and
// every reader is answered from them. A row's text is its number with 15
// significant digits and the ASCII minus sign; a row without a value reads
// as the empty text.
#include <cstdint>
#include <optional>
#include <string>

#include "app/Model/Columns/Computed/KRComputedColumnBase.h"

class KRComputedNumbersColumn : public KRComputedColumnBase {
public:
    using KRComputedColumnBase::KRComputedColumnBase;

    int64_t howManyEntries() override;
    Numbers numberVersion() override;
    Bytes whichAreIncluded() override;
    std::optional<double> valueAtRow(int64_t row) override;
    std::optional<std::string> stringVersionForRow(int64_t row) override;
    bool stringVersionIsEmptyForRow(int64_t row) override { return !validEntryAtIndex(row); }
    bool validEntryAtIndex(int64_t row) override;
    // A number as the computed kinds write it in their rows.
    static std::string textOfNumber(double value);

protected:
    void sourcesChanged() override { upToDate_ = false; }
    // Works the rows out: startRows(), then setRow() for each row with a value.
    virtual void computeRows() = 0;
    // `count` rows, none with a value yet.
    void startRows(int64_t count);
    void setRow(int64_t row, double value);

private:
    void bringUpToDate();

    bool upToDate_ = false;
    int64_t rows_ = 0;
    Numbers numbers_;
    Bytes mask_;
};
