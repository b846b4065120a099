// The constant rows of the function command: one row per free name of the
// two functions (and of the formulas of the text variables they name) that
// is not a numeric or text variable of the document, rebuilt when
// those names change, with the settings of names that left the expression
// kept for their return. The function inputs ask the command for these names
// and their values; the list of rows records its undo steps through the
// command, and a row's own steps name it by its place ("Line-%d").
#include <cmath>
#include <limits>

#include "app/Graphs/Commands/Shared/KRConstantRows.h"
#include "app/Graphs/Commands/Function/KRFunctionCommand.h"
#include "app/Graphs/Commands/Function/KRFunctionSingleConstant.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "shared/Support/DragSupport/VQTypedEntries.h"


// The rows are read out of the list on each call rather than held in a second array, so a row that
// is added, removed or undone in the list needs no bookkeeping here. Their order in the list is
// the order that the row keys count in.
std::vector<KRFunctionCommand::ConstantPtr> KRFunctionCommand::constants() const {
    return VQEntriesOfType<KRFunctionSingleConstant>(specifiedFunctionController_.get());
}

KRFunctionCommand::ConstantPtr KRFunctionCommand::makeConstant(const std::string& name) {
    return KRFunctionSingleConstant::initWithNameForCommand(name, this);
}

// Text that does not parse gives an empty set, so a half-typed formula names nothing and its rows
// go away until it parses again.
std::set<std::string> KRFunctionCommand::unknownNamesOf(const std::string& text) const {
    Expression parsed = VQExpression::createFromString(text);
    return parsed ? parsed->unknowns() : std::set<std::string>();
}

// Collects the names, sorts them into rows and document variables, and rebuilds the list if either
// set differs from the last run. It does nothing until dynamicConstantsUpToDate_ is cleared.
// Without a list it returns before the flag is set, so a later call tries again.
void KRFunctionCommand::updateDynamicConstants() {
    if (dynamicConstantsUpToDate_ || !specifiedFunctionController_) return;
    // Set before the work starts, so a question from a function input that arrives during the
    // rebuild comes straight back instead of starting a second one.
    dynamicConstantsUpToDate_ = true;
    if (!memoryOfPreviousSettings_) memoryOfPreviousSettings_ = platform::PropertyList::dictionary();

    // Both functions feed one set, so a name used in the curve and in the fill's lower function
    // gets a single row and a single value.
    std::set<std::string> names = unknownNamesOf(function_->stringInField());
    names.merge(unknownNamesOf(fillFromFunction_->stringInField()));
    std::set<std::string> parameters;
    // Without a document no name counts as a variable, and each one but x becomes a row.
    KRDocumentLink* doc = document();
    if (doc)
        for (const std::string& p : doc->listOfNumericalParameters()) parameters.insert(p);
    // A text variable stands for the formula it holds (KRFunctionInputController):
    // it is no constant, and the names of its formula are the function's too.
    std::set<std::string> followed;
    // Repeats until a pass finds no new text variable. For "a*T" with T holding "b+1", the first
    // pass follows T and adds b, and the second finds nothing more and ends the loop. Two text
    // variables that name each other end it too, because a followed name is skipped.
    for (bool more = doc != nullptr; more;) {
        more = false;
        // The pass walks a copy because the merge below adds to names; what it adds is looked at
        // in the next pass.
        for (const std::string& n : std::set<std::string>(names)) {
            if (parameters.count(n) || followed.count(n)) continue;
            const std::optional<std::string> text = doc->stringForParameter(n);
            if (!text) continue;
            followed.insert(n);
            // Counting the text variable as a parameter puts it in the global set below, so it
            // gets no row.
            parameters.insert(n);
            names.merge(unknownNamesOf(*text));
            more = true;
        }
    }
    // x is the variable of the function. It is erased after the formulas are followed, so an x
    // inside a text variable's formula gets no row either.
    names.erase("x");
    std::set<std::string> local, global;
    for (const std::string& n : names) (parameters.count(n) ? global : local).insert(n);
    // With the same names the existing rows stay, along with their views and values. On the first
    // run neither set exists yet, so the list is built even when there are no names.
    if (theConstants_ && globalConstants_ && *theConstants_ == local && *globalConstants_ == global) return;

    // This must come before the list is emptied, since constants() reads the list. Names that stay
    // in use pass through the same memory: their new rows are filled from what is stored here. A
    // row set to 3 whose name is deleted and typed again comes back with 3.
    for (const ConstantPtr& row : constants())
        memoryOfPreviousSettings_->set(row->name(), row->propertyList(platform::PropertyList()));
    theConstants_ = std::move(local);
    globalConstants_ = std::move(global);
    specifiedFunctionController_->removeAllControllers();
    for (const std::string& name : *theConstants_) {
        ConstantPtr row = makeConstant(name);
        if (const platform::PropertyList* kept = memoryOfPreviousSettings_->get(name)) row->setFromPropertyList(*kept);
        connectAsSupplier(row.get());
        specifiedFunctionController_->addControllerToEnd(row);
    }
    specifiedFunctionController_->forceViewReset();
}

// The two questions listed here are the ones that functionInputAllowVariable and
// functionInputValueFor serve; a new question needs both an entry here and a method.
bool KRFunctionCommand::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::FunctionInputAllowVariable ||
           question == KROwnerQuestion::FunctionInputValueFor || KRDrawingCommand::answers(question);
}

// The rows are brought up to date first, because the name asked about may have just been typed. A
// document variable has no row and gets false here.
bool KRFunctionCommand::functionInputAllowVariable(KRFunctionInputController&, const std::string& name) {
    updateDynamicConstants();
    for (const ConstantPtr& row : constants())
        if (row->name() == name) return true;
    return false;
}

// A name without a row gets a NaN inside the optional, not an empty optional, so the caller does
// receive a value and the result computed from it is undefined.
std::optional<double> KRFunctionCommand::functionInputValueFor(KRFunctionInputController&, const std::string& name) {
    updateDynamicConstants();
    for (const ConstantPtr& row : constants())
        if (row->name() == name) return row->number();
    return std::numeric_limits<double>::quiet_NaN();
}

// ---- the list's delegate ----

bool KRFunctionCommand::answersListOperation(VQListDelegateOperation operation) const {
    return operation == VQListDelegateOperation::EntriesWereAddedCreated ||
           operation == VQListDelegateOperation::EntriesWereRemoved ||
           operation == VQListDelegateOperation::UndoForDragController;
}

// Rows that the list makes from a description go through makeConstant, as the rebuilt ones do, so
// they belong to this command from the start.
VQEntryPtr KRFunctionCommand::controllerForPropertyList(VQDraggableViewsController&,
                                                        const VQEntryDescription& description) {
    return KRConstantRows::rowFromDescription(*this, description,
                                              [this](const std::string& name) { return makeConstant(name); });
}

// A row that leaves the list is cut off from its document. Entries of another type fail the cast
// and are left alone.
void KRFunctionCommand::removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController&) {
    if (auto row = std::dynamic_pointer_cast<KRFunctionSingleConstant>(entry)) row->setDocument(nullptr);
}

void KRFunctionCommand::entriesWereAddedToViewControllerControllerCreated(const std::vector<VQEntryPtr>& entries,
                                                                          VQDraggableViewsController&, bool created) {
    // Entries that were not newly created need no connecting, and no change is announced for them.
    if (!created) return;
    KRConstantRows::connectCreatedRows<KRFunctionSingleConstant>(entries);
    thisControllerChanged();
}

void KRFunctionCommand::entriesWereRemovedFromViewController(VQDraggableViewsController&) { thisControllerChanged(); }

// The list's step is wrapped in a record for the command, which is what the undo can address. The
// name "sendToController:" has to match the entry in functionOperations(), or the step could not
// be replayed.
void KRFunctionCommand::undoForDragControllerActionArgument(VQDraggableViewsController&, const std::string& action,
                                                            const VQListUndoArgument& argument) {
    recordUndoFor(*this, "sendToController:", KRConstantRows::undoRecord(action, argument));
}

// Replays a record made by undoForDragControllerActionArgument. If there is no list, the record is
// dropped.
void KRFunctionCommand::sendToController(const platform::PropertyList& record) {
    if (specifiedFunctionController_) KRConstantRows::perform(*specifiedFunctionController_, record);
}

// ---- undo addressing ----

std::optional<std::string> KRFunctionCommand::findKeyFor(const KRDependencyBase& object) {
    // The rows are searched before the base class is asked; targetForKey goes the other way round,
    // so a key that the base class can resolve is never read as a row's place.
    if (auto key = KRConstantRows::keyFor<KRFunctionSingleConstant>(specifiedFunctionController_.get(), object))
        return key;
    return KRDrawingCommand::findKeyFor(object);
}

KRDependencyBase* KRFunctionCommand::targetForKey(const std::string& key) {
    if (KRDependencyBase* found = KRDrawingCommand::targetForKey(key)) return found;
    return KRConstantRows::rowForKey(constants(), key, "FunctionCommand index out of range");
}

namespace {
// Built once, on the first call, and shared by all function commands; the command to act on is
// therefore passed in as self.
const KROperationTable<KRFunctionCommand>& functionOperations() {
    static const KROperationTable<KRFunctionCommand> table{
        {"sendToController:", [](KRFunctionCommand& self, const platform::PropertyList& a) { self.sendToController(a); }},
    };
    return table;
}
}  // namespace

bool KRFunctionCommand::answersOperation(const std::string& operation) const {
    return functionOperations().contains(operation) || KRDrawingCommand::answersOperation(operation);
}

bool KRFunctionCommand::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The base class is tried when this table did not perform the operation, so an entry here
    // takes precedence over one of the same name there.
    return functionOperations().perform(*this, operation, argument) ||
           KRDrawingCommand::performOperation(operation, argument);
}
