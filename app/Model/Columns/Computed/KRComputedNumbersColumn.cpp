/*
 * Computes a column's numbers on first demand and keeps them until they are marked out of date.
 * The accessors go through bringUpToDate, which has computeRows fill a value array and a parallel
 * mask of the rows that hold a value.
 */
#include "app/Model/Columns/Computed/KRComputedNumbersColumn.h"

#include <cmath>

#include "app/Model/Columns/KRColumnArrays.h"
#include "shared/Inputs/VQNumberFormatter.h"

// Every row starts as NAN and excluded, so a row that setRow never reaches counts as empty.
void KRComputedNumbersColumn::startRows(int64_t count) {
    rows_ = std::max<int64_t>(count, 0);
    numbers_ = krcol::makeNumbersFilled(rows_, NAN);
    mask_ = krcol::makeMask(rows_, 0);
}

void KRComputedNumbersColumn::setRow(int64_t row, double value) {
    if (row < 0 || row >= rows_) return;
    numbers_->mutableDoublePointer()[row] = value;
    mask_->mutableCharPointer()[row] = 1;
}

void KRComputedNumbersColumn::bringUpToDate() {
    if (upToDate_) return;
    // Set before computing, so that a computeRows which asks this column for its rows does not
    // start over without end.
    upToDate_ = true;
    // Clears the old rows, so a computeRows that starts none leaves an empty column.
    startRows(0);
    computeRows();
    updateSerialNumber();
}

int64_t KRComputedNumbersColumn::howManyEntries() {
    bringUpToDate();
    return rows_;
}

AmbrelColumn::Numbers KRComputedNumbersColumn::numberVersion() {
    bringUpToDate();
    return numbers_;
}

AmbrelColumn::Bytes KRComputedNumbersColumn::whichAreIncluded() {
    bringUpToDate();
    return mask_;
}

bool KRComputedNumbersColumn::validEntryAtIndex(int64_t row) {
    bringUpToDate();
    return row >= 0 && row < rows_ && mask_->constCharPointer()[row];
}

std::optional<double> KRComputedNumbersColumn::valueAtRow(int64_t row) {
    if (!validEntryAtIndex(row)) return std::nullopt;
    return numbers_->constDoublePointer()[row];
}

std::string KRComputedNumbersColumn::textOfNumber(double value) {
    // One formatter is kept per thread; 15 digits hide binary rounding, so 0.1 + 0.2 reads as 0.3.
    thread_local const auto format = [] {
        auto f = VQNumberFormatter::createWithSignificantDigits(15);
        f->setUseUnicodeMinus(false);
        return f;
    }();
    return format->convertNumber(value);
}

std::optional<std::string> KRComputedNumbersColumn::stringVersionForRow(int64_t row) {
    auto v = valueAtRow(row);
    return v ? textOfNumber(*v) : std::string();
}
