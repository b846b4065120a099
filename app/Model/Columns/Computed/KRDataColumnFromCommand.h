#pragma once
// A column that shows one column a drawing command offers ("From Command"):
// a fit's residuals, a points command's mask, a region's inside flags. The
// "Command" setting names the command (any graph of the document), the
// "Property" setting the offered name. Only names the command lists in
// columnNamesExtractedFromCommand() are read; the command's description of
// the name decides whether the column holds numbers, dates or texts.
//
// The column follows its command through the dependency graph: the command
// is a supplier of the column's command setting, so every recomputation of
// the command drops what the column read, and it reads again when next
// asked. A command that answers that it is already computing (the request
// came back into it through the columns it reads) leaves the column empty
// and marked as part of a circular reference; so does a read that comes
// back into the column while it is reading.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/Computed/KRComputedColumnBase.h"

class DataDrawingCommand;
class KRCommandLink;
class KRDrawingCommandSelector;
class KRTextInputController;
struct KRDerivedColumn;

class KRDataColumnFromCommand : public KRComputedColumnBase {
public:
    explicit KRDataColumnFromCommand(KRDocumentLink* document) : KRComputedColumnBase(document) {}
    ~KRDataColumnFromCommand() override;
    std::string className() const override { return "KRDataColumnFromCommand"; }
    static std::shared_ptr<KRDataColumnFromCommand> createEmptyFor(KRDocumentLink* document) {
        return create<KRDataColumnFromCommand>(document);
    }
    static std::shared_ptr<KRDataColumnFromCommand> createNonGraphicalEmptyFor(KRDocumentLink* document) {
        return createEmptyFor(document);
    }
    void createForCommandLine() override;
    void finishConnections() override;
    std::string type() const override { return "From Command"; }
    std::string description() override { return "From command \"" + displayName() + "\""; }

    // ---- the source ----
    // Reads the offered column of that name from the command from now on
    // (the name first, then the command, with undo steps for both).
    void selectCommandProperty(KRCommandLink* command, const std::string& name);
    DataDrawingCommand* command() const;
    std::string propertyName() const;
    KRDrawingCommandSelector* commandSelector() const { return command_.get(); }
    KRTextInputController* propertyInput() const { return property_.get(); }
    // The names the chosen command offers (empty names are menu separators).
    std::vector<std::string> offeredNames() const;
    // The last read met a circular reference.
    bool isCircular();

    // ---- the owner of the command setting ----
    bool answers(KROwnerQuestion question) const override;
    // Commands that offer at least one column.
    bool commandSelectorShouldAllow(KRDrawingCommandSelector& selector, KRCommandLink& command) override;
    void newCommandSelectedPreviousSelection(KRDrawingCommandSelector& selector,
                                             KRCommandLink* previous) override;
    // A stored choice waits for the graphs; the table's refresh after reading resolves it.
    bool updateColumnExpression() override;

    // ---- values ----
    bool isStringColumn() override;
    bool isNumberColumn() override { return !isStringColumn(); }
    bool isDateColumn() override;
    int64_t howManyEntries() override;
    Numbers numberVersion() override;
    Bytes whichAreIncluded() override;
    std::optional<double> valueAtRow(int64_t row) override;
    std::optional<std::string> stringVersionForRow(int64_t row) override;
    std::optional<Strings> stringVersionForRows() override;
    bool stringVersionIsEmptyForRow(int64_t row) override;
    bool validEntryAtIndex(int64_t row) override;

protected:
    void sourcesChanged() override;

private:
    // Reads the command's offered column when what was read is out of date.
    void bringCacheUpToDate();
    void clearContent();
    void takeNumbers(const KRDerivedColumn& record);
    void takeTexts(const KRDerivedColumn& record);

    std::shared_ptr<KRDrawingCommandSelector> command_;
    std::shared_ptr<KRTextInputController> property_;

    bool upToDate_ = false;
    bool reading_ = false;
    bool readAgainWhileReading_ = false;
    bool loopSaid_ = false;  // the loop found by the last reading was said
    std::string saidReferenceProblem_;  // the stored command's problem said last
    bool circular_ = false;
    bool isText_ = false;
    bool isDate_ = false;
    int64_t rows_ = 0;
    Numbers values_;
    Bytes mask_;
    Strings texts_;
};
