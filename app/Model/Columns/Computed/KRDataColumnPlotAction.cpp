#include "app/Model/Columns/Computed/KRDataColumnPlotAction.h"

#include <cmath>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/Computed/KRComputedColumnSettingsLine.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "shared/Inputs/VQNumberFormatter.h"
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

AmbrelColumn* KRDataColumnPlotAction::xColumn() {
    auto* c = dynamic_cast<AmbrelColumn*>(xColumn_->selectedColumn());
    return c == this ? nullptr : c;
}

void KRDataColumnPlotAction::setXColumn(AmbrelColumn* column) {
    xColumn_->setSelectedColumnWithoutUndo(column);
    upToDate_ = false;
}

void KRDataColumnPlotAction::startFromColumn(AmbrelColumn* lookedAt) {
    if (lookedAt && lookedAt != this && lookedAt->collapserType() == 0 && lookedAt->isNumberColumn())
        setXColumn(lookedAt);
}

void KRDataColumnPlotAction::bringUpToDate() {
    if (upToDate_) return;
    upToDate_ = true;
    rows_ = 0;
    numbers_ = krcol::makeNumbers(0);
    mask_ = krcol::makeMask(0, 0);
    KRCommandLink* command = functionCommand_ ? functionCommand_->selectedCommand() : nullptr;
    AmbrelColumn* x = xColumn();
    if (!command || !x) {
        error_ = !command ? "Needs a fit or function command" : "Needs a column of x values";
        updateSerialNumber();
        return;
    }
    const int64_t n = std::max<int64_t>(x->howManyEntries(), 0);
    auto at = VQDoubleArrayContainer::createArrayOfLength(uint64_t(n));
    double* xs = at->mutableDoublePointer();
    for (int64_t i = 0; i < n; ++i) xs[i] = x->valueAtRow(i).value_or(NAN);
    std::shared_ptr<VQDoubleArrayContainer> values = command->computeValuesAt(at);
    if (!values || values->length() < n) {
        error_ = "\"" + command->commandName() + "\" gives no values at these x";
        updateSerialNumber();
        return;
    }
    error_.reset();
    rows_ = n;
    numbers_ = krcol::makeNumbersFilled(n, NAN);
    mask_ = krcol::makeMask(n, 0);
    const double* ys = values->constDoublePointer();
    for (int64_t i = 0; i < n; ++i) {
        if (std::isnan(xs[i])) continue;
        numbers_->mutableDoublePointer()[i] = ys[i];
        mask_->mutableCharPointer()[i] = 1;
    }
    updateSerialNumber();
}

int64_t KRDataColumnPlotAction::howManyEntries() {
    bringUpToDate();
    return rows_;
}

AmbrelColumn::Numbers KRDataColumnPlotAction::numberVersion() {
    bringUpToDate();
    return numbers_;
}

AmbrelColumn::Bytes KRDataColumnPlotAction::whichAreIncluded() {
    bringUpToDate();
    return mask_;
}

bool KRDataColumnPlotAction::validEntryAtIndex(int64_t row) {
    bringUpToDate();
    return row >= 0 && row < rows_ && mask_->constCharPointer()[row];
}

std::optional<double> KRDataColumnPlotAction::valueAtRow(int64_t row) {
    if (!validEntryAtIndex(row)) return std::nullopt;
    return numbers_->constDoublePointer()[row];
}

std::optional<std::string> KRDataColumnPlotAction::stringVersionForRow(int64_t row) {
    thread_local const auto format = [] {
        auto f = VQNumberFormatter::createWithSignificantDigits(15);
        f->setUseUnicodeMinus(false);
        return f;
    }();
    auto v = valueAtRow(row);
    return v ? format->convertNumber(*v) : std::string();
}

std::optional<std::string> KRDataColumnPlotAction::whatIsTheError() {
    bringUpToDate();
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
