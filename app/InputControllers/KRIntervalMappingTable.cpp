/*
 * Keeps an ordered list of interval lines and the text for missing values, and keeps the view, the
 * clients and undo in step with them. The lines live in dragController_, which reports additions,
 * moves and removals back to the delegate methods at the end. After a change the cache is cleared
 * before clients are told, since a client may ask for the mapping at once and would otherwise get
 * the old one. Undo steps of the list travel through the owner as property lists and come back
 * through performOperation(). Removal is refused when it would leave no line.
 */
#include "app/InputControllers/KRIntervalMappingTable.h"

#include "app/InputControllers/KRTextInputController.h"
#include "app/Utilities/Dependency/KROperationTable.h"
#include "platform/UI/Application.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/DragSupport/VQTypedEntries.h"

KRIntervalMappingTable::KRIntervalMappingTable()
    : missingValue_(std::make_shared<KRTextInputController>("")),
      dragController_(VQDraggableViewsController::initWithDelegate(this)) {}

KRIntervalMappingTable::~KRIntervalMappingTable() {
    if (dragController_) {
        // Lines and list are shared objects that can outlive the table, so both lose their plain
        // pointer back to it here.
        for (const auto& line : allLines()) line->setParent(nullptr);
        dragController_->setDelegate(nullptr);
    }
}

void KRIntervalMappingTable::finishConnections() {
    // A second run would append another empty line to the list.
    if (connectionsFinished_) return;
    connectionsFinished_ = true;
    connectWithName(missingValue_, "Missing Value");
    auto line = KRIntervalMappingTableSingleLine::createNewCommandLineFor(this);
    dragController_->addControllerToEnd(line);
    dragController_->resetViews();
    connectLine(line);
    line->disableMinusButton();
    updateSliderVisibility();
}

void KRIntervalMappingTable::setDocument(KRDocumentLink* document) {
    KRInputController::setDocument(document);
    for (const auto& line : allLines()) {
        line->setDocument(document);
        // Links are made again only when a document arrives; for null the lines are just told.
        if (document) connectLine(line);
    }
}

void KRIntervalMappingTable::establishDependencyConnections() {
    KRInputController::establishDependencyConnections();
    for (const auto& line : allLines()) line->establishDependencyConnections();
}

// ---- lines --------------------------------------------------------------------------

KRIntervalMappingTable::Lines KRIntervalMappingTable::allLines() const {
    return VQEntriesOfType<KRIntervalMappingTableSingleLine>(dragController_.get());
}

KRIntervalMappingTableSingleLine::Ptr KRIntervalMappingTable::lineAt(int64_t index) const {
    return VQEntryOfTypeAt<KRIntervalMappingTableSingleLine>(dragController_.get(), index);
}

int64_t KRIntervalMappingTable::indexOfLine(const KRIntervalMappingTableSingleLine* line) const {
    return VQIndexOfEntry(dragController_.get(), line);
}

bool KRIntervalMappingTable::isLastController(const KRIntervalMappingTableSingleLine* line) const {
    const int64_t at = indexOfLine(line);
    // The first test matters for an empty list: an unknown line has index -1, which would equal
    // numberOfLines() - 1.
    return at >= 0 && at == numberOfLines() - 1;
}

void KRIntervalMappingTable::connectLine(const KRIntervalMappingTableSingleLine::Ptr& line) {
    // This runs more than once for the same line, for example when it is added and again in
    // setDocument(), so both steps must stay harmless when repeated.
    line->setParent(this);
    connectAsSupplier(line.get());
}

void KRIntervalMappingTable::announceChange() {
    if (hasClients()) thisControllerChanged();
}

KRIntervalMappingTableSingleLine::Ptr KRIntervalMappingTable::addLineAfter(const KRIntervalMappingTableSingleLine* after) {
    auto line = KRIntervalMappingTableSingleLine::createNewCommandLineFor(this);
    const int64_t at = after ? indexOfLine(after) : -1;
    // The new line goes directly below the given one: after index 2 it gets index 3. With null or
    // a line that is not in the list it goes to position 1, below the first line. The final true
    // records the undo step.
    dragController_->insertControllerIntoPositionRecordUndo(line, at >= 0 ? at + 1 : 1, true);
    dragController_->resetViews();
    connectLine(line);
    adjustView();
    deselectEverythingExcept(nullptr);
    clearCache();
    announceChange();
    return line;
}

bool KRIntervalMappingTable::removeLine(const KRIntervalMappingTableSingleLine::Ptr& line) {
    if (!line || indexOfLine(line.get()) < 0) return false;
    if (numberOfLines() <= 1) {
        platform::Application::beep();
        return false;
    }
    // An open edit is finished first, while the line still has its document and its place in the
    // list.
    line->commitEditing();
    // The stream joins all undo steps up to endingAnUndoStream() into one, and the action name is
    // set before it closes. A return added in between would have to end the stream too.
    startingAnUndoStream();
    line->setDocument(nullptr);
    dragController_->removeControllerRecordUndo(line, true);
    adjustView();
    dragController_->resetViews();
    clearCache();
    announceChange();
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Remove Interval");
    endingAnUndoStream();
    return true;
}

// The cache, the clients and the sliders are not touched here; entriesMoved() sees to them when
// the list reports the move.
void KRIntervalMappingTable::moveLineFrom(int32_t from, int32_t to) { dragController_->moveFromTo(from, to); }

// ---- the view ----------------------------------------------------------------------

void KRIntervalMappingTable::adjustView() {
    dragController_->resetViews();
    const int64_t count = numberOfLines();
    const int64_t before = howManyLinesInView_;
    // Several paths call this for a single change, such as removeLine() and the delegate methods.
    // The stored count makes the repeats do nothing, so the owner is asked for the height only
    // once.
    if (count == before) return;
    howManyLinesInView_ = count;
    if (hasViewList_) {
        // The difference is signed: going from 3 lines to 5 asks for 2 * kLineHeight more, and
        // going from 5 to 3 for the same amount less.
        if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::ChangeViewForMappingTable))
            o->changeViewForMappingTableBy(*this, double(count - before) * kLineHeight);
        if (KRDocumentLink* d = document()) d->recalculateKeyViewLoop();
    }
    // The minus buttons change only when the count reaches or leaves one: 1 to 2 enables them on
    // both lines, 2 to 3 touches none.
    if (count == 1) {
        for (const auto& line : allLines()) line->disableMinusButton();
    } else if (before == 1) {
        for (const auto& line : allLines()) line->enableMinusButton();
    }
}

void KRIntervalMappingTable::updateSliderVisibility() {
    const Lines lines = allLines();
    // The last line shows no slider, so a single line has none at all. Which line is last changes
    // with every addition, move or removal, and this has to run after each.
    for (size_t i = 0; i < lines.size(); ++i) lines[i]->setSliderHidden(i + 1 == lines.size());
}

void KRIntervalMappingTable::forceViewReset() { dragController_->forceViewReset(); }

void KRIntervalMappingTable::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRIntervalMappingTable*>(other);
    if (!from || from == this) return;
    hasViewList_ = true;
    from->hasViewList_ = false;
    missingValue_->moveUIFrom(from->missingValue_.get());
    // Counting from zero makes adjustView() treat all lines as new to the view, so 3 lines ask the
    // owner for 3 * kLineHeight. hasViewList_ must be set by then, or the owner is not asked.
    howManyLinesInView_ = 0;
    adjustView();
    updateSliderVisibility();
    const Lines lines = allLines();
    if (lines.size() == 1) lines.front()->disableMinusButton();
}

void KRIntervalMappingTable::disconnectUI() {
    hasViewList_ = false;
    missingValue_->disconnectUI();
}

void KRIntervalMappingTable::deselectEverythingExcept(const void* object) {
    // Passing the table itself keeps the selection in its list; null, as in addLineAfter(), clears
    // it.
    if (object != this) dragController_->deselectAll();
}

// ---- property lists ------------------------------------------------------------------

PropertyList KRIntervalMappingTable::propertyList(const PropertyList& context) {
    PropertyList p = KRInputController::propertyList(context);
    PropertyList lines = PropertyList::array();
    // The order of the array carries meaning: where intervals overlap, the later line decides the
    // text.
    for (const auto& line : allLines()) lines.push(line->propertyList(context));
    p.set("Intervals", lines);
    return p;
}

void KRIntervalMappingTable::setFromPropertyList(const PropertyList& value) {
    if (!value.isDictionary()) return;
    KRInputController::setFromPropertyList(value);
    // Without an "Intervals" array the present lines stay. Otherwise they lose their document
    // before the list is filled anew, and controllerForPropertyList() makes and links the new
    // ones.
    if (const PropertyList* lines = value.get("Intervals"); lines && lines->isArray()) {
        for (const auto& line : allLines()) line->setDocument(nullptr);
        dragController_->fillFromPropertyList(*lines);
    }
    adjustView();
    const Lines lines = allLines();
    // adjustView() returns early when the count is unchanged, as when one line replaces another.
    // The new line would then keep an enabled minus button, so it is disabled here again.
    if (lines.size() == 1) lines.front()->disableMinusButton();
    updateSliderVisibility();
    clearCache();
}

// ---- changes and undo ----------------------------------------------------------------

void KRIntervalMappingTable::entryChanged(KRDependencyBase*) {
    clearCache();
    announceChange();
}

void KRIntervalMappingTable::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    clearCache();
    KRInputController::entryChangedAlreadySentFor(supplier, visited);
}

std::string KRIntervalMappingTable::nameForTarget(const KRDependencyBase& object) const {
    if (auto* line = dynamic_cast<const KRIntervalMappingTableSingleLine*>(&object)) {
        const int64_t at = indexOfLine(line);
        // The name holds the position and not the line itself, so a recorded name finds the same
        // line only while the list has the order it had then. targetForName() is the reverse.
        if (at >= 0) return "Line " + std::to_string(at);
    }
    return KRInputController::nameForTarget(object);
}

KRInputController* KRIntervalMappingTable::targetForName(const std::optional<std::string>& name) const {
    if (name && name->rfind("Line ", 0) == 0) {
        int64_t at = -1;
        try {
            // A name such as "Line x", or a number too large, makes stoll throw; it then counts as
            // -1, a position outside the list, and is reported below.
            at = std::stoll(name->substr(5));
        } catch (const std::exception&) {
            at = -1;
        }
        // The plain pointer stays valid after the local one ends, because the list holds the line
        // too.
        if (auto line = lineAt(at)) return line.get();
        VQMessageCenter::seriousErrorMessage("Out of bounds");
        return nullptr;
    }
    return KRInputController::targetForName(name);
}

namespace {
// A list undo record as a property list: the descriptions of lines are
// plain property lists, so the whole step can travel through the owners.
PropertyList packListStep(const std::string& action, const VQListUndoArgument& argument) {
    // Only the property list of each description is carried. sendToController() builds the
    // descriptions again from these same three keys, so the two must change together.
    PropertyList descriptions = PropertyList::array();
    for (const auto& d : argument.descriptions) descriptions.push(d.plist);
    return PropertyList::dictionary({{"Selector", PropertyList::string(action)},
                                     {"Argument", argument.values},
                                     {"Descriptions", descriptions}});
}

const KROperationTable<KRIntervalMappingTable>& tableOperations() {
    static const KROperationTable<KRIntervalMappingTable> table{
        {"sendToController:", [](KRIntervalMappingTable& self, const PropertyList& a) { self.sendToController(a); }},
    };
    return table;
}
}  // namespace

void KRIntervalMappingTable::sendToController(const PropertyList& record) {
    const PropertyList* selector = record.get("Selector");
    // A record without a selector text is dropped whole. A missing argument or missing
    // descriptions only leave that part of the step empty.
    if (!selector || !selector->isString()) return;
    VQListUndoArgument argument;
    if (const PropertyList* values = record.get("Argument")) argument.values = *values;
    if (const PropertyList* d = record.get("Descriptions"); d && d->isArray())
        for (const PropertyList& plist : d->asArray()) argument.descriptions.emplace_back(plist);
    dragController_->performListAction(selector->asString(), argument);
}

bool KRIntervalMappingTable::answersOperation(const std::string& operation) const {
    return tableOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRIntervalMappingTable::performOperation(const std::string& operation, const PropertyList& argument) {
    // A step of the line list names the list ("Intervals"), which is not an input.
    if (operation == "undoForTarget:")
        if (const PropertyList* target = argument.get("Target"); target && target->isString() &&
                                                                 target->asString() == "Intervals") {
            // The owner's record is unwrapped here: its "Argument" is the step packed by
            // packListStep(). The answer is true even without a step, so that the base class does
            // not go looking for an input named "Intervals".
            const PropertyList* step = argument.get("Argument");
            if (step) sendToController(*step);
            return true;
        }
    return tableOperations().perform(*this, operation, argument) ||
           KRInputController::performOperation(operation, argument);
}

// ---- the line list's delegate ----------------------------------------------------------

bool KRIntervalMappingTable::answersListOperation(VQListDelegateOperation operation) const {
    // Each delegate method that the table implements needs its case here, as all other operations
    // are answered with no.
    switch (operation) {
        case VQListDelegateOperation::EntriesWereAddedCreated:
        case VQListDelegateOperation::AddedEntry:
        case VQListDelegateOperation::EntriesWereRemoved:
        case VQListDelegateOperation::EntriesMoved:
        case VQListDelegateOperation::CanRemoveEntries:
        case VQListDelegateOperation::UndoForDragController:
        case VQListDelegateOperation::UserActionStarted:
        case VQListDelegateOperation::UserActionEnded: return true;
        default: return false;
    }
}

VQEntryPtr KRIntervalMappingTable::controllerForPropertyList(VQDraggableViewsController&,
                                                             const VQEntryDescription& description) {
    auto line = KRIntervalMappingTableSingleLine::createNewCommandLineFor(this);
    // The values are read before the line is connected, so the table becomes its client only once
    // it is filled.
    line->setFromPropertyList(description.plist);
    connectLine(line);
    return line;
}

void KRIntervalMappingTable::removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController&) {
    if (auto line = std::dynamic_pointer_cast<KRIntervalMappingTableSingleLine>(entry)) {
        // A removed line may live on elsewhere, so it gives up the document and its pointer to the
        // table. addedEntryToController() restores both if the line returns.
        line->setDocument(nullptr);
        line->setParent(nullptr);
    }
}

bool KRIntervalMappingTable::canRemoveEntriesFromController(const std::vector<VQEntryPtr>& entries,
                                                            VQDraggableViewsController& controller) {
    // At least one line has to remain: of 3 lines, 2 may be removed together but not all 3.
    return int64_t(entries.size()) < controller.numberOfControllers();
}

void KRIntervalMappingTable::listChanged() {
    if (KRDocumentLink* d = document()) d->recalculateKeyViewLoop();
    clearCache();
    announceChange();
    updateSliderVisibility();
}

void KRIntervalMappingTable::entriesWereRemovedFromViewController(VQDraggableViewsController&) {
    // The view is adjusted first, so that the height and the minus buttons fit the new count
    // before clients hear of the change.
    adjustView();
    listChanged();
}

void KRIntervalMappingTable::entriesWereAddedToViewControllerCreated(const std::vector<VQEntryPtr>& entries,
                                                                     VQDraggableViewsController&, bool created) {
    adjustView();
    if (KRDocumentLink* d = document()) d->recalculateKeyViewLoop();
    clearCache();
    // Only entries reported as created are linked, resolved and announced here. For others the
    // view, the cache and the sliders are brought up to date and clients are not told from here.
    if (created) {
        for (const auto& entry : entries)
            if (auto line = std::dynamic_pointer_cast<KRIntervalMappingTableSingleLine>(entry)) {
                connectLine(line);
                line->establishDependencyConnections();
            }
        announceChange();
    }
    updateSliderVisibility();
}

void KRIntervalMappingTable::entriesMoved(VQDraggableViewsController&) { listChanged(); }

void KRIntervalMappingTable::addedEntryToController(const VQEntryPtr& entry, VQDraggableViewsController&) {
    // A line put back by undo comes without its document and links.
    if (auto line = std::dynamic_pointer_cast<KRIntervalMappingTableSingleLine>(entry)) {
        line->setParent(this);
        // The document is set before the line is linked, the same order as in setDocument().
        line->setDocument(document());
        connectLine(line);
    }
    adjustView();
    listChanged();
}

void KRIntervalMappingTable::undoForDragControllerActionArgument(VQDraggableViewsController&,
                                                                const std::string& action,
                                                                const VQListUndoArgument& argument) {
    // Without an owner that records undo the step is simply not kept. Otherwise the list's step is
    // nested in a record addressed to "Intervals", which performOperation() recognises when the
    // step is played back.
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::RecordUndo)) {
        PropertyList record = PropertyList::dictionary({{"Target", PropertyList::string("Intervals")},
                                                        {"Selector", PropertyList::string("sendToController:")},
                                                        {"Argument", packListStep(action, argument)}});
        o->recordUndoFor(*this, "undoForTarget:", record);
    }
}

void KRIntervalMappingTable::userActionStartedForDragController(VQDraggableViewsController&) {
    // One user action can cause several list steps; the stream opened here and closed in
    // userActionEndedForDragController() makes them undo together.
    startingAnUndoStream();
}
void KRIntervalMappingTable::userActionEndedForDragController(VQDraggableViewsController&) { endingAnUndoStream(); }
