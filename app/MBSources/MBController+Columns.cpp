// The column wrappers: their cache, lookups and the column operations of the controller.
#include "app/DataTable/Columns/AmbrelColumn.h"
#include "app/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/MBSources/Columns/MBDataColumn.h"
#include "app/MBSources/MBController.h"

namespace {
// Starts with a space because it is appended to a method name, as in "numberOfDataColumns Not
// thread safe".
const char* const kOffMain = " Not thread safe, please call this in the main thread.";
}

// Asks the table for the column's shared owner first and gives none when the table has none. The
// wrapper is then looked up by serial number under the lock that sync also takes.
std::shared_ptr<MBDataColumn> MBController::columnFrom(AmbrelColumn* column) {
    if (!column) return nullptr;
    DataDocumentTable& table = data_->dataTable();
    auto shared = table.sharedColumn(column);
    if (!shared) return nullptr;
    const int64_t key = column->columnSerialNumber();
    std::lock_guard<std::mutex> guard(accessLock_);
    auto& slot = columnsThatHaveBeenCreated_[key];
    // Fills a new slot, and replaces a wrapper that does not wrap this column although its number
    // is the same; otherwise callers share the cached one.
    if (!slot || !slot->wraps(column)) slot = MBDataColumn::withControllerColumn(shared);
    return slot;
}

void MBController::removedDataColumn(const AmbrelColumn* column) {
    if (!column) return;
    // A wrapper under the same key for another column is left alone.
    auto wrapper = takeCached(columnsThatHaveBeenCreated_, [column](MBDataColumn& w) { return w.wraps(column); });
    // Runs after takeCached has released the lock. A host that still holds the wrapper finds it
    // detached.
    if (wrapper) wrapper->removedMBController();
}

size_t MBController::cachedColumnCount() {
    std::lock_guard<std::mutex> guard(accessLock_);
    return columnsThatHaveBeenCreated_.size();
}

int64_t MBController::numberOfDataColumns() {
    if (!runningInMainThread()) {
        errorMessage(std::string("numberOfDataColumns") + kOffMain);
        return 0;
    }
    return data_->dataTable().numberOfColumns();
}

std::shared_ptr<MBDataColumn> MBController::dataColumnAtIndex(int64_t index) {
    if (!runningInMainThread()) {
        errorMessage(std::string("dataColumnAtIndex:") + kOffMain);
        return nullptr;
    }
    // With 3 columns, 0 to 2 are valid; 3 or -1 gives none without a report.
    if (index < 0 || index >= data_->dataTable().numberOfColumns()) return nullptr;
    return columnFrom(data_->dataTable().entryAt(index));
}

std::shared_ptr<MBDataColumn> MBController::columnWithName(const std::string& name) {
    if (!runningInMainThread()) {
        errorMessage(std::string("columnWithName:") + kOffMain);
        return nullptr;
    }
    return columnFrom(data_->dataTable().columnWithName(name));
}

void MBController::removeDataColumn(const std::shared_ptr<MBDataColumn>& wrapper) {
    if (!wrapper) return;
    lists_.performOrRecord(shared_from_this(), [wrapper](MBController& self) {
        auto column = wrapper->column();
        if (!column) return;
        DataDocumentTable& table = self.data_->dataTable();
        // The position is looked up when the call runs, not when it is recorded, since removals
        // replayed before it can shift the columns. A column already gone was skipped above.
        const int64_t at = table.indexOfColumn(column.get());
        if (at != AmbrelColumn::kNotFound) table.removeColumnNumber(at);
    });
}
