// The constants of the fit command's expression: one row per unknown name
// that is neither x nor a numeric parameter of the document, rebuilt when
// those names change (the settings of a name that leaves the expression are
// remembered for its return), and the document's parameters the expression
// names linked as suppliers, so that a change of their value refits. The
// list of rows records its undo steps through the command; a row's own
// steps name it by its place ("Line-%d").
#include <algorithm>

#include "app/Graphs/Commands/Shared/KRConstantRows.h"
#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Graphs/Commands/Fit/KRFitSingleConstant.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Model/Variables/KRVariable.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/DragSupport/VQTypedEntries.h"

// Collected anew from the list controller on each call. Loops over the result therefore hold their
// own pointers to the rows and don't depend on the list staying unchanged.
std::vector<KRFitCommand::ConstantPtr> KRFitCommand::constants() const {
    return VQEntriesOfType<KRFitSingleConstant>(specifiedFunctionController_.get());
}

// A name without a row is ignored without a message, and then no undo step is recorded either.
void KRFitCommand::setInitialGuessForParameterRecordUndo(const std::string& text, const std::string& name,
                                                          bool recordUndo) {
    for (const ConstantPtr& constant : constants())
        if (constant->name() == name) constant->setInitialGuessRecordUndo(text, recordUndo);
}

void KRFitCommand::setOptimizeForParameterRecordUndo(bool flag, const std::string& name, bool recordUndo) {
    for (const ConstantPtr& constant : constants())
        if (constant->name() == name) constant->setOptimizedRecordUndo(flag, recordUndo);
}

KRFitCommand::ConstantPtr KRFitCommand::makeConstant(const std::string& name) {
    return KRFitSingleConstant::createWithNameForCommand(name, this);
}

// Rows are brought up to date only for the expression model. Under another model they stay as they
// are, ready for a switch back, while the parameter output is reloaded in either case.
void KRFitCommand::updateSpecifiedView() {
    usingSpecified_ = model() == kArbitrary;
    if (usingSpecified_) updateExpressionConstants();
    needToReloadParameterOutput_ = true;
}

void KRFitCommand::updateExpressionConstants() {
    if (!specifiedFunctionController_) return;
    if (!memoryOfPreviousSettings_) memoryOfPreviousSettings_ = platform::PropertyList::dictionary();
    // Text that doesn't parse counts as an expression without names. The rows then go, but their
    // settings move to the memory and return once the text parses again with the same names.
    VQExpression::Ptr parsed = VQExpression::createFromString(arbitraryExpression_->stringValue());
    std::set<std::string> names = parsed ? parsed->unknowns() : std::set<std::string>();
    // x is the independent variable. For a*x + b in a document with a parameter b, a becomes a row
    // and b a linked parameter.
    names.erase("x");
    std::set<std::string> parameters;
    if (KRDocumentLink* doc = document())
        for (const std::string& p : doc->listOfNumericalParameters()) parameters.insert(p);
    std::vector<std::string> local;
    std::set<std::string> global;
    // The sorted order matters below, where the new list is compared element by element with
    // theConstants_ and with the names of the rows present.
    for (const std::string& n : names) {  // a set iterates in plain string order
        if (parameters.count(n))
            global.insert(n);
        else
            local.push_back(n);
    }
    specifiedExpression_ = parsed;
    // Rows read with the command already are the expression's constants.
    if (!constantsKnown_) {
        std::vector<std::string> present;
        for (const ConstantPtr& row : constants()) present.push_back(row->name());
        // Adopting rows that match in name and order spares them the rebuild. If they differ,
        // constantsKnown_ stays false and the rows are built anew below.
        if (present == local) theConstants_ = local, globalConstants_ = global, constantsKnown_ = true;
    }
    // With the same names the rows are left alone, so what the user entered stays. The parameters
    // are linked again even so.
    if (constantsKnown_ && local == theConstants_ && global == globalConstants_) {
        connectParameters();
        return;
    }

    // Has to run before the rows are removed, since their settings are read from the rows
    // themselves.
    for (const ConstantPtr& row : constants())
        memoryOfPreviousSettings_->set(row->name(), row->propertyList(platform::PropertyList()));
    KRDocumentLink* doc = document();
    // Recorded after the loop above, so the step holds the settings of the rows about to leave.
    // Nothing is recorded while the document is being read or before an undo stream has started.
    if (doc && !doc->beingRead() && doc->hasStartedAnUndoStream())
        recordUndoFor(*this, "resetMemory:", *memoryOfPreviousSettings_);
    // The new names are stored before the list changes. Should an update come back in while rows
    // are exchanged, it finds equal names and leaves by the early return instead of rebuilding a
    // second time.
    theConstants_ = std::move(local);
    globalConstants_ = std::move(global);
    constantsKnown_ = true;
    specifiedFunctionController_->removeAllControllers();
    const KRFitResult* fit = resultInForce();
    for (const std::string& name : theConstants_) {
        ConstantPtr row = makeConstant(name);
        // A returning name gets back its remembered settings; a new one keeps what makeConstant
        // gave it.
        if (const platform::PropertyList* kept = memoryOfPreviousSettings_->get(name)) row->setFromPropertyList(*kept);
        connectAsSupplier(row.get());
        const std::optional<double> value = fit ? fit->number(name) : std::nullopt;
        // Without a fitted value for this name the row shows a formatted 0.
        row->setOptimizedResultString(KRFitSingleConstant::resultFormatter().convertNumber(value.value_or(0)));
        specifiedFunctionController_->addControllerToEnd(row);
    }
    connectParameters();
    needToReloadParameterOutput_ = true;
    specifiedFunctionController_->forceViewReset();
}

// Saves the present memory as an undo step before replacing it, so undoing this step can itself be
// undone. A record that isn't a dictionary leaves an empty memory.
void KRFitCommand::resetMemory(const platform::PropertyList& memory) {
    if (memoryOfPreviousSettings_) recordUndoFor(*this, "resetMemory:", *memoryOfPreviousSettings_);
    memoryOfPreviousSettings_ = memory.isDictionary() ? memory : platform::PropertyList::dictionary();
}

void KRFitCommand::connectParameters() {
    // Both groups together are the expression's unknowns without x.
    std::vector<std::string> names = theConstants_;
    names.insert(names.end(), globalConstants_.begin(), globalConstants_.end());
    KRConstantRows::linkParameters(*this, document(), names);
}

void KRFitCommand::parameterListChanged(const KRParameterListChange& change) {
    if (model() != kArbitrary) return;
    // Comes first because a new or removed parameter can move a name between the rows and the
    // linked parameters: adding a parameter b takes the row b out of a*x + b.
    updateExpressionConstants();
    const std::set<std::string> unknowns = specifiedExpression_ ? specifiedExpression_->unknowns() : std::set<std::string>();
    const auto meets = [&](const std::vector<std::string>& names) {
        return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return unknowns.count(n) > 0; });
    };
    // A change to parameters the expression doesn't name ends here, without reporting the
    // expression as changed.
    if (!meets(change.added) && !meets(change.removed)) return;
    connectParameters();
    arbitraryExpression_->thisControllerChanged();
}

// A new value alters no names, so the expression parsed last is enough and the rows stay.
void KRFitCommand::parameterValueDidChange(KRVariableLink& parameter) {
    if (model() != kArbitrary || !specifiedExpression_) return;
    if (specifiedExpression_->unknowns().count(parameter.name())) arbitraryExpression_->thisControllerChanged();
}

// ---- the list's delegate ----

bool KRFitCommand::answersListOperation(VQListDelegateOperation operation) const {
    // The list asks here which delegate calls this command takes. A further delegate method needs
    // its operation added here as well.
    return operation == VQListDelegateOperation::EntriesWereAddedCreated ||
           operation == VQListDelegateOperation::EntriesWereRemoved ||
           operation == VQListDelegateOperation::UndoForDragController ||
           operation == VQListDelegateOperation::WantsToInterceptMouseDown ||
           operation == VQListDelegateOperation::ChangeViewHeightBy;
}

VQEntryPtr KRFitCommand::controllerForPropertyList(VQDraggableViewsController&, const VQEntryDescription& description) {
    // Rows made from a description go through makeConstant, the same way as rows made from the
    // expression, so both belong to this command.
    return KRConstantRows::rowFromDescription(*this, description,
                                              [this](const std::string& name) { return makeConstant(name); });
}

void KRFitCommand::removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController&) {
    // Undoes the supplier link made when the row was added and takes its document away. Entries of
    // another type are left alone.
    if (auto row = std::dynamic_pointer_cast<KRFitSingleConstant>(entry)) {
        disconnectAsSupplier(row.get());
        row->setDocument(nullptr);
    }
}

void KRFitCommand::entriesWereAddedToViewControllerControllerCreated(const std::vector<VQEntryPtr>& entries,
                                                                     VQDraggableViewsController&, bool created) {
    // Rows that were added but not newly created are neither connected here nor announced as a
    // change.
    if (!created) return;
    KRConstantRows::connectCreatedRows<KRFitSingleConstant>(entries);
    announceChange();
}

void KRFitCommand::entriesWereRemovedFromViewController(VQDraggableViewsController&) { announceChange(); }

void KRFitCommand::undoForDragControllerActionArgument(VQDraggableViewsController&, const std::string& action,
                                                       const VQListUndoArgument& argument) {
    // The list's own action is wrapped into one operation of the command. Undoing it arrives at
    // performOperation, then at sendToController, which replays it on the list.
    recordUndoFor(*this, "sendToController:", KRConstantRows::undoRecord(action, argument));
}

void KRFitCommand::sendToController(const platform::PropertyList& record) {
    if (specifiedFunctionController_) KRConstantRows::perform(*specifiedFunctionController_, record);
}

// ---- undo addressing ----

std::optional<std::string> KRFitCommand::findKeyFor(const KRDependencyBase& object) {
    // The rows are asked first; an object that isn't one of them gets its key from the base class.
    if (auto key = KRConstantRows::keyFor<KRFitSingleConstant>(specifiedFunctionController_.get(), object)) return key;
    return KRDrawingCommand::findKeyFor(object);
}

KRDependencyBase* KRFitCommand::targetForKey(const std::string& key) {
    // Here the base class goes first, so a key it knows is never read as a row's place.
    if (KRDependencyBase* found = KRDrawingCommand::targetForKey(key)) return found;
    return KRConstantRows::rowForKey(constants(), key, "FitCommand index out of range");
}

namespace {
const KROperationTable<KRFitCommand>& fitOperations() {
    // The keys must equal the strings given to recordUndoFor in this file, or a recorded step
    // would find no operation to perform.
    static const KROperationTable<KRFitCommand> table{
        {"sendToController:", [](KRFitCommand& self, const platform::PropertyList& a) { self.sendToController(a); }},
        {"resetMemory:", [](KRFitCommand& self, const platform::PropertyList& a) { self.resetMemory(a); }},
    };
    return table;
}
}  // namespace

bool KRFitCommand::answersOperation(const std::string& operation) const {
    return fitOperations().contains(operation) || KRDrawingCommand::answersOperation(operation);
}

bool KRFitCommand::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The base class gets the operation only when the table above didn't perform it.
    return fitOperations().perform(*this, operation, argument) || KRDrawingCommand::performOperation(operation, argument);
}
