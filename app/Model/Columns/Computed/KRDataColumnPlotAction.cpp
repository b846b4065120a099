/*
 * Evaluates the function of a chosen command at the values of an x column and keeps the results as
 * rows. computeRows does this in one batch: it copies the x values into an array, hands that to
 * the command, and stores what comes back. The same pass records in error_ why there is nothing to
 * show, so the error text is only as fresh as the last computation. Changes of either selector are
 * passed on to the document as a change of this column.
 */
#include "app/Model/Columns/Computed/KRDataColumnPlotAction.h"

#include <cmath>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Model/Columns/Computed/KRComputedColumnSettingsLine.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

KRDataColumnPlotAction::~KRDataColumnPlotAction() = default;

void KRDataColumnPlotAction::createForCommandLine() {
    KRComputedColumnBase::createForCommandLine();
    keepEntriesItDoesNotRead();
    functionCommand_ = std::make_shared<KRDrawingCommandSelector>();
    functionCommand_->shouldAllowAllCommands();
    xColumn_ = std::make_shared<KRColumnSelectorController>();
}

void KRDataColumnPlotAction::finishConnections() {
    KRComputedColumnBase::finishConnections();
    connectWithName(functionCommand_, "Function Command");
    connectWithName(xColumn_, "Column");
}

// Claims the question that commandSelectorShouldAllow answers; the other questions are left to the
// base class.
bool KRDataColumnPlotAction::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::CommandSelectorShouldAllow || KRComputedColumnBase::answers(question);
}

bool KRDataColumnPlotAction::commandSelectorShouldAllow(KRDrawingCommandSelector& selector,
                                                        KRCommandLink& command) {
    // Only this column's own selector is answered for; another one gets a refusal whatever the
    // command's type.
    if (&selector != functionCommand_.get()) return false;
    const std::string type = command.type();
    return type == "Fit" || type == "Function";
}

bool KRDataColumnPlotAction::updateColumnExpression() {
    if (functionCommand_) functionCommand_->establishDependencyConnections();
    return KRComputedColumnBase::updateColumnExpression();
}

// Choosing this column itself counts as no choice, since computing its rows would need those same
// rows first.
AmbrelColumn* KRDataColumnPlotAction::xColumn() {
    auto* c = dynamic_cast<AmbrelColumn*>(xColumn_->selectedColumn());
    return c == this ? nullptr : c;
}

void KRDataColumnPlotAction::setXColumn(AmbrelColumn* column) {
    xColumn_->setSelectedColumnWithoutUndo(column);
    sourcesChanged();
}

void KRDataColumnPlotAction::startFromColumn(AmbrelColumn* lookedAt) {
    // The column looked at becomes x only if it is a number column with collapser type 0;
    // otherwise the present choice stays.
    if (lookedAt && lookedAt != this && lookedAt->collapserType() == 0 && lookedAt->isNumberColumn())
        setXColumn(lookedAt);
}

void KRDataColumnPlotAction::computeRows() {
    KRCommandLink* command = functionCommand_ ? functionCommand_->selectedCommand() : nullptr;
    AmbrelColumn* x = xColumn();
    if (!command || !x) {
        error_ = !command ? "Needs a fit or function command" : "Needs a column of x values";
        return;
    }
    // A negative count would become a huge length in the unsigned cast below.
    const int64_t n = std::max<int64_t>(x->howManyEntries(), 0);
    auto at = VQDoubleArrayContainer::createArrayOfLength(uint64_t(n));
    double* xs = at->mutableDoublePointer();
    // Missing x values go in as NaN rather than being skipped, so that index i means the same row
    // in xs, ys and this column.
    for (int64_t i = 0; i < n; ++i) xs[i] = x->valueAtRow(i).value_or(NAN);
    std::shared_ptr<VQDoubleArrayContainer> values = command->computeValuesAt(at);
    // A result shorter than n is refused because the loop below reads n values from it.
    if (!values || values->length() < n) {
        error_ = "\"" + command->commandName() + "\" gives no values at these x";
        return;
    }
    error_.reset();
    startRows(n);
    const double* ys = values->constDoublePointer();
    // The test is on x, not y: with x values 1, missing, 3 and the function 2x, rows 0 and 2 get 2
    // and 6 and row 1 stays unset, as it would even for a constant function.
    for (int64_t i = 0; i < n; ++i)
        if (!std::isnan(xs[i])) setRow(i, ys[i]);
}

std::optional<std::string> KRDataColumnPlotAction::whatIsTheError() {
    howManyEntries();  // brings the rows, and what went wrong, up to date
    return error_;
}

void KRDataColumnPlotAction::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    KRComputedColumnBase::entryChangedAlreadySentFor(supplier, visited);
    if (supplier && (supplier == functionCommand_.get() || supplier == xColumn_.get()))
        if (KRDocumentLink* doc = document()) doc->dataColumnChanged(this);
}

void KRDataColumnPlotAction::loadSettingsView() {
    AmbrelColumn::loadSettingsView();
    setViewInsideToggleView(krcomputed::settingLines({{"Function Command", "Command", functionCommand_.get()},
                                                      {"Column", "x", xColumn_.get()}}));
}

void KRDataColumnPlotAction::disconnectUI() {
    if (functionCommand_) functionCommand_->disconnectUI();
    if (xColumn_) xColumn_->disconnectUI();
    KRComputedColumnBase::disconnectUI();
}
