#pragma once
// A number variable ("Value from Command") that takes its value from one of
// the numbers a drawing command offers (a fitted constant, an axis end):
// the command ("Command", chosen among the commands of every graph that
// offer a number) and the name of the value ("Parameter"). The value is
// asked of the command when first wanted and kept until the command or the
// name changes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Variables/KRComputedValueField.h"
#include "app/Model/Variables/KRVariable.h"

class KRDrawingCommandSelector;
class KRDynamicMenuInputController;

class KRParameterNumberFromCommand : public KRParameterController {
public:
    static std::shared_ptr<KRParameterNumberFromCommand> createValueFor(KRDocumentLink* document);

    std::string className() const override { return "KRParameterNumberFromCommand"; }
    std::string description() const override;
    std::string type() const override { return "Value from Command"; }
    std::string returnType() const override { return "Number"; }
    bool isNumber() const override { return true; }
    bool isDate() const override;
    // The command's number; NaN without one.
    double valueOfVariable() const override;
    std::optional<std::string> valueDescription() const override;
    bool isCyclic() const override { return circularReference_; }
    std::optional<std::string> whyIsThisInvalid() const override;

    // The command and the name of its value, without undo (the variable is
    // new and in no list yet).
    void selectCommandParameter(KRCommandLink* command, const std::string& valueName);
    KRCommandLink* selectedCommand() const;
    std::string valueName() const;

    void finishConnections() override;
    // After a document was read: a value name the command now spells
    // differently takes the command's new spelling.
    void establishDependencyConnections() override;
    bool answers(KROwnerQuestion question) const override;
    // Only commands that offer a number may be chosen.
    bool commandSelectorShouldAllow(KRDrawingCommandSelector& selector, KRCommandLink& command) override;
    // The name menu lists the chosen command's values; a newly chosen
    // command's list decides whether the name is still valid.
    std::optional<std::vector<std::string>> namesForDynamicMenu(KRDynamicMenuInputController& input) override;
    void newCommandSelectedPreviousSelection(KRDrawingCommandSelector& selector, KRCommandLink* previous) override;
    void updateDrawingCommandMenus() override;
    KRDynamicMenuInputController& parameter() const { return *parameter_; }
    // A change of the command or of the name drops the kept value.
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    // The value field shows the value: a date as date text, a number with
    // 9 significant digits, nothing without a value.
    void containingView() override;
    void disconnectUI() override;
    void forceViewReset() override;
    // The command, the number it exposes, then the value.
    std::vector<RowLine> rowLines() override;
    const std::shared_ptr<platform::TextField>& valueField() const { return valueField_.field(); }

private:
    void recomputeValue() const;
    // A chosen name the command no longer offers.
    bool nameEntryIsInvalid() const;

    std::shared_ptr<KRDrawingCommandSelector> command_;
    std::shared_ptr<KRDynamicMenuInputController> parameter_;
    KRComputedValueField valueField_;
    // The value as last asked of the command (asked again when dropped).
    mutable std::optional<double> value_;
    mutable bool computed_ = false, variableIsDate_ = false, circularReference_ = false;
    mutable std::optional<std::string> reasonWhyInvalid_;
};
