/*
 * Connects the column to its two settings, the command and the name of the offered column, and
 * drops the held values when either source changes. The settings are made in
 * createForCommandLine() and registered in finishConnections(), which therefore has to come
 * second. Changes end in sourcesChanged(), which reads nothing itself; the next question about the
 * values does.
 */
#include "app/Model/Columns/Computed/KRDataColumnFromCommand.h"

#include <algorithm>

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRStoredReferences.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRDataColumnFromCommand::~KRDataColumnFromCommand() = default;

void KRDataColumnFromCommand::createForCommandLine() {
    KRComputedColumnBase::createForCommandLine();
    // Documents may hold settings of the column this program does not read.
    keepEntriesItDoesNotRead();
    command_ = std::make_shared<KRDrawingCommandSelector>();
    command_->shouldAllowAllCommands();
    property_ = std::make_shared<KRTextInputController>("");
}

void KRDataColumnFromCommand::finishConnections() {
    KRComputedColumnBase::finishConnections();
    connectWithName(command_, "Command");
    connectWithName(property_, "Property");
}

DataDrawingCommand* KRDataColumnFromCommand::command() const {
    return command_ ? DataDrawingCommand::from(command_->selectedCommand()) : nullptr;
}

std::string KRDataColumnFromCommand::propertyName() const { return property_ ? property_->stringValue() : ""; }

// Without a command the list is empty, so no property name is found in it and the column stays
// empty.
std::vector<std::string> KRDataColumnFromCommand::offeredNames() const {
    DataDrawingCommand* c = command();
    return c ? c->columnNamesExtractedFromCommand() : std::vector<std::string>();
}

void KRDataColumnFromCommand::selectCommandProperty(KRCommandLink* command, const std::string& name) {
    // Undo steps name the column by its place in the table; before it has one there is nothing to undo.
    KRDataTableLink* t = table();
    const bool recordUndo = t && t->locationOfColumn(this).has_value();
    // The name is set before the command, so a read set off by the command's change already finds
    // the new name.
    property_->setStringValueRecordUndo(name, recordUndo);
    command_->selectThisCommandRecordUndo(command, recordUndo);
    sourcesChanged();
    if (t) t->syncDataTable();
}

bool KRDataColumnFromCommand::answers(KROwnerQuestion question) const {
    // These two questions belong to the selector callbacks overridden below.
    return question == KROwnerQuestion::CommandSelectorShouldAllow ||
           question == KROwnerQuestion::NewCommandSelected || KRComputedColumnBase::answers(question);
}

bool KRDataColumnFromCommand::commandSelectorShouldAllow(KRDrawingCommandSelector& selector,
                                                         KRCommandLink& command) {
    // Answers for the column's own selector alone. A command offering {"", "Residuals"} is
    // allowed; one offering nothing or just separators is refused.
    if (&selector != command_.get()) return false;
    const std::vector<std::string> names = DataDrawingCommand::from(&command)->columnNamesExtractedFromCommand();
    return std::any_of(names.begin(), names.end(), [](const std::string& n) { return !n.empty(); });
}

void KRDataColumnFromCommand::newCommandSelectedPreviousSelection(KRDrawingCommandSelector&, KRCommandLink*) {
    sourcesChanged();
}

bool KRDataColumnFromCommand::updateColumnExpression() {
    if (command_) {
        command_->establishDependencyConnections();
        // A stored command it cannot read is said once: its column stays empty.
        const std::vector<std::string> problems = KRStoredReferenceProblemsOf(*command_);
        const std::string problem = problems.empty() ? std::string() : problems.front();
        if (!problem.empty() && problem != saidReferenceProblem_)
            VQMessageCenter::addMessage("The column \"" + name().value_or("") + "\": its setting \"Command\" " + problem);
        // Storing the empty text as well means that a problem which goes away and returns is said
        // again.
        saidReferenceProblem_ = problem;
    }
    return KRComputedColumnBase::updateColumnExpression();
}

void KRDataColumnFromCommand::sourcesChanged() {
    // The old arrays stay until the next read replaces them. The new serial number is what a
    // dependent column, such as a mapped one, compares to notice the change.
    upToDate_ = false;
    updateSerialNumber();
}

bool KRDataColumnFromCommand::isCircular() {
    // The flag is set by reading, so an outdated column has to be read before it can answer.
    bringCacheUpToDate();
    return circular_;
}
