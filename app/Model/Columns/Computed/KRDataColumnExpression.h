#pragma once
// A number column computed from one expression for all rows ("Expression").
// Names in the expression are the columns visible from this one (read as
// whole arrays, a row the column excludes counts as missing), their
// properties ("x.min", "x.isum"), their rows ("x(1)", "x(#-1)") and the
// document's number variables; rand, nrand and wrand draw from one sequence
// seeded by the "Seed" setting. The rows are those of the longest column the
// expression reads (shorter ones are missing past their end); an expression
// of variables alone gives one row, the row numbers "#" alone the table's
// row count. A row missing in a column the expression reads is missing, and
// so is a row whose result is not a number. An expression made only of
// element-wise functions is evaluated a run of rows at a time, into the
// arrays of the last result when nobody else holds them.
//
// The column follows its inputs through the dependency graph: a change of a
// column or variable it reads drops the values, which are computed again
// when next asked for; the table's expression refresh re-reads the names.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/AmbrelColumn.h"
#include "shared/VQExpression/Handlers/VQExpressionArgument.h"

class KRTextInputController;
class KRNumberInputController;
class VQExpression;

class KRDataColumnExpression : public AmbrelColumn {
public:
    explicit KRDataColumnExpression(KRDocumentLink* document) : AmbrelColumn(document) {}
    std::string className() const override { return "KRDataColumnExpression"; }
    static std::shared_ptr<KRDataColumnExpression> createEmptyFor(KRDocumentLink* document) {
        return create<KRDataColumnExpression>(document);
    }
    static std::shared_ptr<KRDataColumnExpression> createNonGraphicalEmptyFor(KRDocumentLink* document) {
        return createEmptyFor(document);
    }
    void createForCommandLine() override;
    void finishConnections() override;
    std::string type() const override { return "Expression"; }
    bool canBeModified() override { return false; }
    std::string description() override;
    int64_t memoryUsed() override;
    // The settings view: the formula's line under the name; the formula's
    // field is where the user types first.
    std::shared_ptr<platform::View> firstFieldToEdit() override { return formulaField_; }
    void disconnectUI() override;

    // ---- the expression ----
    std::string expressionString() const;
    // Sets the text when it differs and recomputes (with undo when asked).
    void setExpressionStringRecordUndo(const std::string& text, bool recordUndo);
    // The text without a change notice; read when the column joins a table.
    void setExpressionStringDuringCreation(const std::string& text);
    // The parse error of a text ("" when it parses).
    std::string errorMessageForString(const std::string& text) const;
    std::optional<std::string> whatIsTheError() override;
    KRTextInputController* expressionInput() const { return expression_.get(); }
    // A blank formula typed over one that computes is refused with its
    // reason, and the field shows the formula again: it would clear every row.
    bool answers(KROwnerQuestion question) const override;
    bool inputTextAllowStringReason(KRInputController& input, const std::string& text, std::string& reason) override;
    // Date display: number type 2 with the date-format tag.
    void setDateFormatAndTag(int32_t tag);
    bool isDateColumn() override { return numberType_ == 2; }
    int32_t dateFormatTag() const { return dateFormatTag_; }

    // ---- what the table asks ----
    bool updateColumnExpression() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void recomputeAll() override { dropValues(); }

    // ---- values ----
    int64_t howManyEntries() override;
    Numbers numberVersion() override;
    Bytes whichAreIncluded() override;
    std::optional<double> valueAtRow(int64_t row) override;
    std::optional<std::string> stringVersionForRow(int64_t row) override;
    bool stringVersionIsEmptyForRow(int64_t row) override;
    std::string editStringVersionForRow(int64_t row) override;
    std::string stringVersionToCopy(int64_t row) override;
    bool validEntryAtIndex(int64_t row) override;
    void reorderRows(const std::vector<int32_t>&) override {}
    void removeRowNumbers(const KRIndexSet&) override {}

    // ---- saving and copies: the values are computed, never stored ----
    bool addIntoBinaryContent(KRSaveInfo&, platform::PropertyList&) override { return true; }
    KRPackageData propertyToSaveWithInfo(KRSaveInfo&) override { return {platform::PropertyList::dictionary(), nullptr}; }
    KRRecreateDataColumn::Ptr toRecreateColumnForDrag(bool flag) override;
    platform::PropertyList versionForCopyForRows(const KRIndexSet& rows) override;
    void setFromPropertyList(const platform::PropertyList& list) override;
    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override;
    // A number column holding the values as they are now.
    std::shared_ptr<AmbrelColumn> convertToSpecifiedColumn() override;

private:
    // What a name of the expression reads: a column, or a property of one ("x.min").
    struct Source {
        AmbrelColumn* column = nullptr;
        std::string property;
    };
    // Only the columns a name finds are asked their kind: asking a computed
    // column its kind computes it, and what it reads may be this column.
    AmbrelColumn* visibleColumnWithName(const std::string& name, bool allowStrings);
    Source sourceForName(const std::string& name);
    // Whether the name asks a property ("x.mean") of a column that is not a number column.
    bool namesPropertyOfOtherColumn(const std::string& name);
    void setNumberTypeAndDateFormat(int32_t type, int32_t tag);
    void parse();
    void linkSuppliers();
    void dropValues();
    void bringUpToDate();
    void compute();
    // Evaluates a run of rows at a time into the values and the row mask,
    // runs side by side on the processors the process may use.
    void computeInRuns(const VQExpression& e, const VQArgumentMap& arguments, int64_t n);
    // One run: the rows [first, first + length) of the values and the mask;
    // false when the expression does not give numbers.
    bool computeRun(const VQExpression& e, const VQArgumentMap& arguments, int64_t first, int64_t length,
                    double* out, char* valid) const;
    void computeAtOnce(const VQExprValue& result, int64_t n);

    std::shared_ptr<KRTextInputController> expression_;
    std::shared_ptr<KRNumberInputController> seed_;
    std::shared_ptr<const VQExpression> parsed_;
    std::string parseError_;
    std::string evaluationError_;
    bool parsePending_ = true;
    bool upToDate_ = false;
    bool maskUpToDate_ = false;
    bool computing_ = false;
    bool readWhileComputing_ = false;
    bool loopSaid_ = false;  // the loop found by the last computation was said
    int64_t rows_ = 0;
    Numbers numbers_;
    Bytes mask_;
    // Rows missing in an input (empty when none is).
    std::vector<char> inputMissing_;
    int32_t numberType_ = 0;
    int32_t dateFormatTag_ = 0;
    void loadSettingsView() override;
    std::shared_ptr<platform::View> formulaField_;
};
