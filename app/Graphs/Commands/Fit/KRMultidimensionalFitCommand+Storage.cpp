// The stored form of the multidimensional fit ("Columns", "Which Column
// Drawn", "Constants", "Constant Memory"), what a change marks out of date,
// and the delegate of its two lists (the input rows and the constants).
#include "app/Graphs/Commands/Shared/KRConstantRows.h"
#include "app/Graphs/Commands/Fit/KRFitSingleConstant.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommandSingleLine.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "shared/Support/DragSupport/VQTypedEntries.h"

// ---- stored form ----

platform::PropertyList KRMultidimensionalFitCommand::propertyList(const platform::PropertyList& saveInformation) {
    platform::PropertyList list = KRDrawingCommand::propertyList(saveInformation);
    // Whatever the base class gives that is not a dictionary cannot take the entries below and is
    // passed on unchanged.
    if (!list.isDictionary()) return list;
    platform::PropertyList lines = platform::PropertyList::array();
    // Rows are written in list order, because "Which Column Drawn" is a position in this array and
    // not a name.
    for (const RowPtr& row : rows()) lines.push(row->propertyList(saveInformation));
    list.set("Columns", std::move(lines));
    list.set("Which Column Drawn", platform::PropertyList::integer(whichIsSelected_));
    KRConstantRows::writeRows(list, specifiedFunctionController_.get(), memoryOfPreviousSettings_, saveInformation);
    return list;
}

void KRMultidimensionalFitCommand::fillFromPropertyListDataFile(const platform::PropertyList& stored,
                                                                VQDataStorage* file) {
    if (!stored.isDictionary()) return;
    // A copy, since the conversion of an older mask entry changes the list. It has to happen
    // before the base class reads its settings from it.
    platform::PropertyList list = stored;
    KRMaskInputController::convertOlderEntry(list);
    KRDrawingCommand::fillFromPropertyListDataFile(list, file);

    if (const platform::PropertyList* lines = list.get("Columns"); lines && lines->isArray()) {
        // The old rows are detached from the document before the controller fills itself with the
        // stored ones. Without a "Columns" array the present rows stay as they are.
        for (const RowPtr& row : rows()) row->setDocument(nullptr);
        dragController_->fillFromPropertyList(*lines);
        dragController_->forceViewReset();
    }
    // Fetched after the list was filled, so that the position is checked against the rows just
    // read.
    const std::vector<RowPtr> all = rows();
    const platform::PropertyList* which = list.get("Which Column Drawn");
    int64_t position = which && which->isNumber() ? which->asInteger(0) : 0;
    // A position outside the list falls back to the first row: 5 with three rows becomes 0, as
    // does a missing or non-numeric entry. With no rows it is 0 too, which is why users of rowAt()
    // check for null.
    if (position < 0 || position >= static_cast<int64_t>(all.size())) position = 0;
    whichIsSelected_ = position;
    // All rows are set, not just the chosen one, so exactly one ends up marked.
    for (size_t i = 0; i < all.size(); ++i) all[i]->setRadioSelection(static_cast<int64_t>(i) == position);

    if (const platform::PropertyList* constants = list.get("Constants"); constants && constants->isArray()) {
        // Same order as for the input rows: detach the old constants, fill, then reset the view.
        for (const ConstantPtr& c : this->constants()) c->setDocument(nullptr);
        specifiedFunctionController_->fillFromPropertyList(*constants);
        specifiedFunctionController_->forceViewReset();
    }
    // Rebuilt from the list in any case, so the names match the constant rows even when nothing
    // was stored for them.
    theConstants_.clear();
    for (const ConstantPtr& c : this->constants()) theConstants_.push_back(c->name());
    memoryOfPreviousSettings_ = KRConstantRows::readMemory(list);
    updatePointStyleVisibility();
    // The constants read stay as stored: the panel is laid out only when shown.
    if (panelExists()) adjustView();
    iconMarkedChanged_ = true;
    markFitOutOfDate();
    // The old result belongs to the former settings. With it gone, the hover read-out and the
    // context menu find nothing until there is a new fit.
    fitBasedOn_.reset();
    fitResult_.reset();
}

std::string KRMultidimensionalFitCommand::changeParameterName(const std::string& name) {
    // Two older names for the same result are mapped to the one used now; all other names pass
    // unchanged.
    if (name == "\u03C3" || name == "s for residual") return "RMSE";
    return name;
}

// ---- changes ----

void KRMultidimensionalFitCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // A command already reached in this round of notifications does nothing more, which ends
    // circular chains.
    if (visited.contains(this)) return;
    // Compares identity, not kind, and a null supplier matches no input.
    auto is = [supplier](const auto& input) { return supplier && supplier == input.get(); };
    // The inputs that influence the numbers. Column selectors, constants and input rows are
    // recognised by type, since their number varies and they have no member of their own here.
    // Point and line styles are absent, so changing a colour does not cause a new fit.
    const bool refit = is(functionType_) || is(arbitraryExpression_) || is(valueErrorType_) || is(yColumn_) ||
                       is(weightColumn_) || is(maskController_) ||
                       dynamic_cast<KRColumnSelectorController*>(supplier) ||
                       dynamic_cast<KRFitSingleConstant*>(supplier) ||
                       dynamic_cast<KRMultidimensionalFitCommandSingleLine*>(supplier);
    if (refit) markFitOutOfDate();
    if (is(functionType_)) {
        markTableOutOfDate();
        if (model() == kArbitrary) updateExpressionConstants();
    }
    if (is(dataPointStyle_) || is(fitPointStyle_)) updatePointStyleVisibility();
    if (is(dataPointStyle_) || is(dataPointSize_) || is(dataPointFill_) || is(fitPointStyle_) || is(fitPointSize_) ||
        is(fitPointFill_) || is(lineStyle_)) {
        iconMarkedChanged_ = true;
        updateIcon();
    }
    if (is(functionType_)) updateSpecifiedView();
    if (is(arbitraryExpression_)) updateExpressionConstants();
    // The change is passed on after the flags above are set, so that whoever reacts to it finds
    // the fit and the table already marked. The command then reports itself as changed.
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
    DataDrawingCommand::entryChanged(this);
}

void KRMultidimensionalFitCommand::parameterListChanged(const KRParameterListChange& change) {
    // The kept names are dropped for every model, as the change may concern any of them; they are
    // worked out again when next needed.
    parameterNames_.reset();
    if (model() != kArbitrary) {
        parameterTableUpToDate_ = false;
        return;
    }
    // Without an expression the set is empty, so no change can meet it and the method returns
    // below.
    const std::set<std::string> unknowns =
        specifiedExpression_ ? specifiedExpression_->unknowns() : std::set<std::string>();
    const auto meets = [&](const std::vector<std::string>& names) {
        return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return unknowns.count(n) > 0; });
    };
    // Only names that the expression uses matter. With unknowns a and b, adding b and k counts
    // because of b, while adding k alone leaves the fit untouched.
    if (!meets(change.added) && !meets(change.removed)) return;
    // The new connections are in place before the expression is reported as changed. The
    // expression is one of the inputs for which entryChangedAlreadySentFor() asks for a new fit.
    connectParameters();
    arbitraryExpression_->thisControllerChanged();
}

// ---- the lists' delegate ----

bool KRMultidimensionalFitCommand::answersListOperation(VQListDelegateOperation operation) const {
    // Adds this command's operations to those that KRCardList answers. The list goes together with
    // the delegate methods below, so a new one belongs in both places.
    return KRCardList::answersListOperation(operation) || operation == VQListDelegateOperation::EntriesWereAddedCreated ||
           operation == VQListDelegateOperation::EntriesWereRemoved ||
           operation == VQListDelegateOperation::EntriesMoved ||
           operation == VQListDelegateOperation::CanRemoveEntries ||
           operation == VQListDelegateOperation::UndoForDragController ||
           operation == VQListDelegateOperation::StartingASelect || operation == VQListDelegateOperation::SelectionInside ||
           operation == VQListDelegateOperation::ChangeViewHeightBy ||
           operation == VQListDelegateOperation::ControllerForObjectPropertyList;
}

VQEntryPtr KRMultidimensionalFitCommand::controllerForObjectPropertyList(VQDraggableViewsController& controller,
                                                                         const VQEntryPtr& object,
                                                                         const VQEntryDescription& description) {
    // A null object or one that is not a column fails the cast and is built from its description
    // instead, as is anything meant for the constants list.
    auto* column = dynamic_cast<KRColumnLink*>(object.get());
    if (&controller != dragController_.get() || !column) return controllerForPropertyList(controller, description);
    // A column dragged from the table's list: a row on it, under its name.
    RowPtr row = KRMultidimensionalFitCommandSingleLine::createNewFor(this);
    KRDataTableLink* table = document() ? document()->table() : nullptr;
    // The column is chosen by its position in the table, and without an undo record of its own. If
    // there is no table or the column is not in it, the row keeps its initial choice but still
    // takes the column's name.
    if (const std::optional<int64_t> at = table ? table->locationOfColumn(column) : std::nullopt)
        row->columnSelector().setSelectionRecordUndo(*at, false);
    row->setNameQuietly(column->name());
    return row;
}

VQEntryPtr KRMultidimensionalFitCommand::controllerForPropertyList(VQDraggableViewsController& controller,
                                                                   const VQEntryDescription& description) {
    if (&controller == dragController_.get()) {
        RowPtr row = KRMultidimensionalFitCommandSingleLine::createNewFor(this);
        row->setFromPropertyList(description.plist);
        return row;
    }
    // Every controller other than the input list's is taken as the constants list; the function
    // passed in makes the constant under the name asked for.
    return KRConstantRows::rowFromDescription(*this, description, [this](const std::string& name) {
        return KRFitSingleConstant::createCommandLineWithNameForCommand(name, this);
    });
}

bool KRMultidimensionalFitCommand::canRemoveEntriesFromController(const std::vector<VQEntryPtr>& entries,
                                                                  VQDraggableViewsController& controller) {
    // Constants cannot be removed by hand, as they follow the expression.
    if (&controller != dragController_.get()) return false;
    // At least one input has to remain: with three rows, two may go but not all three.
    if (entries.size() >= rows().size()) return false;
    // The row drawn on the x axis cannot go either, and one such row among the entries refuses the
    // whole removal.
    for (const VQEntryPtr& entry : entries)
        if (auto row = std::dynamic_pointer_cast<KRMultidimensionalFitCommandSingleLine>(entry); row && row->isSelected())
            return false;
    return true;
}

void KRMultidimensionalFitCommand::removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController&) {
    if (auto* node = dynamic_cast<KRDependencyBase*>(entry.get())) {
        // Both ties are cut, as supplier and to the document, so later changes of the removed
        // entry do not reach this command. Entries outside the dependency system need neither.
        disconnectAsSupplier(node);
        node->setDocument(nullptr);
    }
}

void KRMultidimensionalFitCommand::entriesWereAddedToViewControllerControllerCreated(
    const std::vector<VQEntryPtr>& entries, VQDraggableViewsController& controller, bool created) {
    markFitOutOfDate();
    if (&controller == dragController_.get()) {
        // Only newly created rows get their connections here; for other entries they are left as
        // they are.
        if (created)
            for (const VQEntryPtr& entry : entries)
                if (auto row = std::dynamic_pointer_cast<KRMultidimensionalFitCommandSingleLine>(entry))
                    row->establishDependencyConnections();
        thisControllerChanged();
        adjustView();
        // whichIsSelected_ is a position, so it shifts with the list: a row inserted above the
        // drawn row at 1 puts that row at 2.
        updateWhichIsSelected();
    }
    markTableOutOfDate();
}

void KRMultidimensionalFitCommand::entriesWereRemovedFromViewController(VQDraggableViewsController& controller) {
    // Removal has the same consequences as reordering: a new fit, new heights and perhaps another
    // position for the drawn row.
    entriesMoved(controller);
}

void KRMultidimensionalFitCommand::entriesMoved(VQDraggableViewsController& controller) {
    markFitOutOfDate();
    if (&controller == dragController_.get()) {
        adjustView();
        updateWhichIsSelected();
    }
    // Reported for both lists, whereas an addition reports the change for the input list alone.
    thisControllerChanged();
    markTableOutOfDate();
}

void KRMultidimensionalFitCommand::undoForDragControllerActionArgument(VQDraggableViewsController& controller,
                                                                       const std::string& action,
                                                                       const VQListUndoArgument& argument) {
    // The operation's name tells undo which of the two lists the record belongs to. Both names
    // must stand in the table of operations() below, through which performOperation() plays the
    // record back.
    const char* operation =
        &controller == dragController_.get() ? "sendToController:" : "sendToSpecifiedController:";
    recordUndoFor(*this, operation, KRConstantRows::undoRecord(action, argument));
}

void KRMultidimensionalFitCommand::sendToController(const platform::PropertyList& record) {
    // Plays back a record that undoForDragControllerActionArgument() made for the input rows;
    // sendToSpecifiedController() does the same for the constants.
    KRConstantRows::perform(*dragController_, record);
}

void KRMultidimensionalFitCommand::sendToSpecifiedController(const platform::PropertyList& record) {
    KRConstantRows::perform(*specifiedFunctionController_, record);
}

// ---- undo addressing ----

std::optional<std::string> KRMultidimensionalFitCommand::findKeyFor(const KRDependencyBase& object) {
    // An object of another type casts to null, is not found and falls through to the next test.
    // The key names a position, not a row: "Line-1" is whatever stands second when the key is
    // looked up.
    if (auto at = VQIndexOfEntry(dragController_.get(), dynamic_cast<const KRMultidimensionalFitCommandSingleLine*>(&object));
        at >= 0)
        return "Line-" + std::to_string(at);
    if (auto at = VQIndexOfEntry(specifiedFunctionController_.get(), dynamic_cast<const KRFitSingleConstant*>(&object));
        at >= 0)
        return "Constant-" + std::to_string(at);
    return KRDrawingCommand::findKeyFor(object);
}

KRDependencyBase* KRMultidimensionalFitCommand::targetForKey(const std::string& key) {
    // The base class is asked first, so its keys win over the positions below.
    if (KRDependencyBase* found = KRDrawingCommand::targetForKey(key)) return found;
    static const std::string kOutOfRange = "FitCommand index out of range";
    // The prefix "Constant-" has 9 characters. rowForKey() takes keys in the "Line-" form, so
    // "Constant-2" becomes "Line-2" and is looked up among the constants.
    if (key.rfind("Constant-", 0) == 0)
        return KRConstantRows::rowForKey(constants(), "Line-" + key.substr(9), kOutOfRange);
    // All remaining keys are tried as input rows, with the message above for a position that does
    // not exist.
    return KRConstantRows::rowForKey(rows(), key, kOutOfRange);
}

namespace {
using Self = KRMultidimensionalFitCommand;
const KROperationTable<Self>& operations() {
    // Built once, on first use, and shared by all commands of this class; that is why each
    // function takes the command as an argument instead of capturing it.
    static const KROperationTable<Self> table{
        {"sendToController:", [](Self& self, const platform::PropertyList& a) { self.sendToController(a); }},
        {"sendToSpecifiedController:",
         [](Self& self, const platform::PropertyList& a) { self.sendToSpecifiedController(a); }},
        {"selectionUndo:", [](Self& self, const platform::PropertyList& a) { self.selectionUndo(a); }},
        {"resetMemory:", [](Self& self, const platform::PropertyList& a) { self.resetMemory(a); }},
    };
    return table;
}
}  // namespace

bool KRMultidimensionalFitCommand::answersOperation(const std::string& operation) const {
    // Asks the same two places in the same order as performOperation(), so the two methods agree
    // on what is known.
    return operations().contains(operation) || KRDrawingCommand::answersOperation(operation);
}

bool KRMultidimensionalFitCommand::performOperation(const std::string& operation,
                                                    const platform::PropertyList& argument) {
    // The base class gets the operation only if the table did not perform it, so it is not carried
    // out twice.
    return operations().perform(*this, operation, argument) || KRDrawingCommand::performOperation(operation, argument);
}
