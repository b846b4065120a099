// Undo of variables: every step is registered on the document's undo
// manager and names the variable by its position in the document's list, so
// that undo reaches it after its row (or the variable object of a recreated
// list entry) was rebuilt; a step of an entry names the entry by its name.
#include <algorithm>

#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
void bareReport() { VQMessageCenter::addMessage(std::nullopt); }

// Maps the operation names stored in undo records to methods. A name here has to match the string
// given when the step was recorded, or the step will not find its method.
const KROperationTable<KRVariable>& operations() {
    static const KROperationTable<KRVariable> table{
        {"setNameField:",
         [](KRVariable& v, const platform::PropertyList& a) {
             // An argument that is not a string stands for no name at all, which is different from
             // an empty one.
             v.setNameField(a.isString() ? std::optional(a.asString()) : std::nullopt);
         }},
        {"undoCommand:", [](KRVariable& v, const platform::PropertyList& a) { v.undoCommand(a); }},
        {"undoForTarget:", [](KRVariable& v, const platform::PropertyList& a) { v.undoForTarget(a); }},
        {"setLockVariable:", [](KRVariable& v, const platform::PropertyList& a) { v.setLockVariable(a.asBool()); }},
        {"changeCommentStringWithUndo:",
         [](KRVariable& v, const platform::PropertyList& a) { v.changeCommentStringWithUndo(a.asString()); }},
    };
    return table;
}
}  // namespace

platform::UndoManager* KRVariable::undoManager() {
    KRDocumentLink* doc = document();
    if (!doc) {
        VQMessageCenter::seriousErrorMessage("Unexpected (undo)");
        return nullptr;
    }
    return doc->documentUndoManager();
}

bool KRVariable::isUndoing() {
    KRDocumentLink* doc = document();
    if (!doc) {
        VQMessageCenter::seriousErrorMessage("Unexpected (undo)");
        return false;
    }
    return doc->isUndoing();
}

bool KRVariable::hasStartedAnUndoStream() {
    KRDocumentLink* doc = document();
    // Having no document is a plain "no" here and is not reported, unlike in isUndoing.
    return doc && doc->hasStartedAnUndoStream();
}

void KRVariable::startingAnUndoStream() {
    if (KRDocumentLink* doc = document())
        doc->startingAnUndoStream();
    else
        bareReport();
}

void KRVariable::endingAnUndoStream() {
    if (KRDocumentLink* doc = document())
        doc->endingAnUndoStream();
    else
        bareReport();
}

void KRVariable::setActionName(const std::string& name) {
    KRDocumentLink* doc = document();
    if (platform::UndoManager* undo = doc ? doc->undoManager() : nullptr) undo->setActionName(name);
}

std::optional<int64_t> KRVariable::numberOfParameter(KRDocumentLink& document, const KRVariable* variable) {
    if (!variable) return std::nullopt;
    // The animation controller is tested before the list and gets -1, which no list position can
    // be; undoParameter reads -1 back the same way.
    if (document.animationController() == variable) return -1;
    std::vector<KRVariableLink*> list = document.definedObjects();
    auto it = std::find(list.begin(), list.end(), variable);
    if (it == list.end()) return std::nullopt;
    return static_cast<int64_t>(it - list.begin());
}

void KRVariable::recordUndoWithSelectorArgument(const std::string& selector, const platform::PropertyList& argument) {
    KRDocumentLink* doc = document();
    if (!doc) return;
    std::optional<int64_t> position = numberOfParameter(*doc, this);
    // A variable that is neither in the list nor the animation controller could not be found
    // again, so its step is reported and not registered.
    if (!position) {
        bareReport();
        return;
    }
    platform::UndoManager* undo = doc->documentUndoManager();
    if (!undo) return;
    platform::PropertyList record = platform::PropertyList::dictionary();
    // The step applies to whichever variable stands at this position when it runs, not to this
    // object.
    record.set("ParameterNumber", platform::PropertyList::integer(*position));
    // An absent argument leaves the key out; undoCommand then passes on an empty property list.
    if (!argument.isNone()) record.set("ParameterData", argument);
    record.set("Selector", platform::PropertyList::string(selector));
    // The step captures the document's pointer and a copy of the record, but not `this`, so the
    // variable may be replaced in the meantime. The document itself has to live as long as the
    // step.
    undo->registerUndo([doc, record] { KRVariable::undoParameter(*doc, record); });
}

void KRVariable::undoParameter(KRDocumentLink& document, const platform::PropertyList& record) {
    const platform::PropertyList* number = record.get("ParameterNumber");
    if (!number || !number->isNumber()) return;
    KRFloatingAlert::removeAlert();
    int64_t position = number->asInteger();
    KRVariable* variable = nullptr;
    if (position == -1) {
        variable = KRVariable::from(document.animationController());
    } else {
        std::vector<KRVariableLink*> list = document.definedObjects();
        // The list may have become shorter since the step was recorded, so the position is checked
        // before it is used.
        if (position >= 0 && position < static_cast<int64_t>(list.size())) variable = from(list[size_t(position)]);
    }
    if (!variable) {
        bareReport();
        return;
    }
    // Keeps the variable alive while the operation runs, even if that operation takes it out of
    // the document.
    auto keep = variable->weak_from_this().lock();
    variable->undoCommand(record);
}

// Wraps one record in another. For a comment change the inner one holds the old text as Data, the
// operation as Selector, and the target's name; the outer one holds the variable's position and
// "undoCommand:". On undo, undoCommand runs twice: first on the outer record, where it calls
// itself through the operation table, then on the inner one, where it finds the target and changes
// the text.
void KRVariable::recordUndoFor(KRDependencyBase& target, const std::string& operation, const platform::PropertyList& argument) {
    platform::PropertyList record = platform::PropertyList::dictionary();
    if (!argument.isNone()) record.set("Data", argument);
    record.set("Selector", platform::PropertyList::string(operation));
    record.set("Target", platform::PropertyList::string(nameForTarget(target)));
    recordUndoWithSelectorArgument("undoCommand:", record);
}

void KRVariable::undoCommand(const platform::PropertyList& record) {
    const platform::PropertyList* selector = record.get("Selector");
    if (!selector || !selector->isString()) {
        bareReport();
        return;
    }
    KRDependencyBase* receiver = this;
    const platform::PropertyList* argument = record.get("ParameterData");
    // The Target key tells the two forms apart: with it the argument is under Data and the
    // receiver is looked up by name; without it the argument is under ParameterData and the
    // receiver is this variable.
    if (const platform::PropertyList* target = record.get("Target")) {
        receiver = targetForName(target->isString() ? std::optional(target->asString()) : std::nullopt);
        argument = record.get("Data");
    }
    // A target name that finds nothing ends the step without a report.
    if (!receiver) return;
    receiver->performOperation(selector->asString(), argument ? *argument : platform::PropertyList());
}

void KRVariable::undoForTarget(const platform::PropertyList& record) {
    const platform::PropertyList* target = record.get("Target");
    KRDependencyBase* receiver =
        targetForName(target && target->isString() ? std::optional(target->asString()) : std::nullopt);
    const platform::PropertyList* selector = record.get("Selector");
    if (!receiver || !selector || !selector->isString()) return;
    // The argument is under Argument here, while undoCommand reads Data or ParameterData, so a
    // record suits only one of the two methods.
    const platform::PropertyList* argument = record.get("Argument");
    receiver->performOperation(selector->asString(), argument ? *argument : platform::PropertyList());
}

bool KRVariable::answers(KROwnerQuestion question) const {
    if (KRIsUndoQuestion(question)) return true;
    switch (question) {
        case KROwnerQuestion::NameForObject:
            return true;
        default:
            return false;
    }
}

bool KRVariable::answersOperation(const std::string& operation) const {
    // Looks in the same places as performOperation, the table first and then the base class; a
    // change to one has to be made in the other.
    return operations().contains(operation) || KRDependencyBase::answersOperation(operation);
}

bool KRVariable::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The base class is tried only when the table does not perform the operation, so an entry in
    // the table takes precedence over a base operation of the same name.
    return operations().perform(*this, operation, argument) || KRDependencyBase::performOperation(operation, argument);
}
