// Row operations of the number column: texts, numbers, mask and formulas
// move together. Appends of UTF-8 rows and contiguous removals from a
// stream stay in the stream form.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnTextRows.h"
#include "app/Model/Columns/KRColumnText.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQUTF8StringList.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {
// Adds, removes, reorders and overwrites rows while keeping the texts, numbers, validity mask and
// cached formulas at the same row indices. Adding, removing and reordering usually bring the
// numbers up to date first, then reduce the column to one form of its texts, string list or byte
// stream, and change that form beside the arrays. The arrays may be longer than the row count, so
// lengths are checked separately. Formulas that need other rows wait until the new arrays are
// installed. Edits of the selected rows change only the texts and leave the rest to
// updateAndUndoEntriesIndices.
const double kNaN = std::nan("");

using PendingFormulas = std::vector<std::pair<int64_t, VQExpression::Ptr>>;

// A new row's text: a plain number, or a formula that gives a number by
// itself, is valid at once; a formula that needs the column's other values
// waits until every row is in place.
// A column whose cells are data (`formulas` false) reads no formula.
void readAddedText(const std::string& text, int64_t pos, double* v, char* m, PendingFormulas& pending,
                   bool formulas) {
    // Nothing is written for an empty text, so the caller must already have set the row to NaN
    // with mask 0. The same holds for a text that is neither number nor formula.
    if (text.empty()) return;
    double x;
    if (KRReadWholeNumber(text, x)) {
        v[pos] = x;
        m[pos] = 1;
        return;
    }
    if (!formulas) return;
    auto formula = VQExpression::createFromString(text);
    if (!formula) return;
    if (VQExprValue r = formula->evaluateNumber(); r.isNumber()) {
        // Only the result is kept here; the formula is not added to the pending ones and so is not
        // cached from this path.
        v[pos] = r.doubleValue();
        m[pos] = 1;
    } else {
        pending.emplace_back(pos, formula);
    }
}
}  // namespace

void KRDataColumnSpecified::addEmptyLinesIntoRow(int64_t count, int64_t row) {
    if (count <= 0 || row < 0) return;
    bringNumbersUpToDate();
    removeEverythingExceptStringList();
    Strings& list = *stringVersionList_;
    // At or past the end no row comes into being: only the arrays get longer, by count and five
    // spare slots, while the list, the row count and the serial number stay as they were. With
    // length 10 and count 3 the arrays become 18 long.
    if (row >= int64_t(list.size())) {
        const int64_t len = krcol::lengthOf(numberVersion_);
        numberVersion_ = krcol::resized(numberVersion_, len + count + 5, kNaN);
        whichEntriesToInclude_ = krcol::resized(whichEntriesToInclude_, len + count + 5, 0);
        return;
    }
    const int64_t oldCount = int64_t(list.size());
    list.insert(list.begin() + row, size_t(count), std::string());
    numberOfRows_ = int64_t(list.size());
    if (krcol::lengthOf(numberVersion_) < numberOfRows_) ensureArrays(numberOfRows_, count + 10);
    double* v = numberVersion_->mutableDoublePointer();
    char* m = whichEntriesToInclude_->mutableCharPointer();
    // The ranges can overlap, hence memmove. With 6 rows and 2 new ones at row 4, entries 4 and 5
    // move to 6 and 7, then 4 and 5 are cleared below. The room for this was made just above.
    std::memmove(v + row + count, v + row, size_t(oldCount - row) * sizeof(double));
    std::memmove(m + row + count, m + row, size_t(oldCount - row));
    for (int64_t i = row; i < row + count; ++i) {
        v[i] = kNaN;
        m[i] = 0;
    }
    if (!cachedExpressions_.empty()) {
        // The formula list may be shorter than the rows. It is padded to the old row count first,
        // so that the null entries go in exactly at the given row.
        if (int64_t(cachedExpressions_.size()) < oldCount) cachedExpressions_.resize(size_t(oldCount));
        cachedExpressions_.insert(cachedExpressions_.begin() + std::min<int64_t>(row, int64_t(cachedExpressions_.size())),
                                  size_t(count), nullptr);
    }
    dropScaled();
    trimEmptyTail();
    updateSerialNumber();
    setAppendedSerialToCurrentSerial();
}

// Inserts one text per index, where each index is a row of the finished list. Empty sets and a
// negative first index are ignored. A contiguous block at or past the end takes the cheaper append
// path; anything else rebuilds the arrays.
void KRDataColumnSpecified::addRowIndicesWithStrings(const KRIndexSet& rows, const Strings& givenTexts) {
    if (rows.empty() || rows.front() < 0) return;
    bringNumbersUpToDate();
    const int64_t first = rows.front();
    // Counted before the other forms are dropped; finishAddedRows compares it with the first new
    // row to tell an append from an insertion.
    const int64_t oldCount = howManyEntries();
    removeEverythingExceptStringList();
    Strings texts = givenTexts;
    texts.resize(std::max(texts.size(), rows.size()));
    // Leaves exactly one text per row: 3 texts for 5 rows get two empty ones added, and surplus
    // texts are cut off.
    texts.resize(rows.size());
    Strings& list = *stringVersionList_;
    if (KRIsContiguous(rows) && first >= int64_t(list.size())) {
        finishAddedRows(appendTextsAt(first, std::move(texts)), first, oldCount);
        return;
    }
    // Each text lands at its row of the final list.
    const std::vector<int64_t> from = KRInsertTextsAtRows(list, rows, texts);
    numberOfRows_ = int64_t(list.size());
    // Filled with NaN and mask 0, the state readAddedText relies on for texts it cannot read.
    Numbers nv = krcol::makeNumbersFilled(numberOfRows_ + 5, kNaN);
    Bytes nm = krcol::makeMask(numberOfRows_ + 5, 0);
    std::vector<ExpressionPtr> formulas;
    if (!cachedExpressions_.empty()) formulas.resize(size_t(numberOfRows_));
    const double* ov = numberVersion_->constDoublePointer();
    const char* om = whichEntriesToInclude_->constCharPointer();
    PendingFormulas newFormulas;
    double* v = nv->mutableDoublePointer();
    char* mask = nm->mutableCharPointer();
    for (int64_t pos = 0; pos < numberOfRows_; ++pos) {
        // The old row that now stands at this position, or a negative value for a row just added.
        int64_t f = from[size_t(pos)];
        if (f >= 0) {
            // An old row beyond the end of the arrays has no number yet and stays invalid.
            v[pos] = f < krcol::lengthOf(numberVersion_) ? ov[f] : kNaN;
            mask[pos] = f < krcol::lengthOf(whichEntriesToInclude_) ? om[f] : 0;
            if (!formulas.empty() && f < int64_t(cachedExpressions_.size())) formulas[size_t(pos)] = cachedExpressions_[size_t(f)];
            continue;
        }
        readAddedText(list[size_t(pos)], pos, v, mask, newFormulas, !cellsAreData_);
    }
    numberVersion_ = nv;
    whichEntriesToInclude_ = nm;
    cachedExpressions_ = std::move(formulas);
    // Counted afresh from the formulas carried over. This has to come before finishAddedRows,
    // whose formulas add themselves to the count.
    howManyCachedExpressions_ = 0;
    for (auto& f : cachedExpressions_) howManyCachedExpressions_ += f != nullptr;
    finishAddedRows(newFormulas, first, oldCount);
}

// Rows after the last one go on the end of the list, and the arrays grow by
// half of what they hold: a column fed a hundred lines at a time then costs
// what the lines cost, not a copy of every row before them each time.
KRDataColumnSpecified::PendingFormulas KRDataColumnSpecified::appendTextsAt(int64_t first, Strings texts) {
    Strings& list = *stringVersionList_;
    const int64_t before = int64_t(list.size());
    // Fills a gap before the first new row with empty rows: with 4 rows and first at 6, rows 4 and
    // 5 become empty. The caller must make sure that first is not below the list's size, or rows
    // would be cut off here.
    list.resize(size_t(first));
    list.insert(list.end(), std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
    numberOfRows_ = int64_t(list.size());
    // With 1000 rows and 100 added, the second argument is the larger of 110 and 550, so 550.
    ensureArrays(numberOfRows_ + 5, std::max<int64_t>(numberOfRows_ - before + 10, numberOfRows_ / 2));
    double* v = numberVersion_->mutableDoublePointer();
    char* mask = whichEntriesToInclude_->mutableCharPointer();
    PendingFormulas newFormulas;
    // Starts at the old end, not at first, so that the rows of a gap are reset as well.
    for (int64_t pos = before; pos < numberOfRows_; ++pos) {
        v[pos] = kNaN;
        mask[pos] = 0;
        readAddedText(list[size_t(pos)], pos, v, mask, newFormulas, !cellsAreData_);
    }
    // An empty formula list stays empty; otherwise it follows the row count, with null for the new
    // rows.
    if (!cachedExpressions_.empty()) cachedExpressions_.resize(size_t(numberOfRows_));
    return newFormulas;
}

// Last step shared by both ways of adding texts. It must run when the list and the arrays are in
// place, because the pending formulas are now evaluated for their rows. One dictionary of values
// is passed to all of them.
void KRDataColumnSpecified::finishAddedRows(const PendingFormulas& newFormulas, int64_t first, int64_t oldCount) {
    std::map<std::string, double, std::less<>> values;
    // Each formula set here counts itself.
    for (auto& [pos, formula] : newFormulas) setResultAtIndexParameterDictionary(formula, pos, &values);
    dropScaled();
    trimEmptyTail();
    updateSerialNumber();
    // Only an insertion before the old end moves the appended serial; after a plain append it
    // stays where it was.
    if (first < oldCount) setAppendedSerialToCurrentSerial();
}

bool KRDataColumnSpecified::appendsInStreamForm(const KRIndexSet& rows) const {
    // The block must begin exactly at the row count, so no gap has to be filled, and a column with
    // cached formulas is left to the string list path.
    return !rows.empty() && KRIsContiguous(rows) && rows.front() == numberOfRows_ && howManyCachedExpressions_ == 0;
}

// Texts in the stream form after the rows there (which keep their numbers),
// with the added rows' numbers and mask when given, else read from the texts.
// False, the rows unchanged, when the column's stream cannot simply go on:
// its numbers are not current, or the stream is not exactly its rows, each
// text ended by its NUL.
bool KRDataColumnSpecified::appendTextStream(const Bytes& added, const Offsets& addedOffsets, const Numbers& numbers,
                                             const Bytes& mask) {
    removeEverythingExceptUTF8();
    const int64_t oldRows = numberOfRows_;
    const int64_t oldBytes = krcol::lengthOf(utf8ByteStream_);
    // Offsets hold one entry more than there are rows: 4 offsets mean 3 rows. An empty array gives
    // -1 and is refused below.
    const int64_t extra = krcol::lengthOf(addedOffsets) - 1;
    if (!added || extra < 0 || !numberVersionUpToDate_ || needToRecomputeExpressions_ || fixedDecimals_ ||
        krcol::lengthOf(numberVersion_) < oldRows || krcol::lengthOf(whichEntriesToInclude_) < oldRows ||
        krcol::lengthOf(offsetIntoUTF8ByteStream_) != oldRows + 1 ||
        offsetIntoUTF8ByteStream_->constIntPointer()[oldRows] != oldBytes ||
        (oldBytes > 0 && utf8ByteStream_->constCharPointer()[oldBytes - 1] != 0) ||
        oldBytes + krcol::lengthOf(added) >= INT32_MAX)
        return false;
    // An empty stream takes the added bytes as they are, without joining.
    utf8ByteStream_ = oldBytes == 0 ? added : combineUTF8WithUTF8(utf8ByteStream_, added);
    if (oldRows == 0) {
        offsetIntoUTF8ByteStream_ = addedOffsets;
    } else {
        Offsets joined = krcol::resized(offsetIntoUTF8ByteStream_, oldRows + 1 + extra, 0);
        int32_t* o = joined->mutableIntPointer();
        const int32_t* more = addedOffsets->constIntPointer();
        // Added offsets are shifted by the old byte count. Old offsets 0, 3, 6 and added ones 0,
        // 2, 5 give 0, 3, 6, 8, 11. The loop starts at 1 because the first added text begins where
        // the old stream ends, an offset already there.
        for (int64_t i = 1; i <= extra; ++i) o[oldRows + i] = int32_t(oldBytes + more[i]);
        offsetIntoUTF8ByteStream_ = joined;
    }
    numberOfRows_ = oldRows + extra;
    if (oldRows == 0 && numbers && mask && krcol::lengthOf(numbers) >= extra && krcol::lengthOf(mask) >= extra) {
        numberVersion_ = numbers;
        whichEntriesToInclude_ = mask;
        dropScaled();
        updateSerialNumberDataUnchanged();
        // Set before updateSerialNumber runs at the end, while the methods that move existing rows
        // set it after that call.
        setAppendedSerialToCurrentSerial();
    } else if (krcol::lengthOf(numbers) >= extra && krcol::lengthOf(mask) >= extra) {
        // Each written once: the rows there, then the added ones.
        Numbers v = krcol::makeNumbers(numberOfRows_);
        Bytes m = krcol::makeBytes(numberOfRows_);
        if (oldRows > 0) {
            std::memcpy(v->mutableDoublePointer(), numberVersion_->constDoublePointer(), size_t(oldRows) * sizeof(double));
            std::memcpy(m->mutableCharPointer(), whichEntriesToInclude_->constCharPointer(), size_t(oldRows));
        }
        if (extra > 0) {
            std::memcpy(v->mutableDoublePointer() + oldRows, numbers->constDoublePointer(), size_t(extra) * sizeof(double));
            std::memcpy(m->mutableCharPointer() + oldRows, mask->constCharPointer(), size_t(extra));
        }
        numberVersion_ = v;
        whichEntriesToInclude_ = m;
        dropScaled();
        updateSerialNumberDataUnchanged();
        setAppendedSerialToCurrentSerial();
    } else {
        // Without given numbers the texts are read, starting at the first added row.
        recomputeFromList(oldRows);
    }
    updateSerialNumber();
    return true;
}

void KRDataColumnSpecified::addRowIndicesWithDataFrom(const KRIndexSet& rows, const KRRecreateDataColumn& data) {
    if (rows.empty()) return;
    bringNumbersUpToDate();
    if (data.savedAsUTF8() && appendsInStreamForm(rows)) {
        const Bytes added = data.utf8();
        // Null for numbers and mask makes appendTextStream read them from the added texts.
        if (appendTextStream(added, VQUTF8StringList::computeOffsetsFromUTF8Stream(added), nullptr, nullptr)) return;
        // The whole stream read again, as it was before appends kept the rows there.
        utf8ByteStream_ = combineUTF8WithUTF8(utf8ByteStream_, added);
        offsetIntoUTF8ByteStream_ = VQUTF8StringList::computeOffsetsFromUTF8Stream(utf8ByteStream_);
        numberOfRows_ = offsetIntoUTF8ByteStream_->length() - 1;
        recomputeFromList();
        updateSerialNumber();
        return;
    }
    addRowIndicesWithStrings(rows, data.strings());
}

void KRDataColumnSpecified::addRowIndicesWithRowsOf(const KRIndexSet& rows, AmbrelColumn& other) {
    // A number column in the stream form hands over its texts, numbers and
    // mask as they are: nothing is read twice.
    auto* same = dynamic_cast<KRDataColumnSpecified*>(&other);
    // A column that adds its own rows goes to the general path, since the code below would take
    // arrays from the column it is changing.
    if (same && same != this) {
        bringNumbersUpToDate();
        same->bringNumbersUpToDate();
        if (same->utf8OffsetVersionExists() && !same->fixedDecimals_ && same->howManyCachedExpressions_ == 0 &&
            int64_t(rows.size()) == same->howManyEntries() && appendsInStreamForm(rows)) {
            // These local handles keep the arrays alive when the other column lets go of its own
            // below.
            Numbers numbers = same->numberVersion_;
            Bytes mask = same->whichEntriesToInclude_;
            if (numberOfRows_ == 0) {
                // An empty column takes the arrays themselves, and the other
                // lets go of them (it reads its texts again if ever asked):
                // no column writes into arrays another one holds.
                same->numberVersion_.reset();
                same->whichEntriesToInclude_.reset();
                // Without this the other column would still count its numbers as current although
                // the arrays are gone.
                same->numberVersionUpToDate_ = false;
            }
            if (appendTextStream(same->utf8ByteStream_, same->offsetIntoUTF8ByteStream_, numbers, mask)) return;
        }
    }
    AmbrelColumn::addRowIndicesWithRowsOf(rows, other);
}

// Removes rows from whichever text form fits, then cuts the numbers, mask and formulas by the same
// set of rows. Only a contiguous block can stay in the stream form; scattered rows go through the
// string list.
void KRDataColumnSpecified::removeRowNumbers(const KRIndexSet& givenRows) {
    if (givenRows.empty()) return;
    bringNumbersUpToDate();
    // Done before the stream form is tested, so that the choice below sees its result.
    expandFixedDecimals();
    KRIndexSet rows = givenRows;
    if (utf8OffsetVersionExists() && KRIsContiguous(rows)) {
        removeEverythingExceptUTF8();
        // The returned set replaces the given one, and everything after this is cut by it.
        rows = removeContiguousRowsFromUTF8(rows, utf8ByteStream_, offsetIntoUTF8ByteStream_);
        numberOfRows_ = offsetIntoUTF8ByteStream_->length() - 1;
    } else {
        removeEverythingExceptStringList();
        KRRemoveRowsFromTexts(*stringVersionList_, rows);
        numberOfRows_ = int64_t(stringVersionList_->size());
    }
    // Numbers and mask compacted over their whole length.
    KRRemoveRowsFromValues(numberVersion_->mutableDoublePointer(), whichEntriesToInclude_->mutableCharPointer(),
                           krcol::lengthOf(numberVersion_), rows);
    if (!cachedExpressions_.empty()) {
        std::vector<ExpressionPtr> kept;
        // Walks the formulas and the removed rows side by side, which needs the rows in ascending
        // order. With five entries and rows 1 and 3 removed, entries 0, 2 and 4 are kept.
        size_t j = 0;
        for (int64_t i = 0; i < int64_t(cachedExpressions_.size()); ++i) {
            while (j < rows.size() && rows[j] < i) ++j;
            if (j < rows.size() && rows[j] == i) {
                // A formula on a removed row is taken out through removeExpression and not merely
                // left off the new list.
                if (cachedExpressions_[size_t(i)]) removeExpression(cachedExpressions_[size_t(i)]);
                continue;
            }
            kept.push_back(cachedExpressions_[size_t(i)]);
        }
        cachedExpressions_ = std::move(kept);
        howManyCachedExpressions_ = 0;
        for (auto& f : cachedExpressions_) howManyCachedExpressions_ += f != nullptr;
        // Other methods test for an empty list to skip formula work, so one that holds only nulls
        // is cleared.
        if (howManyCachedExpressions_ == 0) cachedExpressions_.clear();
    }
    dropScaled();
    // After a cut in the stream form there is no string list to trim.
    if (stringVersionList_) trimEmptyTail();
    updateSerialNumber();
    setAppendedSerialToCurrentSerial();
}

// Puts old row order[i] at position i: order 2, 0, 1 turns a, b, c into c, a, b. Texts are copied,
// not moved, so an index given twice repeats that row.
void KRDataColumnSpecified::reorderRows(const std::vector<int32_t>& order) {
    bringNumbersUpToDate();
    removeEverythingExceptStringList();
    Strings& list = *stringVersionList_;
    const int64_t p = int64_t(order.size()), oldCount = int64_t(list.size());
    // At least as long as the present array, so that entries past the reordered part have a place.
    const int64_t len = std::max(krcol::lengthOf(numberVersion_), p);
    Numbers nv = krcol::makeNumbersFilled(len, 0.0);
    Bytes nm = krcol::makeMask(len, 0);
    Strings texts(size_t(std::max(p, oldCount)));
    std::vector<ExpressionPtr> formulas;
    if (!cachedExpressions_.empty()) formulas.resize(size_t(std::max<int64_t>(p, int64_t(cachedExpressions_.size()))));
    for (int64_t i = 0; i < p; ++i) {
        int32_t f = order[size_t(i)];
        // An index outside the old rows leaves an empty text with number 0 and mask 0.
        if (f < 0 || f >= oldCount) continue;
        texts[size_t(i)] = list[size_t(f)];
        nv->mutableDoublePointer()[i] = numberVersion_->valueAtIndex(uint64_t(f));
        nm->mutableCharPointer()[i] = whichEntriesToInclude_->valueAtIndex(uint64_t(f));
        if (!formulas.empty() && f < int64_t(cachedExpressions_.size())) formulas[size_t(i)] = cachedExpressions_[size_t(f)];
    }
    // Rows beyond the given order keep their positions; the next two loops do the same for
    // numbers, mask and formulas.
    for (int64_t i = p; i < oldCount; ++i) texts[size_t(i)] = list[size_t(i)];
    for (int64_t i = p; i < krcol::lengthOf(numberVersion_); ++i) {
        nv->mutableDoublePointer()[i] = numberVersion_->valueAtIndex(uint64_t(i));
        nm->mutableCharPointer()[i] = whichEntriesToInclude_->valueAtIndex(uint64_t(i));
    }
    for (int64_t i = p; i < int64_t(cachedExpressions_.size()) && !formulas.empty(); ++i)
        formulas[size_t(i)] = cachedExpressions_[size_t(i)];
    list = std::move(texts);
    numberOfRows_ = int64_t(list.size());
    numberVersion_ = nv;
    whichEntriesToInclude_ = nm;
    cachedExpressions_ = std::move(formulas);
    howManyCachedExpressions_ = 0;
    for (auto& f : cachedExpressions_) howManyCachedExpressions_ += f != nullptr;
    dropScaled();
    trimEmptyTail();
    updateSerialNumber();
    setAppendedSerialToCurrentSerial();
}

void KRDataColumnSpecified::setSelectedIndicesToString(const std::string& text) {
    KRDataTableLink* t = table();
    KRIndexSet rows = t ? t->selectedRows() : KRIndexSet();
    removeEverythingExceptStringList();
    // The returned former texts are what updateAndUndoEntriesIndices needs for undo, so they are
    // kept until that call.
    const Strings old = KRSetRowsToText(*stringVersionList_, rows, text);
    numberOfRows_ = int64_t(stringVersionList_->size());
    updateAndUndoEntriesIndices(old, rows);
}

void KRDataColumnSpecified::setSelectedRowsToText(const std::string& text, const std::string& actionName) {
    KRDocumentLink* doc = document();
    // A read-only document is refused silently, a locked column with an alert. Both returns come
    // before the undo stream starts, so its start and end stay paired.
    if (doc && doc->isReadOnly()) return;
    if (isLocked()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", nullptr, 70);
        return;
    }
    startingAnUndoStream();
    setSelectedIndicesToString(text);
    if (platform::UndoManager* u = undoManager()) u->setActionName(actionName);
    endingAnUndoStream();
}

// Continues the step between the first two selected rows through the whole selection: values 2 and
// 5 with four rows selected give 2, 5, 8, 11.
void KRDataColumnSpecified::setSelectedRowsToStride() {
    KRDataTableLink* t = table();
    KRIndexSet rows = t ? t->selectedRows() : KRIndexSet();
    if (rows.size() < 2) return;
    KRDocumentLink* doc = document();
    if ((doc && doc->isReadOnly()) || isLocked()) return;
    // Read before the other forms are dropped and the texts overwritten. A row without a value
    // counts as 0.
    double a = valueAtRow(rows[0]).value_or(0), b = valueAtRow(rows[1]).value_or(0), d = b - a;
    // Fourteen digits round away binary noise: 0.1 + 2 * 0.1 comes out slightly above 0.3 but is
    // written as 0.3. The result becomes the cell's text, so the minus stays the plain character.
    auto f = VQNumberFormatter::createWithSignificantDigits(14);
    f->setUseUnicodeMinus(false);
    startingAnUndoStream();
    removeEverythingExceptStringList();
    Strings& list = *stringVersionList_;
    Strings old;
    for (size_t k = 0; k < rows.size(); ++k) {
        int64_t r = rows[k];
        double x = a + double(k) * d;
        // Clears a remainder that is tiny beside the step, such as when a start of -0.3 with step
        // 0.1 should meet zero in the fourth row. With a step of 0 the quotient is infinite or
        // NaN, the test fails and x stays as it is.
        if (std::fabs(x / d) < 1e-10) x = 0;
        if (r >= int64_t(list.size())) list.resize(size_t(r + 1));
        // Saved before the overwrite and in the order of rows, so old[k] belongs to rows[k]. A row
        // past the end has just been created empty.
        old.push_back(list[size_t(r)]);
        list[size_t(r)] = f->convertNumber(x);
    }
    numberOfRows_ = int64_t(list.size());
    updateAndUndoEntriesIndices(old, rows);
    endingAnUndoStream();
}

KRRecreateDataColumn::Ptr KRDataColumnSpecified::contentOfRows(const KRIndexSet& rows) {
    // The stream cuts rows out without a text object per cell.
    expandFixedDecimals();
    return AmbrelColumn::contentOfRows(rows);
}

// Builds a string column from the texts and the name alone; numbers, mask and formulas are not
// passed on. The stream form goes over with its offsets, which avoids building a string list
// first.
std::shared_ptr<AmbrelColumn> KRDataColumnSpecified::convertToStringColumn() {
    bringNumbersUpToDate();
    expandFixedDecimals();
    auto column = utf8OffsetVersionExists()
                      ? KRDataColumnString::createWithUTF8OffsetsForDocument(utf8ByteStream_, offsetIntoUTF8ByteStream_, document())
                      : KRDataColumnString::createFromListForDocument(stringList(), document());
    if (column) column->setName(displayName());
    return column;
}
