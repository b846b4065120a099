/*
 * Supplies the row index as numbers, as inclusion flags and as text. A request for more rows only
 * raises a target; the arrays grow when numberVersion or whichAreIncluded next calls
 * makeSureItIsPrepared. Single values and texts are computed from the row itself, so they do not
 * depend on how far the arrays reach.
 */
#include "app/Model/Columns/KRDataColumnNumber.h"

#include <array>
#include <cstring>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

void KRDataColumnNumber::createForCommandLine() {
    AmbrelColumn::createForCommandLine();
    // Row numbers are always shown: no "Show" setting.
    displayBox_.reset();
}

void KRDataColumnNumber::finishConnections() {
    AmbrelColumn::finishConnections();
    setName("#");
}

void KRDataColumnNumber::prepareForLength(int64_t count) {
    if (count > kMaximumRows) {
        VQMessageCenter::seriousErrorMessage("Cap at 200 million rows for now");
        count = kMaximumRows;
    }
    if (count > shouldBePreparedFor_) shouldBePreparedFor_ = int32_t(count);
}

void KRDataColumnNumber::makeSureItIsPrepared() {
    if (currentlyPreparedFor_ >= shouldBePreparedFor_) return;
    const int64_t old = krcol::lengthOf(numbers_);
    // The old length is added to the request, so growth comes in big steps: the initial target of
    // 1 row makes 5 entries, and a later request for 1000 makes 5 + 1000 + 4 = 1009. With the
    // target capped, the sum stays well inside int32_t.
    const int64_t length = old + int64_t(shouldBePreparedFor_) + 4;
    Numbers numbers = krcol::resized(numbers_, length, 0.0);
    double* p = numbers->mutableDoublePointer();
    for (int64_t i = old; i < length; ++i) p[i] = double(i + 1);
    mask_ = krcol::resized(mask_, length, char(1));
    numbers_ = numbers;
    currentlyPreparedFor_ = int32_t(length);
}

AmbrelColumn::Numbers KRDataColumnNumber::numberVersion() {
    makeSureItIsPrepared();
    if (!numbers_) {
        VQMessageCenter::seriousErrorMessage("Internal error: Number column, numberVersion==nil.  Please report");
        return krcol::makeNumbers(0);
    }
    return numbers_;
}

AmbrelColumn::Bytes KRDataColumnNumber::whichAreIncluded() {
    makeSureItIsPrepared();
    return mask_ ? mask_ : krcol::makeBytes(0);
}

std::optional<double> KRDataColumnNumber::valueAtRow(int64_t row) { return double(row + 1); }

std::optional<std::string> KRDataColumnNumber::stringVersionForRow(int64_t row) {
    if (row < 0) {
        VQMessageCenter::seriousErrorMessage("Out of bounds");
        return std::string();
    }
    static const std::array<std::string, 100> first = [] {
        std::array<std::string, 100> texts;
        for (size_t i = 0; i < texts.size(); ++i) texts[i] = std::to_string(i + 1);
        return texts;
    }();
    // Row 99 is the last one taken from the table, as "100"; row 999 is the first to reach the
    // formatter, as one thousand.
    if (row < 100) return first[size_t(row)];
    if (row < 999) return std::to_string(row + 1);
    return VQNumberFormatter::convertToLocalizedCount(row + 1);
}

int64_t KRDataColumnNumber::memoryUsed() {
    return krcol::lengthOf(numbers_) * int64_t(sizeof(double)) + krcol::lengthOf(mask_);
}
