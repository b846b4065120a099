#pragma once
// The six kinds of line of a number-expression variable: a column statistic,
// a column's length, the value at a row, a value a drawing command offers, a
// sub-expression and the trapezoidal integral of y over x.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/DerivedVariables/KRParameterNumberFromExpression_Base.h"

class KRColumnLink;
class KRColumnSelectorController;
class KRDrawingCommandSelector;
class KRDynamicMenuInputController;
class KRMenuInputController;

class KRParameterNumberFromExpression_Column : public KRParameterNumberFromExpression_Base {
public:
    KRParameterNumberFromExpression_Column();
    std::string className() const override { return "KRParameterNumberFromExpression_Column"; }
    std::string type() const override { return "Column"; }
    std::optional<double> computeValue(const Values& values) override;
    bool variableIsDate() const override;
    std::vector<KRNumberInputController*> allNumericalFields() const override { return {whichIndex_.get()}; }
    // Selects the column and, for a tag of 0 or more, the statistic (no undo).
    void selectColumn(KRColumnLink* column, int32_t tag);
    KRMenuInputController& property() const { return *property_; }
    KRMenuInputController& valueOrIndex() const { return *valueOrIndex_; }
    KRNumberInputController& whichIndex() const { return *whichIndex_; }

protected:
    // The column and the statistic above, value-or-index and the row below.
    double rowHeight() const override { return 2 * kRowHeight; }

private:
    std::shared_ptr<KRColumnSelectorController> column_;
    std::shared_ptr<KRMenuInputController> property_, valueOrIndex_;
    std::shared_ptr<KRNumberInputController> whichIndex_;
};

class KRParameterNumberFromExpression_ColumnLength : public KRParameterNumberFromExpression_Base {
public:
    KRParameterNumberFromExpression_ColumnLength();
    std::string className() const override { return "KRParameterNumberFromExpression_ColumnLength"; }
    std::string type() const override { return "Column Length"; }
    std::optional<double> computeValue(const Values& values) override;
    void selectColumn(KRColumnLink* column, int32_t tag);

private:
    std::shared_ptr<KRColumnSelectorController> column_;
};

class KRParameterNumberFromExpression_RowFromColumn : public KRParameterNumberFromExpression_Base {
public:
    KRParameterNumberFromExpression_RowFromColumn();
    std::string className() const override { return "KRParameterNumberFromExpression_RowFromColumn"; }
    std::string type() const override { return "Column row value"; }
    std::optional<double> computeValue(const Values& values) override;
    bool variableIsDate() const override;
    std::vector<KRNumberInputController*> allNumericalFields() const override { return {whichIndex_.get()}; }
    void selectColumn(KRColumnLink* column);
    KRNumberInputController& whichIndex() const { return *whichIndex_; }

private:
    std::shared_ptr<KRColumnSelectorController> column_;
    std::shared_ptr<KRNumberInputController> whichIndex_;
};

// Keeps its number until its command or the value's name changes. The name
// is chosen from the values the selected command offers.
class KRParameterNumberFromExpression_Command : public KRParameterNumberFromExpression_Base {
public:
    KRParameterNumberFromExpression_Command();
    std::string className() const override { return "KRParameterNumberFromExpression_Command"; }
    std::string type() const override { return "Command"; }
    std::optional<double> computeValue(const Values& values) override;
    bool variableIsDate() const override { return variableIsDate_; }
    void selectCommandParameter(KRCommandLink* command, const std::string& valueName);
    const std::string& valueName() const;
    KRDynamicMenuInputController& parameter() const { return *parameter_; }
    bool answers(KROwnerQuestion question) const override;
    bool commandSelectorShouldAllow(KRDrawingCommandSelector& selector, KRCommandLink& command) override;
    // The name menu lists the selected command's values, and is checked
    // against a newly chosen command's.
    std::optional<std::vector<std::string>> namesForDynamicMenu(KRDynamicMenuInputController& input) override;
    void newCommandSelectedPreviousSelection(KRDrawingCommandSelector& selector, KRCommandLink* previous) override;
    void updateDrawingCommandMenus();
    void establishDependencyConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

private:
    std::shared_ptr<KRDrawingCommandSelector> command_;
    std::shared_ptr<KRDynamicMenuInputController> parameter_;
    bool variableIsDate_ = false;
};

class KRParameterNumberFromExpression_Expression : public KRParameterNumberFromExpression_Base {
public:
    KRParameterNumberFromExpression_Expression();
    std::string className() const override { return "KRParameterNumberFromExpression_Expression"; }
    std::string type() const override { return "Expression"; }
    std::optional<double> computeValue(const Values& values) override;
    std::vector<KRNumberInputController*> allNumericalFields() const override { return {expression_.get()}; }
    KRNumberInputController& expression() const { return *expression_; }

private:
    std::shared_ptr<KRNumberInputController> expression_;
};

// Keeps its result while both columns keep their change numbers.
class KRParameterNumberFromExpression_Integral : public KRParameterNumberFromExpression_Base {
public:
    KRParameterNumberFromExpression_Integral();
    std::string className() const override { return "KRParameterNumberFromExpression_Integral"; }
    std::string type() const override { return "Integral"; }
    std::optional<double> computeValue(const Values& values) override;
    void selectColumns(KRColumnLink* x, KRColumnLink* y);

protected:
    // One column menu above the other.
    double rowHeight() const override { return 2 * kRowHeight; }

private:
    std::shared_ptr<KRColumnSelectorController> xColumn_, yColumn_;
    int64_t serialNumberForXColumn_ = -2, serialNumberForYColumn_ = -2;
    std::optional<double> valueForSerialNumber_;
};
