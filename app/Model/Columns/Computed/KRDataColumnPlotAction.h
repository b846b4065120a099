#pragma once
// A column whose values come from a fit or function command ("Plot Action").
// It holds the "Function Command" setting, which offers the commands of
// every graph of the document whose type is "Fit" or "Function".
//
// Neither command kind exists in this program yet, so the column holds no
// rows. What a document stores for it is kept: the entries of its list that
// this program does not read are written back as they were read, and a
// stored command reference that finds no command stays as it was.
#include <memory>
#include <optional>
#include <string>

#include "app/Model/Columns/Computed/KRComputedColumnBase.h"

class DataDrawingCommand;
class KRDrawingCommandSelector;

class KRDataColumnPlotAction : public KRComputedColumnBase {
public:
    explicit KRDataColumnPlotAction(KRDocumentLink* document) : KRComputedColumnBase(document) {}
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
    bool answers(KROwnerQuestion question) const override;
    // Fit and function commands only.
    bool commandSelectorShouldAllow(KRDrawingCommandSelector& selector, KRCommandLink& command) override;
    bool updateColumnExpression() override;

    int64_t howManyEntries() override { return 0; }
    Numbers numberVersion() override;
    Bytes whichAreIncluded() override;
    std::optional<double> valueAtRow(int64_t) override { return std::nullopt; }
    std::optional<std::string> stringVersionForRow(int64_t) override { return std::string(); }
    bool validEntryAtIndex(int64_t) override { return false; }

protected:
    void sourcesChanged() override {}

private:
    std::shared_ptr<KRDrawingCommandSelector> functionCommand_;
};
