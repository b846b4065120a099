// The column wrappers: their cache, lookups and the column operations of the controller.
#include "app/Model/Columns/AmbrelColumn.h"
#include <algorithm>
#include <iterator>

#include "app/Model/Columns/Computed/KRDataColumnExpression.h"
#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/DataDocumentTableSupport.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Services/MBSources/Columns/MBDataColumn.h"
#include "app/Services/MBSources/MBController.h"

namespace {
// Appended directly to a method name, hence the leading blank.
const char* const kOffMain = " Not thread safe, please call this in the main thread.";
}

// Gives the one cached wrapper of a column, keyed by its serial number, so repeated lookups return
// the same object while it stays cached. A null column, or one for which the table has no shared
// owner, gives null and leaves the cache untouched.
std::shared_ptr<MBDataColumn> MBController::columnFrom(AmbrelColumn* column) {
    if (!column) return nullptr;
    DataDocumentTable& table = data_->dataTable();
    auto shared = table.sharedColumn(column);
    if (!shared) return nullptr;
    const int64_t key = column->columnSerialNumber();
    // The lock covers both the lookup and the filling of the slot, so two threads asking for the
    // same new column cannot each store a wrapper. The returned pointer is copied before the guard
    // is released.
    std::lock_guard<std::mutex> guard(accessLock_);
    // The index operator creates an empty slot for an unknown key. A filled slot is still checked
    // with wraps, because a wrapper for a different column may be stored under the same serial
    // number; it is then replaced.
    auto& slot = columnsThatHaveBeenCreated_[key];
    if (!slot || !slot->wraps(column)) slot = MBDataColumn::withControllerColumn(shared);
    return slot;
}

// The counterpart of columnFrom: the wrapper is first taken out of the cache and only then told
// that its controller is gone. The match is by column, not by key alone.
void MBController::removedDataColumn(const AmbrelColumn* column) {
    if (!column) return;
    // A wrapper under the same key for another column is left alone.
    auto wrapper = takeCached(columnsThatHaveBeenCreated_, [column](MBDataColumn& w) { return w.wraps(column); });
    if (wrapper) wrapper->removedMBController();
}

size_t MBController::cachedColumnCount() {
    std::lock_guard<std::mutex> guard(accessLock_);
    return columnsThatHaveBeenCreated_.size();
}

// The result has one entry per table column, in table order and including column 0. An entry that
// columnFrom turns down stays in the list as null, so a position here is also the index for
// dataColumnAtIndex.
std::vector<std::shared_ptr<MBDataColumn>> MBController::dataColumns() {
    std::vector<std::shared_ptr<MBDataColumn>> wrappers;
    DataDocumentTable& table = data_->dataTable();
    for (int64_t at = 0; at < table.numberOfColumns(); ++at) wrappers.push_back(columnFrom(table.entryAt(at)));
    return wrappers;
}

// Off the main thread the answer is 0 together with a message, so a caller there cannot tell a
// refusal from an empty table by the number alone.
int64_t MBController::numberOfDataColumns() {
    if (!runningInMainThread()) {
        errorMessage(std::string("numberOfDataColumns") + kOffMain);
        return 0;
    }
    return data_->dataTable().numberOfColumns();
}

// Valid indexes run from 0 to the number of columns minus 1. Index 0 can be read here, although
// moveDataColumnToIndex and removeDataColumnsAtIndexes refuse it.
std::shared_ptr<MBDataColumn> MBController::dataColumnAtIndex(int64_t index) {
    if (!runningInMainThread()) {
        errorMessage(std::string("dataColumnAtIndex:") + kOffMain);
        return nullptr;
    }
    if (index < 0 || index >= data_->dataTable().numberOfColumns()) {
        errorMessage("dataColumnAtIndex:" + std::to_string(index) + " Index out of range");
        return nullptr;
    }
    return columnFrom(data_->dataTable().entryAt(index));
}

// A null type lets a column of any kind match.
std::shared_ptr<MBDataColumn> MBController::columnWithName(const std::string& name) {
    return columnWithNameOfType(name, nullptr, "columnWithName:@\"" + name + "\"" + kOffMain);
}

// The search behind all the lookups by name. It walks the table from the front and returns the
// first match, so with duplicate names the leftmost column wins. The caller builds the refusal
// text in advance, which lets the message carry the name of the method that was called. Finding
// nothing gives null without a message.
std::shared_ptr<MBDataColumn> MBController::columnWithNameOfType(const std::string& name, const char* type,
                                                                 const std::string& refusal) {
    if (!runningInMainThread()) {
        errorMessage(refusal);
        return nullptr;
    }
    DataDocumentTable& table = data_->dataTable();
    for (int64_t at = 0; at < table.numberOfColumns(); ++at) {
        AmbrelColumn* column = table.entryAt(at);
        // The name is optional: a column without one matches no name, not even an empty string.
        // The type is compared only when the caller gave one.
        if (column && column->name() == name && (!type || column->type() == type)) return columnFrom(column);
    }
    return nullptr;
}

// A standard column is one whose type is "Ascii".
std::shared_ptr<MBDataColumn> MBController::standardColumnWithName(const std::string& name) {
    return columnWithNameOfType(name, "Ascii", "standardColumnWithName:@\"" + name + "\"" + kOffMain);
}

std::shared_ptr<MBDataColumn> MBController::stringColumnWithName(const std::string& name) {
    return columnWithNameOfType(name, "String", "findStringColumnWithName:@\"" + name + "\"" + kOffMain);
}

// Still works, but reports its replacement on each call before passing the name on.
std::shared_ptr<MBDataColumn> MBController::findStringColumnWithName(const std::string& name) {
    errorMessage("findStringColumnWithName: obsolete, use stringColumnWithName: instead");
    return stringColumnWithName(name);
}

std::shared_ptr<MBDataColumn> MBController::findBinaryColumnWithName(const std::string& name) {
    errorMessage("findBinaryColumnWithName: obsolete, use binaryColumnWithName: instead");
    return binaryColumnWithName(name);
}

// Like the other methods that hand work to performOrRecord, this needs a controller owned by a
// shared pointer, since shared_from_this throws otherwise. The action receives the controller as
// an argument and captures no bare pointer to it.
void MBController::recomputeExpressionsNow() {
    lists_.performOrRecord(shared_from_this(), [](MBController& self) {
        // Nothing when no recomputation is pending.
        self.data_->dataTable().performUpdateColumnExpressions();
    });
}

std::shared_ptr<MBDataColumn> MBController::dateColumnWithName(const std::string& name) {
    return columnWithNameOfType(name, "Date", "dateColumnWithName:@\"" + name + "\"" + kOffMain);
}

std::shared_ptr<MBDataColumn> MBController::binaryColumnWithName(const std::string& name) {
    return columnWithNameOfType(name, "Binary", "binaryColumnWithName:@\"" + name +
                                                    "\" Not thread safe, please call this in the main thread and "
                                                    "then access the binary column from the thread.");
}

std::shared_ptr<MBDataColumn> MBController::expressionColumnWithName(const std::string& name) {
    return columnWithNameOfType(name, "Expression", "expressionColumnWithName:@\"" + name +
                                                        "\" Not thread safe, please call this in the main thread and "
                                                        "then access the binary column from the thread.");
}

// Creates a column of the given type, appends it to the table and returns its wrapper. The thread
// and the type are checked before anything is created, so a refused call leaves the document
// unchanged. It opens no undo stream itself; addInUndoStream and
// addExpressionColumnWithNameExpression put one around it.
std::shared_ptr<MBDataColumn> MBController::addDataColumnWithNameType(const std::string& name, const std::string& type) {
    if (!runningInMainThread()) {
        errorMessage("add****ColumnWithName: Can only call this on the main thread");
        return nullptr;
    }
    // The comparison is exact, so "ascii" is refused. "String Expression" is accepted here but has
    // no add method of its own among those below.
    static const char* const types[] = {"Ascii", "Expression", "Date", "String", "Binary", "String Expression"};
    if (std::find(std::begin(types), std::end(types), type) == std::end(types)) {
        errorMessage("addDataColumnWithType:@\"" + type + "\" type not supported");
        return nullptr;
    }
    std::shared_ptr<AmbrelColumn> column = KRColumnRegistry::shared().create(type, data_.get(), true);
    if (!column) return nullptr;
    // The name is set before the column joins the table, so the recorded append already concerns a
    // named column.
    column->setName(name);
    data_->dataTable().appendColumnRecordUndo(column, true);
    return columnFrom(column.get());
}

// The stream is ended before the result is looked at, so start and end stay paired even when no
// column was added and null is returned.
std::shared_ptr<MBDataColumn> MBController::addInUndoStream(const std::string& name, const std::string& type) {
    startingAnUndoStream();
    auto wrapper = addDataColumnWithNameType(name, type);
    endingAnUndoStream();
    return wrapper;
}

std::shared_ptr<MBDataColumn> MBController::addStandardColumnWithName(const std::string& name) {
    return addInUndoStream(name, "Ascii");
}
std::shared_ptr<MBDataColumn> MBController::addStringColumnWithName(const std::string& name) {
    return addInUndoStream(name, "String");
}
std::shared_ptr<MBDataColumn> MBController::addDateColumnWithName(const std::string& name) {
    return addInUndoStream(name, "Date");
}
std::shared_ptr<MBDataColumn> MBController::addBinaryColumnWithName(const std::string& name) {
    return addInUndoStream(name, "Binary");
}

// The new column and its expression are recorded within the same undo stream. If the column could
// not be added, the cast is skipped and the stream is still ended before null is returned.
std::shared_ptr<MBDataColumn> MBController::addExpressionColumnWithNameExpression(const std::string& name,
                                                                                  const std::string& expression) {
    startingAnUndoStream();
    auto wrapper = addDataColumnWithNameType(name, "Expression");
    if (auto* column = wrapper ? dynamic_cast<KRDataColumnExpression*>(wrapper->column().get()) : nullptr)
        column->setExpressionStringRecordUndo(expression, true);
    endingAnUndoStream();
    return wrapper;
}

// Copies by way of a property list: the column describes itself, a new column is built from that
// description, and the copy is appended at the end of the table with undo. The wrapper returned
// belongs to the copy; the original stays where it was.
std::shared_ptr<MBDataColumn> MBController::addDataColumnByCopying(const std::shared_ptr<MBDataColumn>& wrapper) {
    if (!wrapper) return nullptr;
    if (!runningInMainThread()) {
        errorMessage("addDataColumnByCopying: Can only call this from the main thread");
        return nullptr;
    }
    // Held as a shared pointer for the whole method, so the column stays alive while its
    // description is read.
    auto column = wrapper->column();
    if (column && column->isRowNumberColumn()) {
        errorMessage("addDataColumnByCopying: Can not copy the row number column.");
        return nullptr;
    }
    if (!column) {
        errorMessage("addDataColumnByCopying: Empty column");
        return nullptr;
    }
    // The record a dragged column is recreated from, with all its rows.
    std::shared_ptr<AmbrelColumn> copy =
        datatable::columnFromSnapshot(column->propertyListForList(platform::PropertyList::boolean(false)), data_.get());
    if (!copy) return nullptr;
    data_->dataTable().appendColumnRecordUndo(copy, true);
    return columnFrom(copy.get());
}

// Null wrappers and wrappers without a column are left out; the rest keep the order in which they
// were given.
void MBController::copyColumns(const std::vector<std::shared_ptr<MBDataColumn>>& wrappers) {
    std::vector<AmbrelColumn*> columns;
    // The clipboard call takes bare pointers, so this list holds an owner for each of them until
    // the call has returned.
    std::vector<std::shared_ptr<AmbrelColumn>> held;
    for (const auto& wrapper : wrappers)
        if (auto column = wrapper ? wrapper->column() : nullptr) {
            // The bare pointer has to be read before the next line, which moves the owner away and
            // leaves column empty.
            columns.push_back(column.get());
            held.push_back(std::move(column));
        }
    DataDocumentTable::copyColumnsToClipboardWhichRows(columns, std::nullopt);
}

// Only the null wrapper is checked at once. The other checks sit inside the action, because they
// must hold for the table as it is when the action runs. With 4 columns the indexes 1 to 3 are
// accepted, while 0 and 4 are refused.
void MBController::moveDataColumnToIndex(const std::shared_ptr<MBDataColumn>& wrapper, int64_t index) {
    if (!wrapper) return;
    // Wrapper and index are captured by value, so the action stays valid if it runs after this
    // method has returned.
    lists_.performOrRecord(shared_from_this(), [wrapper, index](MBController& self) {
        if (index < 1) return errorMessage("moveDataColumn:toIndex: Index needs to be > 0");
        auto column = wrapper->column();
        if (!column) return errorMessage("moveDataColumn:toIndex: The column object is empty");
        DataDocumentTable& table = self.data_->dataTable();
        const int64_t at = table.indexOfColumn(column.get());
        if (at == AmbrelColumn::kNotFound)
            return errorMessage("moveDataColumn:toIndex: The data column was not found in this controller");
        if (index >= table.numberOfColumns()) return errorMessage("moveDataColumn:toIndex: Index out of bounds");
        // Leaving here, before the stream is started, keeps a move to the same place from opening
        // an undo stream with nothing in it.
        if (at == index) return;
        self.startingAnUndoStream();
        table.moveColumnFromTo(at, index);
        self.endingAnUndoStream();
    });
}

// The column is tested twice: now, to avoid handing over pointless work, and again inside the
// action, because the wrapper may have lost its column by then.
void MBController::removeDataColumn(const std::shared_ptr<MBDataColumn>& wrapper) {
    if (!wrapper || !wrapper->column()) return;
    lists_.performOrRecord(shared_from_this(), [wrapper](MBController& self) {
        auto column = wrapper->column();
        if (!column) return;
        DataDocumentTable& table = self.data_->dataTable();
        const int64_t at = table.indexOfColumn(column.get());
        if (at == AmbrelColumn::kNotFound)
            return errorMessage("removeDataColumn: The data column was not found in this controller");
        self.startingAnUndoStream();
        table.removeColumnNumber(at);
        self.endingAnUndoStream();
    });
}

// All or nothing: one index outside the range refuses the whole set. With 5 columns {1, 4} is
// removed, while {0, 2} and {2, 5} change nothing. An empty set is also reported as out of range.
void MBController::removeDataColumnsAtIndexes(const std::set<int64_t>& indexes) {
    lists_.performOrRecord(shared_from_this(), [indexes](MBController& self) {
        DataDocumentTable& table = self.data_->dataTable();
        // The set is sorted, so testing its first and last elements covers those in between. The
        // test for an empty set must come first, as begin and rbegin may not be dereferenced
        // without an element.
        if (indexes.empty() || *indexes.begin() <= 0 || *indexes.rbegin() >= table.numberOfColumns())
            return errorMessage("removeDataColumnsAtIndexes: One or more index outside the range");
        self.startingAnUndoStream();
        table.removeColumns(DataDocumentTable::IndexSet(indexes.begin(), indexes.end()));
        self.endingAnUndoStream();
    });
}
