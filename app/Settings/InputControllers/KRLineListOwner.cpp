/*
 * Keeps an ordered list of lines and, in step with it, their supplier links to the owning node,
 * the minus buttons, the cache and the undo records. Changes arrive by two routes: direct calls
 * such as insertNewLine and removeListLine, and the list's delegate callbacks. Changes to the
 * number of lines go through adjustView, which compares the list with the count last shown. The
 * list has to be made with makeLineList before a line can be added.
 */
#include "app/Settings/InputControllers/KRLineListOwner.h"

#include "app/Settings/InputControllers/KRInputOwner.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "platform/UI/Application.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRLineListOwner::KRLineListOwner() = default;

KRLineListOwner::~KRLineListOwner() {
    // The list refers back to this object, so a list still held elsewhere must not call it once it
    // is gone.
    if (lineList_) lineList_->setDelegate(nullptr);
}

void KRLineListOwner::makeLineList() { lineList_ = VQDraggableViewsController::initWithDelegate(this); }

// With shownInRow the count already stands at 1, so a later adjustView that still finds one line
// returns before lineCountChanged.
KRLineListOwner::LinePtr KRLineListOwner::addFirstLine(bool shownInRow) {
    LinePtr line = newLine();
    lineList_->addControllerToEnd(line);
    if (shownInRow) howManyLinesInView_ = 1;
    connectLine(*line);
    line->disableMinusButton();
    return line;
}

void KRLineListOwner::connectLine(KRListLine& line) {
    line.setListOwner(this);
    listNode().connectAsSupplier(&line.lineNode());
}

// Every line gets the document before the first one is connected. A null document only releases
// the lines; no link is made.
void KRLineListOwner::setLinesDocument(KRDocumentLink* document) {
    followSelectionsOf(document);
    const auto lines = linesOfType<KRListLine>();
    for (const auto& line : lines) line->lineNode().setDocument(document);
    if (document)
        for (const auto& line : lines) connectLine(*line);
}

void KRLineListOwner::establishLinesConnections() {
    for (const auto& line : linesOfType<KRListLine>()) line->establishDependencyConnections();
}

void KRLineListOwner::moveLineFrom(int32_t from, int32_t to) {
    if (lineList_) lineList_->moveFromTo(from, to);
}

// Gives the index for a new line: after the line at index 2 it is 3. A null line, or one not in
// the list, gives 1, just behind the first line.
int64_t KRLineListOwner::positionAfter(const VQDraggableEntry* line) const {
    const int64_t at = line ? indexOfListLine(line) : -1;
    return at >= 0 ? at + 1 : 1;
}

KRLineListOwner::LinePtr KRLineListOwner::insertNewLine(int64_t position) {
    LinePtr line = newLine();
    lineList_->insertControllerIntoPositionRecordUndo(line, position, true);
    connectLine(*line);
    // Runs after the insertion because it counts the lines in the list; going from one to two
    // gives both their minus buttons.
    adjustView();
    clearCache();
    announceChange();
    return line;
}

// Returns the line at the index, or makes one there. Unlike insertNewLine it does not itself
// adjust the view, clear the cache or announce the change.
KRLineListOwner::LinePtr KRLineListOwner::lineForEntry(int64_t index) {
    if (LinePtr line = lineOfTypeAt<KRListLine>(index)) return line;
    LinePtr line = newLine();
    connectLine(*line);
    lineList_->insertControllerIntoPositionRecordUndo(line, index, true);
    return line;
}

// Drops lines from the end: with five lines and a count of 3, index 4 goes, then index 3. The last
// line has no protection here, so a count of 0 empties the list.
void KRLineListOwner::keepLines(int64_t count) {
    while (numberOfLines() > count) {
        LinePtr last = lineOfTypeAt<KRListLine>(numberOfLines() - 1);
        last->lineNode().setDocument(nullptr);
        lineList_->removeControllerRecordUndo(last, true);
    }
}

// Refuses to remove the only line, with a beep and, if asked, a message. A line that is not in the
// list is refused silently. Both refusals come before the undo stream opens, so none is left open.
bool KRLineListOwner::removeListLine(const LinePtr& line, const std::string& actionName, bool reportRefusal) {
    if (!lineList_ || !line || indexOfListLine(line.get()) < 0) return false;
    if (numberOfLines() <= 1) {
        if (reportRefusal) VQMessageCenter::addMessage(std::nullopt);
        platform::Application::beep();
        return false;
    }
    // Called while the line is still in the list and keeps its links, so an override can still
    // look it up.
    lineWillBeRemoved(*line);
    KRInputOwner& owner = listInputOwner();
    owner.startingAnUndoStream();
    // The list keeps the line's settings for undo, then lets the line go
    // of the document (removeEntryFromViewController): a line put back has
    // its columns again.
    lineList_->removeControllerRecordUndo(line, true);
    adjustView();
    lineList_->resetViews();
    clearCache();
    announceChange();
    nameUndoAction(actionName);
    owner.endingAnUndoStream();
    return true;
}

void KRLineListOwner::adjustView() {
    if (!lineList_) return;
    lineList_->resetViews();
    const int64_t count = numberOfLines();
    if (count == howManyLinesInView_) return;
    const int64_t before = howManyLinesInView_;
    // Stored before lineCountChanged, so an adjustView called from inside it finds equal counts
    // and stops.
    howManyLinesInView_ = count;
    lineCountChanged(before, count);
    // Only crossing the border of one line matters: 2 to 1 disables the button, 1 to 2 enables
    // both, and 2 to 3 touches none.
    if (count == 1) {
        for (const auto& line : linesOfType<KRListLine>()) line->disableMinusButton();
    } else if (before == 1) {
        for (const auto& line : linesOfType<KRListLine>()) line->enableMinusButton();
    }
}

// ---- saving ----

platform::PropertyList KRLineListOwner::linesPropertyList(const platform::PropertyList& context) {
    platform::PropertyList lines = platform::PropertyList::array();
    for (const auto& line : linesOfType<KRListLine>()) lines.push(line->propertyListForList(context).plist);
    return lines;
}

// Without a usable array the present lines stay, but the view and the cache are still refreshed.
void KRLineListOwner::restoreLines(const platform::PropertyList* array) {
    if (array && array->isArray() && lineList_) {
        // The old lines let go of the document before the list is filled anew.
        for (const auto& line : linesOfType<KRListLine>()) line->lineNode().setDocument(nullptr);
        lineList_->fillFromPropertyList(*array);
    }
    adjustView();
    // A single line may have been the only one before too: adjustView left it alone.
    const auto lines = linesOfType<KRListLine>();
    if (lines.size() == 1) lines.front()->disableMinusButton();
    clearCache();
}

// ---- a line's own undo steps ----

KRLineListOwner::LinePtr KRLineListOwner::lineForUndo(int64_t index) const {
    return lineOfTypeAt<KRListLine>(index);
}

std::optional<int64_t> KRLineListOwner::placeForUndo(const KRListLine& line) const {
    const int64_t at = indexOfListLine(&line);
    if (at < 0) return std::nullopt;
    return at;
}

// Names the line by its present index, not by pointer, and looks it up again when the step is
// undone. Nothing is recorded without an undo manager or when the line is not in the list.
void KRLineListOwner::recordUndoForLine(KRListLine& line, const std::string& operation, const platform::PropertyList& data) {
    platform::UndoManager* undo = listInputOwner().undoManager();
    const std::optional<int64_t> at = placeForUndo(line);
    if (!undo || !at) return;
    platform::PropertyList record = platform::PropertyList::dictionary();
    record.set("Which Line", platform::PropertyList::integer(*at));
    record.set("Data", data);
    record.set("Selector", platform::PropertyList::string(operation));
    // The step outlives neither the owner nor the lines it names.
    std::weak_ptr<KRDependencyBase> alive = listNode().weak_from_this();
    // This plain pointer is used only after the node's weak pointer locks, so node and owner must
    // end their lives together.
    KRLineListOwner* owner = this;
    undo->registerUndoWithTarget(&listNode(), [alive, owner, record] {
        if (alive.lock()) owner->undoInsideLine(record);
    });
}

// A record without index or operation name, or whose line no longer exists, is ignored. Missing
// data is allowed and passed on as an empty property list.
void KRLineListOwner::undoInsideLine(const platform::PropertyList& record) {
    const platform::PropertyList* which = record.get("Which Line");
    const platform::PropertyList* selector = record.get("Selector");
    const platform::PropertyList* data = record.get("Data");
    if (!which || !selector || !selector->isString()) return;
    LinePtr line = lineForUndo(which->asInteger());
    if (!line) return;
    line->lineNode().performOperation(selector->asString(), data ? *data : platform::PropertyList());
    clearCache();
}

// ---- the line list's delegate ----

bool KRLineListOwner::answersListOperation(VQListDelegateOperation operation) const {
    switch (operation) {
        case VQListDelegateOperation::EntriesWereAddedCreated:
        case VQListDelegateOperation::AddedEntry:
        case VQListDelegateOperation::EntriesWereRemoved:
        case VQListDelegateOperation::EntriesMoved:
        case VQListDelegateOperation::CanRemoveEntries:
        case VQListDelegateOperation::UndoForDragController:
        case VQListDelegateOperation::UserActionStarted:
        case VQListDelegateOperation::UserActionEnded:
        case VQListDelegateOperation::StartingASelect:
        case VQListDelegateOperation::SelectionInside: return true;
        // An operation added to the enumeration later is denied until it gets a case above.
        default: return false;
    }
}

void KRLineListOwner::startingASelect(VQDraggableViewsController&) { selection_.selectionStarted(); }

void KRLineListOwner::selectionInside(VQDraggableViewsController&) { selection_.selectionStarted(); }

std::string KRLineListOwner::delegateClassName() const { return listNode().className(); }

VQEntryPtr KRLineListOwner::controllerForPropertyList(VQDraggableViewsController&,
                                                      const VQEntryDescription& description) {
    LinePtr line = newLine();
    // The settings are in place before the line becomes a supplier; putting it into the list is
    // left to the caller.
    line->fillFromPropertyList(description);
    connectLine(*line);
    return line;
}

void KRLineListOwner::removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController&) {
    if (auto line = std::dynamic_pointer_cast<KRListLine>(entry)) line->lineNode().setDocument(nullptr);
}

void KRLineListOwner::entriesWereAddedToViewControllerControllerCreated(const std::vector<VQEntryPtr>& entries,
                                                                        VQDraggableViewsController&, bool created) {
    adjustView();
    linesRearranged();
    clearCache();
    // Lines that were not newly created get no new links here, and no change is announced for
    // them.
    if (!created) return;
    for (const auto& entry : entries)
        if (auto line = std::dynamic_pointer_cast<KRListLine>(entry)) {
            connectLine(*line);
            line->establishDependencyConnections();
        }
    // Announced once, after all new lines are linked, so that listeners do not meet a
    // half-connected list.
    announceChange();
}

void KRLineListOwner::entriesWereRemovedFromViewController(VQDraggableViewsController&) {
    adjustView();
    linesRearranged();
    clearCache();
    announceChange();
}

// A move leaves the number of lines as it was, so adjustView is not needed.
void KRLineListOwner::entriesMoved(VQDraggableViewsController&) {
    linesRearranged();
    clearCache();
    announceChange();
}

void KRLineListOwner::addedEntryToController(const VQEntryPtr& entry, VQDraggableViewsController&) {
    // A line put back by undo comes without its owner, document and links.
    if (auto line = std::dynamic_pointer_cast<KRListLine>(entry)) {
        line->setListOwner(this);
        // The document is set before connecting, the same order as in setLinesDocument.
        line->lineNode().setDocument(listNode().document());
        connectLine(*line);
    }
    adjustView();
    linesRearranged();
    clearCache();
    announceChange();
}

bool KRLineListOwner::canRemoveEntriesFromController(const std::vector<VQEntryPtr>& entries,
                                                     VQDraggableViewsController& controller) {
    // Strictly fewer, so that one line remains: of three lines two may go together, but not all
    // three. This matches the refusal in removeListLine.
    return int64_t(entries.size()) < controller.numberOfControllers();
}

void KRLineListOwner::undoForDragControllerActionArgument(VQDraggableViewsController&, const std::string& action,
                                                          const VQListUndoArgument& argument) {
    platform::UndoManager* undo = listInputOwner().undoManager();
    if (!undo) return;
    std::weak_ptr<KRDependencyBase> alive = listNode().weak_from_this();
    KRLineListOwner* owner = this;
    // The action and its argument are copied into the step, which the list itself carries out on
    // undo, provided both node and list still exist.
    undo->registerUndoWithTarget(&listNode(), [alive, owner, action, argument] {
        if (alive.lock() && owner->lineList_) owner->lineList_->performListAction(action, argument);
    });
}

// Opens the stream that userActionEndedForDragController closes, so the two calls must come in
// pairs.
void KRLineListOwner::userActionStartedForDragController(VQDraggableViewsController&) {
    listInputOwner().startingAnUndoStream();
}

void KRLineListOwner::userActionEndedForDragController(VQDraggableViewsController&) {
    listInputOwner().endingAnUndoStream();
}
