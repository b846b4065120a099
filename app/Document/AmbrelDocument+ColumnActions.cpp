// The menu and toolbar actions that add a column of one kind next to the
// column the user is looking at. The kinds whose settings must be filled in
// (expressions, dates) open the definitions panel and their settings. The
// add-command actions go on to the current graph, and the row of the
// command added is scrolled into sight.
#include <chrono>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnDivider.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Polar/DataDocumentDrawingPolar.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/View.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

struct ColumnAction {
    const char* action;
    const char* kind;  // the column's stored type
    bool opensSettings;
    const char* undoName;
};

constexpr ColumnAction kColumnActions[] = {
    {"addDataColumn:", "Ascii", false, "Add Numerical Column"},
    {"addNumberColumn:", "Ascii", false, "Add Numerical Column"},
    {"addExpressionColumn:", "Expression", true, "Add Expression Column"},
    {"addExpressionStringColumn:", "String Expression", true, "Add Expression Text Column"},
    {"addDateColumn:", "Date", true, "Add Date Column"},
    {"addStringColumn:", "String", false, "Add Text Column"},
    {"addBinaryColumn:", "Binary", false, "Add Binary Column"},
    {"addDivider:", "Divider", false, "Add Divider"},
    // Computed columns that read another column: they start from the one looked at.
    {"addMapTextColumn:", "Map Text", true, "Add Mapping Column"},
    {"addCategoryInterpolationColumn:", "Category Interpolation", true, "Add Category Interpolation Column"},
    {"addPlotActionColumn:", "Plot Action", true, "Add Plot Action Column"},
    // Linked groups: a group start and its end, the settings open.
    {"addDataColumnDatabase:", "Open Database", true, "Add Database Link"},
    {"addDataColumnJSONTable:", "Open JSON Table", true, "Add JSON Table"},
};

// Groups the selected columns: the table's own step.
constexpr const char* kGroupAction = "addDataColumnCollapser:";

// Groups linked to a file: made at the end of the table, then an open panel asks for the file.
struct FileGroupAction {
    const char* action;
    int64_t tag;  // the file group's kind; 0 a binary data-file group
};
constexpr FileGroupAction kFileGroupActions[] = {
    {"addDataColumnQXBinFile:", 0},
    {"addDataColumnConnectToJSON:", 1},
    {"addDataColumnConnectToQXTable:", 2},
    {"addDataColumnConnectToJSONFolder:", 3},
};

const FileGroupAction* fileGroupAction(const std::string& action) {
    for (const FileGroupAction& a : kFileGroupActions)
        if (action == a.action) return &a;
    return nullptr;
}

std::shared_ptr<AmbrelColumn> makeColumn(const std::string& kind, KRDocumentLink* document) {
    if (kind == "Ascii") return KRDataColumnSpecified::createEmptyFor(document);
    if (kind == "String") return KRDataColumnString::createEmptyFor(document);
    if (kind == "Date") return KRDataColumnDate::createEmptyFor(document);
    if (kind == "Binary") return KRDataColumnBinary::createEmptyFor(document);
    if (kind == "Divider") return KRDataColumnDivider::createEmptyFor(document);
    // The computed kinds live in a module of their own, reached through the registry.
    return KRColumnRegistry::shared().create(kind, document, true);
}

// A column's settings are in the column list's window within this many tries, 50 ms apart.
constexpr int kTriesToGiveKeys = 40;

void giveKeysWhenShown(std::weak_ptr<AmbrelColumn> column, int tries) {
    platform::RunLoop::main().performAfterDelay(
        [column, tries] {
            std::shared_ptr<AmbrelColumn> shown = column.lock();
            if (shown && !shown->giveKeysToFirstField() && tries > 1) giveKeysWhenShown(column, tries - 1);
        },
        std::chrono::milliseconds(50));
}

}  // namespace

bool AmbrelDocument::isColumnAction(const std::string& action) {
    if (action == kGroupAction || fileGroupAction(action)) return true;
    for (const ColumnAction& a : kColumnActions)
        if (action == a.action) return true;
    return false;
}

AmbrelColumn* AmbrelDocument::performColumnAction(const std::string& action) {
    if (isReadOnly()) return nullptr;
    if (action == kGroupAction) {
        if (window_) window_->makeFirstResponder(nullptr);
        return table_->addDataColumnCollapser();
    }
    if (const FileGroupAction* file = fileGroupAction(action)) {
        if (window_) window_->makeFirstResponder(nullptr);
        if (file->tag == 0) return addDataColumnQXBinFile();
        return KRDataColumnGroupFromFile::addDataColumnConnectToFile(this, *table_, file->tag).get();
    }
    const ColumnAction* found = nullptr;
    for (const ColumnAction& a : kColumnActions)
        if (action == a.action) found = &a;
    if (!found) return nullptr;
    AmbrelColumn* lookedAt = table_->userIsLookingAtColumn();
    // Editing in the definitions list ends before the column comes.
    if (window_) window_->makeFirstResponder(nullptr);
    StreamScope stream(*this);
    std::shared_ptr<AmbrelColumn> column = makeColumn(found->kind, this);
    if (!column) return nullptr;
    table_->addDataColumnAfterSelectionPutAfter(column, lookedAt);
    if (lookedAt && lookedAt != column.get()) column->startFromColumn(lookedAt);
    if (column->collapserType() == 1) {
        const int64_t at = table_->indexOfColumn(column.get());
        if (at != DataDocumentTable::kNotFound)
            table_->addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(this), at + 1);
    }
    if (found->opensSettings && column->collapserType() == 0) openParameterDrawer();
    column->setUpForEditing(found->opensSettings);
    setActionNameForUndo(found->undoName);
    // The list shows the new column's row once the table is synchronised:
    // the field to fill in first (the formula, or else the name) takes the
    // keys then, so that what the user types next names the column rather
    // than going into a cell of the table.
    if (column->collapserType() == 0) {
        table_->columnController().forceViewReset();
        if (!column->giveKeysToFirstField()) giveKeysWhenShown(column, kTriesToGiveKeys);
    }
    return column.get();
}

AmbrelColumn* AmbrelDocument::addDataColumnQXBinFile() {
    auto group = KRDataColumnQXBinFile::createEmptyFor(this);
    group->setOpenCollapser(true);
    table_->endEditing();
    {
        StreamScope stream(*this);
        const int64_t at = table_->numberOfColumns();
        table_->addDataColumnAtLocation(group, at);
        table_->addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(this), at + 1);
        setActionNameForUndo("Add Data File Group");
    }
    group->initializeWithDataFile();
    return group.get();
}

void AmbrelDocument::hitPlus() {
    if (table_->numberOfSelectedRows() > 0)
        table_->addDataRow();
    else
        performColumnAction("addDataColumn:");
}

namespace {
// The command list lays out its rows once the run loop comes round to it: the added row is
// laid out now, so that it can be scrolled into sight, below an open row taller than the list too.
void scrollAddedRowIntoSight(DataDocumentDrawing& graph, const std::shared_ptr<DataDrawingCommand>& added) {
    VQDraggableViewsController& list = graph.commandController();
    list.forceViewReset();
    if (std::shared_ptr<platform::View> row = list.viewForItemIfItExists(added))
        row->scrollRectToVisible({-2, -2, row->width() + 2, row->height() + 4});
}
}  // namespace

std::shared_ptr<DataDrawingCommand> AmbrelDocument::performAddCommandAction(const std::string& action) {
    DataDocumentDrawing* graph = currentGraph();
    if (!graph) {
        VQMessageCenter::addMessage("Invalid current graph");
        return nullptr;
    }
    std::shared_ptr<DataDrawingCommand> added;
    if (auto* polar = dynamic_cast<DataDocumentDrawingPolar*>(graph)) {
        if (action != "addPlot:") {
            VQMessageCenter::addMessage("Not the right type");
            return nullptr;
        }
        added = polar->addPlot();
    } else if (auto* cartesian = dynamic_cast<DataDocumentDrawingGraph*>(graph)) {
        added = cartesian->addCommandForAction(action);
    }
    if (added) scrollAddedRowIntoSight(*graph, added);
    return added;
}
