#include "app/Model/Columns/Computed/KRDataColumnPlotAction.h"

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"

KRDataColumnPlotAction::~KRDataColumnPlotAction() = default;

void KRDataColumnPlotAction::createForCommandLine() {
    KRComputedColumnBase::createForCommandLine();
    keepEntriesItDoesNotRead();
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
                                                        KRCommandLink& command) {
    if (&selector != functionCommand_.get()) return false;
    const std::string type = command.type();
    return type == "Fit" || type == "Function";
}

bool KRDataColumnPlotAction::updateColumnExpression() {
    if (functionCommand_) functionCommand_->establishDependencyConnections();
    return KRComputedColumnBase::updateColumnExpression();
}

AmbrelColumn::Numbers KRDataColumnPlotAction::numberVersion() { return krcol::makeNumbers(0); }
AmbrelColumn::Bytes KRDataColumnPlotAction::whichAreIncluded() { return krcol::makeMask(0, 0); }
