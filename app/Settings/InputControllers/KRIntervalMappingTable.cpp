/*
 * Manages an ordered list of interval lines and one text for values that no interval takes, and
 * links both to the document, the view and the undo steps. The inherited line list does the
 * inserting and removing, while the functions here react to it. A change reported by an entry
 * clears the cached mapping before clients hear of it. List steps go out to the owner as property
 * lists and come back through performOperation, which replays them on the list. The first line is
 * added by finishConnections, not by the constructor.
 */
#include "app/Settings/InputControllers/KRIntervalMappingTable.h"

#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRIntervalMappingTable::KRIntervalMappingTable() : missingValue_(std::make_shared<KRTextInputController>("")) {
    makeLineList();
}

KRIntervalMappingTable::~KRIntervalMappingTable() {
    // Lines are held by shared pointers and may outlive the table, so their link back to it is
    // cleared here.
    for (const auto& line : allLines()) line->setParent(nullptr);
}

void KRIntervalMappingTable::finishConnections() {
    // The flag is set before the work starts, so a repeated or nested call adds no further first
    // line.
    if (connectionsFinished_) return;
    connectionsFinished_ = true;
    connectWithName(missingValue_, "Missing Value");
    // The row counts its lines once a view shows them.
    addFirstLine(false);
    lineList().resetViews();
    updateSliderVisibility();
}

void KRIntervalMappingTable::setDocument(KRDocumentLink* document) {
    KRInputController::setDocument(document);
    followSelectionsOf(document);
    for (const auto& line : allLines()) {
        line->setDocument(document);
        // Lines are told of a null document too, but are connected only when there is one.
        if (document) connectLine(*line);
    }
}

void KRIntervalMappingTable::establishDependencyConnections() {
    KRInputController::establishDependencyConnections();
    establishLinesConnections();
}

// ---- lines --------------------------------------------------------------------------

KRLineListOwner::LinePtr KRIntervalMappingTable::newLine() {
    return KRIntervalMappingTableSingleLine::createNewCommandLineFor(this);
}

bool KRIntervalMappingTable::isLastController(const KRIntervalMappingTableSingleLine* line) const {
    const int64_t at = indexOfLine(line);
    // A line that is not in the list has a negative index. Without the first test, an index of -1
    // would match 0 - 1 in an empty table.
    return at >= 0 && at == numberOfLines() - 1;
}

void KRIntervalMappingTable::announceChange() {
    if (hasClients()) thisControllerChanged();
}

KRIntervalMappingTableSingleLine::Ptr KRIntervalMappingTable::addLineAfter(const KRIntervalMappingTableSingleLine* after) {
    // The unchecked cast relies on the list holding only the line type that newLine creates;
    // another type there would make it undefined behaviour.
    auto line = std::static_pointer_cast<KRIntervalMappingTableSingleLine>(insertNewLine(positionAfter(after)));
    lineList().deselectAll();
    return line;
}

bool KRIntervalMappingTable::removeLine(const KRIntervalMappingTableSingleLine::Ptr& line) {
    return removeListLine(line, "Remove Interval", false);
}

void KRIntervalMappingTable::nameUndoAction(const std::string& name) {
    if (platform::UndoManager* undo = undoManager()) undo->setActionName(name);
}

// ---- the view ----------------------------------------------------------------------

void KRIntervalMappingTable::lineCountChanged(int64_t before, int64_t count) {
    if (!viewList_) return;
    // The owner gets the difference in height, not the new height: going from 2 lines to 5 passes
    // 3 * kLineHeight, and removing lines passes a negative number.
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::ChangeViewForMappingTable))
        o->changeViewForMappingTableBy(*this, double(count - before) * kLineHeight);
    if (KRDocumentLink* d = document()) d->recalculateKeyViewLoop();
}

void KRIntervalMappingTable::linesRearranged() {
    if (KRDocumentLink* d = document()) d->recalculateKeyViewLoop();
    updateSliderVisibility();
}

void KRIntervalMappingTable::updateSliderVisibility() {
    const Lines lines = allLines();
    // Only the last line hides its slider: of three lines, i = 2 gives 3 == 3. The other lines are
    // set as well, because a line that was last shows its slider again once another follows it. So
    // this has to run after each change of order or count.
    for (size_t i = 0; i < lines.size(); ++i) lines[i]->setSliderHidden(i + 1 == lines.size());
}

void KRIntervalMappingTable::forceViewReset() { lineList().forceViewReset(); }

void KRIntervalMappingTable::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRIntervalMappingTable*>(other);
    if (!from || from == this) return;
    // The move leaves the other table without a view list, so the two never drive the same one.
    viewList_ = std::move(from->viewList_);
    if (viewList_) {
        viewList_->setAcceptableDraggedTypes(std::vector<std::string>{KRIntervalMappingTableSingleLine::kDragType});
        if (hasLineList()) lineList().connectViewList(viewList_);
    }
    missingValue_->moveUIFrom(from->missingValue_.get());
    resetLinesInView();
    adjustView();
    updateSliderVisibility();
    const Lines lines = allLines();
    // A sole line gets its minus button disabled, once the lines have been placed in the new view.
    if (lines.size() == 1) lines.front()->disableMinusButton();
}

void KRIntervalMappingTable::disconnectUI() {
    // The line list lets go of the view list before this table drops its own pointer to it.
    if (viewList_ && hasLineList()) lineList().disconnectViewList();
    viewList_.reset();
    missingValue_->disconnectUI();
}

// ---- property lists ------------------------------------------------------------------

platform::PropertyList KRIntervalMappingTable::propertyList(const platform::PropertyList& context) {
    platform::PropertyList p = KRInputController::propertyList(context);
    // setFromPropertyList reads the lines back under this same key, so the two must change
    // together.
    p.set("Intervals", linesPropertyList(context));
    return p;
}

void KRIntervalMappingTable::setFromPropertyList(const platform::PropertyList& value) {
    if (!value.isDictionary()) return;
    KRInputController::setFromPropertyList(value);
    restoreLines(value.get("Intervals"));
    // The restored list can have a different last line, so the sliders are set anew.
    updateSliderVisibility();
}

// ---- changes and undo ----------------------------------------------------------------

void KRIntervalMappingTable::entryChanged(KRDependencyBase*) {
    // The cache goes first: a client that asks for the mapping while it is being told of the
    // change would otherwise get the old one.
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
        if (at >= 0) return "Line " + std::to_string(at);
    }
    return KRInputController::nameForTarget(object);
}

KRInputController* KRIntervalMappingTable::targetForName(const std::optional<std::string>& name) const {
    if (name && name->rfind("Line ", 0) == 0) {
        int64_t at = -1;
        try {
            // stoll throws when no number follows the prefix or when it is too large; both cases
            // end as -1 and are reported as out of bounds.
            at = std::stoll(name->substr(5));
        } catch (const std::exception&) {
            at = -1;
        }
        if (auto line = lineAt(at)) return line.get();
        VQMessageCenter::seriousErrorMessage("Out of bounds");
        return nullptr;
    }
    return KRInputController::targetForName(name);
}

namespace {
// A list undo record as a property list: the descriptions of lines are
// plain property lists, so the whole step can travel through the owners.
platform::PropertyList packListStep(const std::string& action, const VQListUndoArgument& argument) {
    // sendToController unpacks these three keys, so a key renamed here has to be renamed there.
    platform::PropertyList descriptions = platform::PropertyList::array();
    for (const auto& d : argument.descriptions) descriptions.push(d.plist);
    return platform::PropertyList::dictionary({{"Selector", platform::PropertyList::string(action)},
                                     {"Argument", argument.values},
                                     {"Descriptions", descriptions}});
}

const KROperationTable<KRIntervalMappingTable>& tableOperations() {
    static const KROperationTable<KRIntervalMappingTable> table{
        {"sendToController:", [](KRIntervalMappingTable& self, const platform::PropertyList& a) { self.sendToController(a); }},
    };
    return table;
}
}  // namespace

void KRIntervalMappingTable::sendToController(const platform::PropertyList& record) {
    const platform::PropertyList* selector = record.get("Selector");
    // A record without a text selector names no list action and is ignored, while a missing
    // argument or missing descriptions just leave those parts empty.
    if (!selector || !selector->isString()) return;
    VQListUndoArgument argument;
    if (const platform::PropertyList* values = record.get("Argument")) argument.values = *values;
    if (const platform::PropertyList* d = record.get("Descriptions"); d && d->isArray())
        for (const platform::PropertyList& plist : d->asArray()) argument.descriptions.emplace_back(plist);
    lineList().performListAction(selector->asString(), argument);
}

bool KRIntervalMappingTable::answersOperation(const std::string& operation) const {
    return tableOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRIntervalMappingTable::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // A step of the line list names the list ("Intervals"), which is not an input.
    if (operation == "undoForTarget:")
        if (const platform::PropertyList* target = argument.get("Target"); target && target->isString() &&
                                                                 target->asString() == "Intervals") {
            // This is the inner record made by packListStep, whose selector names the list action;
            // the outer selector is not read. The step counts as handled even when it is absent,
            // so the base class is never asked to find an input called "Intervals".
            const platform::PropertyList* step = argument.get("Argument");
            if (step) sendToController(*step);
            return true;
        }
    // The base class gets the operation only if the table's own operations did not perform it.
    return tableOperations().perform(*this, operation, argument) ||
           KRInputController::performOperation(operation, argument);
}

// ---- the line list's delegate ----------------------------------------------------------

void KRIntervalMappingTable::removeEntryFromViewController(const VQEntryPtr& entry,
                                                           VQDraggableViewsController& controller) {
    KRLineListOwner::removeEntryFromViewController(entry, controller);
    // Whoever still holds the removed line, such as an undo step, keeps it without a link to this
    // table.
    if (auto line = std::dynamic_pointer_cast<KRIntervalMappingTableSingleLine>(entry)) line->setParent(nullptr);
}

void KRIntervalMappingTable::undoForDragControllerActionArgument(VQDraggableViewsController&,
                                                                const std::string& action,
                                                                const VQListUndoArgument& argument) {
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::RecordUndo)) {
        // Two records are nested: the outer one leads the undo to this table, the inner one says
        // what the list has to do. On undo, performOperation recognises the target "Intervals",
        // hands the inner record to sendToController, and that runs the action on the line list.
        // Without an owner that records undo, nothing is stored.
        platform::PropertyList record = platform::PropertyList::dictionary({{"Target", platform::PropertyList::string("Intervals")},
                                                        {"Selector", platform::PropertyList::string("sendToController:")},
                                                        {"Argument", packListStep(action, argument)}});
        o->recordUndoFor(*this, "undoForTarget:", record);
    }
}

