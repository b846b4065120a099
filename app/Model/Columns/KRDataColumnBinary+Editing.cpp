// Every change of a binary column's values and mask: single cells, bulk
// writes, appends, row insertions, removals and reorders. The arrays are
// changed in place and grow with spare room; positions freed at the end are
// made invalid so that a row past the end never comes back with an old value.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnText.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpression.h"

// Tells three cases apart: blank text gives no value, readable text gives its number with valid
// set, and other text gives NaN with valid false. Only spaces may follow a number in the plain
// reader, so "12  " is read at once while "12\t" goes on to the expression evaluator. The text
// "nan" is a valid NaN.
std::optional<double> KRDataColumnBinary::numberFromText(std::string_view text, bool& valid) {
    valid = false;
    if (text.find_first_not_of(" \t\n\r\v\f") == std::string_view::npos) return std::nullopt;
    double v;
    if (KRReadWholeNumber(text, v)) {
        valid = true;
        return v;
    }
    VQExprValue r = VQExpression::evaluateNumberFromString(std::string(text));
    if (r.isNumber()) {
        valid = true;
        return r.doubleValue();
    }
    return std::nan("");
}

// Makes room for at least length positions, allocating growTo so that later edits find spare room;
// growTo must not be below length. Both arrays are replaced together to keep them equally long, so
// pointers taken from values() or mask() before the call must be fetched again. howManyEntries_
// stays as it is; the caller raises it.
void KRDataColumnBinary::ensureLength(int64_t length, int64_t growTo) {
    if (numberVersion_->length() >= length && whichEntriesToInclude_->length() >= length) return;
    numberVersion_ = krcol::resized(numberVersion_, growTo, 0.0);
    whichEntriesToInclude_ = krcol::resized(whichEntriesToInclude_, growTo, 0);
}

// Pulls howManyEntries_ back to one past the last included row. Marks 1, 0, 1, 0, 0 with a count
// of 5 give 3: the gap at row 1 stays, the two at the end go. The arrays keep their length, and
// the dropped positions have mark 0.
void KRDataColumnBinary::trimTrailingInvalid() {
    const char* m = whichEntriesToInclude_->constCharPointer();
    while (howManyEntries_ > 0 && m[howManyEntries_ - 1] == 0) --howManyEntries_;
}

// The serial is renewed first so that the appended serial takes the new one. A pure append skips
// that second step; any change to existing rows must not pass append.
void KRDataColumnBinary::changeMarks(bool append) {
    updateSerialNumber();
    if (!append) setAppendedSerialToCurrentSerial();
}

void KRDataColumnBinary::redrawAndBroadcast() {
    if (isVisible())
        if (KRDataTableLink* t = table()) t->redrawDataColumn(this);
    if (hasClients()) thisControllerChanged();
}

// Writes one cell from an edit object, from UTF-8 bytes or from a string, in that order of
// preference. It neither renews the serial number nor redraws nor records undo; that is left to
// the caller.
void KRDataColumnBinary::setStringFromStructure(KRColSetStringStruct& edit) {
    const int64_t r = edit.row;
    if (r < 0) return;
    if (edit.object.isDictionary()) {
        if (r >= howManyEntries_) {
            ensureLength(r + 1, r + 3);
            // Rows skipped between the old end and r must be invalid whatever the spare room
            // holds. With 3 entries and r = 6, marks 3 to 5 are cleared, row 6 is set below and
            // the count becomes 7.
            std::memset(mask() + howManyEntries_, 0, size_t(r - howManyEntries_));
            howManyEntries_ = r + 1;
        }
        const platform::PropertyList* n = edit.object.get("Number");
        const platform::PropertyList* m = edit.object.get("Mask");
        // The mark is stored as given and nothing is trimmed, so an object with mask 0 past the
        // end still extends the count.
        values()[r] = n ? n->asReal(std::nan("")) : std::nan("");
        mask()[r] = char(m ? m->asInteger() : 0);
        return;
    }
    std::string_view text = edit.bytes ? std::string_view(edit.bytes, size_t(std::max<int64_t>(0, edit.byteLength)))
                                       : std::string_view(edit.string);
    if (r >= howManyEntries_) {
        // Emptying a cell past the end changes nothing. An edit that carries bytes goes on even
        // when they are empty, and so extends the column.
        if (!edit.bytes && text.empty()) return;
        ensureLength(r + 1, r + 3);
        std::memset(mask() + howManyEntries_, 0, size_t(r - howManyEntries_));
        howManyEntries_ = r + 1;
    }
    bool valid = false;
    std::optional<double> v = numberFromText(text, valid);
    values()[r] = v.value_or(std::nan(""));
    mask()[r] = valid ? 1 : 0;
    // An imported edit keeps its row counted even when the cell is invalid; a later trim drops
    // such rows from the end.
    if (!edit.imported) trimTrailingInvalid();
}

void KRDataColumnBinary::setDoubleValueAtRowRecordUndo(double value, int64_t row, bool recordUndo) {
    if (row < 0) return;
    // Taken before the write, since it is what undo puts back.
    platform::PropertyList old = objectValueForRow(row);
    KRColSetStringStruct edit;
    edit.row = row;
    // Sent as an object with mask 1, so the number skips the text reader and even a NaN counts as
    // included.
    edit.object = platform::PropertyList::dictionary({{"Number", platform::PropertyList::real(value)}, {"Mask", platform::PropertyList::integer(1)}});
    setStringFromStructure(edit);
    changeMarks();
    if (KRDataTableLink* t = table()) t->recomputeNumberOfRows();
    // The closure holds the old value and the row but not this column; the table and the column's
    // position are handed to it when undo runs.
    if (recordUndo)
        registerTableUndo([old, row](KRDataTableLink& t, int64_t position) {
            t.setObjectValueForColumnRowReloadData(old, position, row, true);
        });
    redrawAndBroadcast();
}

namespace {
// Packs values and marks into a free-standing column with the name, type and settings of c. Entry
// i belongs to the i-th row of the index set that the caller keeps beside it, so both must have
// the same length.
KRRecreateDataColumn::Ptr rowsSnapshot(AmbrelColumn& c, const std::vector<double>& v, const std::vector<char>& m) {
    return KRRecreateDataColumn::createWithNameTypeSettingsStringsNumbersMaskKnownSize(
        c.name().value_or(""), c.type(), c.propertyListDescription(nullptr), std::nullopt, krcol::numbersFrom(v),
        krcol::bytesFrom(m.data(), int64_t(m.size())), std::nullopt);
}
}  // namespace

void KRDataColumnBinary::setDoubleValueAtIndexSetRecordUndo(double value, const KRIndexSet& rows, bool recordUndo) {
    // The rows ascend, so checking the first one rules out negative rows altogether.
    if (rows.empty() || rows.front() < 0) return;
    const int64_t last = rows.back();
    if (last >= numberVersion_->length()) ensureLength(last + 1, last + 20);
    std::vector<double> oldValues;
    std::vector<char> oldMask;
    oldValues.reserve(rows.size());
    oldMask.reserve(rows.size());
    for (int64_t r : rows) {
        oldValues.push_back(values()[r]);
        // A row past the count is recorded as invalid without looking at its mark, so undo makes
        // it invalid again.
        oldMask.push_back(r < howManyEntries_ ? mask()[r] : char(0));
        values()[r] = value;
        mask()[r] = 1;
    }
    // With 3 entries and rows {4, 7}, marks 3, 5 and 6 are cleared, 4 and 7 keep the 1 just
    // written, and the count becomes 8.
    if (last >= howManyEntries_) {
        // Positions between the old end and the new rows are invalid.
        for (int64_t i = howManyEntries_; i < last; ++i)
            if (!std::binary_search(rows.begin(), rows.end(), i)) mask()[i] = 0;
        howManyEntries_ = last + 1;
    }
    if (recordUndo) {
        auto snapshot = rowsSnapshot(*this, oldValues, oldMask);
        registerTableUndo([snapshot, rows](KRDataTableLink& t, int64_t position) {
            t.setDataForColumnAtIndicesReloadData(snapshot, position, rows, true);
        });
    }
    changeMarks();
    redrawAndBroadcast();
}

void KRDataColumnBinary::setDataAtIndices(const KRRecreateDataColumn& data, const KRIndexSet& rows) {
    if (rows.empty() || rows.front() < 0 || !data.numbers() || !data.mask()) return;
    // Only rows that have both a number and a mark are written; the shortest of the three lists
    // decides.
    const int64_t n = std::min<int64_t>(int64_t(rows.size()), std::min(data.numbers()->length(), data.mask()->length()));
    if (n <= 0) return;
    const int64_t last = rows[size_t(n - 1)];
    if (last >= numberVersion_->length()) ensureLength(last + 1, last + 20);
    const double* nv = data.numbers()->constDoublePointer();
    const char* nm = data.mask()->constCharPointer();
    std::vector<double> oldValues;
    std::vector<char> oldMask;
    for (int64_t i = 0; i < n; ++i) {
        int64_t r = rows[size_t(i)];
        oldValues.push_back(values()[r]);
        oldMask.push_back(r < howManyEntries_ ? mask()[r] : char(0));
        values()[r] = nv[i];
        mask()[r] = nm[i];
    }
    if (last >= howManyEntries_) {
        for (int64_t i = howManyEntries_; i < last; ++i)
            if (!std::binary_search(rows.begin(), rows.begin() + n, i)) mask()[i] = 0;
        howManyEntries_ = last + 1;
    }
    // Cut to the n rows written, so that the undo rows match the snapshot entry for entry.
    KRIndexSet used(rows.begin(), rows.begin() + n);
    auto snapshot = rowsSnapshot(*this, oldValues, oldMask);
    registerTableUndo([snapshot, used](KRDataTableLink& t, int64_t position) {
        t.setDataForColumnAtIndicesReloadData(snapshot, position, used, true);
    });
    // The incoming marks may be 0, as when undo puts back rows that were past the end, so the
    // count can shrink here.
    trimTrailingInvalid();
    changeMarks();
    redrawAndBroadcast();
}

// Takes over mutable arrays as they are, without copying, so the caller must not go on changing
// them. Without a mask every value is included; when the lengths differ it reports and leaves the
// column untouched. No undo is recorded.
void KRDataColumnBinary::overwriteDataMask(Numbers newValues, Bytes newMask) {
    if (newValues && !newMask) newMask = krcol::makeMask(newValues->length(), 1);
    if (!newValues || newMask->length() != newValues->length()) {
        emptyReport();
        return;
    }
    numberVersion_ = newValues->isMutable() ? newValues : newValues->mutableCopy();
    if (!newMask->isMutable()) emptyReport();
    whichEntriesToInclude_ = newMask->isMutable() ? newMask : newMask->mutableCopy();
    howManyEntries_ = numberVersion_->length();
    trimTrailingInvalid();
    changeMarks();
    if (hasClients()) thisControllerChanged();
    if (isVisible())
        if (KRDataTableLink* t = table()) t->redrawDataColumn(this);
}

void KRDataColumnBinary::appendDataToEnd(const VQDoubleArrayContainer* more) {
    if (!more || more->length() == 0) return;
    const int64_t n = more->length();
    // Room is measured from the count, not the array length, so spare positions are used up first.
    // Growing to twice the need keeps repeated appends cheap: 100 entries plus 50 allocate 310.
    if (numberVersion_->length() < howManyEntries_ + n) ensureLength(howManyEntries_ + n, 2 * (howManyEntries_ + n) + 10);
    std::memcpy(values() + howManyEntries_, more->constDoublePointer(), size_t(n) * sizeof(double));
    // Every appended value is included, NaN among them.
    std::memset(mask() + howManyEntries_, 1, size_t(n));
    howManyEntries_ += n;
    changeMarks(true);
    if (isVisible())
        if (KRDocumentLink* doc = document()) doc->dataColumnChanged(this);
    if (hasClients()) thisControllerChanged();
}

void KRDataColumnBinary::maskOutAllRows() {
    if (howManyEntries_ == 0) return;
    // Clears the spare room too, not just the counted rows. The values stay, but nothing counts
    // them any more.
    std::memset(mask(), 0, size_t(whichEntriesToInclude_->length()));
    howManyEntries_ = 0;
    changeMarks();
    redrawAndBroadcast();
}

// Renews the serial number but does not redraw, tell clients or record undo; a caller that needs
// these must do them.
void KRDataColumnBinary::replaceData(const Strings& texts) {
    const int64_t n = int64_t(texts.size());
    Numbers v = krcol::makeNumbers(n);
    Bytes m = krcol::makeBytes(n);
    // Starts at -1 so that lastValid + 1 is 0 when no text is a number. The texts "4", "x" and ""
    // give marks 1, 0, 0, and both arrays are cut to length 1.
    int64_t lastValid = -1;
    for (int64_t i = 0; i < n; ++i) {
        bool valid = false;
        v->mutableDoublePointer()[i] = numberFromText(texts[size_t(i)], valid).value_or(std::nan(""));
        m->mutableCharPointer()[i] = valid ? 1 : 0;
        if (valid) lastValid = i;
    }
    numberVersion_ = krcol::resized(v, lastValid + 1, 0.0);
    whichEntriesToInclude_ = krcol::resized(m, lastValid + 1, 0);
    howManyEntries_ = lastValid + 1;
    updateSerialNumber();
}

void KRDataColumnBinary::prepareForInput(int64_t) {
    howManyEntries_ = 0;
    // New arrays replace the old ones, so whoever still shares the old ones keeps their content.
    numberVersion_ = krcol::makeNumbers(0);
    whichEntriesToInclude_ = krcol::makeBytes(0);
}

void KRDataColumnBinary::addEmptyLinesIntoRow(int64_t k, int64_t r) {
    if (k <= 0 || r < 0) return;
    // Empty lines at or past the end add no entry: only spare room grows, and the count and serial
    // number stay.
    if (r >= howManyEntries_) {
        const int64_t len = numberVersion_->length();
        numberVersion_ = krcol::resized(numberVersion_, len + k + 5, 0.0);
        whichEntriesToInclude_ = krcol::resized(whichEntriesToInclude_, len + k + 5, 0);
        return;
    }
    if (numberVersion_->length() < howManyEntries_ + k) ensureLength(howManyEntries_ + k, howManyEntries_ + k + 10);
    // Fetched after ensureLength, which may have replaced the arrays.
    double* v = values();
    char* m = mask();
    // The ranges can overlap, hence memmove. With 4 entries, r = 1 and k = 2, rows 1 to 3 move to
    // 3 to 5, rows 1 and 2 become invalid NaNs and the count becomes 6.
    std::memmove(v + r + k, v + r, size_t(howManyEntries_ - r) * sizeof(double));
    std::memmove(m + r + k, m + r, size_t(howManyEntries_ - r));
    for (int64_t i = r; i < r + k; ++i) {
        v[i] = std::nan("");
        m[i] = 0;
    }
    howManyEntries_ += k;
    changeMarks();
}

namespace {
// Rebuilds values and mask with new rows at the positions of `rows` (ascending).
void mergeRows(const KRIndexSet& rows, int64_t n, const double* nv, const char* nm, int64_t oldCount,
               const double* ov, const char* om, int64_t length, KRDataColumnBinary::Numbers& outV,
               KRDataColumnBinary::Bytes& outM, int64_t& filled) {
    // Each position takes a new entry if rows names it, otherwise the next old entry. Once the old
    // ones run out, positions before the next new row stay 0.0 and invalid. Two old entries and
    // rows {1, 5} give old, new, old, gap, gap, new, with filled = 6. Whatever does not fit in
    // length is dropped, so callers must allow for all entries.
    outV = krcol::makeNumbersFilled(length, 0.0);
    outM = krcol::makeMask(length, 0);
    double* v = outV->mutableDoublePointer();
    char* m = outM->mutableCharPointer();
    int64_t next = 0, old = 0, pos = 0;
    filled = 0;
    while (pos < length && (next < n || old < oldCount)) {
        if (next < n && rows[size_t(next)] == pos) {
            v[pos] = nv[next];
            m[pos] = nm[next];
            ++next;
        } else if (old < oldCount) {
            v[pos] = ov[old];
            m[pos] = om[old];
            ++old;
        }
        ++pos;
        filled = pos;
    }
}
}  // namespace

void KRDataColumnBinary::addRowIndicesWithStrings(const KRIndexSet& rows, const Strings& texts) {
    if (rows.empty() || rows.front() < 0) return;
    const int64_t n = std::min<int64_t>(int64_t(rows.size()), int64_t(texts.size()));
    std::vector<double> nv(static_cast<size_t>(n));
    std::vector<char> nm(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        // Goes straight to the evaluator, and the marks differ from numberFromText: a text that is
        // no number is included as NaN, and only an empty one is left out.
        VQExprValue r = VQExpression::evaluateNumberFromString(texts[size_t(i)]);
        nv[size_t(i)] = r.isNumber() ? r.doubleValue() : std::nan("");
        nm[size_t(i)] = r.isNumber() || !texts[size_t(i)].empty() ? 1 : 0;
    }
    // Covers both the old entries moved down by n and a last row far past the end. With 10 entries
    // and rows {2, 12} this is 12 + 2 + 5 = 19, where 13 are filled. The inner max keeps the index
    // at 0 when there are no texts.
    const int64_t length = std::max(howManyEntries_, rows[size_t(std::max<int64_t>(n, 1) - 1)]) + n + 5;
    Numbers v;
    Bytes m;
    int64_t filled = 0;
    mergeRows(rows, n, nv.data(), nm.data(), howManyEntries_, numberVersion_->constDoublePointer(),
              whichEntriesToInclude_->constCharPointer(), length, v, m, filled);
    numberVersion_ = v;
    whichEntriesToInclude_ = m;
    howManyEntries_ = filled;
    trimTrailingInvalid();
    changeMarks();
}

void KRDataColumnBinary::addRowIndicesWithDataFrom(const KRIndexSet& rows, const KRRecreateDataColumn& data) {
    if (rows.empty() || rows.front() < 0) return;
    if (!data.numbers() || !data.mask()) {
        emptyReport();
        return;
    }
    const int64_t n = std::min<int64_t>(int64_t(rows.size()), std::min(data.numbers()->length(), data.mask()->length()));
    if (n <= 0) return;
    // Decided before the count changes below. Only rows that all start at or past the old end make
    // this an append for changeMarks.
    const bool inside = rows.front() < howManyEntries_;
    const int64_t length = std::max(n + howManyEntries_ + 5, rows[size_t(n - 1)] + 5);
    Numbers v;
    Bytes m;
    int64_t filled = 0;
    mergeRows(rows, n, data.numbers()->constDoublePointer(), data.mask()->constCharPointer(), howManyEntries_,
              numberVersion_->constDoublePointer(), whichEntriesToInclude_->constCharPointer(), length, v, m, filled);
    numberVersion_ = v;
    whichEntriesToInclude_ = m;
    howManyEntries_ = filled;
    trimTrailingInvalid();
    changeMarks(!inside);
}

// Rows outside the column give an invalid NaN instead of being skipped, so entry i still belongs
// to the i-th row asked for.
KRRecreateDataColumn::Ptr KRDataColumnBinary::contentOfRows(const KRIndexSet& rows) {
    std::vector<double> v;
    std::vector<char> m;
    for (int64_t r : rows) {
        bool in = r >= 0 && r < howManyEntries_;
        v.push_back(in ? numberVersion_->valueAtIndex(uint64_t(r)) : std::nan(""));
        m.push_back(in ? whichEntriesToInclude_->valueAtIndex(uint64_t(r)) : char(0));
    }
    return rowsSnapshot(*this, v, m);
}

// With 6 entries and rows {0, 4, 9}, rows 1, 2, 3 and 5 move up to 0 to 3, marks 4 and 5 are
// cleared and the count becomes 4. Row 9 lies past the end, so the count drops by removed and not
// by the size of rows.
void KRDataColumnBinary::removeRowNumbers(const KRIndexSet& rows) {
    if (rows.empty()) return;
    double* v = values();
    char* m = mask();
    int64_t write = 0, k = 0, removed = 0;
    const int64_t len = numberVersion_->length();
    for (int64_t read = 0; read < howManyEntries_; ++read) {
        while (k < int64_t(rows.size()) && rows[size_t(k)] < read) ++k;
        if (k < int64_t(rows.size()) && rows[size_t(k)] == read) {
            ++removed;
            continue;
        }
        v[write] = v[read];
        m[write] = m[read];
        ++write;
    }
    for (int64_t i = write; i < std::min(len, howManyEntries_); ++i) m[i] = 0;
    howManyEntries_ -= removed;
    trimTrailingInvalid();
    changeMarks();
}

// Row i takes the entry of row order[i]; where that is no counted row, the new row stays invalid.
// New arrays are filled because an entry may be needed after its own row has been rewritten.
void KRDataColumnBinary::reorderRows(const std::vector<int32_t>& order) {
    const int64_t p = int64_t(order.size());
    const int64_t len = std::max(p, numberVersion_->length());
    Numbers v = krcol::makeNumbersFilled(len, 0.0);
    Bytes m = krcol::makeMask(len, 0);
    double* nv = v->mutableDoublePointer();
    char* nm = m->mutableCharPointer();
    const double* ov = numberVersion_->constDoublePointer();
    const char* om = whichEntriesToInclude_->constCharPointer();
    for (int64_t i = 0; i < p; ++i) {
        int32_t from = order[size_t(i)];
        if (from >= 0 && from < howManyEntries_) {
            nv[i] = ov[from];
            nm[i] = om[from];
        }
    }
    // Rows past the end of the order keep their place and entry.
    for (int64_t i = p; i < numberVersion_->length(); ++i) {
        nv[i] = ov[i];
        nm[i] = om[i];
    }
    numberVersion_ = v;
    whichEntriesToInclude_ = m;
    // Counts the whole array, spare room included, and leaves it to the trim to find the last
    // included row. This relies on marks past the old count being 0; a stale mark there would
    // bring a row back.
    howManyEntries_ = len;
    trimTrailingInvalid();
    changeMarks();
}

// Excludes rows marked exactly 1 whose value is NaN. The count is not trimmed, so rows excluded at
// the end remain counted.
void KRDataColumnBinary::maskNaNs() {
    KRIndexSet rows;
    for (int64_t i = 0; i < howManyEntries_; ++i)
        if (mask()[i] == 1 && std::isnan(values()[i])) {
            mask()[i] = 0;
            rows.push_back(i);
        }
    // Leaves before the undo stream opens, so a column without such rows gets no empty undo step.
    if (rows.empty()) return;
    startingAnUndoStream();
    // The old state needs no saving during the scan: each row found held NaN with mark 1, so the
    // snapshot is built from the number of rows alone.
    auto snapshot = rowsSnapshot(*this, std::vector<double>(rows.size(), std::nan("")), std::vector<char>(rows.size(), 1));
    registerTableUndo([snapshot, rows](KRDataTableLink& t, int64_t position) {
        t.setDataForColumnAtIndicesReloadData(snapshot, position, rows, true);
    });
    changeMarks();
    if (KRDataTableLink* t = table()) t->redrawDataColumn(this);
    if (hasClients()) thisControllerChanged();
    endingAnUndoStream();
}
