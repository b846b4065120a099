// The rows of the multi-column plot: made, added after a row, removed (never
// the last one), addressed by key ("Line-%d", the position from 0), and made
// from a selection of columns.
#include <charconv>

#include "app/Graphs/Commands/LinePlot/KRPlotSingleController.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/Undo/UndoManager.h"

// Gives an empty vector while the line list has not been made, so callers can loop without asking
// first. The vector is a copy, and adding or removing rows later does not change it.
std::vector<KRPlotsCommand::RowPtr> KRPlotsCommand::rows() const {
    return hasLineList() ? linesOfType<KRPlotSingleController>() : std::vector<RowPtr>();
}

KRColumnSelectorController* KRPlotsCommand::columnNumber(int64_t position) const {
    if (position < 0 || position >= numberOfRows()) return nullptr;
    const RowPtr row = lineOfTypeAt<KRPlotSingleController>(position);
    return row ? &row->column() : nullptr;
}

// Positions that columnNumber answers with null are left out, so the result holds no null
// pointers.
std::vector<KRColumnSelectorController*> KRPlotsCommand::rowColumnSelectors() const {
    std::vector<KRColumnSelectorController*> selectors;
    for (int64_t n = 0; n < numberOfLines(); ++n)
        if (KRColumnSelectorController* column = columnNumber(n)) selectors.push_back(column);
    return selectors;
}

// The casts of inserted lines to KRPlotSingleController, here and in addDroppedColumns, are
// unchecked and rely on new lines being of this type.
KRLineListOwner::LinePtr KRPlotsCommand::newLine() { return KRPlotSingleController::createNewCommandLineFor(this); }

void KRPlotsCommand::nameUndoAction(const std::string& name) {
    if (platform::UndoManager* undo = undoManager()) undo->setActionName(name);
}

KRPlotsCommand::RowPtr KRPlotsCommand::addLineAfter(KRPlotSingleController& row) {
    // Insertion and naming share one stream, so that the new row is undone as a single "Insert
    // Plot" step.
    startingAnUndoStream();
    auto added = std::static_pointer_cast<KRPlotSingleController>(insertNewLine(positionAfter(&row)));
    nameUndoAction("Insert Plot");
    endingAnUndoStream();
    return added;
}

void KRPlotsCommand::removeLine(KRPlotSingleController& row) {
    // A row that is not in this command's list has a negative index and is ignored. Otherwise the
    // list is asked for its own shared pointer to the row, since the caller passes only a
    // reference.
    const int64_t at = indexOfListLine(&row);
    if (at < 0) return;
    removeListLine(lineOfTypeAt<KRListLine>(at), "Delete Plot", false);
}

bool KRPlotsCommand::canRemoveEntriesFromControllerError(const std::vector<VQEntryPtr>& entries,
                                                         VQDraggableViewsController& controller, std::string& message) {
    if (canRemoveEntriesFromController(entries, controller)) return true;
    message = kRemoveAllRefusal;
    return false;
}

// A row is recognised by its address, and its key is its present position: the second row answers
// "Line-1". Moving or removing rows therefore changes the keys of others, and a key should not be
// kept across such a change.
std::optional<std::string> KRPlotsCommand::findKeyFor(const KRDependencyBase& object) {
    const std::vector<RowPtr> all = rows();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].get() == &object) return std::string(kRowKeyPrefix) + std::to_string(i);
    return KRDrawingCommand::findKeyFor(object);
}

KRDependencyBase* KRPlotsCommand::targetForKey(const std::string& key) {
    // The base class is asked first, so a key it knows wins over a row key.
    if (KRDependencyBase* found = KRDrawingCommand::targetForKey(key)) return found;
    const std::string_view prefix = kRowKeyPrefix;
    if (key.compare(0, prefix.size(), prefix) != 0) return nullptr;
    const std::string_view digits = std::string_view(key).substr(prefix.size());
    int64_t n = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole remainder must be a number within the present rows. "Line-", "Line-2x" and
    // "Line--1" all give null, and so does "Line-3" when there are three rows.
    if (error != std::errc() || end != digits.data() + digits.size() || n < 0 || n >= numberOfRows()) return nullptr;
    return lineOfTypeAt<KRPlotSingleController>(n).get();
}

// The first column becomes the locations and the others become rows. Existing rows are refilled
// from the top before new ones are appended, and rows beyond the selection stay as they are.
void KRPlotsCommand::setColumnSelection(const std::vector<int64_t>& columns) {
    if (columns.empty()) return;
    KRDataTableLink* table = document() ? document()->table() : nullptr;
    locations_->setSelectionRecordUndo(columns.front(), false);
    // Counts accepted columns only, so a skipped one leaves no gap. For columns 0, 3, 4, 5 where 4
    // holds text, 0 goes to the locations, 3 to row 0 and 5 to row 1.
    int64_t filled = 0;
    for (size_t i = 1; i < columns.size(); ++i) {
        const KRColumnLink* c = table ? table->columnNumber(columns[i]) : nullptr;
        if (!c || !c->isNumberColumn() || c->isStringColumn() || c->isRowNumberColumn()) continue;
        RowPtr row = filled < numberOfRows() ? lineOfTypeAt<KRPlotSingleController>(filled)
                                             : std::static_pointer_cast<KRPlotSingleController>(insertNewLine(filled));
        if (row) row->column().setSelectionRecordUndo(columns[i], false);
        ++filled;
    }
}
