// Adding, removing, moving and replacing columns. Every change registers its
// inverse with the table as target; a removed or replaced column object is
// kept by that step, so undo brings back the very column (identity, settings
// and cells) and whatever referred to it finds it again.
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Model/Columns/Computed/KRDataColumnFromCommand.h"
#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/DataDocumentTableSupport.h"
#include "app/Model/DataTable/KRDataTableGridLink.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Sets the flag while the table changes the list itself, so the list's
// own notices are not answered twice.
class ChangingList {
public:
    // The old value is put back rather than false, so an inner scope that ends does not clear the
    // flag for an outer one.
    explicit ChangingList(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~ChangingList() { flag_ = old_; }

private:
    bool& flag_;
    bool old_;
};
}  // namespace

void DataDocumentTable::attachColumn(AmbrelColumn& column) {
    if (column.document() != document_) column.setDocument(document_);
}

void DataDocumentTable::afterColumnListChanged() {
    // Goes first, so that listeners and the refreshes below do not work from the cached old list.
    clearColumnCache();
    notify(KRDocumentNotice::ColumnsWereReordered, [](KRDocumentListener& l) { l.columnsWereReordered(); });
    syncDataTable();
    updateColumnExpressions();
    // The sync above is only queued; the row count is brought up to date at once for the
    // document's refresh that follows.
    recomputeNumberOfRows();
    if (document_) {
        document_->parameterListChanged();
        document_->updateGraphicWhenPossible();
    }
}

void DataDocumentTable::insertColumnAt(const ColumnPtr& column, int64_t position, bool recordUndo) {
    if (column) insertColumnsAt({column}, position, recordUndo);
}

// Puts the columns in as one block, skipping null entries. The work is done in passes over the
// whole block: all columns are in the list before any connects to the columns it depends on, and
// clients are told last, when the table is consistent again.
void DataDocumentTable::insertColumnsAt(const std::vector<ColumnPtr>& given, int64_t position, bool recordUndo) {
    std::vector<ColumnPtr> columns;
    for (const ColumnPtr& c : given)
        if (c) columns.push_back(c);
    if (columns.empty()) return;
    if (recordUndo) nameNewColumns(columns);
    // Position 0 belongs to the row numbers, so 1 is the lowest place; anything past the end
    // appends.
    position = std::clamp<int64_t>(position, 1, numberOfColumns());
    const int64_t count = int64_t(columns.size());
    for (int64_t i = 0; i < count; ++i) {
        attachColumn(*columns[size_t(i)]);
        ChangingList scope(changingList_);
        columnController_->insertControllerIntoPositionRecordUndo(columns[size_t(i)], position + i, false);
    }
    // Selected positions at or behind the block move along with their columns: two columns put in
    // at 3 turn a selection of 2, 3, 5 into 2, 5, 7.
    for (int64_t& s : selectedColumns_)
        if (s >= position) s += count;
    for (const ColumnPtr& c : columns) c->establishDependencyConnections();
    // Undo runs the steps last to first, so the block is removed from its end and the lower
    // positions still hold when their turn comes.
    if (recordUndo)
        for (int64_t at = position; at < position + count; ++at)
            registerUndo([at](DataDocumentTable& t) { t.removeColumnNumber(at); });
    afterColumnListChanged();
    for (const ColumnPtr& c : columns) c->thisControllerChanged();
}

// A type without an entry serves as its own name.
std::string DataDocumentTable::defaultNameOfKind(const std::string& type) {
    static const std::map<std::string, std::string> names = {
        {"Ascii", "Number"},           {"Binary", "Binary"},           {"String", "Text"},
        {"Date", "Date"},              {"Expression", "Expression"},   {"String Expression", "Text Expression"},
        {"Map Text", "Map"},           {"Number from String", "Number"}, {"From Command", "From Command"},
        {"Plot Action", "Plot Action"}, {"Category Interpolation", "Interpolated"}, {"Masked Column", "Masked"},
        {"Redirected Column", "Redirected"}, {"Database Text", "Text"}, {"Database Date", "Date"},
        {"Database Number", "Number"}, {"Data Object String", "Text"}, {"Data Object Binary", "Binary"},
    };
    const auto it = names.find(type);
    return it == names.end() ? type : it->second;
}

namespace {
// The names the table's columns hold, and the number each base name tries
// next (a wide import numbers its columns in one pass).
struct TakenNames {
    std::set<std::string> taken;
    std::map<std::string, int> next;

    explicit TakenNames(const std::vector<AmbrelColumn*>& columns) {
        for (AmbrelColumn* c : columns) taken.insert(c->name().value_or(""));
    }
    // The base, or the base numbered past the names taken ("Number 2"); taken from now on.
    std::string take(const std::string& base) {
        // With "Number" and "Number 2" taken, the base fails, then 2 fails, and "Number 3" is
        // returned; the counter is left at 4, so the next call for that base need not try the
        // lower numbers again.
        std::string name = base;
        int& n = next.try_emplace(base, 2).first->second;
        while (taken.count(name)) name = base + " " + std::to_string(n++);
        taken.insert(name);
        return name;
    }
};
}  // namespace

// Gives default names to plain columns that came without one. Group starts and ends, the row
// numbers, dividers and text blocks are left as they are.
void DataDocumentTable::nameNewColumns(const std::vector<ColumnPtr>& columns) {
    std::optional<TakenNames> names;  // listed once a column needs a name
    for (const ColumnPtr& c : columns) {
        if (!c || c->collapserType() != 0 || c->isRowNumberColumn() || !c->name().value_or("").empty()) continue;
        const std::string type = c->type();
        if (type == "Divider" || type == "Text Block") continue;
        if (!names) {
            names.emplace(allColumns());
            // The new columns are not in the table yet, so their given names are added by hand;
            // otherwise a default name could repeat one of them.
            for (const ColumnPtr& other : columns)
                if (other) names->taken.insert(other->name().value_or(""));
        }
        // No undo step of its own: undoing the insertion takes the column away together with its
        // name.
        c->setNameRecordUndo(names->take(defaultNameOfKind(type)), false);
    }
}

std::string DataDocumentTable::unusedColumnName(const std::string& base) { return TakenNames(allColumns()).take(base); }

// Puts the source's name in place of the first %s and then makes the result unique. "Log %s" for a
// column "Mass" gives "Log Mass", or "Log Mass 2" if that is taken.
std::string DataDocumentTable::derivedColumnName(const char* pattern, AmbrelColumn& source) {
    std::string own = source.name().value_or("");
    if (own.empty()) own = "untitled";
    std::string name(pattern);
    if (const size_t at = name.find("%s"); at != std::string::npos) name.replace(at, 2, own);
    return unusedColumnName(name);
}

// Takes one column out of the list and returns it, or null if there is none to take. Position 0 is
// refused without a message, other positions out of range with one.
DataDocumentTable::ColumnPtr DataDocumentTable::takeColumnAt(int64_t position, bool recordUndo) {
    if (position <= 0 || position >= numberOfColumns()) {
        if (position != 0) VQMessageCenter::addMessage(std::nullopt);
        return nullptr;
    }
    ColumnPtr column = std::dynamic_pointer_cast<AmbrelColumn>(columnController_->controllers()[size_t(position)]);
    if (!column) return nullptr;
    const std::set<int64_t> positions{position};
    // Sent while the column is still in the list, so the position means the same to the listeners
    // as to the table.
    notify(KRDocumentNotice::ColumnsWillBeRemoved,
           [&positions](KRDocumentListener& l) { l.columnsWillBeRemoved(positions); });
    // The step holds the column itself, which keeps the object alive after it has left the list.
    if (recordUndo)
        registerUndo([column, position](DataDocumentTable& t) { t.insertColumnAt(column, position, true); });
    {
        ChangingList scope(changingList_);
        columnController_->removeControllerRecordUndo(column, false);
    }
    // Erased before the shift: removing 3 from a selection of 3, 4 must leave 3, the former 4.
    // Shifting first would give two entries of 3 and lose both.
    std::erase(selectedColumns_, position);
    for (int64_t& s : selectedColumns_)
        if (s > position) --s;
    if (columnSelectedInList_ == column.get()) columnSelectedInList_ = nullptr;
    // Its clients hear of the change before the links go.
    column->thisControllerChanged();
    column->setDocument(nullptr);
    platform::NotificationCenter::defaultCenter().post("MBRemovedDataColumn", column.get());
    afterColumnListChanged();
    return column;
}

void DataDocumentTable::addDataColumnAtLocation(const ColumnPtr& column, int64_t position) {
    if (!allowChange()) return;
    insertColumnAt(column, position, true);
}

void DataDocumentTable::appendColumnRecordUndo(const ColumnPtr& column, bool recordUndo) {
    if (column) appendColumnsRecordUndo({column}, recordUndo);
}

void DataDocumentTable::appendColumnsRecordUndo(const std::vector<ColumnPtr>& columns, bool recordUndo) {
    // The last real column is the one selected afterwards; a list of nulls changes nothing.
    auto last = std::find_if(columns.rbegin(), columns.rend(), [](const ColumnPtr& c) { return c != nullptr; });
    if (last == columns.rend()) return;
    insertColumnsAt(columns, numberOfColumns(), recordUndo);
    // Performed now rather than queued, so the grid already has the new columns when one of them
    // is selected.
    performDataTableSync();
    const int64_t at = indexOfColumn(last->get());
    selectColumnNumbers({at});
    selectColumnInList(last->get());
}

AmbrelColumn* DataDocumentTable::appendColumnFromCommand(KRCommandLink& command, const std::string& name) {
    if (!allowChange()) return nullptr;
    auto column = KRDataColumnFromCommand::createEmptyFor(document_);
    // Named before it is appended, so the insertion does not give it a default name.
    column->setName(name);
    appendColumnRecordUndo(column, true);
    column->selectCommandProperty(&command, name);
    return column.get();
}

// The place is behind the given column, else behind the last selected one, else at the end. A
// given column that is not in this table also means the end, without a look at the selection.
void DataDocumentTable::addDataColumnAfterSelectionPutAfter(const ColumnPtr& column, AmbrelColumn* after) {
    int64_t position = numberOfColumns();
    if (after) {
        int64_t at = indexOfColumn(after);
        // Behind a group start the column goes after the whole group: with the start at 2 and its
        // end at 5, it is put at 6 and not inside.
        if (at != kNotFound) position = after->collapserType() == 1 ? matchingEnd(at) + 1 : at + 1;
    } else if (!selectedColumns_.empty()) {
        position = selectedColumns_.back() + 1;
    }
    addDataColumnAtLocation(column, position);
}

DataDocumentTable::ColumnPtr DataDocumentTable::createNamedColumnAfter(const std::string& type,
                                                                      const std::string& name,
                                                                      AmbrelColumn* after) {
    ColumnPtr column = KRColumnRegistry::shared().create(type, document_, true);
    if (!column) {
        VQMessageCenter::addMessage("Unexpected type - " + type);
        return nullptr;
    }
    // A name given here is kept by the insertion, even if another column has it; an empty one is
    // replaced by the default for the type.
    column->setName(name);
    addDataColumnAfterSelectionPutAfter(column, after);
    return column;
}

DataDocumentTable::ColumnPtr DataDocumentTable::createSpecifiedColumnAfter(const std::string& name,
                                                                          AmbrelColumn* after) {
    return createNamedColumnAfter("Ascii", name, after);
}
DataDocumentTable::ColumnPtr DataDocumentTable::createExpressionColumnAfter(const std::string& name,
                                                                           AmbrelColumn* after) {
    return createNamedColumnAfter("Expression", name, after);
}
DataDocumentTable::ColumnPtr DataDocumentTable::createStringColumnAfter(const std::string& name, AmbrelColumn* after) {
    return createNamedColumnAfter("String", name, after);
}
DataDocumentTable::ColumnPtr DataDocumentTable::createDateColumnAfter(const std::string& name, AmbrelColumn* after) {
    return createNamedColumnAfter("Date", name, after);
}

void DataDocumentTable::removeColumnNumber(int64_t position) {
    if (!allowChange()) return;
    takeColumnAt(position, true);
}

// Accepts positions in any order and with repeats, and makes one undo step of them.
void DataDocumentTable::removeColumns(const IndexSet& positions) {
    if (!allowChange() || positions.empty()) return;
    IndexSet sorted = positions;
    std::sort(sorted.begin(), sorted.end());
    // A repeated position would otherwise also take the column that moved up into the place.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    datatable::UndoGroup group(undoManager());
    // From the highest down, so the positions still to come stay valid: for 2 and 4, column 4 goes
    // first. Undo then puts 2 back first, and 4 lands where it was.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        if (*it > 0) takeColumnAt(*it, true);
}

void DataDocumentTable::removeAllColumns() {
    IndexSet all;
    for (int64_t i = 1; i < numberOfColumns(); ++i) all.push_back(i);
    removeColumns(all);
}

// Both positions must be existing ones other than 0, so the row numbers stay in front.
void DataDocumentTable::moveColumnFromTo(int64_t from, int64_t to) {
    const int64_t n = numberOfColumns();
    if (!allowChange() || from <= 0 || to <= 0 || from >= n || to >= n || from == to) return;
    {
        ChangingList scope(changingList_);
        columnController_->moveFromTo(from, to);
    }
    // The selection is kept by position, and the move has put other columns at those places.
    selectedColumns_.clear();
    afterColumnListChanged();
}

// Swaps one column for another at the same place, so the positions of the other columns do not
// change. Replacing a column with itself does nothing and leaves no undo step.
void DataDocumentTable::replaceColumnAtPositionWith(int64_t position, const ColumnPtr& column) {
    if (!column || position <= 0 || position >= numberOfColumns()) {
        VQMessageCenter::addMessage(std::nullopt);
        return;
    }
    ColumnPtr old = std::dynamic_pointer_cast<AmbrelColumn>(columnController_->controllers()[size_t(position)]);
    if (!old || old == column) return;
    attachColumn(*column);
    // The new column takes over the old one's serial number before it enters the list.
    column->takeSerialNumberFrom(*old);
    {
        ChangingList scope(changingList_);
        columnController_->replaceControllerAtPositionRecordUndo(column, position, false);
    }
    // Putting the old column back runs this same method, which registers the step for redo.
    registerUndo([position, old](DataDocumentTable& t) { t.replaceColumnAtPositionWith(position, old); });
    if (columnSelectedInList_ == old.get()) columnSelectedInList_ = column.get();
    // References are passed on while both objects are alive; only then is the old column detached
    // from the document.
    replacedColumnWithColumn(old.get(), column.get());
    old->setDocument(nullptr);
    column->establishDependencyConnections();
    notify(KRDocumentNotice::ColumnTypeMightHaveChanged,
           [position](KRDocumentListener& l) { l.columnTypeMightHaveChanged(position); });
    // Settings that take numbers only must let a column go that now holds texts.
    if (column->isStringColumn() && !old->isStringColumn()) columnChangedToString(position);
    afterColumnListChanged();
    column->thisControllerChanged();
}

void DataDocumentTable::replacedColumnWithColumn(AmbrelColumn* oldColumn, AmbrelColumn* newColumn) {
    for (AmbrelColumn* c : allColumns())
        if (c != oldColumn) c->replacedColumnWithColumn(oldColumn, newColumn);
    if (document_) document_->replacedColumnWithColumn(oldColumn, newColumn);
}

void DataDocumentTable::columnChangedToString(int64_t position) {
    for (AmbrelColumn* c : allColumns()) c->columnChangedToString(position);
    if (document_) document_->columnChangedToString(position);
}

// Builds a new column from the snapshot and replaces the present one; if none can be built, the
// table stays as it is.
void DataDocumentTable::overwriteColumnNumberWithData(int64_t position, const platform::PropertyList& copy) {
    if (position <= 0 || position >= numberOfColumns()) {
        VQMessageCenter::addMessage(std::nullopt);
        return;
    }
    ColumnPtr column = AmbrelColumn::createCopyColumnForDocument(copy, document_);
    if (column) replaceColumnAtPositionWith(position, column);
}

void DataDocumentTable::overwriteColumnDataColumnNumbers(const std::vector<platform::PropertyList>& copies,
                                                         const IndexSet& positions) {
    // Snapshots and positions are paired by index, so unequal lists are refused before any column
    // is touched.
    if (copies.size() != positions.size()) {
        VQMessageCenter::seriousErrorMessage("overwriteColumnData: the snapshots and positions differ in number");
        return;
    }
    datatable::UndoGroup group(undoManager());
    for (size_t i = 0; i < copies.size(); ++i) overwriteColumnNumberWithData(positions[i], copies[i]);
}

// Converts column by column within one undo step. A locked column is reported and passed over
// while the others are still converted; a null result, or the same column returned, changes
// nothing. Each replacement is one for one, so the remaining positions stay right.
void DataDocumentTable::changeColumnsTo(const IndexSet& positions, ColumnPtr (*convert)(AmbrelColumn&)) {
    if (!allowChange()) return;
    datatable::UndoGroup group(undoManager());
    for (int64_t p : positions) {
        AmbrelColumn* c = columnNumber(p);
        if (!c || c->isRowNumberColumn()) continue;
        if (c->isLocked()) {
            VQMessageCenter::addMessage("One of the columns is locked");
            continue;
        }
        ColumnPtr converted = convert(*c);
        if (converted && converted.get() != c) replaceColumnAtPositionWith(p, converted);
    }
}

void DataDocumentTable::changeColumnsToNumberColumn(const IndexSet& positions) {
    changeColumnsTo(positions, [](AmbrelColumn& c) { return c.convertToSpecifiedColumn(); });
}
void DataDocumentTable::changeColumnsToStringColumn(const IndexSet& positions) {
    changeColumnsTo(positions, [](AmbrelColumn& c) { return c.convertToStringColumn(); });
}
void DataDocumentTable::changeColumnsToDateColumn(const IndexSet& positions) {
    changeColumnsTo(positions, [](AmbrelColumn& c) { return c.convertToDateColumn(); });
}
void DataDocumentTable::changeColumnsToBinaryColumn(const IndexSet& positions) {
    changeColumnsTo(positions, [](AmbrelColumn& c) { return c.convertToBinaryColumn(); });
}

// Names are keyed by position. The names being replaced are collected in the same form, so the
// inverse is a call of this method with them, and redo works the same way.
void DataDocumentTable::setColumnNames(const std::map<int64_t, std::string>& names) {
    std::map<int64_t, std::string> old;
    for (const auto& [p, name] : names) {
        AmbrelColumn* c = columnNumber(p);
        if (!c) continue;
        old[p] = c->name().value_or(std::string());
        // Recorded without undo, as the single step below covers all the names.
        c->setNameRecordUndo(name, false);
    }
    // None of the positions had a column, so there is nothing to undo or refresh.
    if (old.empty()) return;
    if (old.count(0) && dataTableController_) dataTableController_->redrawRowNameInTable();
    registerUndo([old](DataDocumentTable& t) { t.setColumnNames(old); });
    clearColumnCache();
    syncDataTable();
    // Queued after a renaming as well, so that the expression columns are brought up to date with
    // the new names.
    updateColumnExpressions();
}
