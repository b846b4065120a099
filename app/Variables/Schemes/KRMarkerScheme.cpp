/*
 * Keeps an ordered list of marker rules and matches the rows of a data column against them. The
 * lines live in the drag controller and are read from it on demand, so this class holds no second
 * list to keep in step. Edits arrive from the lines, which are suppliers, and from the controller,
 * whose delegate this is. Undo follows the same split: steps inside a line are stored with the
 * line's index, list steps as controller actions. finishConnections creates the controller, so it
 * must run before lines can be added.
 */
#include "app/Variables/Schemes/KRMarkerScheme.h"

#include <cstring>

#include "app/DataTable/Columns/AmbrelColumn.h"
#include "app/InputControllers/KRMenuInputController.h"
#include "app/InputControllers/KRNumberInputController.h"
#include "app/InputControllers/KRRangeInputController.h"
#include "app/InputControllers/KRTextInputController.h"
#include "platform/UI/Application.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/DragSupport/VQTypedEntries.h"

namespace {

// Styles drawn without a fill, and without a border.
bool hasNoFill(int32_t style) {
    // The styles listed in hasNoBorder all appear here too, so a style without a border has no
    // fill either. The reverse does not hold: style 10 has no fill but does have a border.
    for (int32_t s : {3, 5, 7, 9, 10, 11, 17, 19, 21, 23, 24, 25})
        if (s == style) return true;
    return false;
}
bool hasNoBorder(int32_t style) {
    for (int32_t s : {3, 5, 7, 9, 23})
        if (s == style) return true;
    return false;
}

} // namespace

// The controller refers back to this scheme as its delegate. Clearing that link keeps a controller
// that outlives the scheme from calling a destroyed object.
KRMarkerScheme::~KRMarkerScheme() {
    if (dragController_) dragController_->setDelegate(nullptr);
}

// The document is set before finishConnections, so the first line is created for a scheme that
// already has its document.
KRMarkerScheme::Ptr KRMarkerScheme::createMarkerSchemeFor(KRDocumentLink* document) {
    auto scheme = std::make_shared<KRMarkerScheme>();
    scheme->setDocument(document);
    scheme->finishConnections();
    return scheme;
}

KRMarkerScheme::Ptr KRMarkerScheme::createFor(KRDocumentLink* document, const PropertyList& propertyList) {
    auto scheme = createMarkerSchemeFor(document);
    scheme->fillFromPropertyList(propertyList);
    return scheme;
}

void KRMarkerScheme::finishConnections() {
    KRVariable::finishConnections();
    // The set-up below must happen once: a second pass would replace the controller and lose the
    // lines it holds.
    if (connectionsFinished_) return;
    connectionsFinished_ = true;
    dragController_ = VQDraggableViewsController::initWithDelegate(this);
    auto line = KRMarkerSchemeSingleLine::createNewCommandLineFor(this);
    dragController_->addControllerToEnd(line);
    // Set by hand to match the one line just added, so that adjustView later compares against a
    // correct count.
    howManyLinesInView_ = 1;
    connectLine(line);
    line->disableMinusButton();
}

// The lines get the document first and are connected again only when there is one; a null document
// leaves them unconnected.
void KRMarkerScheme::setDocument(KRDocumentLink* document) {
    KRVariable::setDocument(document);
    for (const auto& line : allLines()) line->setDocument(document);
    if (document)
        for (const auto& line : allLines()) connectLine(line);
}

void KRMarkerScheme::establishDependencyConnections() {
    KRVariable::establishDependencyConnections();
    for (const auto& line : allLines()) line->establishDependencyConnections();
}

KRMarkerScheme::Lines KRMarkerScheme::allLines() const {
    return VQEntriesOfType<KRMarkerSchemeSingleLine>(dragController_.get());
}

KRMarkerSchemeSingleLine::Ptr KRMarkerScheme::lineAt(int64_t index) const {
    return VQEntryOfTypeAt<KRMarkerSchemeSingleLine>(dragController_.get(), index);
}

int64_t KRMarkerScheme::indexOfLine(const KRMarkerSchemeSingleLine* line) const {
    return VQIndexOfEntry(dragController_.get(), line);
}

// The parent lets the line reach its scheme, and the supplier link lets the line's changes reach
// it.
void KRMarkerScheme::connectLine(const KRMarkerSchemeSingleLine::Ptr& line) {
    line->setParent(this);
    connectAsSupplier(line.get());
}

KRMarkerSchemeSingleLine::Ptr KRMarkerScheme::addLineAfter(const KRMarkerSchemeSingleLine* after) {
    if (!dragController_) return nullptr;
    startingAnUndoStream();
    auto line = KRMarkerSchemeSingleLine::createNewFor(this);
    // The new line goes right below the given one: after index 2 it lands at 3. With no line
    // given, or one that is not in the list, it goes to position 1, below the first line.
    const int64_t at = after ? indexOfLine(after) : -1;
    dragController_->insertControllerIntoPositionRecordUndo(line, at >= 0 ? at + 1 : 1, true);
    connectLine(line);
    adjustView();
    announceChange();
    setActionName("Add Marker Scheme Line");
    endingAnUndoStream();
    return line;
}

// A line that is not in this list is refused, so a repeated call for the same line returns false.
// The last remaining line cannot be removed either; the user hears a beep.
bool KRMarkerScheme::removeLine(const KRMarkerSchemeSingleLine::Ptr& line) {
    if (!dragController_ || !line || indexOfLine(line.get()) < 0) return false;
    if (dragController_->numberOfControllers() <= 1) {
        platform::Application::beep();
        return false;
    }
    startingAnUndoStream();
    // The line gives up its document before it leaves the list, the same order that
    // applySuggestion keeps when it trims lines.
    line->setDocument(nullptr);
    dragController_->removeControllerRecordUndo(line, true);
    adjustView();
    announceChange();
    setActionName("Remove Marker Scheme Line");
    endingAnUndoStream();
    return true;
}

// Announces nothing itself; entriesMoved does that when the controller reports a move.
void KRMarkerScheme::moveLineFrom(int32_t from, int32_t to) {
    if (dragController_) dragController_->moveFromTo(from, to);
}

void KRMarkerScheme::adjustView() {
    if (!dragController_) return;
    dragController_->resetViews();
    const int64_t count = dragController_->numberOfControllers();
    // The minus buttons change only when the count moves to or from one. Going from 1 to 2 enables
    // them, from 2 to 1 disables the one left, and from 3 to 2 touches none.
    if (count == howManyLinesInView_) return;
    const int64_t before = howManyLinesInView_;
    howManyLinesInView_ = count;
    if (count == 1) {
        for (const auto& line : allLines()) line->disableMinusButton();
    } else if (before == 1) {
        for (const auto& line : allLines()) line->enableMinusButton();
    }
}

std::vector<int32_t> KRMarkerScheme::markerList() const {
    std::vector<int32_t> styles;
    for (const auto& line : allLines()) styles.push_back(line->markerStyle());
    return styles;
}

// One line whose style has a fill is enough; an empty list gives false. containsBorder works the
// same way.
bool KRMarkerScheme::containsFill() const {
    for (int32_t style : markerList())
        if (!hasNoFill(style)) return true;
    return false;
}

bool KRMarkerScheme::containsBorder() const {
    for (int32_t style : markerList())
        if (!hasNoBorder(style)) return true;
    return false;
}

// Rules are taken in list order, so moving lines can change which one a row meets first. A null
// column gives null rather than an empty array.
std::shared_ptr<VQIntArrayContainer> KRMarkerScheme::matchMarkerBasedOnWhichRowsMaxNumber(
    AmbrelColumn* column, const VQIntArrayContainer* rows, int64_t maximum) {
    if (!column) return nullptr;
    // The row number column has no entries to count, so the maximum stands in. For other columns
    // the examined rows may run past the end: with 5 entries, a maximum of 8 and no row list, rows
    // 5 to 7 are still examined.
    const int64_t rowCount = column->isRowNumberColumn() ? maximum : column->howManyEntries();
    std::vector<int64_t> examined;
    if (rows) {
        const int32_t* p = rows->constIntPointer();
        // Given rows are taken as they come, in their order and with duplicates; the maximum does
        // not cut them off.
        for (int64_t j = 0; j < rows->length() && p; ++j) examined.push_back(p[j]);
    } else {
        for (int64_t j = 0; j < maximum; ++j) examined.push_back(j);
    }
    std::vector<KRSchemeRule> rules;
    for (const auto& line : allLines()) rules.push_back(line->rule());
    KRSchemeMatchOptions options;
    options.emptyMatchesBeyondEnd = true;
    options.emptyMatchesMissingText = true;
    const std::vector<int32_t> found = KRSchemeMatchRows(rules, *column, examined, rowCount, options);
    auto result = VQIntArrayContainer::createArrayOfLength(int64_t(found.size()));
    // The copy is skipped for an empty result, as the data pointer of an empty vector may be null.
    if (!found.empty()) std::memcpy(result->mutableIntPointer(), found.data(), found.size() * sizeof(int32_t));
    return result;
}

// Rewrites the list to match the entries by position, reusing existing lines. With 3 lines and 2
// entries, the first two are rewritten and the third is removed; with 1 line and 2 entries, a
// second is inserted. An empty entry array is refused, so the trimming below cannot empty the
// list.
void KRMarkerScheme::applySuggestion(const PropertyList& suggestion) {
    KRDocumentLink* doc = document();
    const PropertyList* entries = suggestion.get("Entries");
    if ((doc && doc->isReadOnly()) || !entries || !entries->isArray() || entries->asArray().empty() ||
        !dragController_)
        return;
    startingAnUndoStream();
    const auto& list = entries->asArray();
    for (size_t j = 0; j < list.size(); ++j) {
        auto line = lineAt(int64_t(j));
        if (!line) {
            line = KRMarkerSchemeSingleLine::createNewFor(this);
            connectLine(line);
            // Inserted before its inputs are set, because recordUndoForLine drops steps from a
            // line that is not in the list.
            dragController_->insertControllerIntoPositionRecordUndo(line, int64_t(j), true);
        }
        const PropertyList& entry = list[j];
        const PropertyList* text = entry.get("String");
        const PropertyList* tag = entry.get("Tag");
        if (text && text->isString() && tag && tag->isNumber()) {
            const int32_t k = int32_t(tag->asInteger());
            // The tag decides which input takes the text: tag 1 the value, 2 to 5 the range, 6 the
            // pattern. Another tag changes the type alone, and an entry lacking either part leaves
            // type and inputs as they were.
            line->type().setTagRecordUndo(k, true);
            if (k == 1) line->value().setNumberStringRecordUndo(text->asString(), true);
            else if (k >= 2 && k <= 5) line->range().setRangeStringRecordUndo(text->asString(), true);
            else if (k == 6) line->match().setStringValueRecordUndo(text->asString(), true);
        }
        if (const PropertyList* title = entry.get("Title"); title && title->isString())
            line->title().setStringValueRecordUndo(title->asString(), true);
    }
    // Trimming from the end leaves the indices of the remaining lines unchanged.
    while (numberOfLines() > int64_t(list.size())) {
        auto last = lineAt(numberOfLines() - 1);
        last->setDocument(nullptr);
        dragController_->removeControllerRecordUndo(last, true);
    }
    adjustView();
    announceChange();
    endingAnUndoStream();
}

PropertyList KRMarkerScheme::propertyList(const PropertyList& context) {
    PropertyList p = KRVariable::propertyList(context);
    PropertyList markers = PropertyList::array();
    for (const auto& line : allLines()) markers.push(line->propertyList(context));
    p.set("Markers", markers);
    return p;
}

// Loads without recording undo or calling announceChange. The old lines lose their document before
// the controller is refilled, and a dictionary without a "Markers" array keeps the present lines.
void KRMarkerScheme::fillFromPropertyList(const PropertyList& value) {
    if (!value.isDictionary()) return;
    KRVariable::fillFromPropertyList(value);
    if (const PropertyList* markers = value.get("Markers"); markers && markers->isArray() && dragController_) {
        for (const auto& line : allLines()) line->setDocument(nullptr);
        dragController_->fillFromPropertyList(*markers);
    }
    adjustView();
    const Lines lines = allLines();
    // adjustView does nothing to the buttons when the count is unchanged, so replacing one line by
    // another would leave the new line's minus button enabled.
    if (lines.size() == 1) lines.front()->disableMinusButton();
}

// With no clients to notify, the version number is updated directly, so the change still leaves a
// trace.
void KRMarkerScheme::announceChange() {
    if (hasClients()) thisControllerChanged();
    else updateVersionNumber();
}

void KRMarkerScheme::entryChanged(KRDependencyBase*) { announceChange(); }

void KRMarkerScheme::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    KRVariable::entryChangedAlreadySentFor(supplier, visited);
}

// Stores the line's index, not a pointer, so the step still works if the line object was replaced
// meanwhile. The index fits only if later list changes have been undone first. Steps are dropped
// when there is no undo manager or the line is not in the list.
void KRMarkerScheme::recordUndoForLine(KRMarkerSchemeSingleLine& line, const std::string& operation,
                                       const PropertyList& data) {
    platform::UndoManager* undo = undoManager();
    const int64_t at = indexOfLine(&line);
    if (!undo || at < 0) return;
    PropertyList record = PropertyList::dictionary();
    record.set("Which Line", PropertyList::integer(at));
    record.set("Data", data);
    record.set("Selector", PropertyList::string(operation));
    // A weak pointer keeps the undo step from holding the scheme alive; if the scheme is gone, the
    // step does nothing.
    std::weak_ptr<KRDependencyBase> self = weak_from_this();
    undo->registerUndoWithTarget(this, [self, record] {
        if (auto alive = std::dynamic_pointer_cast<KRMarkerScheme>(self.lock())) alive->undoInsideLine(record);
    });
}

// An index that no longer yields a line is ignored. Missing data is passed on as an empty property
// list.
void KRMarkerScheme::undoInsideLine(const PropertyList& record) {
    const PropertyList* which = record.get("Which Line");
    const PropertyList* selector = record.get("Selector");
    const PropertyList* data = record.get("Data");
    if (!which || !selector || !selector->isString()) return;
    if (auto line = lineAt(which->asInteger())) line->performOperation(selector->asString(), data ? *data : PropertyList());
}

// Undo streams and the undo manager belong to the document. Without one, the questions give false
// or null and the stream calls do nothing.
bool KRMarkerScheme::hasStartedAnUndoStream() {
    KRDocumentLink* d = document();
    return d && d->hasStartedAnUndoStream();
}
void KRMarkerScheme::startingAnUndoStream() {
    if (KRDocumentLink* d = document()) d->startingAnUndoStream();
}
void KRMarkerScheme::endingAnUndoStream() {
    if (KRDocumentLink* d = document()) d->endingAnUndoStream();
}
bool KRMarkerScheme::isUndoing() {
    KRDocumentLink* d = document();
    return d && d->isUndoing();
}
platform::UndoManager* KRMarkerScheme::undoManager() {
    KRDocumentLink* d = document();
    return d ? d->documentUndoManager() : nullptr;
}
// Needs a document that is not read-only as well as an unlocked scheme; without a document the
// answer is false.
bool KRMarkerScheme::allowInteractiveChange() {
    KRDocumentLink* d = document();
    return d && !d->isReadOnly() && !isLocked();
}

bool KRMarkerScheme::answersListOperation(VQListDelegateOperation operation) const {
    switch (operation) {
    case VQListDelegateOperation::EntriesWereAddedCreated:
    case VQListDelegateOperation::AddedEntry:
    case VQListDelegateOperation::EntriesWereRemoved:
    case VQListDelegateOperation::EntriesMoved:
    case VQListDelegateOperation::AllowChange:
    case VQListDelegateOperation::CanRemoveEntries:
    case VQListDelegateOperation::UndoForDragController:
    case VQListDelegateOperation::UserActionStarted:
    case VQListDelegateOperation::UserActionEnded: return true;
    default: return false;
    }
}

// The line is filled before connectLine makes it a supplier of this scheme.
VQEntryPtr KRMarkerScheme::controllerForPropertyList(VQDraggableViewsController&,
                                                     const VQEntryDescription& description) {
    auto line = KRMarkerSchemeSingleLine::createNewFor(this);
    line->fillFromPropertyList(description.plist);
    connectLine(line);
    return line;
}

void KRMarkerScheme::removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController&) {
    if (auto line = std::dynamic_pointer_cast<KRMarkerSchemeSingleLine>(entry)) line->setDocument(nullptr);
}

void KRMarkerScheme::entriesWereAddedToViewControllerCreated(const std::vector<VQEntryPtr>& entries,
                                                             VQDraggableViewsController&, bool created) {
    adjustView();
    // Entries that were not newly created need only the view adjusted; connecting and announcing
    // are left out for them.
    if (!created) return;
    for (const auto& entry : entries)
        if (auto line = std::dynamic_pointer_cast<KRMarkerSchemeSingleLine>(entry)) {
            connectLine(line);
            // A created line may come with filled inputs, so their dependencies are set up once
            // the line is connected.
            line->establishDependencyConnections();
        }
    announceChange();
}

void KRMarkerScheme::entriesWereRemovedFromViewController(VQDraggableViewsController&) {
    adjustView();
    announceChange();
}

void KRMarkerScheme::entriesMoved(VQDraggableViewsController&) { announceChange(); }

// Gives back the document that removeEntryFromViewController took away, then connects the line, in
// the same order as setDocument.
void KRMarkerScheme::addedEntryToController(const VQEntryPtr& entry, VQDraggableViewsController&) {
    if (auto line = std::dynamic_pointer_cast<KRMarkerSchemeSingleLine>(entry)) {
        line->setDocument(document());
        connectLine(line);
    }
    announceChange();
}

// At least one line must stay, the same rule as in removeLine: of 3 lines, 2 may go but not all 3.
bool KRMarkerScheme::canRemoveEntriesFromController(const std::vector<VQEntryPtr>& entries,
                                                    VQDraggableViewsController& controller) {
    return int64_t(entries.size()) < controller.numberOfControllers();
}

// The action and its argument are copied into the step, which replays them on the controller. The
// scheme is held weakly here too, and the controller is checked before use.
void KRMarkerScheme::undoForDragControllerActionArgument(VQDraggableViewsController&, const std::string& action,
                                                         const VQListUndoArgument& argument) {
    platform::UndoManager* undo = undoManager();
    if (!undo) return;
    std::weak_ptr<KRDependencyBase> self = weak_from_this();
    undo->registerUndoWithTarget(this, [self, action, argument] {
        auto alive = std::dynamic_pointer_cast<KRMarkerScheme>(self.lock());
        if (alive && alive->dragController_) alive->dragController_->performListAction(action, argument);
    });
}

// A user action opens a stream that its end closes, so the steps recorded in between belong
// together; the two calls must stay paired.
void KRMarkerScheme::userActionStartedForDragController(VQDraggableViewsController&) { startingAnUndoStream(); }
void KRMarkerScheme::userActionEndedForDragController(VQDraggableViewsController&) { endingAnUndoStream(); }
