// The region's mask rows: a draggable list that always keeps one row, rows
// added after a row with a free name, removed with undo, dragged between the
// regions of one document, the list's own steps recorded as the region's
// "sendToController:", rows addressed by undo as "Line-%d", and the derived
// columns the rows give by name.
#include <algorithm>

#include "app/Graphs/Commands/Shared/KRConstantRows.h"
#include "app/Graphs/Commands/Shared/KRPointListSource.h"
#include "app/Graphs/Commands/Region/KRRegionCommand.h"
#include "app/Graphs/Commands/Region/KRRegionCommand_SingleMask.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/View.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// Does nothing once the list exists, so addLineAfter can call it each time. The first row is added
// here, which means a new list is not empty.
void KRRegionCommand::makeRowList() {
    if (hasLineList()) return;
    makeLineList();
    lineList().setAcceptableDraggedTypes({KRRegionCommand_SingleMask::dragTypeFor(document())});
    addFirstLine(false);
}

// Gives no rows while the list has not been made, so callers can loop over the result without
// checking or making the list.
std::vector<KRRegionCommand::MaskPtr> KRRegionCommand::masks() const {
    return hasLineList() ? linesOfType<KRRegionCommand_SingleMask>() : std::vector<MaskPtr>();
}

KRLineListOwner::LinePtr KRRegionCommand::newLine() { return KRRegionCommand_SingleMask::createNewCommandLineFor(this); }

void KRRegionCommand::nameUndoAction(const std::string& name) {
    if (platform::UndoManager* undo = undoManager()) undo->setActionName(name);
}

// The flag is set before the change is announced, so an icon asked for during the announcement is
// already rebuilt.
void KRRegionCommand::announceChange() {
    iconChangedFlag_ = true;
    thisControllerChanged();
}

// The given row is left out of the search, so a row may keep its own name; null checks the name
// against all rows.
bool KRRegionCommand::maskNameTaken(const std::string& name, const KRRegionCommand_SingleMask* row) const {
    const std::vector<MaskPtr> rows = masks();
    return std::any_of(rows.begin(), rows.end(), [&](const MaskPtr& m) { return m.get() != row && m->columnName() == name; });
}

KRRegionCommand::MaskPtr KRRegionCommand::addLineAfter(const KRRegionCommand_SingleMask* after) {
    makeRowList();
    MaskPtr row = KRRegionCommand_SingleMask::createNewFor(this);
    std::string name = "Mask";
    // Takes the first free name: with "Mask" and "Mask 2" present the row becomes "Mask 3", and
    // with "Mask" and "Mask 3" it becomes "Mask 2". The row is named before it joins the list, so
    // it cannot clash with itself.
    for (int n = 2; maskNameTaken(name, nullptr); ++n) name = "Mask " + std::to_string(n);
    row->setColumnNameDuringCreation(name);
    // Without a row to follow, or with one that is not in this list, the new row goes to the end.
    const int64_t at = after && indexOfListLine(after) >= 0 ? positionAfter(after) : numberOfLines();
    lineList().insertControllerIntoPositionRecordUndo(row, at, true);
    // establishDependencyConnections connects only the rows present when it runs, so a row added
    // later is connected here.
    connectLine(*row);
    adjustView();
    announceChange();
    lineList().forceViewReset();
    // The new row in sight, with 2 points around it.
    if (auto view = lineList().viewForItemIfItExists(row)) {
        // Only the frame's size is used, because the rectangle is in the view's own coordinates: a
        // row 200 by 30 asks for 204 by 34 starting at -2, -2.
        const platform::GraphicsRect f = view->frame();
        view->scrollRectToVisible({-2, -2, f.width + 4, f.height + 4});
    }
    return row;
}

// Gives false for null or for a row that is not in this list; otherwise the outcome is that of
// removeListLine.
bool KRRegionCommand::removeLine(const KRRegionCommand_SingleMask* row) {
    const int64_t at = row ? indexOfListLine(row) : -1;
    if (at < 0) return false;
    return removeListLine(lineOfTypeAt<KRListLine>(at), "Delete Mask", true);
}

// ---- the rounded-corner warning ----

void KRRegionCommand::validateMenuForInputTagWasSelected(platform::ActionSender* sender, KRMenuInputController& input,
                                                         int32_t previousTag) {
    // Only the menu of region types matters here; other menus go to the base class.
    if (&input != regionType_.get()) {
        KRDrawingCommand::validateMenuForInputTagWasSelected(sender, input, previousTag);
        return;
    }
    const std::vector<MaskPtr> rows = masks();
    const bool chosen = std::any_of(rows.begin(), rows.end(), [](const MaskPtr& m) { return m->somethingSelected(); });
    // The warning needs both a rounded region and at least one mask row with something selected.
    // When either is lacking, an alert still on screen is taken down, so it does not outlast a
    // change to, say, a rectangle.
    if (regionTypeTag() == kRegionRounded && chosen)
        KRFloatingAlert::createAlertWithStringForView(kRoundedMaskWarning, dynamic_cast<const platform::View*>(sender));
    else if (KRFloatingAlert::isShown())
        KRFloatingAlert::removeAlert();
}

namespace {
// A range, known by its kind's name: the region knows the other families'
// commands only as what the graph made for a kind.
bool isRangeCommand(KRCommandLink& command) {
    const auto* drawing = dynamic_cast<const DataDrawingCommand*>(&command);
    return drawing && drawing->type() == "Range";
}
}  // namespace

// The selector's address tells which menu is asking. For the crop menu the region itself is
// refused, so it cannot be chosen to crop itself; both pointers are compared as KRCommandLink
// because the same object may have different addresses under different base types.
bool KRRegionCommand::commandSelectorShouldAllow(KRDrawingCommandSelector& selector, KRCommandLink& command) {
    // Another region or a range may crop this one; the mask rows take plots and points.
    if (&selector == cropWithCommand_.get())
        return (dynamic_cast<KRRegionCommand*>(&command) || isRangeCommand(command)) &&
               &command != static_cast<KRCommandLink*>(this);
    return dynamic_cast<KRPointListSource*>(&command) != nullptr;
}

// ---- derived columns ----

std::vector<std::string> KRRegionCommand::columnNamesExtractedFromCommand() {
    // Names keep the order of the rows, without unnamed rows and repeats: rows "A", "", "B", "A"
    // give "A", "B".
    std::vector<std::string> names;
    for (const MaskPtr& row : masks()) {
        const std::string name = row->columnName();
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

// The first row with the name wins, which fits the single entry that
// columnNamesExtractedFromCommand gives for repeated names.
std::optional<KRDerivedColumn> KRRegionCommand::derivedColumnWithName(const std::string& name) {
    for (const MaskPtr& row : masks())
        if (row->columnName() == name) return row->derivedColumn();
    VQMessageCenter::addMessage(std::nullopt);
    return std::nullopt;
}

// ---- undo ----

std::optional<std::string> KRRegionCommand::findKeyFor(const KRDependencyBase& object) {
    // Rows are tried before the region's own objects; targetForKey is the way back from key to
    // object.
    if (hasLineList())
        if (auto key = KRConstantRows::keyFor<KRRegionCommand_SingleMask>(&lineList(), object)) return key;
    return KRDrawingCommand::findKeyFor(object);
}

KRDependencyBase* KRRegionCommand::targetForKey(const std::string& key) {
    // The base class gets the key first, and only a key it does not know is read as that of a mask
    // row.
    if (KRDependencyBase* target = KRDrawingCommand::targetForKey(key)) return target;
    return KRConstantRows::rowForKey(masks(), key, "RegionCommand mask row out of range");
}

// The base class connects first, then the list, then each row. Before the list is made masks() is
// empty, so the loop does nothing.
void KRRegionCommand::establishDependencyConnections() {
    KRDrawingCommand::establishDependencyConnections();
    establishLinesConnections();
    for (const MaskPtr& row : masks()) connectLine(*row);
}

void KRRegionCommand::undoForDragControllerActionArgument(VQDraggableViewsController&, const std::string& action,
                                                          const VQListUndoArgument& argument) {
    // The step is packed into a record under this operation name, which must match the entry in
    // regionOperations for performOperation to lead it back to sendToController.
    recordUndoFor(*this, "sendToController:", KRConstantRows::undoRecord(action, argument));
}

void KRRegionCommand::sendToController(const platform::PropertyList& record) {
    if (hasLineList()) KRConstantRows::perform(lineList(), record);
}

namespace {
// One table serves all regions and is built on first use. answersOperation and performOperation
// both read it, so a new entry is at once known to both.
const KROperationTable<KRRegionCommand>& regionOperations() {
    static const KROperationTable<KRRegionCommand> table{
        {"sendToController:", [](KRRegionCommand& self, const platform::PropertyList& a) { self.sendToController(a); }},
    };
    return table;
}
}  // namespace

bool KRRegionCommand::answersOperation(const std::string& operation) const {
    return regionOperations().contains(operation) || KRDrawingCommand::answersOperation(operation);
}

bool KRRegionCommand::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The base class is asked only when the region's own table did not perform the operation, so
    // one request is not carried out twice.
    return regionOperations().perform(*this, operation, argument) || KRDrawingCommand::performOperation(operation, argument);
}

// ---- the row list's delegate ----

bool KRRegionCommand::answersListOperation(VQListDelegateOperation operation) const {
    // These come on top of what KRLineListOwner answers. CanRemoveEntriesError goes with
    // canRemoveEntriesFromControllerError below.
    return operation == VQListDelegateOperation::CanRemoveEntriesError ||
           operation == VQListDelegateOperation::SelectionInside || operation == VQListDelegateOperation::StartingASelect ||
           KRLineListOwner::answersListOperation(operation);
}

bool KRRegionCommand::canRemoveEntriesFromControllerError(const std::vector<VQEntryPtr>& entries,
                                                          VQDraggableViewsController& controller, std::string& message) {
    // The decision is left to canRemoveEntriesFromController; this adds only the reason for a
    // refusal, and message stays untouched when removal is allowed.
    if (canRemoveEntriesFromController(entries, controller)) return true;
    message = kRemoveAllRefusal;
    return false;
}

