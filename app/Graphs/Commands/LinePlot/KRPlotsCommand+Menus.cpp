// The multi-column plot's gear menu with its colour suggestions (ready-made
// palettes for the rows' line colours), and the number columns dragged out
// of the column list onto the command, which become further rows.
#include "app/Graphs/Commands/LinePlot/KRPlotSingleController.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Graphs/Commands/Shared/KRDocumentDragTypes.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Menu.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"

// ---- the gear menu and the colour suggestions ----

std::shared_ptr<platform::Menu> KRPlotsCommand::gearMenuFor() {
    // The menu is built anew on each call, while the picker in colorSchemePicker_ is made once and
    // kept. The submenu gets only a raw pointer to it as its delegate, so the command has to go on
    // holding the picker for as long as the menu may open.
    auto menu = std::make_shared<platform::Menu>("");
    menu->setAutoenablesItems(false);
    if (!colorSchemePicker_) colorSchemePicker_ = KRColorSchemePicker::pickerWithDelegate(this);
    auto suggestions = std::make_shared<platform::Menu>("Color Suggestions");
    suggestions->setAutoenablesItems(false);
    // The picker fills the submenu each time it opens.
    suggestions->addItem(platform::MenuItem::create("Color Suggestions"));
    suggestions->setDelegate(colorSchemePicker_.get());
    auto item = platform::MenuItem::create("Color Suggestions");
    item->setSubmenu(suggestions);
    menu->addItem(item);
    menu->addItem(platform::MenuItem::separatorItem());
    commonEndToContextMenu(*menu);
    return menu;
}

int64_t KRPlotsCommand::howManyColorsToPick(KRColorSchemePicker&) { return numberOfRows(); }

// Rows without a line colour are left out, so the list can be shorter than the count from
// howManyColorsToPick, and its positions need not match the rows: blue, none, red gives two
// colours.
std::optional<std::vector<VQColor>> KRPlotsCommand::currentColorList(KRColorSchemePicker&) {
    std::vector<VQColor> colors;
    for (const RowPtr& row : rows())
        if (std::optional<VQColor> c = row->lineColor()) colors.push_back(*c);
    return colors;
}

// The range runs from the first row's colour to the last row's. With one row both ends are the
// same colour; without rows, or when either end has no colour, there is no range.
std::optional<std::pair<VQColor, VQColor>> KRPlotsCommand::colorPickerColorRange(KRColorSchemePicker&) {
    const std::vector<RowPtr> all = rows();
    if (all.empty()) return std::nullopt;
    const std::optional<VQColor> first = all.front()->lineColor(), last = all.back()->lineColor();
    if (!first || !last) return std::nullopt;
    return std::pair(*first, *last);
}

void KRPlotsCommand::pickedColorSchemeFromPicker(const std::vector<VQColor>& colors, KRColorSchemePicker&) {
    KRDocumentLink* doc = document();
    if (!doc || doc->isReadOnly()) return;
    // The stream opens only after the early return, so each start meets its end below. All the
    // colour changes inside it undo together as one "Color Scheme" step.
    doc->startingAnUndoStream();
    const std::vector<RowPtr> all = rows();
    // The shorter of the two lists sets the limit: three colours for five rows recolour the first
    // three and leave the last two as they were.
    for (size_t i = 0; i < std::min(all.size(), colors.size()); ++i)
        all[i]->lineColorController().setColorRecordUndo(colors[i], true);
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Color Scheme");
    markIconChanged();
    announceChange();
    thisControllerChanged();
    doc->endingAnUndoStream();
}

// ---- dropped columns ----

std::vector<std::string> KRPlotsCommand::additionalDraggingTypes() const {
    const KRDocumentLink* doc = document();
    return {KRDocumentDragType(doc, "KRColumn-"), KRDocumentDragType(doc, "KRColumns-")};
}

// A dragged column group gets the explanation of the base class; any other drop gets this
// command's own text, shown at its row view.
void KRPlotsCommand::bringUpDragExplanation(const KRRowDrop& drop) {
    if (KRDropsColumnGroup(document(), drop))
        DataDrawingCommand::bringUpDragExplanation(drop);
    else
        KRFloatingAlert::createAlertWithStringForView(kDropExplanation, rowView());
}

bool KRPlotsCommand::handleCommandDrag(const KRRowDrop& drop) {
    // Only a drag out of the column list carries columns for rows.
    if (!drop.list || !drop.entry) return false;
    // The entries come in the list's order, and the cast drops those that are not columns. If
    // nothing remains the drop is declined with false, before any undo stream is opened.
    std::vector<KRColumnLink*> columns;
    if (const std::optional<std::vector<VQEntryPtr>> entries = drop.list->selectedControllersInIncreasingOrderWith(drop.entry))
        for (const VQEntryPtr& entry : *entries)
            if (auto* column = dynamic_cast<KRColumnLink*>(entry.get())) columns.push_back(column);
    if (columns.empty()) return false;
    addDroppedColumns(columns);
    return true;
}

bool KRPlotsCommand::addDroppedColumns(const std::vector<KRColumnLink*>& columns) {
    KRDocumentLink* doc = document();
    KRDataTableLink* table = doc ? doc->table() : nullptr;
    if (!table || columns.empty()) return false;
    startingAnUndoStream();
    std::vector<RowPtr> present = rows();
    // A single row that has no column yet is filled before new rows are made. Dropping three
    // number columns on such a command gives three rows; if the lone row already had a column, it
    // gives four.
    bool fillLone = present.size() == 1 && present.front()->column().nothingSelected();
    for (KRColumnLink* column : columns) {
        // Unsuitable columns are passed over before fillLone is looked at, so a text column
        // dropped first does not use up the empty row.
        if (!column || !column->isNumberColumn() || column->isStringColumn() || column->isRowNumberColumn()) continue;
        // A row's selector stores the column's location in the table, not the column itself, so a
        // column the table cannot locate is skipped.
        const std::optional<int64_t> at = table->locationOfColumn(column);
        if (!at) continue;
        if (fillLone) {
            present.front()->column().setSelectionRecordUndo(*at, true);
            fillLone = false;
            continue;
        }
        // The end position is read again on each pass, because the row just added has moved it;
        // this keeps the new rows in the order of the dropped columns.
        RowPtr row = std::static_pointer_cast<KRPlotSingleController>(insertNewLine(numberOfRows()));
        if (row) row->column().setSelectionRecordUndo(*at, true);
    }
    markIconChanged();
    endingAnUndoStream();
    return true;
}
