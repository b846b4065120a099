// The operations that only number columns holding their values have: a
// row's number, the date display, dropping every row and copying another
// such column.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"
#include "app/Services/MBSources/Columns/MBDataColumn.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {

// The date format menu's tag for a display by a date pattern.
constexpr int32_t kDatePatternFormat = 40;

// The result is null both when the wrapper's column is gone and when that column is of another
// class, so callers need a single test before they use it.
std::shared_ptr<KRDataColumnBinary> binaryOf(const MBDataColumn& wrapper) {
    return std::dynamic_pointer_cast<KRDataColumnBinary>(wrapper.column());
}

}  // namespace

// Not-a-number stands for every failure: a call off the main thread, a column that is gone or of
// another class, and a row outside the column. Only the thread failure is also reported. With a
// count of 3, rows 0, 1 and 2 are read, while -1 and 3 give not-a-number.
double MBBinaryDataColumn::doubleValueInRow(int32_t row) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("doubleValueInRow: This can not be called outside the main thread.");
        return none;
    }
    auto c = binaryOf(*this);
    if (!c || row < 0 || row >= c->count()) return none;
    return c->doubleValueAtRow(row);
}

void MBBinaryDataColumn::setDateColumn(bool dates) {
    // The column is looked up through self when the change runs, not at the call, so a column that
    // has gone by then is passed over quietly.
    performOrRecord(shared_from_this(), [dates](MBDataColumn& self) {
        if (auto c = binaryOf(self)) c->setTypeToDate(dates);
    });
}

bool MBBinaryDataColumn::isDateColumn() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("isDateColumn: Can not be called from outside the main thread.");
        return false;
    }
    auto c = binaryOf(*this);
    return c && c->isDateColumn();
}

void MBBinaryDataColumn::removeAllEntries() {
    performOrRecord(shared_from_this(), [](MBDataColumn& self) {
        if (auto c = binaryOf(self)) c->maskOutAllRows();
    });
}

void MBBinaryDataColumn::copyFromBinaryColumn(const std::shared_ptr<MBBinaryDataColumn>& other) {
    if (!column()) return;
    // Held weakly, so a recorded copy does not keep the other wrapper alive. The rows are read
    // when the change runs: later edits of the source are included, and a source that has gone
    // leaves this column as it is.
    std::weak_ptr<MBBinaryDataColumn> source = other;
    performOrRecord(shared_from_this(), [source](MBDataColumn& self) {
        auto c = binaryOf(self);
        auto from = source.lock();
        auto fromColumn = from ? binaryOf(*from) : nullptr;
        if (!c || !fromColumn) return;
        // Exactly the other's rows, whatever its arrays hold past them.
        const int64_t n = fromColumn->count();
        auto numbers = krcol::makeNumbers(n);
        // The mask starts at 0, so rows that the stored mask does not reach keep 0. With 5 rows
        // and a stored mask of 3, rows 3 and 4 stay 0.
        auto mask = krcol::makeMask(n, 0);
        const auto storedNumbers = fromColumn->numberVersion();
        const auto storedMask = fromColumn->whichAreIncluded();
        // The smaller of both lengths bounds the copy at each end. For 5 rows, a stored array of 8
        // gives 5 numbers (40 bytes) and one of 3 gives 3 numbers (24 bytes).
        if (storedNumbers)
            std::memcpy(numbers->mutableDoublePointer(), storedNumbers->constDoublePointer(),
                        size_t(std::min(n, storedNumbers->length())) * sizeof(double));
        if (storedMask)
            std::memcpy(mask->mutableCharPointer(), storedMask->constCharPointer(),
                        size_t(std::min(n, storedMask->length())));
        // Both arrays are new and complete before they are handed over, so copying a column onto
        // itself works too.
        c->overwriteDataMask(numbers, mask);
    });
}

void MBBinaryDataColumn::setDateFormatOption(int32_t tag) {
    performOrRecord(shared_from_this(), [tag](MBDataColumn& self) {
        auto c = binaryOf(self);
        if (KRMenuInputController* formats = c ? c->dateFormatSelector() : nullptr) formats->setTagRecordUndo(tag, true);
    });
}

void MBBinaryDataColumn::setICUFormat(const std::string& pattern) {
    performOrRecord(shared_from_this(), [pattern](MBDataColumn& self) {
        auto c = binaryOf(self);
        if (!c) return;
        // The menu is moved to the pattern format before the pattern is set. Each control is
        // looked up by itself, so a missing menu does not keep the text from being set.
        if (KRMenuInputController* formats = c->dateFormatSelector()) formats->setTagRecordUndo(kDatePatternFormat, true);
        if (KRTextInputController* text = c->icuOutputFormat()) text->setStringValueRecordUndo(pattern, true);
    });
}
