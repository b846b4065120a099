#pragma once
// One line of a number-expression variable: a named number computed from the
// values of the lines above it (name to number). The line owns a name
// ("Name", initially "a") and the inputs of its kind, each saved under its
// key next to "Type"; it keeps its last number until a change reaches it,
// and names the number inputs that may use the names of earlier lines.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Model/Schemes/KRSchemeLine.h"
#include "platform/UI/TextField.h"

class KRNumberInputController;
class KRTextInputController;

class KRParameterNumberFromExpression_Base : public KRSchemeLine {
public:
    using Values = std::map<std::string, double>;

    // The line of a saved dictionary's "Type"; none for a type no line has.
    static std::shared_ptr<KRParameterNumberFromExpression_Base> createForType(const std::string& type,
                                                                               KRDocumentLink* document);
    // A number in a value field: integers below 9e15 in magnitude as integer
    // text, others with 9 significant digits; none gives the empty text. The
    // field is only set when its text differs.
    static void convertNumberPutInto(std::optional<double> number, platform::TextField* field);
    static void convertDatePutInto(double secondsSince1970, platform::TextField* field);

    KRParameterNumberFromExpression_Base();
    std::string className() const override { return "KRParameterNumberFromExpression_Base"; }
    virtual std::string type() const = 0;
    std::string lineName() const;
    KRTextInputController& nameInput() const { return *name_; }

    // The line's number for the values of the lines above; kept as its value.
    virtual std::optional<double> computeValue(const Values& values) = 0;
    const std::optional<double>& valueOfVariable() const { return valueOfVariable_; }
    virtual bool variableIsDate() const { return false; }
    // The number inputs that may use the names of earlier lines.
    virtual std::vector<KRNumberInputController*> allNumericalFields() const { return {}; }

    // A change that reaches the line drops its number (the kinds that keep
    // theirs say so).
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    // The value field (its model) and what it shows.
    void containingView();
    void disconnectUI() override;
    const std::shared_ptr<platform::TextField>& valueField() const { return valueField_; }
    void updateDisplayedValue();
    // The line's row in the variable's list: made with the value field on
    // first request, as tall as the kind's inputs need.
    std::shared_ptr<platform::View> containingListView() override;
    bool viewExists() override { return row_ != nullptr; }
    void clearView() override { disconnectUI(); }
    bool answersEntryOperation(VQEntryOperation operation) const override;
    // Lines are dragged only within the lists of their own document.
    static std::string dragTypeFor(KRDocumentLink* document);
    std::vector<std::string> draggingTypes() override { return {dragTypeFor(document())}; }
    std::optional<std::string> nameToDrag() override { return lineName(); }

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void fillFromPropertyList(const platform::PropertyList& value) override;
    using KRSchemeLine::fillFromPropertyList;
    std::string nameForTarget(const KRDependencyBase& target) const override;
    KRDependencyBase* targetForName(const std::string& name) const override;

    static constexpr double kRowHeight = 28;
    // The kind's inputs with the keys they are saved under, in order.
    const std::vector<std::pair<std::string, std::shared_ptr<KRInputController>>>& namedInputs() const {
        return inputs_;
    }

protected:
    // The row's height: one line of inputs unless the kind has more.
    virtual double rowHeight() const { return kRowHeight; }
    // The kind's inputs, in the order they are linked and saved.
    void addInput(const std::string& key, std::shared_ptr<KRInputController> input);
    std::vector<KRInputController*> lineInputs() const override;
    std::optional<double> valueOfVariable_;

private:
    std::shared_ptr<KRTextInputController> name_;
    std::vector<std::pair<std::string, std::shared_ptr<KRInputController>>> inputs_;
    std::shared_ptr<platform::TextField> valueField_;
    std::shared_ptr<platform::View> row_;
};
