// Row operations of the date column: the texts change on the string list,
// and when the parsed seconds are up to date they are kept in step, parsing
// only the rows that got new texts.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnTextRows.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// Both arrays are indexed by row and must keep the same length. They may be longer than the list
// of texts, which leaves spare room for appended rows.
void KRDataColumnDate::growCaches(int64_t length) {
    computedNumberVersion_ = krcol::resized(computedNumberVersion_, length, 0.0);
    computedWhichEntriesToInclude_ = krcol::resized(computedWhichEntriesToInclude_, length, 0);
}

// Changes one cell and, if the cached seconds are current, parses just that text. A negative row,
// an unchanged text and an empty text past the end leave the texts as they are.
void KRDataColumnDate::setStringFromStructure(KRColSetStringStruct& edit) {
    const std::string& t = edit.string;
    const int64_t r = edit.row;
    if (r < 0) return;
    // The string list has to be the one form of the texts before it is edited, since another form
    // would still hold the old text. The reference to the list is taken only afterwards.
    removeEverythingExceptStringList();
    Strings& list = *stringVersionList_;
    if (r < int64_t(list.size())) {
        if (list[size_t(r)] == t) return;
        list[size_t(r)] = t;
    } else {
        if (t.empty()) return;
        // Rows between the old end and r become empty texts: with 3 texts and r 5, the list grows
        // to 5 and the new text lands at index 5.
        list.resize(size_t(r));
        list.push_back(t);
    }
    if (numbersUpToDate_) {
        // Grows to twice the list plus 10, so 6 texts get room for 22 and a run of appended cells
        // does not resize each time.
        if (computedNumberVersion_->length() < int64_t(list.size())) growCaches(int64_t(list.size()) * 2 + 10);
        double v = timeInSecondsFromString(t);
        computedNumberVersion_->mutableDoublePointer()[r] = v;
        computedWhichEntriesToInclude_->mutableCharPointer()[r] = std::isfinite(v) ? 1 : 0;
    }
    trimStringList();
}

void KRDataColumnDate::addEmptyLinesIntoRow(int64_t k, int64_t r) {
    if (k <= 0 || r < 0) return;
    removeEverythingExceptStringList();
    Strings& list = *stringVersionList_;
    const int64_t count = int64_t(list.size());
    // Past the last text there is nothing to shift, so only the cached arrays gain room.
    if (r >= count) {
        if (numbersUpToDate_) growCaches(computedNumberVersion_->length() + k + 5);
    } else {
        list.insert(list.begin() + r, size_t(k), std::string());
        if (numbersUpToDate_) {
            // The list already counts the k new rows here, so the shifted tail fits. Growing
            // replaces the arrays, which is why the raw pointers are fetched afterwards.
            if (computedNumberVersion_->length() < int64_t(list.size())) growCaches(int64_t(list.size()) + k + 10);
            double* v = computedNumberVersion_->mutableDoublePointer();
            char* m = computedWhichEntriesToInclude_->mutableCharPointer();
            // The ranges can overlap, hence memmove. With count 5 (the length before the
            // insertion), r 2 and k 2, rows 2 to 4 move to 4 to 6, and rows 2 and 3 then get NaN
            // and mask 0.
            std::memmove(v + r + k, v + r, size_t(count - r) * sizeof(double));
            std::memmove(m + r + k, m + r, size_t(count - r));
            for (int64_t i = r; i < r + k; ++i) {
                v[i] = std::nan("");
                m[i] = 0;
            }
        }
    }
    trimStringList();
    updateSerialNumber();
    setAppendedSerialToCurrentSerial();
}

void KRDataColumnDate::addRowIndicesWithStrings(const KRIndexSet& rows, const Strings& given) {
    if (rows.empty() || rows.front() < 0) return;
    removeEverythingExceptStringList();
    Strings texts = given;
    // Rows without a given text get an empty one.
    texts.resize(std::max(texts.size(), rows.size()));
    Strings& list = *stringVersionList_;
    const int64_t m = int64_t(rows.size());
    // For each new position, from holds the old row it came from, or -1 for an inserted text.
    // Putting x at row 1 of a, b gives 0, -1, 1, so only x is parsed.
    const std::vector<int64_t> from = KRInsertTextsAtRows(list, rows, texts);
    if (numbersUpToDate_) {
        const int64_t n = int64_t(list.size());
        Numbers v = krcol::makeNumbersFilled(n + m + 5, 0.0);
        Bytes mk = krcol::makeMask(n + m + 5, 0);
        for (int64_t pos = 0; pos < n; ++pos) {
            int64_t f = from[size_t(pos)];
            if (f >= 0) {
                // An old row may lie beyond the cached arrays; it then keeps the filled-in value 0
                // and mask 0.
                if (f < computedNumberVersion_->length()) {
                    v->mutableDoublePointer()[pos] = computedNumberVersion_->valueAtIndex(uint64_t(f));
                    mk->mutableCharPointer()[pos] = computedWhichEntriesToInclude_->valueAtIndex(uint64_t(f));
                }
            } else if (f == -1) {
                double x = timeInSecondsFromString(list[size_t(pos)]);
                v->mutableDoublePointer()[pos] = x;
                mk->mutableCharPointer()[pos] = std::isfinite(x) ? 1 : 0;
            }
        }
        computedNumberVersion_ = v;
        computedWhichEntriesToInclude_ = mk;
    }
    trimStringList();
    updateSerialNumber();
    setAppendedSerialToCurrentSerial();
}

void KRDataColumnDate::removeRowNumbers(const KRIndexSet& given) {
    if (given.empty()) return;
    KRIndexSet rows = given;
    // A contiguous block can be cut from the UTF-8 bytes and offsets without a string list. The
    // cached values are then removed by the row set the helper returns, so texts and numbers lose
    // the same rows.
    if (utf8OffsetVersionExists() && KRIsContiguous(rows)) {
        removeEverythingExceptUTF8();
        rows = removeContiguousRowsFromUTF8(rows, utf8ByteStream_, offsetIntoUTF8ByteStream_);
    } else {
        removeEverythingExceptStringList();
        KRRemoveRowsFromTexts(*stringVersionList_, rows);
    }
    if (numbersUpToDate_) {
        KRRemoveRowsFromValues(computedNumberVersion_->mutableDoublePointer(),
                               computedWhichEntriesToInclude_->mutableCharPointer(), computedNumberVersion_->length(),
                               rows);
    }
    // On the UTF-8 path there may be no string list to trim.
    if (stringVersionList_) trimStringList();
    updateSerialNumber();
    setAppendedSerialToCurrentSerial();
}

// For each new position, order names the old row to put there: 2, 0, 1 turns a, b, c into c, a, b.
// Cached values move the same way, so nothing is parsed again.
void KRDataColumnDate::reorderRows(const std::vector<int32_t>& order) {
    removeEverythingExceptStringList();
    Strings& list = *stringVersionList_;
    const int64_t p = int64_t(order.size()), count = int64_t(list.size());
    Strings out = KRReorderedTexts(list, order);
    if (numbersUpToDate_) {
        const int64_t old = computedNumberVersion_->length(), len = std::max(old, p);
        Numbers v = krcol::makeNumbersFilled(len, 0.0);
        Bytes m = krcol::makeMask(len, 0);
        for (int64_t i = 0; i < p; ++i) {
            int32_t f = order[size_t(i)];
            // An index outside the texts or the cache leaves the position with mask 0, so it
            // counts as having no date.
            if (f < 0 || f >= count || f >= old) continue;
            v->mutableDoublePointer()[i] = computedNumberVersion_->valueAtIndex(uint64_t(f));
            m->mutableCharPointer()[i] = computedWhichEntriesToInclude_->valueAtIndex(uint64_t(f));
        }
        // Cached entries beyond the reordered range keep their places.
        for (int64_t i = p; i < old; ++i) {
            v->mutableDoublePointer()[i] = computedNumberVersion_->valueAtIndex(uint64_t(i));
            m->mutableCharPointer()[i] = computedWhichEntriesToInclude_->valueAtIndex(uint64_t(i));
        }
        computedNumberVersion_ = v;
        computedWhichEntriesToInclude_ = m;
    }
    list = std::move(out);
    trimStringList();
    updateSerialNumber();
    setAppendedSerialToCurrentSerial();
}

void KRDataColumnDate::replaceRowEntries(const platform::PropertyList& entries) {
    removeEverythingExceptStringList();
    KRIndexSet rows;
    Strings old;
    KRReplaceRowEntries(*stringVersionList_, entries, rows, old);
    updateAndUndoEntriesIndices(old, rows);
}

void KRDataColumnDate::updateAndUndoEntriesIndices(const Strings& oldTexts, const KRIndexSet& rows) {
    // The record names the same operation with the earlier texts, so an undo comes back through
    // performOperation to replaceRowEntries, which records the reverse in turn.
    recordUndoFor(*this, "replaceRowEntries:", KRRowEntriesRecord(oldTexts, rows));
    trimStringList();
    // These edits do not parse row by row; the whole cache is marked stale instead.
    numbersUpToDate_ = false;
    updateSerialNumber();
    announceEditedCells();
}

void KRDataColumnDate::removeQuote() {
    removeEverythingExceptStringList();
    Strings old;
    KRIndexSet rows;
    KRRemoveCharacterFromTexts(*stringVersionList_, '"', rows, old);
    // If no text held a quote, there is no undo step and no new serial number.
    if (!rows.empty()) updateAndUndoEntriesIndices(old, rows);
}

// The texts stay, but the converter, the display formatter and the parsed seconds all depend on
// the settings, so each is marked stale before the document hears of the change.
void KRDataColumnDate::markSettingsChanged() {
    converterUpToDate_ = false;
    displayFormatterUpToDate_ = false;
    numbersUpToDate_ = false;
    if (KRDocumentLink* doc = document()) doc->dataColumnChanged(this);
}

void KRDataColumnDate::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    std::string name = nameForObject(*supplier);
    static const std::set<std::string> parsing = {"Date Type", "Full Format Date", "Full Format Time", "Full Format ICU",
                                                  "Fixed Year Date", "Fixed Year Time", "Fixed Year",
                                                  "Fixed Year ICU String", "Fixed Year for ICU", "No Date Time",
                                                  "No Date Day", "Time Since Unit", "Time Since Day", "Localization"};
    const int32_t dateType = menu("Date Type")->whichTagSelected();
    // The time zone matters to parsing only for Date Type 2, and its separate value only while the
    // zone menu is on tag 100. With Date Type 1, a new zone leaves the parsed dates alone.
    if (parsing.count(name) || (name == "Full Format ICU Time Zone" && dateType == 2) ||
        (name == "Full Format ICU Time Zone Value" && dateType == 2 &&
         menu("Full Format ICU Time Zone")->whichTagSelected() == 100)) {
        markSettingsChanged();
    } else if (name == "Display Format" || name == "ICU Output") {
        // Display settings change how dates are shown, not what they are, so the parsed seconds
        // stay valid.
        displayFormatterUpToDate_ = false;
        if (KRDocumentLink* doc = document()) doc->dataColumnChanged(this);
    }
    // The settings view shows what the type, the time zone and the display read.
    if (name == "Date Type" || name == "Full Format ICU Time Zone" || name == "Display Format") layOutFormatView();
    AmbrelColumn::entryChangedAlreadySentFor(supplier, visited);
}

// Hands over the texts, not the parsed dates, so unreadable entries survive the conversion;
// convertToSpecifiedColumn does the same.
std::shared_ptr<AmbrelColumn> KRDataColumnDate::convertToStringColumn() {
    auto c = KRDataColumnString::createFromListForDocument(stringList(), document());
    c->setName(displayName());
    return c;
}

std::shared_ptr<AmbrelColumn> KRDataColumnDate::convertToSpecifiedColumn() {
    auto c = KRDataColumnSpecified::createFromListForDocument(stringList(), document());
    c->setName(displayName());
    return c;
}

// Has to accept the same names as performOperation; the undo records of this column use this one.
bool KRDataColumnDate::answersOperation(const std::string& operation) const {
    return operation == "replaceRowEntries:" || AmbrelColumn::answersOperation(operation);
}

bool KRDataColumnDate::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    if (operation == "replaceRowEntries:") {
        replaceRowEntries(argument);
        return true;
    }
    return AmbrelColumn::performOperation(operation, argument);
}
