/*
 * Backs a number variable with a value asked of a drawing command, through two inputs: a command
 * selector and a menu of value names. A change of either arrives in entryChangedAlreadySentFor,
 * which drops the kept answer and marks the value field out of date. The next request for the
 * value, its text or its date flag runs recomputeValue, which asks the command once and fills the
 * mutable result fields together. finishConnections creates both inputs, so it has to run before
 * code that uses them without a null test.
 */
#include "app/Model/Variables/Kinds/KRParameterNumberFromCommand.h"
#include "app/Model/Variables/Kinds/KRVariableSettingLines.h"

#include <cmath>
#include <limits>

#include "app/Settings/InputControllers/KRCommandLink.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"

std::shared_ptr<KRParameterNumberFromCommand> KRParameterNumberFromCommand::createValueFor(KRDocumentLink* document) {
    auto p = std::make_shared<KRParameterNumberFromCommand>();
    p->setDocument(document);
    p->finishConnections();
    return p;
}

// The test on command_ makes the inputs exactly once; a repeated call only runs the base class
// step and marks the field again. The names "Command" and "Parameter" are also the ones rowLines
// asks for, so they have to stay the same in both places.
void KRParameterNumberFromCommand::finishConnections() {
    if (!command_) {
        command_ = std::make_shared<KRDrawingCommandSelector>();
        // Commands of every graph, also those that read this variable.
        command_->shouldAllowAllCommands();
        command_->shouldAllowCircular();
        parameter_ = std::make_shared<KRDynamicMenuInputController>();
        connectWithName(command_, "Command");
        connectWithName(parameter_, "Parameter");
    }
    KRParameterController::finishConnections();
    valueField_.markOutOfDate();
}

void KRParameterNumberFromCommand::establishDependencyConnections() {
    parameter_->shouldCheckSelection();
    KRParameterController::establishDependencyConnections();
    // A value asked for before the command was found (a document being
    // read computes its columns before its graphs are read) was none.
    computed_ = false;
    valueField_.markOutOfDate();
    KRCommandLink* command = selectedCommand();
    const std::string stored = valueName();
    if (!command || stored.empty()) return;
    // An unchanged name means there is nothing to rewrite. After a rewrite the kept value is
    // dropped once more, so that no answer fetched under the old spelling survives.
    const std::string renamed = command->changeParameterName(stored);
    if (renamed == stored) return;
    parameter_->setSelectedEntry(renamed);
    computed_ = false;
}

// The three questions accepted here belong to the three handlers below that this class overrides:
// the command filter, the notice of a new selection and the list of names. Other questions are
// left to the base class.
bool KRParameterNumberFromCommand::answers(KROwnerQuestion question) const {
    switch (question) {
        case KROwnerQuestion::CommandSelectorShouldAllow:
        case KROwnerQuestion::NewCommandSelected:
        case KROwnerQuestion::NamesForDynamicMenu:
            return true;
        default:
            return KRParameterController::answers(question);
    }
}

// Without a command the answer is an empty list, not a missing one, so the menu is told that there
// are no names.
std::optional<std::vector<std::string>> KRParameterNumberFromCommand::namesForDynamicMenu(KRDynamicMenuInputController&) {
    KRCommandLink* command = selectedCommand();
    return command ? command->numericalValueNames() : std::vector<std::string>();
}

// The name is checked against the new command's list first, so the document hears of the change
// when the check has been made.
void KRParameterNumberFromCommand::newCommandSelectedPreviousSelection(KRDrawingCommandSelector&, KRCommandLink*) {
    parameter_->checkSelection();
    if (KRDocumentLink* doc = document()) doc->parameterListChanged();
}

void KRParameterNumberFromCommand::updateDrawingCommandMenus() {
    if (command_) command_->updateMenu();
}

// An empty entry does not count as invalid: nothing has been chosen yet, and whyIsThisInvalid has
// later messages for that state.
bool KRParameterNumberFromCommand::nameEntryIsInvalid() const {
    return parameter_ && !parameter_->selectedEntry().empty() && !parameter_->isValid();
}

// Empty names do not count as an offer: a command listing "" and "Slope" is allowed, one listing
// only "" or nothing is refused.
bool KRParameterNumberFromCommand::commandSelectorShouldAllow(KRDrawingCommandSelector&, KRCommandLink& command) {
    for (const std::string& name : command.numericalValueNames())
        if (!name.empty()) return true;
    return false;
}

KRCommandLink* KRParameterNumberFromCommand::selectedCommand() const {
    return command_ ? command_->selectedCommand() : nullptr;
}

std::string KRParameterNumberFromCommand::valueName() const { return parameter_ ? parameter_->selectedEntry() : std::string(); }

// Both inputs are used without a null test, so finishConnections must have run; createValueFor
// sees to that.
void KRParameterNumberFromCommand::selectCommandParameter(KRCommandLink* command, const std::string& valueName) {
    command_->selectThisCommandRecordUndo(command, false);
    parameter_->setSelectedEntry(valueName);
    parameter_->shouldCheckSelection();
    computed_ = false;
    valueField_.markOutOfDate();
}

// The kept value is dropped for whichever supplier reports, and before the base class handles the
// change, so a reader that asks for the value from there causes a new request.
void KRParameterNumberFromCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    computed_ = false;
    valueField_.markOutOfDate();
    if (supplier == command_.get() || supplier == parameter_.get()) parameter_->shouldCheckSelection();
    // Another value's name changes which names the document's list holds valid.
    if (supplier == parameter_.get())
        if (KRDocumentLink* doc = document()) doc->parameterListChanged();
    KRParameterController::entryChangedAlreadySentFor(supplier, visited);
}

// computed_ is set before the command is asked. If working out the number leads back to this
// variable, the inner call returns at once with value_ empty, which ends the recursion and reads
// as NaN. A failed answer is kept as well: without a name or command the result stays empty until
// computed_ is cleared.
void KRParameterNumberFromCommand::recomputeValue() const {
    if (computed_) return;
    computed_ = true;
    value_.reset();
    variableIsDate_ = circularReference_ = false;
    reasonWhyInvalid_.reset();
    const std::string name = valueName();
    KRCommandLink* command = selectedCommand();
    if (name.empty() || !command) return;
    const std::optional<platform::PropertyList> answer = command->numericalValueFor(name);
    if (!answer || !answer->isDictionary()) return;
    if (const platform::PropertyList* number = answer->get("Number"); number && number->isNumber())
        value_ = number->asReal();
    // Only the presence of the key counts here, not what is stored under it.
    variableIsDate_ = answer->contains("Is Date");
    // A number settles the matter: "Circular" and "Why Invalid" are read only when none came back.
    if (value_) return;
    circularReference_ = answer->contains("Circular");
    if (const platform::PropertyList* why = answer->get("Why Invalid"); why && why->isString()) reasonWhyInvalid_ = why->asString();
}

double KRParameterNumberFromCommand::valueOfVariable() const {
    recomputeValue();
    return value_.value_or(std::numeric_limits<double>::quiet_NaN());
}

bool KRParameterNumberFromCommand::isDate() const {
    recomputeValue();
    return selectedCommand() && !nameEntryIsInvalid() && variableIsDate_ && !circularReference_ && !reasonWhyInvalid_;
}

std::optional<std::string> KRParameterNumberFromCommand::valueDescription() const {
    recomputeValue();
    if (!value_) return std::nullopt;
    return KRComputedValueField::numberText(value_, false);
}

// The tests run from the outermost cause inwards, and the first that applies is reported. With no
// command selected and no name chosen, for instance, the entry test passes and the user is asked
// to select a command, not told that the value could not be computed.
std::optional<std::string> KRParameterNumberFromCommand::whyIsThisInvalid() const {
    if (!nameIsValid()) return KRParameterController::whyIsThisInvalid();
    if (nameEntryIsInvalid()) return std::string("Invalid parameter name");
    recomputeValue();
    if (!selectedCommand()) return std::string("Need to select a command");
    if (circularReference_) return std::string("Circular reference");
    if (reasonWhyInvalid_) return reasonWhyInvalid_;
    if (!value_) return std::string("Could not compute the required value.");
    return KRParameterController::whyIsThisInvalid();
}

std::string KRParameterNumberFromCommand::description() const {
    const std::optional<std::string> value = valueDescription();
    return "Parameter from command \"" + name() + "\", value = " + value.value_or("?");
}

// ---- the panel ----

void KRParameterNumberFromCommand::containingView() {
    // Has to be read before the base class call, which may create the view and so change the
    // answer.
    const bool fresh = !viewExists();
    KRParameterController::containingView();
    if (fresh && valueField_.make()) forceViewReset();
}

std::vector<KRVariable::RowLine> KRParameterNumberFromCommand::rowLines() {
    std::vector<RowLine> lines = KRVariableSettingLines::settings(*this, {"Command", "Parameter"});
    lines.push_back(KRVariableSettingLines::readOut("Value", valueField()));
    return lines;
}

void KRParameterNumberFromCommand::disconnectUI() {
    valueField_.drop();
    KRParameterController::disconnectUI();
}

void KRParameterNumberFromCommand::forceViewReset() {
    // The text is built inside the callback, so the command is asked for its number only when the
    // field runs it.
    valueField_.show([this] {
        recomputeValue();
        return KRComputedValueField::numberText(value_, variableIsDate_);
    });
    updateValidity();
}
