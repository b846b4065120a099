// The bar rows as callers outside the command see them (the embedding
// interface, the streamed "add line", the graph's "Add Bars"): adding,
// moving and removing rows with undo, filling rows from a selection of
// table columns, and the keys under which undo steps find a row again.
#include <charconv>

#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsSingleController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// The number after `prefix` in `key`; none for another key or trailing text.
std::optional<int64_t> numberAfter(const std::string& key, std::string_view prefix) {
    // A bare prefix is refused along with a wrong one, so the parse below has at least one
    // character to read.
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    int64_t n = 0;
    const char* begin = key.data() + prefix.size();
    const char* end = key.data() + key.size();
    // The number must run to the very end of the key: "Line-12" gives 12, while "Line-1x" or a
    // number too large for 64 bits gives none. A minus sign parses, so "Line--1" gives -1, and
    // callers check the range themselves.
    const auto [stop, error] = std::from_chars(begin, end, n);
    if (error != std::errc() || stop != end) return std::nullopt;
    return n;
}

}  // namespace

KRSimpleBarsCommand::RowPtr KRSimpleBarsCommand::addNewBar() { return addBarAtLocation(numberOfLines()); }

std::vector<std::shared_ptr<KRSimpleBarLink>> KRSimpleBarsCommand::barLinks() const {
    const std::vector<RowPtr> bars = rows();
    return {bars.begin(), bars.end()};
}

// Positions count from 0, and one outside the list goes to its nearest end: with two rows, -3
// inserts at 0 and 9 at 2. The row is connected to the command before the list takes it in.
KRSimpleBarsCommand::RowPtr KRSimpleBarsCommand::addBarAtLocation(int64_t n) {
    RowPtr row = KRSimpleBarsSingleController::createNewCommandLineFor(this);
    connectLine(*row);
    lineList().insertControllerIntoPositionRecordUndo(row, std::clamp<int64_t>(n, 0, numberOfLines()), true);
    return row;
}

// The pointers do not own their rows, so they must not be kept beyond the life of the rows.
std::vector<KRInputController*> KRSimpleBarsCommand::insideEntries() {
    std::vector<KRInputController*> entries;
    for (const RowPtr& row : rows()) entries.push_back(row.get());
    return entries;
}

void KRSimpleBarsCommand::moveBarFrom(int64_t from, int64_t to) { lineList().moveFromTo(from, to); }

bool KRSimpleBarsCommand::removeBarNumber(int64_t n) {
    const std::vector<RowPtr> all = rows();
    // Tested before the single-row rule, so a wrong number gets its own message even when just one
    // row is left.
    if (n < 0 || n >= static_cast<int64_t>(all.size())) {
        VQMessageCenter::addMessage("No bar number " + std::to_string(n) + " to remove.");
        return false;
    }
    if (all.size() == 1) {
        VQMessageCenter::addMessage(kRemoveAllRefusal);
        return false;
    }
    // This copy of the shared pointer keeps the row alive while the list removes it.
    const RowPtr row = all[static_cast<size_t>(n)];
    // Kept for undo with its columns; the list then lets it go of the document.
    lineList().removeControllerRecordUndo(row, true);
    // Going from two rows to one also hides the between-bars view, which adjustView decides from
    // the row count.
    adjustView();
    return true;
}

KRColumnSelectorController* KRSimpleBarsCommand::columnNumber(int64_t n) const {
    const std::vector<RowPtr> all = rows();
    if (n < 0 || n >= static_cast<int64_t>(all.size())) return nullptr;
    return &all[static_cast<size_t>(n)]->column();
}

std::vector<KRColumnSelectorController*> KRSimpleBarsCommand::rowColumnSelectors() const {
    std::vector<KRColumnSelectorController*> selectors;
    for (int64_t n = 0; n < numberOfLines(); ++n)
        if (KRColumnSelectorController* column = columnNumber(n)) selectors.push_back(column);
    return selectors;
}

// The first text column becomes the category column and later ones are skipped; every other usable
// column fills a bar row. With one row present, text A and numbers B and C give categories from A,
// B in row 0 and C in a new row 1. If there were two rows, C is still inserted at 1 and the old
// second row moves to 2.
void KRSimpleBarsCommand::setColumnSelection(const std::vector<KRColumnLink*>& columns) {
    KRDocumentLink* doc = document();
    KRDataTableLink* table = doc ? doc->table() : nullptr;
    if (!table) return;
    bool categoriesTaken = false;
    int64_t filled = 0;
    for (KRColumnLink* column : columns) {
        if (!column) continue;
        const std::optional<int64_t> at = table->locationOfColumn(column);
        if (!at) continue;
        if (column->isStringColumn()) {
            if (!categoriesTaken) categoryColumn_->setStartingSelection(*at);
            categoriesTaken = true;
            continue;
        }
        if (column->isRowNumberColumn()) continue;
        // The list always holds its first row; a new row follows the ones filled so far.
        RowPtr row = filled == 0 && numberOfLines() > 0 ? rows().front() : addBarAtLocation(filled);
        row->column().setStartingSelection(*at);
        ++filled;
    }
    lineList().forceViewReset();
}

// The keys are positions, not identities: they name whichever row stands there when the key is
// looked up. Rows count from 0 and their inputs from 1, so the first row is "Line-0" and its
// column "Column-1". targetForKey must keep the same counting.
std::optional<std::string> KRSimpleBarsCommand::findKeyFor(const KRDependencyBase& object) {
    const std::vector<RowPtr> all = rows();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].get() == &object) return "Line-" + std::to_string(i);
    const bool input = dynamic_cast<const KRColumnSelectorController*>(&object) ||
                       dynamic_cast<const KRTokenInputController*>(&object);
    if (!input) return KRDrawingCommand::findKeyFor(object);
    VQMessageCenter::addMessage("");
    for (size_t i = 0; i < all.size(); ++i) {
        if (&all[i]->column() == &object) return "Column-" + std::to_string(i + 1);
        if (&all[i]->legend() == &object) return "Legend-" + std::to_string(i + 1);
    }
    return KRDrawingCommand::findKeyFor(object);
}

KRDependencyBase* KRSimpleBarsCommand::targetForKey(const std::string& key) {
    // The inherited keys are tried first, so a key they resolve never reaches the row prefixes
    // below.
    if (KRDependencyBase* found = KRDrawingCommand::targetForKey(key)) return found;
    const std::vector<RowPtr> all = rows();
    const int64_t count = static_cast<int64_t>(all.size());
    if (const std::optional<int64_t> n = numberAfter(key, "Line-"))
        return *n >= 0 && *n < count ? all[static_cast<size_t>(*n)].get() : nullptr;
    // The input keys count from 1.
    if (const std::optional<int64_t> n = numberAfter(key, "Column-"))
        return *n >= 1 && *n <= count ? &all[static_cast<size_t>(*n - 1)]->column() : nullptr;
    if (const std::optional<int64_t> n = numberAfter(key, "Legend-"))
        return *n >= 1 && *n <= count ? &all[static_cast<size_t>(*n - 1)]->legend() : nullptr;
    return nullptr;
}
