/*
 * A column without rows that carries a command selector for fits and functions. The list it was
 * loaded from is kept in stored_, and saving lays the present settings over it, so entries that
 * the column does not write itself survive loading and saving.
 */
#include "app/DataTable/Columns/KRDataColumnPlotAction.h"

#include "app/DataTable/Columns/KRColumnArrays.h"
#include "app/DrawCenters/Shared/DataDrawingCommand.h"
#include "app/InputControllers/KRDrawingCommandSelector.h"

KRDataColumnPlotAction::~KRDataColumnPlotAction() = default;

void KRDataColumnPlotAction::createForCommandLine() {
    KRComputedColumnBase::createForCommandLine();
    functionCommand_ = std::make_shared<KRDrawingCommandSelector>();
    functionCommand_->shouldAllowAllCommands();
}

void KRDataColumnPlotAction::finishConnections() {
    KRComputedColumnBase::finishConnections();
    connectWithName(functionCommand_, "Function Command");
}

bool KRDataColumnPlotAction::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::CommandSelectorShouldAllow || KRComputedColumnBase::answers(question);
}

bool KRDataColumnPlotAction::commandSelectorShouldAllow(KRDrawingCommandSelector& selector,
                                                        DataDrawingCommand& command) {
    // Before createForCommandLine has run functionCommand_ is null and matches no selector, so the
    // answer is false.
    if (&selector != functionCommand_.get()) return false;
    const std::string type = command.type();
    return type == "Fit" || type == "Function";
}

bool KRDataColumnPlotAction::updateColumnExpression() {
    // The command's own connections are set up before the base links the sources. The selector may
    // not exist yet, hence the test.
    if (functionCommand_) functionCommand_->establishDependencyConnections();
    return KRComputedColumnBase::updateColumnExpression();
}

PropertyList KRDataColumnPlotAction::propertyListDescription(const KRSaveInfo* info) {
    PropertyList current = KRComputedColumnBase::propertyListDescription(info);
    // Nothing was loaded as a dictionary, so there are no older entries to carry over.
    if (!stored_.isDictionary()) return current;
    PropertyList out = stored_;
    // Present values win: stored A=1, B=2 with a current A=3 gives A=3, B=2.
    for (const std::string& key : current.keys()) out.set(key, *current.get(key));
    // An entry the base writes only in some states ("Locked", "Comment Note")
    // follows the column, not the list it was read from.
    for (const char* key : {"Locked", "Comment Note", "Serial Number of Column"})
        if (!current.contains(key)) out.remove(key);
    return out;
}

void KRDataColumnPlotAction::setFromPropertyList(const PropertyList& list) {
    // A list that is no dictionary still replaces stored_, so entries of an earlier load do not
    // return on the next save.
    stored_ = list.isDictionary() ? list : PropertyList();
    KRComputedColumnBase::setFromPropertyList(list);
}

// Numbers and mask both have length zero and have to agree in length.
AmbrelColumn::Numbers KRDataColumnPlotAction::numberVersion() { return krcol::makeNumbers(0); }
AmbrelColumn::Bytes KRDataColumnPlotAction::whichAreIncluded() { return krcol::makeMask(0, 0); }
