#pragma once
// A text variable ("Text from Column"): the text at a row of a column
// ("Property" tag 1, the row "Which Index" counted from 1) or, for any other
// tag, the column's name as tokens show it. Text columns are accepted.
#include <memory>
#include <optional>
#include <string>

#include "app/Variables/KRVariable.h"

class KRColumnSelectorController;
class KRMenuInputController;
class KRNumberInputController;

class KRParameterTextFromColumn : public KRParameterController {
public:
    static std::shared_ptr<KRParameterTextFromColumn> createValueFor(KRDocumentLink* document);

    std::string className() const override { return "KRParameterTextFromColumn"; }
    std::string type() const override { return "Text from Column"; }
    std::string returnType() const override { return "String"; }
    std::string imageName() const override { return "Parameter - String"; }
    bool isString() const override { return true; }
    bool isCyclic() const override { return circularReference_; }
    // The text, computed when none is kept; the empty text without one.
    std::string valueOfString() const override;
    std::optional<std::string> currentString() const { return valueOfVariable_; }
    std::optional<std::string> valueDescription() const override { return std::string("?"); }
    bool localValidity() const override;
    std::optional<std::string> whyIsThisInvalid() const override;

    void selectColumn(KRColumnLink* column);
    KRMenuInputController& property() const { return *property_; }
    KRNumberInputController& whichIndex() const { return *whichIndex_; }

    void finishConnections() override;
    void establishDependencyConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void containingView() override;
    void disconnectUI() override;
    void forceViewReset() override;
    const std::shared_ptr<platform::TextField>& valueField() const { return valueField_; }

private:
    void recomputeValue() const;

    std::shared_ptr<KRColumnSelectorController> column_;
    std::shared_ptr<KRMenuInputController> property_;
    std::shared_ptr<KRNumberInputController> whichIndex_;
    mutable std::optional<std::string> valueOfVariable_;
    mutable bool circularReference_ = false;
    mutable std::optional<std::string> reasonWhyInvalid_;
    bool columnIsSelected_ = false, valueFieldOutOfDate_ = true;
    std::shared_ptr<platform::TextField> valueField_;
};
