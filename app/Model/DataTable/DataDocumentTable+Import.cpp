// The table's single entry for imported columns: described columns built
// as new column objects, put in as new columns or over target columns, and
// column copies or ready columns inserted; each step with its undo.
#include <algorithm>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/Columns/KRFixedDecimals.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/DataDocumentTableSupport.h"
#include "app/Model/DataTable/KRColumnDescriptionList.h"
#include "app/Model/DataTable/KRColumnInserter.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using ColumnPtr = DataDocumentTable::ColumnPtr;
using PL = platform::PropertyList;
using Content = KRColumnDescription::Content;

// A column made from one description, or none for a description without content.
ColumnPtr columnFromDescription(const KRColumnDescription& d, KRDocumentLink* document) {
    // Builds a free-standing column that is not in the table yet, which is why the setters here
    // record no undo.
    ColumnPtr column;
    switch (d.content()) {
        case Content::None:
            return nullptr;
        case Content::Binary: {
            // An empty mask is treated like a missing one, so the column is then created with a
            // null mask.
            const bool masked = krcol::lengthOf(d.mask) > 0;
            auto binary = KRDataColumnBinary::createWithNumbersMaskLength(d.binary, masked ? d.mask : nullptr,
                                                                          d.binary->length(), document);
            if (d.type == "Date" && binary->typeSelector()) binary->typeSelector()->setTagRecordUndo(2, false);
            column = binary;
            break;
        }
        case Content::Strings:
        case Content::UTF8:
            // Texts that come with references keep them and skip the choice by type below; the
            // break leaves the switch, so the title is still set.
            if (d.content() == Content::UTF8 && d.references) {
                // The compact form stays compact.
                column = KRDataColumnString::createFromListReferencesForDocument(
                    AmbrelColumn::computeStringsFromUTF8(d.utf8.bytes.get()), d.references, document);
                break;
            }
            if (d.type == "String") {
                auto text = KRDataColumnString::createEmptyFor(document);
                // The mask is used only with plain strings. In the other cases the packed cells
                // are taken if they pass the text test; if they do not, the column stays empty.
                if (d.content() == Content::Strings && krcol::lengthOf(d.mask) > 0)
                    text->overwriteStringListMask(*d.strings, d.mask);
                else if (auto cells = d.packedCells(); cells && KRImportedCellsWithTexts(*cells))
                    text->takeImportedCells(*cells);
                column = text;
            } else if (d.type == "Date") {
                auto date = KRDataColumnDate::createEmptyFor(document);
                // Settings go in before the cells, so the column already has them when it takes
                // the cells over.
                if (d.settings) date->setFromPropertyListInternal(*d.settings);
                if (auto cells = d.packedCells(); cells && KRImportedCellsWithTexts(*cells))
                    date->takeImportedCells(*cells);
                column = date;
            } else {
                // Every type other than String and Date ends here, a missing one included, and the
                // packed cells are taken without the text test.
                column = KRDataColumnSpecified::createEmptyFor(document);
                if (auto cells = d.packedCells()) column->takeImportedCells(*cells);
            }
            break;
    }
    // Without a title in the description the column keeps the one it was created with.
    if (d.name) column->setNameRecordUndo(*d.name, false);
    return column;
}

void addGroup(const std::optional<std::string>& name, const std::vector<KRColumnDescription>& members,
              KRDocumentLink* document, std::vector<ColumnPtr>& out);

// A description as a message names it: its title and keys.
std::string textForm(const KRColumnDescription& d) {
    std::string text = "{";
    // The separator is left out while the text is just the opening brace. Keys A and B with the
    // title T give {A; B; Name = T}.
    for (const auto& key : d.toPropertyList().keys()) text += (text.size() > 1 ? "; " : "") + key;
    return text + (d.name ? "; Name = " + *d.name : std::string()) + "}";
}

void addDescriptions(const std::vector<KRColumnDescription>& descriptions, KRDocumentLink* document,
                     std::vector<ColumnPtr>& out) {
    for (const auto& d : descriptions) {
        // Content wins over grouping: a description that has content becomes a column even if it
        // also counts as a group.
        if (!d.hasContent() && d.isGroup()) {
            addGroup(d.name, d.columns, document, out);
        } else if (ColumnPtr c = columnFromDescription(d, document)) {
            out.push_back(c);
        } else {
            // A description that is neither group nor column is reported and left out; the ones
            // after it are still handled.
            VQMessageCenter::seriousErrorMessage("Not handled " + textForm(d));
        }
    }
}

void addGroup(const std::optional<std::string>& name, const std::vector<KRColumnDescription>& members,
              KRDocumentLink* document, std::vector<ColumnPtr>& out) {
    // A group becomes a flat run of start marker, members and end marker. Members may be groups
    // themselves, which comes back here through addDescriptions. The end marker is added whatever
    // the members gave, so the markers stay balanced: two plain members make four entries, an
    // empty group makes two.
    auto open = KRDataColumnCollapserOpen::createEmptyFor(document);
    if (name) open->setNameRecordUndo(*name, false);
    out.push_back(open);
    addDescriptions(members, document, out);
    out.push_back(KRDataColumnCollapserClose::createEmptyFor(document));
}

void addNodes(const std::vector<KRColumnDescriptionList::Node>& nodes, KRDocumentLink* document,
              std::vector<ColumnPtr>& out) {
    for (const auto& node : nodes) {
        auto open = KRDataColumnCollapserOpen::createEmptyFor(document);
        if (node.name) open->setNameRecordUndo(*node.name, false);
        out.push_back(open);
        // A node's child nodes take precedence over its column descriptions. A node with neither
        // still gives a start and an end marker.
        if (node.list) addNodes(*node.list, document, out);
        else if (node.columnList) addDescriptions(*node.columnList, document, out);
        out.push_back(KRDataColumnCollapserClose::createEmptyFor(document));
    }
}

}  // namespace

// Appends to the given list without clearing it and leaves the table itself alone; the caller
// inserts the result.
void DataDocumentTable::addColumnsAndHeadersToList(const KRColumnDescriptionList& info, std::vector<ColumnPtr>& columns) {
    switch (info.form) {
        case KRColumnDescriptionList::Form::Tree:
            addNodes(info.list, document_, columns);
            return;
        case KRColumnDescriptionList::Form::Flat:
            addDescriptions(info.columnList, document_, columns);
            return;
        case KRColumnDescriptionList::Form::Parallel:
            break;
    }
    for (size_t i = 0; i < info.columns.size(); ++i) {
        KRColumnDescription d = info.parallelColumn(i);
        // Parallel strings are forced to the text type, because columnFromDescription would
        // otherwise make a specified column of them.
        if (d.content() == Content::Strings) d.type = "String";
        // Entries without content are passed over here without a message, unlike in
        // addDescriptions.
        if (ColumnPtr c = columnFromDescription(d, document_)) columns.push_back(c);
    }
}

// The result depends on the path. A tree appended whole returns the number of objects added, group
// markers included. Otherwise it is the last written position less the smallest target: targets 3
// and 4 with a last position of 6 give 3, and without targets the result is 6 itself. Nothing
// written gives 0.
int64_t DataDocumentTable::insertColumnsOverwriteColumnsStartInsertingCreateBinaryColumnsColumnsWrittenSelectColumnsRecordUndo(
    const KRColumnDescriptionList& info, const std::optional<IndexSet>& overwriteColumns, int64_t startInserting,
    bool createBinaryColumns, IndexSet* columnsWritten, bool selectColumns, bool recordUndo) {
    clearColumnCache();
    const bool noTargets = !overwriteColumns || overwriteColumns->empty();
    // Groups are built only when the caller names no position and no targets and does not ask
    // which columns were written. In all other cases the columns go one by one through the
    // inserter.
    if (info.form == KRColumnDescriptionList::Form::Tree && !columnsWritten && startInserting == -1 && noTargets) {
        // Appended whole, the tree's nodes as groups; its removal is the undo.
        std::vector<ColumnPtr> columns;
        addColumnsAndHeadersToList(info, columns);
        if (columns.empty()) return 0;
        insertColumnsAt(columns, numberOfColumns(), true);
        syncDataTable();
        if (selectColumns) performDataTableSync();
        updateColumnExpressions();
        recomputeNumberOfRows();
        if (document_) document_->updateGraphicWhenPossible();
        return int64_t(columns.size());
    }
    IndexSet targets = overwriteColumns.value_or(IndexSet{});
    // A table that shows no rows is filled in place: its displayed columns become the targets, so
    // the import does not land beside blank columns.
    if (targets.empty() && maximumRowNumberDisplayed() == 0) targets = displayedColumnIndexes();
    const IndexSet displayed = displayedColumnIndexes();
    // Positions below 1 mean no choice, since 0 is the row number column. The columns then go
    // behind the last displayed one, so a last position of 3 gives 4, or to 1 if none is
    // displayed.
    const int64_t insertAt = startInserting >= 1 ? startInserting : (displayed.empty() ? 1 : displayed.back() + 1);

    KRColumnInserter::Options options;
    options.createBinaryColumns = createBinaryColumns;
    options.recordUndo = recordUndo;
    IndexSet written;
    // A list that can be flattened goes in description by description; one that cannot is read as
    // parallel columns in the other branch.
    if (auto descriptions = info.flattened()) {
        KRColumnInserter inserter(*this, targets, insertAt, options);
        for (const auto& d : *descriptions) {
            // Skipped before place is called, so a description without content does not use up a
            // target.
            if (!d.hasContent()) continue;
            // The inner call runs first and chooses the column; fill then writes the content into
            // it.
            inserter.fill(inserter.place(d), d);
        }
        written = inserter.finish(selectColumns);
    } else {
        // These settings apply to parallel columns only; the branch above leaves them at their
        // defaults.
        options.undoOfPlacement = recordUndo;
        options.newColumnsAreNumbers = true;
        options.retitleTargets = false;
        options.untitledKeepsTitle = true;
        options.numbersAsFifteenDigitTexts = true;
        KRColumnInserter inserter(*this, targets, insertAt, options);
        for (size_t i = 0; i < info.columns.size(); ++i) {
            const KRColumnDescription d = info.parallelColumn(i);
            inserter.fill(inserter.place(d), d);
        }
        written = inserter.finish(selectColumns);
    }
    // Added to what the caller's set already holds, so one set can collect several imports.
    if (columnsWritten) columnsWritten->insert(columnsWritten->end(), written.begin(), written.end());
    if (written.empty()) return 0;
    // Sorted so that the front is the smallest target. The inserter was given them in the caller's
    // order.
    std::sort(targets.begin(), targets.end());
    return written.back() - (targets.empty() ? 0 : targets.front());
}

// ---- column copies and ready columns ----------------------------------------------------------

void DataDocumentTable::overwriteColumnAtIndicesStartInsertingSelectColumns(
    const std::vector<platform::PropertyList>& copies, const std::optional<IndexSet>& givenTargets,
    int64_t startInserting, bool selectColumns) {
    clearColumnCache();
    IndexSet targets = givenTargets.value_or(IndexSet{});
    // The targets must ascend, because the loop relies on every unused target lying behind the
    // ones already handled. Position 0 is taken out so that the row numbers are never overwritten.
    std::sort(targets.begin(), targets.end());
    std::erase(targets, 0);
    int64_t position = startInserting;
    if (givenTargets && targets.empty()) {
        // Only the row numbers were aimed at: before the first shown ordinary column.
        const IndexSet shown = displayedColumnIndexesExceptRowNumber();
        position = shown.empty() ? 1 : shown.front();
    } else if (position < 1) {
        // Without a usable position the copies go behind the last selected column, else behind the
        // last shown one, else to the end of the list.
        const IndexSet selected = selectedColumnsExceptRowNumber();
        const IndexSet shown = displayedColumnIndexesExceptRowNumber();
        if (!selected.empty()) position = selected.back() + 1;
        else if (!shown.empty()) position = shown.back() + 1;
        else position = numberOfColumns();
    }
    // Index of the first target not used yet; it moves on only when a column replaces one.
    size_t next = 0;
    IndexSet written;
    std::vector<AmbrelColumn*> changed;
    for (const auto& copy : copies) {
        ColumnPtr column = AmbrelColumn::createCopyColumnForDocument(copy, document_);
        // A copy that makes no column uses neither a target nor a position.
        if (!column) continue;
        const PL* properties = copy.get("Properties");
        const PL* title = properties ? properties->get("Name") : nullptr;
        // Group markers never replace a target; they are inserted even while targets remain.
        const bool marker = column->collapserType() != 0;
        if (next < targets.size() && !marker) {
            const int64_t at = targets[next++];
            AmbrelColumn* old = columnNumber(at);
            if (!old) continue;
            const std::string oldTitle = old->name().value_or(std::string());
            // The undo step holds the position and the old title by value, so it does not depend
            // on the replaced object.
            registerUndo([at, oldTitle](DataDocumentTable& t) { t.setColumnNames({{at, oldTitle}}); });
            // A copy without a title takes over the title of the column it replaces; one with a
            // title keeps its own.
            if (!title || !title->isString()) column->setNameRecordUndo(oldTitle, false);
            // Its own undo step puts the old column object back, cells and all.
            replaceColumnAtPositionWith(at, column);
            written.push_back(at);
            // Copies left over after the last target follow directly behind it: three copies on
            // targets 2 and 5 go to 2, 5 and 6.
            if (next == targets.size()) position = at + 1;
        } else {
            // While targets remain, a marker goes in front of the next one. A copied group of
            // start, A and end aimed at column 4 puts the start at 4, replaces the old column, now
            // at 5, with A, and puts the end at 6.
            const int64_t at = next < targets.size() ? targets[next] : position;
            insertColumnsAt({column}, at, true);
            if (next < targets.size()) {
                // The insertion pushed the unused targets one place to the right. Positions
                // already in written lie in front of it and stay valid.
                for (size_t i = next; i < targets.size(); ++i) ++targets[i];
            } else {
                ++position;
            }
            written.push_back(at);
        }
        changed.push_back(column.get());
    }
    std::sort(written.begin(), written.end());
    syncDataTable();
    if (selectColumns) {
        // Selection goes by position, so it waits until all insertions are done and the table has
        // been synced.
        performDataTableSync();
        selectColumnNumbers(written);
    }
    if (document_) document_->parameterListChanged();
    // Dependent state is refreshed once for the whole batch rather than after each copy.
    columnsChanged(changed);
    updateColumnExpressions();
    recomputeNumberOfRows();
    if (document_) document_->updateGraphicWhenPossible();
}

void DataDocumentTable::insertColumObjectsAtIndex(const std::vector<ColumnPtr>& columns, int64_t position) {
    // An empty list returns before anything is touched, so there is no undo step and no refresh.
    if (columns.empty()) return;
    clearColumnCache();
    // All columns go in with one call at the position as given; no fallback for a missing position
    // is applied here.
    insertColumnsAt(columns, position, true);
    syncDataTable();
    if (document_) document_->parameterListChanged();
    updateColumnExpressions();
    recomputeNumberOfRows();
    if (document_) document_->updateGraphicWhenPossible();
}
