/*
 * Lets a host program read and change a data column through a wrapper that holds the column
 * weakly, so methods fetch it anew and do little or nothing once it has gone. Most changes are
 * closures given to performOrRecord; they own copies of their arguments and look the column up
 * again when they run. Many reads need an answer at once and so refuse, with a message, to work
 * outside the main thread. A column set passes a change on to its wrappers one by one.
 */
#include "app/MBSources/Columns/MBDataColumn.h"

#include <algorithm>
#include <cstring>

#include "app/DataTable/Columns/AmbrelColumn.h"
#include "app/DataTable/Columns/KRColumnArrays.h"
#include "app/DataTable/Columns/KRDataColumnBinary.h"
#include "app/DataTable/Columns/KRDataColumnString.h"
#include "app/DataTable/DataDocumentTable.h"
#include "app/InputControllers/KRInputController.h"
#include "app/InputControllers/KRMenuInputController.h"
#include "app/MBSources/Actions/MBEntrySettings.h"
#include "app/MBSources/Actions/MBErrorChannel.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

namespace {

// Appended to an operation's name, hence the leading space.
const char* const kOffMain = " Can not be called from outside the main thread.";

// The checks both copies share, in their order; false (reported) when one fails.
bool mayCopy(const char* operation, AmbrelColumn& column, int32_t length, const VQArrayContainer* stored,
             const char* internalError) {
    const std::string op = operation;
    // The order decides which message the host sees, and it lets the caller pass a null array for
    // a negative length or a text column, since both are turned down before the array is looked
    // at.
    if (length < 0) {
        MBErrorChannel::errorMessage(op + " negative length");
        return false;
    }
    // A length equal to the row count is allowed: with 5 rows, 5 passes and 6 is refused. Fewer
    // than all rows may be copied too.
    if (length > column.howManyEntries()) {
        MBErrorChannel::errorMessage(op + " len > numberOfRows");
        return false;
    }
    if (column.isStringColumn()) {
        MBErrorChannel::errorMessage(op + " This is a text column");
        return false;
    }
    // Reached just for a valid length on a column that is not text, so a null or short array here
    // means the column's storage disagrees with its row count. Copying would then read past its
    // end.
    if (!stored || stored->length() < length) {
        MBErrorChannel::errorMessage(internalError);
        return false;
    }
    return true;
}

}  // namespace

// The wrapper's class is fixed here by the column's type. The set's binary operations find their
// members by that class, so a binary column wrapped as a plain MBDataColumn would be skipped by
// them. A null column gives a null wrapper.
std::shared_ptr<MBDataColumn> MBDataColumn::withControllerColumn(const std::shared_ptr<AmbrelColumn>& column) {
    if (!column) return nullptr;
    if (column->type() == "Binary") return std::make_shared<MBBinaryDataColumn>(column);
    return std::make_shared<MBDataColumn>(column);
}

// Compares identity, not content. Once the column has gone the answer is false, even for a null
// argument.
bool MBDataColumn::wraps(const AmbrelColumn* column) const {
    auto held = column_.lock();
    return held && held.get() == column;
}

// Zero can mean an empty column, a column that has gone, or a call outside the main thread; the
// last alone leaves a message.
int64_t MBDataColumn::numberOfRows() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage(std::string("numberOfRows:") + kOffMain);
        return 0;
    }
    auto c = column();
    return c ? c->howManyEntries() : 0;
}

// An unnamed column and one that has gone both give an empty text.
std::string MBDataColumn::name() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage(std::string("name:") + kOffMain);
        return {};
    }
    auto c = column();
    return c ? c->name().value_or(std::string()) : std::string();
}

namespace {

// The copy out both buffers share: the checks in their order, then exactly `length` elements.
template <class T, class Stored, class Data>
bool copyOut(const std::shared_ptr<AmbrelColumn>& column, const char* operation, const char* internalError, T* buffer,
             int32_t length, Stored stored, Data data) {
    // Asking for nothing succeeds before the column is looked at, so it returns true even when the
    // column has gone, and the buffer is left untouched.
    if (length == 0) return true;
    if (!column) return false;
    // The array is not requested for a negative length or a text column. The null that results is
    // never reached, because mayCopy refuses those cases first.
    const auto array = length > 0 && !column->isStringColumn() ? stored(*column) : nullptr;
    if (!mayCopy(operation, *column, length, array.get(), internalError)) return false;
    // The size is in bytes of the buffer's element type: 3 doubles copy 24 bytes, 3 mask
    // characters copy 3. The data function must therefore return a pointer to the same element
    // type, and the buffer must have room for `length` elements.
    std::memcpy(buffer, data(*array), size_t(length) * sizeof(T));
    return true;
}

}  // namespace

bool MBDataColumn::copyNumbersIntoPointerLength(double* buffer, int32_t length) {
    const char* op = "copyNumbersIntoPointer:length:";
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage(op + std::string(kOffMain));
        return false;
    }
    return copyOut(column(), op, "copyNumbersIntoPointer:length: Unexpected internal error, please report.", buffer,
                   length, [](AmbrelColumn& c) { return c.numberVersion(); },
                   [](const VQDoubleArrayContainer& a) { return a.constDoublePointer(); });
}

// The mask takes one char per row, so its buffer is sized in rows, as for the numbers, but with
// one byte each.
bool MBDataColumn::copyMaskIntoPointerLength(char* buffer, int32_t length) {
    const char* op = "copyMaskIntoPointer:length:";
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage(op + std::string(kOffMain));
        return false;
    }
    return copyOut(column(), op, "copyMaskIntoPointer: Unexpected internal error, please report.", buffer, length,
                   [](AmbrelColumn& c) { return c.whichAreIncluded(); },
                   [](const VQCharacterArrayContainer& a) { return a.constCharPointer(); });
}

std::string MBDataColumn::type() const {
    auto c = column();
    return c ? c->type() : std::string();
}

// Sorting makes the order independent of how the column lists its objects. The comparison is by
// bytes, so "Title" comes before "axis".
std::vector<std::string> MBDataColumn::entryNames() const {
    auto c = column();
    if (!c) return {};
    std::vector<std::string> names = c->objectNames();
    std::sort(names.begin(), names.end());
    return names;
}

// A column that has gone is neither a text nor a number column, so a false answer here does not
// imply that isNumberColumn is true.
bool MBDataColumn::isStringColumn() const {
    auto c = column();
    return c && c->isStringColumn();
}

bool MBDataColumn::isNumberColumn() const {
    auto c = column();
    return c && c->isNumberColumn();
}

std::optional<std::string> MBDataColumn::stringForRow(int32_t row) {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage(std::string("stringForRow:") + kOffMain);
        return std::nullopt;
    }
    auto c = column();
    // Rows count from 0, so with 5 rows the last valid one is 4. A row out of range gives no value
    // and no message.
    if (!c || row < 0 || row >= c->howManyEntries()) return std::nullopt;
    return c->stringVersionForRow(row);
}

std::optional<std::vector<std::string>> MBDataColumn::stringList() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage(std::string("stringList:") + kOffMain);
        return std::nullopt;
    }
    auto c = column();
    return c ? c->stringVersionForRows() : std::nullopt;
}

// A negative row or a column that may not be modified is passed over silently. These tests run
// inside the closure, so they judge the column as it is when the change is made.
void MBDataColumn::setStringAtIndex(const std::string& text, int64_t row) {
    performOrRecord(shared_from_this(), [text, row](MBDataColumn& self) {
        auto c = self.column();
        if (!c || !c->canBeModified() || row < 0) return;
        KRColSetStringStruct edit;
        edit.string = text;
        edit.row = row;
        c->setStringFromStructure(edit);
        c->updateSerialNumber();
        // Clients are told after the text is stored and the serial number updated, so they find
        // the new state when they react.
        if (c->hasClients()) c->thisControllerChanged();
    });
}

void MBDataColumn::removeRowRange(int64_t location, int64_t length) {
    performOrRecord(shared_from_this(), [location, length](MBDataColumn& self) {
        auto c = self.column();
        if (!c || location < 0 || length <= 0) return;
        // The range is clipped to the rows present when the closure runs. With 10 rows, location 8
        // and length 5, the end is min(10, 13) = 10 and rows 8 and 9 go. A location of 10 or more
        // leaves the list empty, and the column is not called.
        const int64_t end = std::min(c->howManyEntries(), location + length);
        KRIndexSet rows;
        for (int64_t r = location; r < end; ++r) rows.push_back(r);
        if (!rows.empty()) c->removeRowNumbers(rows);
    });
}

// Must be called before the change it is to undo, since it takes the snapshot at once. The step is
// registered with the table and names the column by its position there, not by pointer. Without a
// document, a data table, an undo manager or a place in the table, no step is recorded and the
// caller carries on.
void MBDataColumn::recordUndoOfCurrentState() {
    auto c = column();
    KRDocumentLink* document = c ? c->document() : nullptr;
    auto* table = document ? dynamic_cast<DataDocumentTable*>(document->table()) : nullptr;
    if (!table || !table->undoManager()) return;
    const int64_t at = table->indexOfColumn(c.get());
    if (at == AmbrelColumn::kNotFound) return;
    platform::PropertyList snapshot = c->versionForCopy();
    table->registerUndo([snapshot, at](DataDocumentTable& t) { t.overwriteColumnDataColumnNumbers({snapshot}, {at}); });
}

void MBDataColumn::setDataFromArrayRecordUndo(const std::vector<std::string>& texts, bool recordUndo) {
    performOrRecord(shared_from_this(), [texts, recordUndo](MBDataColumn& self) {
        auto c = self.column();
        if (!c) return;
        // Taken inside the closure and ahead of prepareForInput, so the snapshot shows the column
        // just before this replacement.
        if (recordUndo) self.recordUndoOfCurrentState();
        c->prepareForInput(int64_t(texts.size()));
        if (!texts.empty()) {
            KRIndexSet rows(texts.size());
            // The texts go to consecutive rows from 0: three texts get rows 0, 1 and 2. For an
            // empty list just prepareForInput(0) is called and no rows are added.
            for (size_t i = 0; i < rows.size(); ++i) rows[i] = int64_t(i);
            c->addRowIndicesWithStrings(rows, texts);
        }
        c->updateSerialNumber();
        if (c->hasClients()) c->thisControllerChanged();
    });
}

void MBDataColumn::setStringListIndex(const std::vector<std::string>& list, const std::vector<int32_t>& index) {
    performOrRecord(shared_from_this(), [list, index](MBDataColumn& self) {
        auto c = self.column();
        if (!c) return;
        // Other kinds of column are refused before anything changes. Returning the void call
        // reports the refusal and leaves the closure in one statement.
        auto* texts = dynamic_cast<KRDataColumnString*>(c.get());
        if (!texts) return MBErrorChannel::errorMessage("setStringList:index: Only works for text columns");
        VQIntArrayContainer::Ptr rows = VQIntArrayContainer::createArrayOfLength(int64_t(index.size()));
        // The container has one element per index entry. An empty index skips the copy and passes
        // on a container of length 0.
        if (!index.empty()) std::copy(index.begin(), index.end(), rows->mutableIntPointer());
        texts->replaceStringsFromUniqueIndex(list, rows);
        c->updateSerialNumber();
        if (c->hasClients()) c->thisControllerChanged();
    });
}

// The choice is set without an undo step. A name that is not found and an input that is not a menu
// get different messages, so the host can tell a misspelt entry from a wrong call.
void MBDataColumn::selectTagForEntry(int32_t tag, const std::string& name) {
    performOrRecord(shared_from_this(), [tag, name](MBDataColumn& self) {
        auto c = self.column();
        if (!c) return;
        KRInputController* input = c->objectWithName(name);
        if (!input) return MBEntrySettings::missingEntry("selectTag:forEntry:", name);
        auto* menu = dynamic_cast<KRMenuInputController*>(input);
        if (!menu) return MBErrorChannel::errorMessage("selectTag:forEntry: Only works for menu inputs");
        menu->setTagRecordUndo(tag, false);
    });
}

std::optional<int32_t> MBDataColumn::selectedTagForEntry(const std::string& name) {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage(std::string("selectedTagForEntry:") + kOffMain);
        return std::nullopt;
    }
    auto c = column();
    KRInputController* input = c ? c->objectWithName(name) : nullptr;
    // A missing entry is reported just when the column is still there; a column that has gone
    // gives no value silently.
    if (!input) {
        if (c) MBEntrySettings::missingEntry("selectedTagForEntry:", name);
        return std::nullopt;
    }
    auto* menu = dynamic_cast<KRMenuInputController*>(input);
    if (!menu) {
        MBErrorChannel::errorMessage("selectedTagForEntry: Only works for menu inputs");
        return std::nullopt;
    }
    return menu->whichTagSelected();
}

void MBDataColumn::setNumberForEntry(double value, const std::string& name) {
    performOrRecord(shared_from_this(), [value, name](MBDataColumn& self) {
        auto c = self.column();
        KRInputController* input = c ? c->objectWithName(name) : nullptr;
        // setNumber answers false when the input is of a kind it can't set, and that answer
        // triggers the message. Sliders are accepted as well.
        if (input && !MBEntrySettings::setNumber(*input, value))
            MBErrorChannel::errorMessage("setNumber:forEntry: Only works for Number and List of Numbers inputs");
    });
}

void MBDataColumn::setStringForEntry(const std::string& text, const std::string& name) {
    performOrRecord(shared_from_this(), [text, name](MBDataColumn& self) {
        auto c = self.column();
        if (!c) return;
        KRInputController* input = c->objectWithName(name);
        if (!input) return MBEntrySettings::missingEntry("setString:forEntry:", name);
        // The setter is run as soon as it is obtained, while the local `c` keeps the column alive.
        // Unlike setNumberForEntry, this asks for an undo step.
        if (auto set = MBEntrySettings::stringSetter(*input, text, true)) return set();
        MBErrorChannel::errorMessage("setString:forEntry:  Doesn't work for \"" + name + "\"");
    });
}

std::optional<double> MBDataColumn::getNumberForEntry(const std::string& name) {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage(std::string("getNumberForEntry:") + kOffMain);
        return std::nullopt;
    }
    auto c = column();
    KRInputController* input = c ? c->objectWithName(name) : nullptr;
    if (!input) {
        if (c) MBEntrySettings::missingEntry("getNumberForEntry:", name);
        return std::nullopt;
    }
    // An input that is not a number input gives no value, without a message; a missing entry has
    // been reported above.
    return MBEntrySettings::numberOf(*input);
}

std::optional<std::string> MBDataColumn::getStringForEntry(const std::string& name) {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage(std::string("getStringForEntry:") + kOffMain);
        return std::nullopt;
    }
    auto c = column();
    KRInputController* input = c ? c->objectWithName(name) : nullptr;
    if (!input) {
        if (c) MBEntrySettings::missingEntry("getStringForEntry:", name);
        return std::nullopt;
    }
    return MBEntrySettings::stringOf(*input);
}

void MBDataColumn::setColumnName(const std::string& text) {
    performOrRecord(shared_from_this(), [text](MBDataColumn& self) {
        if (auto c = self.column()) c->setName(text);
    });
}

// Replaces numbers and mask together. A negative length is ignored, null data is an error unless
// the length is 0, and a null mask is allowed: the mask then stays as makeMask made it with the
// value 1.
void MBBinaryDataColumn::setDataFromPointerMaskFromPointerLength(const double* data, const char* mask, int64_t length) {
    if (length < 0) return;
    if (!data && length > 0) {
        MBErrorChannel::errorMessage("[MBDataColumn setDataFromPointer:...] Data pointer is NULL.");
        return;
    }
    // Copied now, exactly `length` of each: the host's buffers are its own again once this returns.
    auto numbers = krcol::makeNumbers(length);
    auto included = krcol::makeMask(length, 1);
    // With length 0 the pointers may be null, which memcpy does not permit even for zero bytes.
    if (length > 0) {
        std::memcpy(numbers->mutableDoublePointer(), data, size_t(length) * sizeof(double));
        if (mask) std::memcpy(included->mutableCharPointer(), mask, size_t(length));
    }
    // The closure holds the two containers, not the host's pointers, so it can run after this
    // method has returned. If the column is no longer there or is not binary, nothing is written.
    performOrRecord(shared_from_this(), [numbers, included](MBDataColumn& self) {
        if (auto c = std::dynamic_pointer_cast<KRDataColumnBinary>(self.column())) c->overwriteDataMask(numbers, included);
    });
}

// Null data or a length of 0 or less adds nothing and gives no message. The values are copied
// before performOrRecord, so the buffer need last just for this call.
void MBBinaryDataColumn::appendValuesFromPointerLength(const double* data, int32_t length) {
    if (length <= 0 || !data) return;
    auto numbers = krcol::makeNumbers(length);
    std::memcpy(numbers->mutableDoublePointer(), data, size_t(length) * sizeof(double));
    performOrRecord(shared_from_this(), [numbers](MBDataColumn& self) {
        if (auto c = std::dynamic_pointer_cast<KRDataColumnBinary>(self.column())) c->appendDataToEnd(numbers.get());
    });
}

void MBBinaryDataColumn::appendValue(double value) {
    // Passing the address of a parameter works because the values are copied before that call
    // returns.
    if (!runningInMainThread()) return appendValuesFromPointerLength(&value, 1);
    // On the main thread the value is written directly at the row after the last: with a count of
    // 5 it goes to row 5.
    if (auto c = std::dynamic_pointer_cast<KRDataColumnBinary>(column())) c->setDoubleValueAtRow(value, c->count());
}

void MBBinaryDataColumn::setDoubleValueAtIndex(double value, int32_t row) {
    performOrRecord(shared_from_this(), [value, row](MBDataColumn& self) {
        auto c = std::dynamic_pointer_cast<KRDataColumnBinary>(self.column());
        if (!c) return;
        // The index is checked after the column, so a negative row is reported just for a binary
        // column that still exists. The write itself records no undo step.
        if (row < 0) return MBErrorChannel::errorMessage("[MBDataColumn setDoubleValue:atIndex:] index<0.");
        c->setDoubleValueAtRowRecordUndo(value, row, false);
    });
}

void MBBinaryDataColumn::setDoubleValueAtIndexSet(double value, const std::vector<int64_t>& rows) {
    performOrRecord(shared_from_this(), [value, rows](MBDataColumn& self) {
        if (auto c = std::dynamic_pointer_cast<KRDataColumnBinary>(self.column()))
            c->setDoubleValueAtIndexSetRecordUndo(value, rows, false);
    });
}

// ---- MBDataColumnSet ----

void MBDataColumnSet::addColumn(const std::shared_ptr<MBDataColumn>& column) {
    // Duplicates are recognised by wrapper, not by column: a second wrapper of the same column
    // counts as a new member. Null and repeated wrappers are ignored silently.
    if (!column || std::find(columns_.begin(), columns_.end(), column) != columns_.end()) return;
    // The first member sets the type for those that follow; an empty set takes a column of
    // whatever type.
    if (!columns_.empty() && column->type() != columns_.front()->type())
        return MBErrorChannel::errorMessage("addColumn: all the columns have to have the same type");
    columns_.push_back(column);
}

// Drops the wrappers whose column has gone before answering, so the call can shrink the set. The
// caller gets its own copy of the list.
std::vector<std::shared_ptr<MBDataColumn>> MBDataColumnSet::allColumns() {
    std::erase_if(columns_, [](const std::shared_ptr<MBDataColumn>& c) { return !c->column(); });
    return columns_;
}

std::string MBDataColumnSet::description() {
    // Counts through allColumns, so columns that have gone are not included. The results read "No
    // columns", "1 column" or, for 3, "3 columns".
    const size_t n = allColumns().size();
    return n == 0 ? "No columns" : n == 1 ? "1 column" : std::to_string(n) + " columns";
}

void MBDataColumnSet::setColumnName(const std::string& name) {
    // Members whose column has gone need no test here, as their own closure finds no column and
    // does nothing.
    for (auto& c : columns_) c->setColumnName(name);
}

void MBDataColumnSet::setStringAtIndex(const std::string& text, int64_t row) {
    for (auto& c : columns_) c->setStringAtIndex(text, row);
}

void MBDataColumnSet::setDataFromArrayRecordUndo(const std::vector<std::string>& texts, bool recordUndo) {
    // Each member gets the full list of texts and, when asked, records its own undo step.
    for (auto& c : columns_) c->setDataFromArrayRecordUndo(texts, recordUndo);
}

// Runs the work on the binary wrappers and skips the others without a message, so a set of text
// columns ignores these calls.
template <class F>
void MBDataColumnSet::eachBinary(F work) {
    for (auto& c : columns_)
        if (auto* binary = dynamic_cast<MBBinaryDataColumn*>(c.get())) work(*binary);
}

void MBDataColumnSet::setDoubleValueAtIndex(double value, int32_t row) {
    eachBinary([&](MBBinaryDataColumn& c) { c.setDoubleValueAtIndex(value, row); });
}

void MBDataColumnSet::setDataFromPointerMaskFromPointerLength(const double* data, const char* mask, int64_t length) {
    // Each binary member makes its own copy of the host's buffers during this call, so no storage
    // is shared between columns.
    eachBinary([&](MBBinaryDataColumn& c) { c.setDataFromPointerMaskFromPointerLength(data, mask, length); });
}
