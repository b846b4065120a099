/*
 * Supplies a text taken from a column: either the text at a row or the name the column is
 * displayed with. The result is cached and computed on demand by recomputeValue, which also
 * records why no valid text can be given. A change in a supplier empties the cache, and both the
 * validity answers and the displayed field depend on what the last computation left behind.
 */
#include "app/Variables/Derived/KRParameterTextFromColumn.h"

#include <cmath>

#include "app/InputControllers/KRColumnSelectorController.h"
#include "app/InputControllers/KRMenuInputController.h"
#include "app/InputControllers/KRNumberInputController.h"
#include "app/Variables/Derived/KRReentryGuard.h"

std::shared_ptr<KRParameterTextFromColumn> KRParameterTextFromColumn::createValueFor(KRDocumentLink* document) {
    auto p = std::make_shared<KRParameterTextFromColumn>();
    p->setDocument(document);
    p->finishConnections();
    return p;
}

void KRParameterTextFromColumn::finishConnections() {
    if (!column_) {
        column_ = std::make_shared<KRColumnSelectorController>();
        // This parameter yields text, so the selector has to offer text columns as well.
        column_->shouldAllowStringColumns();
        property_ = std::make_shared<KRMenuInputController>(1);
        whichIndex_ = std::make_shared<KRNumberInputController>("1");
        connectWithName(column_, "Column");
        connectWithName(property_, "Property");
        connectWithName(whichIndex_, "Which Index");
    }
    KRParameterController::finishConnections();
}

void KRParameterTextFromColumn::selectColumn(KRColumnLink* column) {
    column_->setSelectedColumnWithoutUndo(column);
    // The flag follows the selection here, so the next change notice does not report it as a
    // switch.
    columnIsSelected_ = column_->somethingSelected();
    valueOfVariable_.reset();
}

void KRParameterTextFromColumn::recomputeValue() const {
    if (valueOfVariable_) return;
    // Reading the index can lead back to this parameter. The nested call then records the
    // recursion and returns without a value, which valueOfString turns into an empty text.
    KRReentryGuard guard(this);
    if (!guard.entered()) {
        reasonWhyInvalid_ = "Recursive definition";
        circularReference_ = true;
        return;
    }
    // The flag and the reason are cleared before the index is read. Clearing them afterwards would
    // erase what a nested call recorded, and a circular definition would pass as valid.
    circularReference_ = false;
    KRColumnLink* column = column_->selectedColumn();
    if (!column) {
        // Nothing is cached in this case, so the next read looks for a column again.
        reasonWhyInvalid_ = "No column selected";
        return;
    }
    reasonWhyInvalid_.reset();
    // Tag 1 reads a row; another tag gives the column's name and needs no index.
    if (property_->whichTagSelected() != 1) {
        valueOfVariable_ = column->displayNameForToken();
        return;
    }
    const std::optional<double> index = whichIndex_->number();
    // NaN and infinity are stopped here, because converting them to an integer is undefined. The
    // empty text is cached as a result.
    if (!index || !std::isfinite(*index)) {
        valueOfVariable_ = std::string();
        return;
    }
    // Users count rows from one and the column from zero: an index of 2.6 rounds to 3 and reads
    // row 2. A row without a text gives an empty one.
    valueOfVariable_ = column->stringVersionForRow(static_cast<int64_t>(std::round(*index)) - 1).value_or(std::string());
}

std::string KRParameterTextFromColumn::valueOfString() const {
    recomputeValue();
    return valueOfVariable_.value_or(std::string());
}

void KRParameterTextFromColumn::establishDependencyConnections() {
    KRParameterController::establishDependencyConnections();
    columnIsSelected_ = column_->somethingSelected();
}

void KRParameterTextFromColumn::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    valueOfVariable_.reset();
    valueFieldOutOfDate_ = true;
    // Swapping one column for another leaves the parameter list as it is; only gaining or losing a
    // selection is announced.
    if (supplier == column_.get() && columnIsSelected_ != column_->somethingSelected()) {
        columnIsSelected_ = !columnIsSelected_;
        reasonWhyInvalid_.reset();
        if (KRDocumentLink* doc = document()) doc->parameterListChanged();
    }
    KRParameterController::entryChangedAlreadySentFor(supplier, visited);
}

bool KRParameterTextFromColumn::localValidity() const {
    return column_->somethingSelected() && !circularReference_ && !reasonWhyInvalid_;
}

std::optional<std::string> KRParameterTextFromColumn::whyIsThisInvalid() const {
    if (!column_->somethingSelected()) return std::string("Need to select a column");
    if (circularReference_) return std::string("Circular reference");
    if (reasonWhyInvalid_) return reasonWhyInvalid_;
    if (valueOfVariable_) return nameIsValid() ? std::string("huh?") : std::string("Name is not valid");
    // Reached while no value is cached, since this method does not compute one itself.
    return std::string("Could not compute the required value.");
}

void KRParameterTextFromColumn::containingView() {
    const bool fresh = !viewExists();
    KRParameterController::containingView();
    if (fresh && !valueField_) {
        valueField_ = std::make_shared<platform::TextField>();
        valueFieldOutOfDate_ = true;
        forceViewReset();
    }
}

void KRParameterTextFromColumn::disconnectUI() {
    valueField_.reset();
    KRParameterController::disconnectUI();
}

void KRParameterTextFromColumn::forceViewReset() {
    if (!valueField_) return;
    if (valueFieldOutOfDate_) {
        // Reading the value runs the computation, so the validity update below works with its
        // current outcome.
        valueField_->setStringValue(valueOfString());
        valueFieldOutOfDate_ = false;
    }
    updateValidity();
}
