/*
 * Takes what an export needs out of a column and reads it back row by row. The two factories
 * choose a form and fill the containers that go with it: packed bytes and offsets for row texts,
 * the same plus a row-to-entry reference for a unique list, values and a mask for numbers. The
 * readers go by that form and check the row against length() before touching a container, so a row
 * outside the record reads as missing. The text views point into the record's bytes and must not
 * outlive them.
 */
#include "app/Model/DataTable/Export/KRColumnConversionRecord.h"

#include <algorithm>
#include <cstring>

#include "app/Model/Columns/AmbrelColumn.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

namespace {

template <class P>
P copied(const P& container, KRColumnConversionRecord::Snapshot snapshot) {
    // A null container is passed on as null, which the readers take as missing data. Shared hands
    // out the column's own container, so the record then sees the same data as the column.
    if (!container || snapshot == KRColumnConversionRecord::Snapshot::Shared) return container;
    return container->mutableCopy();
}

// A row's text takes two steps: the reference gives the entry, the offsets give its bytes. With
// the entries A, B and the reference 1, 0, 1 the rows read B, A, B.
void takeUniqueList(KRColumnConversionRecord& record, AmbrelColumn& column, KRColumnConversionRecord::Snapshot s) {
    record.form = KRColumnConversionRecord::Form::UniqueList;
    // The unique texts are packed afresh, so they are a copy already.
    auto packed = AmbrelColumn::utf8BytesFromStringList(column.uniqueStringValues());
    record.offsets = AmbrelColumn::computeOffsetsFromUTF8Stream(packed);
    record.bytes = packed;
    record.reference = copied(column.numberOfStringInUniqueList(), s);
}

void takeRowTexts(KRColumnConversionRecord& record, AmbrelColumn& column, KRColumnConversionRecord::Snapshot s) {
    record.form = KRColumnConversionRecord::Form::DirectText;
    record.bytes = copied(column.utf8Bytes(), s);
    record.offsets = copied(column.utf8Offsets(), s);
}

void takeValues(KRColumnConversionRecord& record, AmbrelColumn& column, KRColumnConversionRecord::Snapshot s) {
    record.form = KRColumnConversionRecord::Form::Numbers;
    record.values = copied(column.numberVersion(), s);
    record.mask = copied(column.whichAreIncluded(), s);
}

// The column's kind, name and rows, which every record carries.
KRColumnConversionRecord describing(AmbrelColumn& column) {
    KRColumnConversionRecord record;
    record.entries = column.howManyEntries();
    record.type = column.type();
    record.name = column.name().value_or(std::string());
    record.isDate = column.isDateColumn();
    return record;
}

}  // namespace

// The order of the tests matters: a unique list that exists wins over row texts, these over
// numbers, and a list that must first be computed comes last. A row number column returns a
// default record before describing is called, with fits left true.
KRColumnConversionRecord KRColumnConversionRecord::forColumn(AmbrelColumn& column, Snapshot snapshot, bool* fits) {
    if (fits) *fits = true;
    if (column.isRowNumberColumn()) return KRColumnConversionRecord();
    KRColumnConversionRecord record = describing(column);
    if (column.uniqueStringValuesExist()) {
        takeUniqueList(record, column, snapshot);
    } else if (column.canComputeUTF8()) {
        takeRowTexts(record, column, snapshot);
    } else if (column.isNumberColumn()) {
        takeValues(record, column, snapshot);
        // Without values there is nothing to read; the Empty form makes fits false below. A null
        // mask is accepted, and valueOfRow then treats no row as masked out.
        if (!record.values) record.form = Form::Empty;
        // A date column without a formatter is written as plain numbers.
        if (record.isDate) record.dateFormatter = column.dateFormatter();
    } else if (column.canComputeUniqueStringValues()) {
        takeUniqueList(record, column, snapshot);
    }
    if (record.form == Form::Empty && fits) *fits = false;
    return record;
}

namespace {
std::string trimmed(const std::string& text) {
    const char* space = " \t\r\n";
    const size_t from = text.find_first_not_of(space);
    if (from == std::string::npos) return {};
    return text.substr(from, text.find_last_not_of(space) - from + 1);
}
}  // namespace

std::optional<KRColumnConversionRecord> KRColumnConversionRecord::forSheetColumn(AmbrelColumn& column) {
    KRColumnConversionRecord record = describing(column);
    record.note = trimmed(column.commentForPopupWindow());
    const Snapshot copy = Snapshot::Copied;
    // A column that is both number and string goes out as text.
    if (!column.isNumberColumn() || column.isStringColumn()) {
        record.sheetType = "Text";
        if (column.uniqueStringValuesExist()) {
            takeUniqueList(record, column, copy);
        } else if (column.canComputeUTF8()) {
            takeRowTexts(record, column, copy);
        } else if (column.canComputeUniqueStringValues()) {
            takeUniqueList(record, column, copy);
        } else {
            VQMessageCenter::addMessage("Missing type (xls export)");
            return std::nullopt;
        }
        return record;
    }
    takeValues(record, column, copy);
    // Stricter than forColumn: a sheet column needs its mask as well as its values.
    if (!record.values || !record.mask) return std::nullopt;
    record.sheetType = record.isDate ? "Date" : "Number";
    return record;
}

int64_t KRColumnConversionRecord::length() const {
    switch (form) {
        // Offsets hold one entry more than there are texts, so 4 offsets mean 3 rows; an empty
        // container gives 0, not -1.
        case Form::DirectText: return offsets ? std::max<int64_t>(offsets->length() - 1, 0) : 0;
        case Form::UniqueList: return reference ? reference->length() : 0;
        case Form::Numbers: return values ? std::min(entries, values->length()) : 0;
        case Form::Empty: return 0;
    }
    return 0;
}

namespace {

// The text between two offsets of a packed stream, without its NUL; the
// offsets are checked against the stream, so a damaged column gives empty
// texts rather than reading outside it.
std::string_view packedText(const VQCharacterArrayContainer& bytes, const VQIntArrayContainer& offsets, int64_t i) {
    const int64_t count = offsets.length();
    if (i < 0 || i + 1 >= count) return {};
    const int32_t* o = offsets.constIntPointer();
    const int64_t size = bytes.length();
    const int64_t start = o[i];
    // The next text's start less one is this text's NUL. For "ab", "", "c" the offsets are 0, 3,
    // 4, 6: the first text spans 0 to 2, the second 3 to 3 and so is empty, the third 4 to 5.
    int64_t end = int64_t(o[i + 1]) - 1;
    if (start < 0 || end <= start || start >= size) return {};
    end = std::min(end, size);
    const char* p = bytes.constCharPointer() + start;
    // A text ends at its NUL even when the offsets say otherwise.
    const void* nul = std::memchr(p, 0, size_t(end - start));
    return std::string_view(p, nul ? size_t(static_cast<const char*>(nul) - p) : size_t(end - start));
}

}  // namespace

std::string_view KRColumnConversionRecord::textOfRow(int64_t row, bool* present) const {
    if (present) *present = false;
    if (row < 0 || row >= length() || !bytes || !offsets) return {};
    if (form == Form::DirectText) {
        if (present) *present = true;
        return packedText(*bytes, *offsets, row);
    }
    if (form != Form::UniqueList || !reference) return {};
    const int32_t at = reference->constIntPointer()[row];
    // A negative reference marks a row without text: the result is empty and present stays false,
    // unlike an entry that is itself empty.
    if (at < 0) return {};
    if (present) *present = at + 1 < offsets->length();
    return packedText(*bytes, *offsets, at);
}

bool KRColumnConversionRecord::valueOfRow(int64_t row, double& value) const {
    if (form != Form::Numbers || row < 0 || row >= length()) return false;
    // A row is missing when its mask byte is 0 or the mask ends before it; value is then left as
    // it was.
    if (mask && (row >= mask->length() || mask->constCharPointer()[row] == 0)) return false;
    // values cannot be null here, since length() is 0 without it and the first test has returned.
    value = values->constDoublePointer()[row];
    return true;
}

std::string KRColumnConversionRecord::dateTextOfRow(int64_t row) const {
    double value = 0;
    // Empty covers three cases alike: no formatter, a missing value, and a formatter that gives no
    // text.
    if (!dateFormatter || !valueOfRow(row, value)) return {};
    return dateFormatter->stringFromDate(value).value_or(std::string());
}
