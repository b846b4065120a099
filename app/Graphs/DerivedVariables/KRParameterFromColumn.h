#pragma once
// What the number and text variables that read one column share: the column
// ("Column"), the statistic or text chosen ("Property", tag 1 at first) and
// the row ("Which Index", from 1); the cached value dropped on every change;
// the circular mark and the reason of the last computation; the validity
// rules and the value field.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Model/Variables/KRComputedValueField.h"
#include "app/Model/Variables/KRVariable.h"

class KRColumnSelectorController;
class KRMenuInputController;
class KRNumberInputController;

class KRParameterFromColumn : public KRParameterController {
public:
    bool isCyclic() const override { return circularReference_; }
    std::optional<std::string> valueDescription() const override { return std::string("?"); }
    bool localValidity() const override;
    std::optional<std::string> whyIsThisInvalid() const override;
    KRColumnSelectorController& column() const { return *column_; }
    KRMenuInputController& property() const { return *property_; }
    KRNumberInputController& whichIndex() const { return *whichIndex_; }

    void finishConnections() override;
    void establishDependencyConnections() override;
    // Drops the value; a column chosen or let go rebuilds the document's names.
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void containingView() override;
    void disconnectUI() override;
    const std::shared_ptr<platform::TextField>& valueField() const { return valueField_.field(); }
    // The column, what is taken from it and the row, then the value.
    std::vector<RowLine> rowLines() override;

protected:
    // Text columns too (the text variable).
    virtual bool acceptsTextColumns() const { return false; }
    // The titles of the "Property" choices, by tag.
    virtual std::vector<std::pair<std::string, int>> propertyTitles() const = 0;
    // The kind's further inputs, connected after the three above.
    virtual void connectMoreInputs() {}
    virtual bool hasValue() const = 0;
    virtual void dropValue() = 0;
    // Called on every change and once the connections are made.
    virtual void settingsChanged() {}
    // A column chosen without a change notice (no undo): noted, the value dropped.
    void columnWasSetQuietly();

    std::shared_ptr<KRColumnSelectorController> column_;
    std::shared_ptr<KRMenuInputController> property_;
    std::shared_ptr<KRNumberInputController> whichIndex_;
    mutable bool circularReference_ = false;
    mutable std::optional<std::string> reasonWhyInvalid_;
    KRComputedValueField valueField_;

private:
    bool columnIsSelected_ = false;
};
