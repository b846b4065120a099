/*
 * Handles the inputs, validity and value field of parameters that read from a column, and leaves
 * the value itself to the derived class. A change of any input drops the derived value through
 * dropValue, marks the field as out of date and calls settingsChanged before the base class hears
 * of it. Whether a column is selected is remembered, so that the document's parameter list is
 * refreshed only when that answer flips.
 */
#include "app/Graphs/DerivedVariables/KRParameterFromColumn.h"

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Model/Variables/Kinds/KRVariableSettingLines.h"

void KRParameterFromColumn::finishConnections() {
    if (!column_) {
        column_ = std::make_shared<KRColumnSelectorController>();
        if (acceptsTextColumns()) column_->shouldAllowStringColumns();
        property_ = std::make_shared<KRMenuInputController>(1);
        KRVariableSettingLines::titleChoices(*property_, propertyTitles());
        whichIndex_ = std::make_shared<KRNumberInputController>("1");
        connectWithName(column_, "Column");
        connectWithName(property_, "Property");
        // The derived class connects its inputs after "Property" and before "Which Index", when
        // the three shared controllers already exist.
        connectMoreInputs();
        connectWithName(whichIndex_, "Which Index");
    }
    KRParameterController::finishConnections();
}

std::vector<KRVariable::RowLine> KRParameterFromColumn::rowLines() {
    std::vector<RowLine> lines =
        KRVariableSettingLines::settings(*this, {"Column", "Property", "Value or Index", "Which Index"});
    lines.push_back(KRVariableSettingLines::readOut("Value", valueField()));
    return lines;
}

void KRParameterFromColumn::establishDependencyConnections() {
    KRParameterController::establishDependencyConnections();
    // Takes the present state as the starting point, so that the first later change is compared
    // with what was really selected.
    columnIsSelected_ = column_->somethingSelected();
    settingsChanged();
}

void KRParameterFromColumn::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    dropValue();
    valueField_.markOutOfDate();
    settingsChanged();
    // Swapping one column for another leaves the flag equal and skips this block; only going from
    // none to some, or back, gets in.
    if (supplier == column_.get() && columnIsSelected_ != column_->somethingSelected()) {
        columnIsSelected_ = !columnIsSelected_;
        reasonWhyInvalid_.reset();
        if (KRDocumentLink* doc = document()) doc->parameterListChanged();
    }
    KRParameterController::entryChangedAlreadySentFor(supplier, visited);
}

void KRParameterFromColumn::columnWasSetQuietly() {
    // Without this the next notice from the column would look like a flip and refresh the
    // parameter list.
    columnIsSelected_ = column_->somethingSelected();
    dropValue();
    settingsChanged();
}

bool KRParameterFromColumn::localValidity() const {
    return column_->somethingSelected() && !circularReference_ && !reasonWhyInvalid_;
}

// The first matching reason wins, and the first three tests mirror localValidity. A value that
// exists leaves only the name to blame.
std::optional<std::string> KRParameterFromColumn::whyIsThisInvalid() const {
    if (!column_->somethingSelected()) return std::string("Need to select a column");
    if (circularReference_) return std::string("Circular reference");
    if (reasonWhyInvalid_) return reasonWhyInvalid_;
    if (hasValue()) return nameIsValid() ? std::string("huh?") : std::string("Name is not valid");
    return std::string("Could not compute the required value.");
}

void KRParameterFromColumn::containingView() {
    const bool fresh = !viewExists();
    KRParameterController::containingView();
    // The field is filled only when it was newly made for a view that did not exist before.
    if (fresh && valueField_.make()) forceViewReset();
}

void KRParameterFromColumn::disconnectUI() {
    valueField_.drop();
    KRParameterController::disconnectUI();
}
