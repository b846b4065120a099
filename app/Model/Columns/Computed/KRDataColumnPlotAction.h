#pragma once
// A column whose values come from a fit or function command ("Plot Action").
// It holds the "Function Command" setting, which offers the commands of
// every graph of the document whose type is "Fit" or "Function", and the
// "Column" of x values: each row is the command's function at that row's x
// (a fit's curve, a function's formula). A row without an x has no value;
// while no command or column is chosen, or the command has no valid
// function, the column has no rows and says why where its problem shows.
// What a document stores for it is kept: the entries of its list that this
// program does not read are written back as they were read, and a stored
// command reference that finds no command stays as it was.
#include <memory>
#include <optional>
#include <string>

#include "app/Model/Columns/Computed/KRComputedNumbersColumn.h"

class DataDrawingCommand;
class KRColumnSelectorController;
class KRDrawingCommandSelector;

class KRDataColumnPlotAction : public KRComputedNumbersColumn {
public:
    explicit KRDataColumnPlotAction(KRDocumentLink* document) : KRComputedNumbersColumn(document) {}
    ~KRDataColumnPlotAction() override;
    std::string className() const override { return "KRDataColumnPlotAction"; }
    static std::shared_ptr<KRDataColumnPlotAction> createEmptyFor(KRDocumentLink* document) {
        return create<KRDataColumnPlotAction>(document);
    }
    static std::shared_ptr<KRDataColumnPlotAction> createNonGraphicalEmptyFor(KRDocumentLink* document) {
        return createEmptyFor(document);
    }
    void createForCommandLine() override;
    void finishConnections() override;
    std::string type() const override { return "Plot Action"; }
    std::string description() override { return "Plot action \"" + displayName() + "\""; }

    KRDrawingCommandSelector* functionCommand() const { return functionCommand_.get(); }
    KRColumnSelectorController& xColumnSelector() const { return *xColumn_; }
    AmbrelColumn* xColumn();
    void setXColumn(AmbrelColumn* column);
    void startFromColumn(AmbrelColumn* lookedAt) override;
    bool answers(KROwnerQuestion question) const override;
    // Fit and function commands only.
    bool commandSelectorShouldAllow(KRDrawingCommandSelector& selector, KRCommandLink& command) override;
    bool updateColumnExpression() override;

    std::optional<std::string> whatIsTheError() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void disconnectUI() override;

protected:
    void loadSettingsView() override;
    void computeRows() override;

private:
    std::shared_ptr<KRDrawingCommandSelector> functionCommand_;
    std::shared_ptr<KRColumnSelectorController> xColumn_;
    std::optional<std::string> error_;
};
