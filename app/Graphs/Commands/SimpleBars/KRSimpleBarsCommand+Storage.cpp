// The stored form of the simple bars command (older "Style" numbers and a
// single pattern background converted when read, the bar rows under
// "Columns"), the bar-row list, columns dropped on the command, and what a
// change of one of its settings drops.
#include <cmath>

#include "app/Graphs/Commands/Shared/KRDocumentDragTypes.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Foundation/Utilities/Dependency/KRColumnDragSource.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsSingleController.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorMenu.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/View.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using PL = platform::PropertyList;

}  // namespace

// Works on a copy and leaves the stored list as it was. Anything that is not a dictionary comes
// back unchanged.
PL KRSimpleBarsCommand::convertOlderKeys(const PL& stored) {
    PL list = stored;
    if (!list.isDictionary()) return list;
    const PL* style = list.get("Style");
    // A "Noise Size" entry marks a list whose "Style" already has its present meaning, so it is
    // left alone. Without it, an old 3 becomes the pattern style with size 2, and an old 6 the
    // noise style with size 2. Fractions such as 2.5 match neither case and stay.
    if (!list.contains("Noise Size") && style && style->isNumber() && std::isfinite(style->asReal())) {
        const double old = style->asReal();
        if (old >= 2 && old <= 4 && old == std::floor(old)) {
            list.set("Style", PL::integer(kPattern));
            list.set("Pattern Size", PL::integer(static_cast<int64_t>(old) - 1));
        } else if (old >= 5 && old <= 7 && old == std::floor(old)) {
            list.set("Style", PL::integer(kNoise));
            list.set("Noise Size", PL::integer(static_cast<int64_t>(old) - 4));
        }
    }
    if (const PL* background = list.get("Pattern Background")) {
        // Copied first because background points into the list that the loop is about to change.
        // Each numbered pattern gets the same value, and the single key is then removed.
        const PL copy = *background;
        for (int n = 1; n <= kPatterns; ++n) list.set("Pattern Background " + std::to_string(n), copy);
        list.remove("Pattern Background");
    }
    return list;
}

void KRSimpleBarsCommand::fillFromPropertyListDataFile(const PL& stored, VQDataStorage* file) {
    if (!stored.isDictionary()) return;
    // Both conversions must come before the inherited reading, which takes its settings from this
    // list under their present keys.
    PL list = convertOlderKeys(stored);
    KRMaskInputController::convertOlderEntry(list);
    KRDrawingCommand::fillFromPropertyListDataFile(list, file);
    // A bar type outside the menu has no family: it reads as the default.
    const int32_t type = barType();
    // The accepted types are 1 to 5 and 11 to 15, so a stored 7 or 0 becomes 1.
    if (!((type >= 1 && type <= 5) || (type >= 11 && type <= 15))) barType_->setTagRecordUndo(1, false);
    restoreLines(list.get("Columns"));
    // A stored list without bar rows still gets one: the list is never empty.
    if (numberOfLines() == 0) addFirstLine(false);
    // Restored and newly added rows alike are given the command's document, so this follows both
    // steps above.
    for (const RowPtr& row : rows()) row->setDocument(document());
    // Values and geometry worked out from the former settings no longer apply once the list has
    // been read. The images and the view are renewed last, from the final rows and styles.
    cachedValues_.reset();
    dropGeometry();
    updateAllLineImages();
    adjustView();
}

// The counterpart of fillFromPropertyListDataFile: the rows go under the same "Columns" key that
// it reads.
PL KRSimpleBarsCommand::propertyList(const PL& saveInformation) {
    PL list = KRDrawingCommand::propertyList(saveInformation);
    if (list.isDictionary()) list.set("Columns", linesPropertyList(saveInformation));
    return list;
}

void KRSimpleBarsCommand::updateAllLineImages() {
    for (const RowPtr& row : rows()) row->updateImage();
}

// Can be called with or without a panel: the two flags are always set, while the views are touched
// only if they exist. Call it after a change in the row count, the bar type or the line style.
void KRSimpleBarsCommand::adjustView() {
    KRLineListOwner::adjustView();
    const int32_t t = barType();
    // A distance between bars needs at least two rows, and area types do not offer it.
    betweenBarsShown_ = !areaType(t) && numberOfLines() > 1;
    // The pattern style shows the line view even when no line style is specified.
    lineViewShown_ = lineStyle_->lineStyleSpecified() || styleTag() == kPattern;
    if (betweenBarsView_) betweenBarsView_->setHidden(!betweenBarsShown_);
    if (widthAndColorForLine_) widthAndColorForLine_->setHidden(!lineViewShown_);
    // The panel grows and shrinks with the list of bar rows.
    if (!viewListForEntries_ || !hasLineList()) return;
    // The list is laid out again before its height is read, otherwise the panel would be sized for
    // the former rows.
    lineList().forceViewReset();
    const double height = viewListForEntries_->frame().height;
    if (height == currentSizeOfView_) return;
    // Only the difference is added, so the rest of the panel keeps its height: a list growing from
    // 26 to 78 makes the panel 52 taller. currentSizeOfView_ must therefore hold the list height
    // already counted in the panel.
    if (panelView_) panelView_->setFrameSize(panelView_->frame().width, panelView_->frame().height + height - currentSizeOfView_);
    currentSizeOfView_ = height;
}

// ---- the bar-row list's delegate ----

bool KRSimpleBarsCommand::answersListOperation(VQListDelegateOperation operation) const {
    return operation == VQListDelegateOperation::CanRemoveEntriesError || KRLineListOwner::answersListOperation(operation);
}

// Leaves the decision to canRemoveEntriesFromController and adds the reason. The message is
// written only on refusal, with the same text that removeBarNumber reports.
bool KRSimpleBarsCommand::canRemoveEntriesFromControllerError(const std::vector<VQEntryPtr>& entries,
                                                              VQDraggableViewsController& controller,
                                                              std::string& message) {
    if (canRemoveEntriesFromController(entries, controller)) return true;
    message = kRemoveAllRefusal;
    return false;
}

// ---- dropped columns ----

std::vector<std::string> KRSimpleBarsCommand::additionalDraggingTypes() const {
    // The types are built for this command's document; without one, the serial number 0 is used
    // for the last of them.
    const KRDocumentLink* doc = document();
    return {KRDocumentDragType(doc, "KRColumn-"), KRDocumentDragType(doc, "KRColumns-"),
            KRColumnSelectorController::documentColumnType(doc ? doc->documentSerialNumber() : 0)};
}

void KRSimpleBarsCommand::bringUpDragExplanation(const KRRowDrop& drop) {
    if (KRDropsColumnGroup(document(), drop))
        DataDrawingCommand::bringUpDragExplanation(drop);
    else
        KRFloatingAlert::createAlertWithStringForView(kDropExplanation, rowView());
}

// Turns each kind of drag source into a list of columns and hands it to addDroppedColumns. The
// sources are tried in order, with a column list first. An unknown source, or one that yields no
// column, returns false and changes nothing.
bool KRSimpleBarsCommand::handleCommandDrag(const KRRowDrop& drop) {
    std::vector<KRColumnLink*> columns;
    if (drop.list && drop.entry) {
        // Out of the column list: the selected columns, with the dragged one.
        const std::optional<std::vector<VQEntryPtr>> entries =
            drop.list->selectedControllersInIncreasingOrderWith(drop.entry);
        if (entries)
            for (const VQEntryPtr& entry : *entries)
                if (auto* column = dynamic_cast<KRColumnLink*>(entry.get())) columns.push_back(column);
    } else if (const auto* popUp = dynamic_cast<const KRColumnSelectorMenu*>(drop.source)) {
        // Out of another setting's pop-up: the column chosen there.
        if (KRColumnSelectorController* selector = popUp->selector())
            if (KRColumnLink* column = selector->selectedColumn()) columns.push_back(column);
    } else if (const auto* grid = dynamic_cast<const KRColumnDragSource*>(drop.source)) {
        // Out of the data table: its first selected column.
        if (KRColumnLink* column = grid->columnOfDrag()) columns.push_back(column);
    } else {
        VQMessageCenter::addMessage(std::string());
        return false;
    }
    if (columns.empty()) return false;
    return addDroppedColumns(columns);
}

// Adds the columns after the present rows, in the order given. A single row with nothing selected
// is filled first: dropping B and C on it puts B in that row and C in a new row 1. With two rows
// in use, they become rows 2 and 3.
bool KRSimpleBarsCommand::addDroppedColumns(const std::vector<KRColumnLink*>& columns) {
    if (columns.empty()) return false;
    std::vector<RowPtr> present = rows();
    int64_t p = static_cast<int64_t>(present.size());
    // From here p is the number of rows in use and so the next insert position; 0 stands for the
    // one empty row waiting to be filled.
    if (p == 1 && present.front()->column().nothingSelected()) p = 0;
    KRDocumentLink* doc = document();
    KRDataTableLink* table = doc ? doc->table() : nullptr;
    for (KRColumnLink* column : columns) {
        // Only plain number columns make bars. The others are passed over one by one, so a mixed
        // selection still adds its usable columns.
        if (!column || !column->isNumberColumn() || column->isRowNumberColumn() || column->collapserType() != 0) continue;
        const std::optional<int64_t> at = table ? table->locationOfColumn(column) : std::nullopt;
        if (!at) continue;
        if (p == 0) {
            present.front()->column().setSelectionRecordUndo(*at, true);
            p = 1;
            continue;
        }
        RowPtr row = KRSimpleBarsSingleController::createNewCommandLineFor(this);
        connectLine(*row);
        // The column is chosen before the insertion, so the row enters the list already complete.
        row->column().setStartingSelection(*at);
        lineList().insertControllerIntoPositionRecordUndo(row, p, true);
        ++p;
    }
    lineList().forceViewReset();
    adjustView();
    return true;
}

// ---- changes ----

void KRSimpleBarsCommand::entryChangedAlreadySentFor(KRDependencyBase* c, KRVisitedSet& visited) {
    // A command already visited in this round of notifications does nothing, which stops changes
    // from going round in circles.
    if (visited.contains(this)) return;
    // The test for c matters: without it a null sender would equal any input pointer that is
    // unset.
    auto is = [c](const auto& input) { return c && c == input.get(); };
    // These four only count up the click indicator refreshes. They and the three variable
    // selectors below return early, so they neither drop the geometry nor pass the change on.
    if (is(overwriteWithBarLabel_) || is(overwriteWithRowNumber_) || is(overwriteWithValue_) ||
        is(overwriteSetWithBarLabel_)) {
        ++clickIndicatorRefreshes_;
        return;
    }
    if (is(overwriteBarLabelVariable_) || is(overwriteRowNumberVariable_) || is(overwriteValueVariable_)) return;
    // These settings decide where bars and error bars lie or which rows count, so the computed
    // geometry is dropped. Colours and line widths leave it in place.
    if (is(combinedWidth_) || is(barType_) || is(positionOffset_) || is(betweenBars_) || is(errorStyle_) ||
        is(maskController_))
        dropGeometry();
    bool images = is(lineWidth_) || is(styleType_) || is(patternWidth_) || is(patternSize_) || is(noiseSize_) ||
                  dynamic_cast<KRColorSelectorController*>(c) != nullptr;
    for (const auto& type : pattTypes_) images = images || is(type);
    // The exact size affects the samples only in the pattern style and while the size menu has tag
    // 10 selected.
    if (is(patternSizeExactly_) && styleTag() == kPattern && patternSize_->whichTagSelected() == 10) images = true;
    if (is(patternWidth_)) {
        // In other styles the pattern width draws nothing, so the change ends here without new
        // images or a notification.
        if (styleTag() != kPattern) return;
        iconChangedFlag_ = true;
    }
    // A bar row's error type shows or hides its negative column's line.
    if (dynamic_cast<KRSimpleBarsSingleController*>(c)) rowLinesChanged();
    // Both settings decide which parts of the panel adjustView shows, and both alter the command's
    // icon.
    if (is(barType_) || is(lineStyle_)) {
        adjustView();
        iconChangedFlag_ = true;
    }
    // Hosts embedding the document are told of a new bar type.
    if (is(barType_))
        if (KRDocumentLink* doc = document()) {
            platform::PropertyList info = platform::PropertyList::dictionary();
            info.set("Change", platform::PropertyList::string("Bar Type"));
            doc->reportChangeInInfo(this, info);
        }
    if (images) {
        updateAllLineImages();
        iconChangedFlag_ = true;
    }
    // Passed on last, so that whatever reacts to the change finds the geometry dropped and the row
    // images renewed.
    KRDrawingCommand::entryChangedAlreadySentFor(c, visited);
    DataDrawingCommand::entryChanged(this);
}
