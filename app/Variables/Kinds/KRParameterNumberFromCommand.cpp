/*
 * Gives a variable whose number is read from a chosen command under a chosen value name. Two
 * inputs hold the choice, and recomputeValue asks the command once and keeps the answer: a number,
 * a date mark, or the reason there is none. The value, date, description and validity methods call
 * it first, so they share that one answer. Whatever changes the choice or a supplier has to clear
 * computed_, or the old answer stays.
 */
#include "app/Variables/Kinds/KRParameterNumberFromCommand.h"

#include <cmath>
#include <limits>

#include "app/InputControllers/KRCommandLink.h"
#include "app/InputControllers/KRDrawingCommandSelector.h"
#include "app/InputControllers/KRTextInputController.h"
#include "shared/Inputs/VQNumberFormatter.h"

std::shared_ptr<KRParameterNumberFromCommand> KRParameterNumberFromCommand::createValueFor(KRDocumentLink* document) {
    auto p = std::make_shared<KRParameterNumberFromCommand>();
    p->setDocument(document);
    p->finishConnections();
    return p;
}

// Both inputs are made on the first call only, so a repeated call keeps the user's choices. The
// base call runs each time.
void KRParameterNumberFromCommand::finishConnections() {
    if (!command_) {
        command_ = std::make_shared<KRDrawingCommandSelector>();
        // Commands of every graph, also those that read this variable.
        command_->shouldAllowAllCommands();
        // A command that depends on this variable may thus be picked; a circle is reported through
        // the command's answer, under "Circular".
        command_->shouldAllowCircular();
        parameter_ = std::make_shared<KRTextInputController>("");
        connectWithName(command_, "Command");
        connectWithName(parameter_, "Parameter");
    }
    KRParameterController::finishConnections();
}

void KRParameterNumberFromCommand::establishDependencyConnections() {
    KRParameterController::establishDependencyConnections();
    KRCommandLink* command = selectedCommand();
    const std::string stored = valueName();
    if (!command || stored.empty()) return;
    // The command is asked what the stored value name is called now. If it answers with another
    // name, that one replaces the stored name and the kept answer is dropped.
    const std::string renamed = command->changeParameterName(stored);
    if (renamed == stored) return;
    parameter_->setFromPropertyList(platform::PropertyList::string(renamed));
    computed_ = false;
}

bool KRParameterNumberFromCommand::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::CommandSelectorShouldAllow || KRParameterController::answers(question);
}

// A command is offered if at least one of its numerical value names is not empty: the names "" and
// "Width" qualify, a single "" does not.
bool KRParameterNumberFromCommand::commandSelectorShouldAllow(KRDrawingCommandSelector&, KRCommandLink& command) {
    for (const std::string& name : command.numericalValueNames())
        if (!name.empty()) return true;
    return false;
}

KRCommandLink* KRParameterNumberFromCommand::selectedCommand() const {
    return command_ ? command_->selectedCommand() : nullptr;
}

std::string KRParameterNumberFromCommand::valueName() const { return parameter_ ? parameter_->stringValue() : std::string(); }

// Needs finishConnections to have run, since both inputs are used without a check.
void KRParameterNumberFromCommand::selectCommandParameter(KRCommandLink* command, const std::string& valueName) {
    command_->selectThisCommandRecordUndo(command, false);
    parameter_->setFromPropertyList(platform::PropertyList::string(valueName));
    computed_ = false;
}

void KRParameterNumberFromCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Cleared before the base class passes the change on, so that a client reading the value in
    // response gets a new one.
    computed_ = false;
    KRParameterController::entryChangedAlreadySentFor(supplier, visited);
}

void KRParameterNumberFromCommand::recomputeValue() const {
    if (computed_) return;
    // Set before the command is asked. If the command's computation leads back to this variable,
    // the inner call returns at once with no value instead of recursing without end.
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
    // The presence of the key counts, not its value.
    variableIsDate_ = answer->contains("Is Date");
    // With a number in hand, the circular mark and the reason stay clear, even if the answer
    // contains them.
    if (value_) return;
    circularReference_ = answer->contains("Circular");
    if (const platform::PropertyList* why = answer->get("Why Invalid"); why && why->isString()) reasonWhyInvalid_ = why->asString();
}

// NaN stands for no value, be it for want of a command, a name or a usable answer.
double KRParameterNumberFromCommand::valueOfVariable() const {
    recomputeValue();
    return value_.value_or(std::numeric_limits<double>::quiet_NaN());
}

bool KRParameterNumberFromCommand::isDate() const {
    recomputeValue();
    // The date mark can be set without a number, so a circle or a stated reason has to rule it out
    // here.
    return selectedCommand() && variableIsDate_ && !circularReference_ && !reasonWhyInvalid_;
}

std::optional<std::string> KRParameterNumberFromCommand::valueDescription() const {
    recomputeValue();
    if (!value_) return std::nullopt;
    return VQNumberFormatter::createWithSignificantDigitsRemoveTrailingZeros(9, true)->convertNumber(*value_);
}

std::optional<std::string> KRParameterNumberFromCommand::whyIsThisInvalid() const {
    // The causes are tried from the outermost inwards: the variable's own name, the missing
    // command, the circle, the command's reason, and last a general text when no number came
    // without any reason.
    if (!nameIsValid()) return KRParameterController::whyIsThisInvalid();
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
