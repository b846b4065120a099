/*
 * Gives a host its access to table columns: reads of names, rows and values need the main thread,
 * while changes go to performOrRecord as closures that look the column up when they run. The
 * column is held weakly, so once it has gone, reads give an empty result and changes do nothing.
 * Replacing the row texts follows a fixed order: undo step, preparation, filling, serial number,
 * clients. Undo puts rows back into the same column after registering its own reverse step. A
 * column set repeats a change on its members, with number changes going only to binary ones.
 */
#include "app/Services/MBSources/Columns/MBDataColumn.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/Columns/KRRecreateDataColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Services/MBSources/Actions/MBEntrySettings.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"
#include "app/Services/MBSources/Columns/MBDataColumnKinds.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

namespace {

// Begins with a blank because it is joined directly to an operation name: "name:" becomes "name:
// Can not be called from outside the main thread."
const char* const kOffMain = " Can not be called from outside the main thread.";

// The checks both copies share, in their order; false (reported) when one fails.
bool mayCopy(const char* operation, AmbrelColumn& column, int32_t length, const VQArrayContainer* stored,
             const char* internalError) {
    const std::string op = operation;
    if (length < 0) {
        MBErrorChannel::errorMessage(op + " negative length");
        return false;
    }
    // A length equal to the number of rows is allowed: with 10 rows, 10 passes and 11 is refused.
    if (length > column.howManyEntries()) {
        MBErrorChannel::errorMessage(op + " len > numberOfRows");
        return false;
    }
    // This has to come before the test of the stored array. copyOut passes null for a text column,
    // which would otherwise be reported as an internal error.
    if (column.isStringColumn()) {
        MBErrorChannel::errorMessage(op + " This is a text column");
        return false;
    }
    // The stored array is measured by itself, because its length need not match the row count.
    // This is what keeps the later copy inside the array. The message is complete as passed in, so
    // the operation is not put in front.
    if (!stored || stored->length() < length) {
        MBErrorChannel::errorMessage(internalError);
        return false;
    }
    return true;
}

}  // namespace

namespace {

using ColumnWrapperMaker = std::shared_ptr<MBDataColumn> (*)(const std::shared_ptr<AmbrelColumn>&);

// Each instance has the same plain function type, which lets one map hold the makers of different
// wrapper classes.
template <class T>
std::shared_ptr<MBDataColumn> makeColumnWrapper(const std::shared_ptr<AmbrelColumn>& column) {
    return std::make_shared<T>(column);
}

// The wrapper classes by the column types that select them.
const std::map<std::string, ColumnWrapperMaker>& columnWrapperClasses() {
    // Built on the first call and shared afterwards. The keys must equal the text of the column's
    // type() exactly, including case.
    static const std::map<std::string, ColumnWrapperMaker> table{
        {"Ascii", &makeColumnWrapper<MBStandardDataColumn>},
        {"String", &makeColumnWrapper<MBStringDataColumn>},
        {"Date", &makeColumnWrapper<MBDateDataColumn>},
        {"Expression", &makeColumnWrapper<MBExpressionDataColumn>},
        {"Binary", &makeColumnWrapper<MBBinaryDataColumn>},
    };
    return table;
}

}  // namespace

// A type missing from the table still gets a plain MBDataColumn, so null comes back only for a
// null column. Each call makes a new wrapper, so two wrappers of one column are different objects;
// use wraps to compare by column.
std::shared_ptr<MBDataColumn> MBDataColumn::withControllerColumn(const std::shared_ptr<AmbrelColumn>& column) {
    if (!column) return nullptr;
    const auto& table = columnWrapperClasses();
    auto it = table.find(column->type());
    return it == table.end() ? std::make_shared<MBDataColumn>(column) : it->second(column);
}

bool MBDataColumn::wraps(const AmbrelColumn* column) const {
    auto held = column_.lock();
    // The test of held comes first so that a detached wrapper does not match a null argument.
    return held && held.get() == column;
}

int64_t MBDataColumn::numberOfRows() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage(std::string("numberOfRows:") + kOffMain);
        return 0;
    }
    auto c = column();
    return c ? c->howManyEntries() : 0;
}

std::string MBDataColumn::name() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage(std::string("name:") + kOffMain);
        return {};
    }
    auto c = column();
    // A column without a name and a detached wrapper both give an empty text.
    return c ? c->name().value_or(std::string()) : std::string();
}

namespace {

// The copy out both buffers share: the checks in their order, then exactly `length` elements.
template <class T, class Stored, class Data>
bool copyOut(const std::shared_ptr<AmbrelColumn>& column, const char* operation, const char* internalError, T* buffer,
             int32_t length, Stored stored, Data data) {
    // Zero elements count as success before anything else is looked at, so this holds for a
    // detached wrapper and a null buffer as well.
    if (length == 0) return true;
    if (!column) return false;
    // The array is fetched only for a positive length on a column that is not text. In the other
    // cases null is passed on, and mayCopy refuses on the length or the text column before it gets
    // to the array.
    const auto array = length > 0 && !column->isStringColumn() ? stored(*column) : nullptr;
    if (!mayCopy(operation, *column, length, array.get(), internalError)) return false;
    // mayCopy has made sure that the array holds at least this many elements. The caller's buffer
    // must have room for them too: 3 numbers take 24 bytes, 3 mask entries take 3.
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

std::vector<std::string> MBDataColumn::entryNames() const {
    auto c = column();
    if (!c) return {};
    std::vector<std::string> names = c->objectNames();
    // Sorted so that the order does not depend on how the column keeps its entries; description
    // relies on this for its listing.
    std::sort(names.begin(), names.end());
    return names;
}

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
    // Rows count from 0, so with 10 rows the last valid one is 9. A row outside gives no text and
    // no message, which differs from a row whose text is empty.
    if (!c || row < 0 || row >= c->howManyEntries()) return std::nullopt;
    return c->stringVersionForRow(row);
}

std::optional<double> MBDataColumn::valueAtRow(int64_t row) {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage(std::string("valueAtRow:") + kOffMain);
        return std::nullopt;
    }
    auto c = column();
    if (!c || row < 0 || row >= c->howManyEntries()) return std::nullopt;
    return c->valueAtRow(row);
}

std::optional<std::vector<std::string>> MBDataColumn::stringList() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage(std::string("stringList:") + kOffMain);
        return std::nullopt;
    }
    auto c = column();
    return c ? c->stringVersionForRows() : std::nullopt;
}

void MBDataColumn::setStringAtIndex(const std::string& text, int64_t row) {
    performOrRecord(shared_from_this(), [text, row](MBDataColumn& self) {
        auto c = self.column();
        // A column that may not be modified and a negative row are passed over without a message.
        // There is no upper limit here; a row past the end is left to the column to deal with.
        if (!c || !c->canBeModified() || row < 0) return;
        KRColSetStringStruct edit;
        edit.string = text;
        edit.row = row;
        c->setStringFromStructure(edit);
        // The serial number is updated before the clients are told, so a client that compares it
        // sees the new one. The other row changes here keep this order.
        c->updateSerialNumber();
        if (c->hasClients()) c->thisControllerChanged();
    });
}

void MBDataColumn::removeRowRange(int64_t location, int64_t length) {
    performOrRecord(shared_from_this(), [location, length](MBDataColumn& self) {
        auto c = self.column();
        if (!c || location < 0 || length <= 0) return;
        // The end is cut to the rows that exist: in a column of 10 rows, location 8 and length 5
        // give min(10, 13) = 10, so rows 8 and 9 are removed. A location at or past the end gives
        // an empty set, and the column is then not touched.
        const int64_t end = std::min(c->howManyEntries(), location + length);
        KRIndexSet rows;
        for (int64_t r = location; r < end; ++r) rows.push_back(r);
        if (!rows.empty()) c->removeRowNumbers(rows);
    });
}

namespace {

// The column takes back the rows of the record, in place: a host's wrapper
// keeps the very column it holds (putting a new column in its place would
// leave the wrapper changing a column that is no longer in the table).
void restoreRows(AmbrelColumn& column, const KRRecreateDataColumn& rows, int64_t n) {
    // Prepared even for 0 rows, since that is how an empty state is restored. With 3 rows the
    // index set is 0, 1, 2, so each recorded row goes back to its old position.
    column.prepareForInput(n);
    if (n > 0) {
        KRIndexSet all(static_cast<size_t>(n));
        for (int64_t i = 0; i < n; ++i) all[size_t(i)] = i;
        column.addRowIndicesWithDataFrom(all, rows);
    }
    column.updateSerialNumber();
    if (column.hasClients()) column.thisControllerChanged();
}

// One step that restores the rows; while it runs it registers the step back (redo).
void registerRowsRestore(const std::shared_ptr<AmbrelColumn>& column, platform::UndoManager& undo) {
    KRRecreateDataColumn::Ptr snapshot = column->toRecreateColumnForDrag(false);
    if (!snapshot) return;
    // The step keeps a disconnected copy of the rows as they are now, together with their count,
    // because the column goes on changing before the undo is run.
    KRRecreateDataColumn::Ptr rows = snapshot->disconnectedCopy();
    const int64_t n = column->howManyEntries();
    // Held weakly so that the undo step does not keep a removed column alive. If the column has
    // gone, the step does nothing and registers no redo.
    std::weak_ptr<AmbrelColumn> weak = column;
    undo.registerUndoWithTarget(column.get(), [weak, rows, n, &undo] {
        auto c = weak.lock();
        if (!c) return;
        // The reverse step must be registered first, while the column still holds the rows about
        // to be replaced. If 5 rows were emptied, undo first records the 0 rows for redo and then
        // restores the 5; the other way round, redo would bring back the same 5.
        registerRowsRestore(c, undo);
        restoreRows(*c, *rows, n);
    });
}

}  // namespace

// Used inside changes that are already running, so it makes no thread test of its own. A column
// without a document, or a document without an undo manager, gets no undo step, and the change
// itself still goes ahead.
void MBDataColumn::recordUndoOfCurrentState() {
    auto c = column();
    KRDocumentLink* document = c ? c->document() : nullptr;
    platform::UndoManager* undo = document ? document->documentUndoManager() : nullptr;
    if (undo) registerRowsRestore(c, *undo);
}

void MBDataColumn::recordUndoWithCurrentState() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage(std::string("recordUndoWithCurrentState:") + kOffMain);
        return;
    }
    recordUndoOfCurrentState();
}

void MBDataColumn::emptyTheColumnWithUndo(bool recordUndo) {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("Can not call emptyTheColumnWithUnto: from a second thread");
        return;
    }
    // An empty list prepares the column for 0 rows and adds none. The undo step is taken by the
    // called method, so it must not be taken here as well.
    setDataFromArrayRecordUndo({}, recordUndo);
}

namespace {

// A number's plain text: the shortest digits that read back to it, with a
// decimal point whatever the locale.
std::string plainNumberText(double value) {
    // The shortest form of a double needs at most 24 characters, as in -2.2250738585072014e-308,
    // so 40 are enough. to_chars writes no closing zero, which is why the text is built from its
    // start and end.
    char text[40];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// A value as a row text: a text as it is, a number as its plain digits,
// anything else as it describes itself (a date "2024-05-01 12:00:00 +0000").
std::string rowTextOfValue(const platform::PropertyList& value) {
    if (value.isString()) return value.asString();
    if (value.isUnsignedInteger()) return std::to_string(value.asUnsigned());
    if (value.isInteger()) return std::to_string(value.asInteger());
    if (value.isBoolean()) return value.asBool() ? "1" : "0";
    if (value.isReal()) return plainNumberText(value.asReal());
    if (value.isDate()) {
        // Rounded down, because a plain cast would round times before 1970 towards zero. A value
        // of -0.5 becomes -1 and shows 1969-12-31 23:59:59; the cast alone would give 0 and show
        // the next day.
        const std::time_t seconds = std::time_t(std::floor(value.asUnixTime()));
        std::tm utc{};
        // Broken down in UTC, which is what makes the fixed "+0000" in the pattern true whatever
        // the local time zone is.
        gmtime_r(&seconds, &utc);
        char text[40];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S +0000", &utc);
        return text;
    }
    if (value.isData()) {
        std::string text = "<";
        // Room for two hex digits and the closing zero. The bytes 10 and 255 give "<0aff>"; the
        // leading zero keeps each byte at two digits.
        char hex[4];
        for (uint8_t byte : value.asData()) {
            std::snprintf(hex, sizeof hex, "%02x", unsigned(byte));
            text += hex;
        }
        return text + ">";
    }
    if (value.isArray()) {
        std::string text = "(";
        // The method calls itself for each item, so nested lists and dictionaries are written out
        // in full. The comma is left out before the first item: the number 1 and the text "a" give
        // "(1, a)".
        for (size_t i = 0; i < value.size(); ++i) text += (i ? ", " : "") + rowTextOfValue(*value.at(i));
        return text + ")";
    }
    if (value.isDictionary()) {
        std::string text = "{";
        // Each pair closes with a semicolon and a blank, the last one too, so a single key a with
        // the value 1 gives "{a = 1; }".
        for (const auto& [key, item] : value.entries()) text += key + " = " + rowTextOfValue(item) + "; ";
        return text + "}";
    }
    // A value of none of these kinds becomes an empty text instead of being dropped, so the values
    // after it keep their row numbers.
    return std::string();
}

}  // namespace

void MBDataColumn::setDataFromValuesRecordUndo(const platform::PropertyList::Array& values, bool recordUndo) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    // One text for each value, so the position in the list is the row. The conversion is done on
    // the calling thread, before the change is handed on or recorded.
    for (const platform::PropertyList& value : values) texts.push_back(rowTextOfValue(value));
    setDataFromArrayRecordUndo(texts, recordUndo);
}

void MBDataColumn::setDataFromArrayRecordUndo(const std::vector<std::string>& texts, bool recordUndo) {
    performOrRecord(shared_from_this(), [texts, recordUndo](MBDataColumn& self) {
        auto c = self.column();
        if (!c) return;
        // Must come before prepareForInput, or the undo step would keep a column that is already
        // being refilled.
        if (recordUndo) self.recordUndoOfCurrentState();
        c->prepareForInput(int64_t(texts.size()));
        if (!texts.empty()) {
            KRIndexSet rows(texts.size());
            // Numbers the rows from 0 in step with the texts, so text i goes to row i and both
            // lists have the same length.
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
        // The list and index form exists only in the text column class, so other columns are
        // refused with a message and stay unchanged. No undo step is taken in this method.
        auto* texts = dynamic_cast<KRDataColumnString*>(c.get());
        if (!texts) return MBErrorChannel::errorMessage("setStringList:index: Only works for text columns");
        VQIntArrayContainer::Ptr rows = VQIntArrayContainer::createArrayOfLength(int64_t(index.size()));
        // The index is put into a container of the same length, one number for each row. With an
        // empty index the copy is skipped and the empty container is still passed on.
        if (!index.empty()) std::copy(index.begin(), index.end(), rows->mutableIntPointer());
        texts->replaceStringsFromUniqueIndex(list, rows);
        c->updateSerialNumber();
        if (c->hasClients()) c->thisControllerChanged();
    });
}

void MBDataColumn::setColumnName(const std::string& text) {
    performOrRecord(shared_from_this(), [text](MBDataColumn& self) {
        if (auto c = self.column()) c->setName(text);
    });
}

void MBBinaryDataColumn::setDataFromPointerMaskFromPointerLengthRecordUndo(const double* data, const char* mask,
                                                                           int64_t length, bool recordUndo) {
    // A negative length ends the call silently, whereas missing data with a positive length is
    // reported. Length 0 is valid even with null data and overwrites the column with empty arrays.
    if (length < 0) return;
    if (!data && length > 0) {
        MBErrorChannel::errorMessage("[MBDataColumn setDataFromPointer:...] Data pointer is NULL.");
        return;
    }
    // Copied now, exactly `length` of each: the host's buffers are its own again once this returns.
    auto numbers = krcol::makeNumbers(length);
    // The mask starts at 1, so without a mask from the host every row counts as included. A given
    // mask replaces all of these entries.
    auto included = krcol::makeMask(length, 1);
    if (length > 0) {
        std::memcpy(numbers->mutableDoublePointer(), data, size_t(length) * sizeof(double));
        if (mask) std::memcpy(included->mutableCharPointer(), mask, size_t(length));
    }
    // Off the main thread the undo step is taken when the change is replayed, just before it.
    auto me = std::static_pointer_cast<MBBinaryDataColumn>(shared_from_this());
    performOrRecord(me, [numbers, included, recordUndo](MBBinaryDataColumn& self) {
        auto c = std::dynamic_pointer_cast<KRDataColumnBinary>(self.column());
        if (!c) return;
        // Taken just before the overwrite, while the column still has its old numbers and mask.
        if (recordUndo) self.recordUndoOfCurrentState();
        c->overwriteDataMask(numbers, included);
    });
}

void MBBinaryDataColumn::appendValuesFromPointerLength(const double* data, int32_t length) {
    // Nothing to append is not an error, so a null pointer or a length of 0 or less ends the call
    // without a message.
    if (length <= 0 || !data) return;
    auto numbers = krcol::makeNumbers(length);
    // Copied before the change is handed on, so the closure does not depend on the caller's
    // memory. The array is shared with the closure and lives as long as it does.
    std::memcpy(numbers->mutableDoublePointer(), data, size_t(length) * sizeof(double));
    performOrRecord(shared_from_this(), [numbers](MBDataColumn& self) {
        if (auto c = std::dynamic_pointer_cast<KRDataColumnBinary>(self.column())) c->appendDataToEnd(numbers.get());
    });
}

void MBBinaryDataColumn::appendValue(double value) {
    // Off the main thread the value goes through the recording path as an array of one. Passing
    // the address of the parameter works because the number is copied before that call returns.
    if (!runningInMainThread()) return appendValuesFromPointerLength(&value, 1);
    // Rows count from 0, so the count is the row just past the last one: with 4 rows the value is
    // written to row 4.
    if (auto c = std::dynamic_pointer_cast<KRDataColumnBinary>(column())) c->setDoubleValueAtRow(value, c->count());
}

void MBBinaryDataColumn::setDoubleValueAtIndex(double value, int32_t row) {
    performOrRecord(shared_from_this(), [value, row](MBDataColumn& self) {
        auto c = std::dynamic_pointer_cast<KRDataColumnBinary>(self.column());
        if (!c) return;
        // Tested when the change runs and after the column lookup, so a negative row on a detached
        // wrapper gives no message. A row past the end is passed to the column as it is.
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
    // A null wrapper or one already in the set is ignored. Equality is that of the wrapper object,
    // so two wrappers of the same column count as two.
    if (!column || std::find(columns_.begin(), columns_.end(), column) != columns_.end()) return;
    // The first column fixes the type for the whole set: after one of type "Binary", one of type
    // "Date" is refused with a message.
    if (!columns_.empty() && column->type() != columns_.front()->type())
        return MBErrorChannel::errorMessage("addColumn: all the columns have to have the same type");
    columns_.push_back(column);
}

std::vector<std::shared_ptr<MBDataColumn>> MBDataColumnSet::allColumns() {
    // Wrappers whose column has gone are dropped from the set itself, not just from the result, so
    // reading the list also tidies it. The caller gets a copy and can change it without affecting
    // the set.
    std::erase_if(columns_, [](const std::shared_ptr<MBDataColumn>& c) { return !c->column(); });
    return columns_;
}

std::string MBDataColumnSet::description() {
    // Counted through allColumns so that columns that have gone are dropped first and not
    // included.
    const size_t n = allColumns().size();
    return n == 0 ? "No columns" : n == 1 ? "1 column" : std::to_string(n) + " columns";
}

void MBDataColumnSet::setColumnName(const std::string& name) {
    // The set's changes go through the stored list without dropping detached wrappers first. That
    // does no harm, because each wrapper's change looks for its column and does nothing without
    // one.
    for (auto& c : columns_) c->setColumnName(name);
}

void MBDataColumnSet::setStringAtIndex(const std::string& text, int64_t row) {
    for (auto& c : columns_) c->setStringAtIndex(text, row);
}

void MBDataColumnSet::setDataFromArrayRecordUndo(const std::vector<std::string>& texts, bool recordUndo) {
    // Each column takes its own undo step, so a set of three columns in a document with an undo
    // manager registers three.
    for (auto& c : columns_) c->setDataFromArrayRecordUndo(texts, recordUndo);
}

template <class F>
void MBDataColumnSet::eachBinary(F work) {
    // Wrappers of another class are skipped without a message, so a number change on a set of text
    // columns has no effect.
    for (auto& c : columns_)
        if (auto* binary = dynamic_cast<MBBinaryDataColumn*>(c.get())) work(*binary);
}

void MBDataColumnSet::setDoubleValueAtIndex(double value, int32_t row) {
    eachBinary([&](MBBinaryDataColumn& c) { c.setDoubleValueAtIndex(value, row); });
}

void MBDataColumnSet::setDoubleValueAtIndexSet(double value, const std::vector<int64_t>& rows) {
    eachBinary([&](MBBinaryDataColumn& c) { c.setDoubleValueAtIndexSet(value, rows); });
}

void MBDataColumnSet::setDataFromPointerMaskFromPointerLengthRecordUndo(const double* data, const char* mask,
                                                                        int64_t length, bool recordUndo) {
    // Every column copies the host's buffers for itself, so the columns do not share arrays
    // afterwards, and the buffers need to last only until this call returns.
    eachBinary([&](MBBinaryDataColumn& c) { c.setDataFromPointerMaskFromPointerLengthRecordUndo(data, mask, length, recordUndo); });
}
