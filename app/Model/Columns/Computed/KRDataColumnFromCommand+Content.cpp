/*
 * Holds one column offered by a drawing command and answers questions about its rows, kind and
 * values. The getters bring the held content up to date first, directly or through
 * validEntryAtIndex(), so the command is read on the first question after a change. A read takes
 * either the text or the number path, and both fill rows_, values_ and mask_. A row counts as
 * filled by its mask byte in a number column and by a non-empty text in a text column.
 */
#include "app/Model/Columns/Computed/KRDataColumnFromCommand.h"

#include <algorithm>
#include <cmath>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Foundation/Utilities/KRDateConverters.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {
// Each thread makes its own formatter on first use, so none is shared between threads.
const VQNumberFormatter& numberFormat() {
    thread_local const std::shared_ptr<VQNumberFormatter> format = [] {
        auto f = VQNumberFormatter::createWithSignificantDigits(15);
        f->setUseUnicodeMinus(false);
        return f;
    }();
    return *format;
}

const platform::PlatformDateFormatter& dateFormat() {
    thread_local const platform::PlatformDateFormatter format = KRMakeDateFormatter("yyyy-MM-dd HH:mm:ss", 1);
    return format;
}
}  // namespace

void KRDataColumnFromCommand::clearContent() {
    circular_ = false;
    isText_ = false;
    isDate_ = false;
    rows_ = 0;
    values_ = krcol::makeNumbers(0);
    mask_ = krcol::makeMask(0, 0);
    texts_.clear();
}

void KRDataColumnFromCommand::bringCacheUpToDate() {
    if (reading_) {
        // The command asked this column for its values while computing what
        // this column reads from it: a loop.
        readAgainWhileReading_ = true;
        return;
    }
    if (upToDate_ && values_) return;
    // Raised before the command is asked, so that sourcesChanged() arriving during the read can
    // lower it again and the next question reads anew.
    upToDate_ = true;
    reading_ = true;
    readAgainWhileReading_ = false;
    clearContent();
    DataDrawingCommand* source = command();
    // Before its command is found the column has nothing to keep.
    if (!source) upToDate_ = false;
    const std::string name = propertyName();
    // Holding the command keeps it alive to the end of the read, whatever the calls below let go
    // of.
    auto keep = source ? source->weak_from_this().lock() : nullptr;
    const std::vector<std::string> names = offeredNames();
    if (source && !name.empty() && std::find(names.begin(), names.end(), name) != names.end()) {
        const KRDerivedColumn::Info info = source->derivedColumnInfoForName(name);
        const std::optional<KRDerivedColumn> record = source->derivedColumnWithName(name);
        // A command that cannot answer yet (a document being read asks its
        // columns before the graphs have drawn) is asked again next time.
        if (!record) upToDate_ = false;
        // clearContent() has already emptied the arrays, so a circular record leaves a column of
        // zero rows.
        if (record && record->circular) {
            circular_ = true;
        } else if (record) {
            isDate_ = info.isDate || record->isDate;
            if (info.isText() || record->holdsTexts())
                takeTexts(*record);
            else
                takeNumbers(*record);
        }
    }
    reading_ = false;
    // The request that came back was answered with an empty column, so what the command worked out
    // from it is dropped too. upToDate_ is not lowered here, which keeps later questions from
    // running the loop again.
    if (readAgainWhileReading_) {
        clearContent();
        circular_ = true;
        if (!loopSaid_)
            VQMessageCenter::addMessage("The column \"" + AmbrelColumn::name().value_or("") +
                                        "\" takes its values from a command that reads the column itself (a circular "
                                        "reference).");
    }
    // A read without a loop lowers the flag, so a loop that appears later is said again.
    loopSaid_ = readAgainWhileReading_;
}

// Arrays of equal length are taken over as they are. With 5 values and a mask of 3 bytes, a new
// mask gets those 3 bytes and rows 3 and 4 stay empty.
void KRDataColumnFromCommand::takeNumbers(const KRDerivedColumn& record) {
    rows_ = krcol::lengthOf(record.values);
    values_ = record.values ? record.values : krcol::makeNumbers(0);
    // A missing mask, or the rows past its end, count as empty.
    if (krcol::lengthOf(record.mask) == rows_) {
        mask_ = record.mask;
        return;
    }
    mask_ = krcol::makeMask(rows_, 0);
    const int64_t known = std::min(rows_, krcol::lengthOf(record.mask));
    if (known > 0) std::copy_n(record.mask->constCharPointer(), known, mask_->mutableCharPointer());
}

void KRDataColumnFromCommand::takeTexts(const KRDerivedColumn& record) {
    isText_ = true;
    isDate_ = false;
    if (record.strings) {
        texts_ = *record.strings;
    } else if (record.uniqueStrings) {
        // Unique texts {"a", "b"} with references {1, -1, 0} give the rows "b", "" and "a".
        const int64_t n = krcol::lengthOf(record.stringReferences);
        const auto& unique = *record.uniqueStrings;
        texts_.assign(size_t(n), std::string());
        for (int64_t i = 0; i < n; ++i) {
            const int32_t at = record.stringReferences->constIntPointer()[i];
            // A reference outside the unique list is an empty row, never a read past it.
            if (at >= 0 && size_t(at) < unique.size()) texts_[size_t(i)] = unique[size_t(at)];
        }
    }
    rows_ = int64_t(texts_.size());
    // Numeric readers see the same row count as text readers, but no row with a value.
    values_ = krcol::makeNumbersFilled(rows_, NAN);
    mask_ = krcol::makeMask(rows_, 0);
}

bool KRDataColumnFromCommand::isStringColumn() {
    bringCacheUpToDate();
    return isText_;
}

bool KRDataColumnFromCommand::isDateColumn() {
    bringCacheUpToDate();
    return isDate_;
}

int64_t KRDataColumnFromCommand::howManyEntries() {
    bringCacheUpToDate();
    return rows_;
}

AmbrelColumn::Numbers KRDataColumnFromCommand::numberVersion() {
    bringCacheUpToDate();
    return values_ ? values_ : krcol::makeNumbers(0);
}

AmbrelColumn::Bytes KRDataColumnFromCommand::whichAreIncluded() {
    bringCacheUpToDate();
    return mask_ ? mask_ : krcol::makeMask(0, 0);
}

bool KRDataColumnFromCommand::validEntryAtIndex(int64_t row) {
    bringCacheUpToDate();
    if (row < 0 || row >= rows_) return false;
    if (isText_) return !texts_[size_t(row)].empty();
    return mask_->constCharPointer()[row] != 0;
}

std::optional<double> KRDataColumnFromCommand::valueAtRow(int64_t row) {
    // The validity check comes first because it also brings isText_ up to date.
    if (!validEntryAtIndex(row) || isText_) return std::nullopt;
    return values_->constDoublePointer()[row];
}

std::optional<std::string> KRDataColumnFromCommand::stringVersionForRow(int64_t row) {
    bringCacheUpToDate();
    // A row outside the column gives an empty text, not nullopt; stringVersionForRows()
    // dereferences the result unchecked and relies on that.
    if (row < 0 || row >= rows_) return std::string();
    if (isText_) return texts_[size_t(row)];
    auto v = valueAtRow(row);
    if (!v) return std::string();
    // A date the formatter cannot write falls through to the plain number below.
    if (isDate_)
        if (auto text = dateFormat().stringFromDate(*v)) return *text;
    return numberFormat().convertNumber(*v);
}

std::optional<AmbrelColumn::Strings> KRDataColumnFromCommand::stringVersionForRows() {
    bringCacheUpToDate();
    if (isText_) return texts_;
    Strings out;
    out.reserve(size_t(rows_));
    for (int64_t i = 0; i < rows_; ++i) out.push_back(*stringVersionForRow(i));
    return out;
}

bool KRDataColumnFromCommand::stringVersionIsEmptyForRow(int64_t row) { return !validEntryAtIndex(row); }
