#pragma once
// A text column whose every row is one token text rendered for that row
// ("String Expression"): text pieces, document variables, and columns of the
// table by identity, where a column token shows the row's text (a text or
// date column) or its number in the token's format. The rows are those of
// the longest column the text names (one row when it names none); a column
// token whose column is gone shows the missing mark. The column links the
// columns its tokens name itself, so an edit of any of them reaches it.
// A row's text that is a number also gives the row's value.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/AmbrelColumn.h"
#include "platform/PropertyList/PropertyList.h"

class KRTokenInputController;

class KRDataColumnStringExpression : public AmbrelColumn {
public:
    using Tokens = platform::PropertyList::Array;

    explicit KRDataColumnStringExpression(KRDocumentLink* document) : AmbrelColumn(document) {}
    std::string className() const override { return "KRDataColumnStringExpression"; }
    static std::shared_ptr<KRDataColumnStringExpression> createEmptyFor(KRDocumentLink* document) {
        return create<KRDataColumnStringExpression>(document);
    }
    static std::shared_ptr<KRDataColumnStringExpression> createNonGraphicalEmptyFor(KRDocumentLink* document) {
        return createEmptyFor(document);
    }
    void createForCommandLine() override;
    void finishConnections() override;
    std::string type() const override { return "String Expression"; }
    bool isStringColumn() override { return true; }
    bool isNumberColumn() override { return false; }
    bool canBeModified() override { return false; }
    std::string description() override { return "Text expression column \"" + displayName() + "\""; }
    int64_t memoryUsed() override;
    // The settings view: the formula's line under the name; the formula's
    // field is where the user types first.
    std::shared_ptr<platform::View> firstFieldToEdit() override { return formulaField_; }
    void disconnectUI() override;

    // ---- the token text ----
    KRTokenInputController* tokenInput() const { return tokens_.get(); }
    Tokens tokens() const;
    // Nothing when the list is the one it holds; else recomputed, with undo when asked.
    void setTokensRecordUndo(const Tokens& tokens, bool recordUndo);

    // ---- what its token input asks ----
    bool answers(KROwnerQuestion question) const override;
    KRColumnLink* columnForSerialNumber(int64_t serial) override;
    // A token text emptied over one that gives rows is refused with its
    // reason, the field showing the tokens again: it would clear every row.
    bool inputTextAllowStringReason(KRInputController& input, const std::string& text, std::string& reason) override;
    std::vector<std::string> labelsFor(const KRDependencyBase& asker) override;
    bool propertyIsANumber(const std::string& label) override;
    bool propertyIsADate(const std::string& label) override;
    bool propertyIsAText(const std::string& label) override;

    // ---- what the table asks ----
    bool updateColumnExpression() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void recomputeAll() override { upToDate_ = false; }

    // ---- values ----
    int64_t howManyEntries() override;
    std::optional<std::string> stringVersionForRow(int64_t row) override;
    std::optional<Strings> stringVersionForRows() override;
    Strings stringList() override;
    bool stringVersionIsEmptyForRow(int64_t row) override;
    std::string editStringVersionForRow(int64_t row) override { return stringVersionForRow(row).value_or(""); }
    std::string stringVersionToCopy(int64_t row) override { return editStringVersionForRow(row); }
    Numbers numberVersion() override;
    Bytes whichAreIncluded() override;
    std::optional<double> valueAtRow(int64_t row) override;
    bool validEntryAtIndex(int64_t row) override;
    void reorderRows(const std::vector<int32_t>&) override {}
    void removeRowNumbers(const KRIndexSet&) override {}

    // ---- saving: the texts are computed, never stored ----
    bool addIntoBinaryContent(KRSaveInfo&, platform::PropertyList&) override { return true; }
    KRPackageData propertyToSaveWithInfo(KRSaveInfo&) override { return {platform::PropertyList::dictionary(), nullptr}; }
    KRRecreateDataColumn::Ptr toRecreateColumnForDrag(bool flag) override;
    platform::PropertyList versionForCopyForRows(const KRIndexSet&) override { return versionForCopy(); }
    // A text column holding the texts as they are now.
    std::shared_ptr<AmbrelColumn> convertToStringColumn() override;

private:
    std::vector<AmbrelColumn*> columnsNamed();
    void linkColumns();
    void bringUpToDate();
    AmbrelColumn* columnVisibleByName(const std::string& name);

    std::shared_ptr<KRTokenInputController> tokens_;
    bool upToDate_ = false;
    Strings texts_;
    Numbers numbers_;
    Bytes mask_;
    void loadSettingsView() override;
    std::shared_ptr<platform::View> formulaField_;
};
