/*
 * Turns one property of a chosen column, such as its maximum, median or the value at a row, into a
 * number. The inputs for column, property, value or index, and row index are connected as
 * suppliers, so a change in one of them arrives in entryChangedAlreadySentFor, which empties the
 * cached value. The next read fills the cache again through recomputeValue. Whether the number is
 * to be shown as a date is tracked beside the cache and must be refreshed whenever the column or a
 * menu changes.
 */
#include "app/Variables/Derived/KRParameterNumberFromColumn.h"

#include <cmath>
#include <limits>

#include "app/InputControllers/KRColumnSelectorController.h"
#include "app/InputControllers/KRMenuInputController.h"
#include "app/InputControllers/KRNumberInputController.h"
#include "shared/Inputs/VQNumberFormatter.h"

std::shared_ptr<KRParameterNumberFromColumn> KRParameterNumberFromColumn::createValueFor(KRDocumentLink* document) {
    auto p = std::make_shared<KRParameterNumberFromColumn>();
    p->setDocument(document);
    p->finishConnections();
    return p;
}

void KRParameterNumberFromColumn::finishConnections() {
    // The inputs are built on the first call only. A later call must keep them, since they hold
    // the user's choices and are already connected.
    if (!column_) {
        column_ = std::make_shared<KRColumnSelectorController>();
        property_ = std::make_shared<KRMenuInputController>(1);
        valueOrIndex_ = std::make_shared<KRMenuInputController>(1);
        whichIndex_ = std::make_shared<KRNumberInputController>("1");
        connectWithName(column_, "Column");
        connectWithName(property_, "Property");
        connectWithName(valueOrIndex_, "Value or Index");
        connectWithName(whichIndex_, "Which Index");
    }
    KRParameterController::finishConnections();
}

void KRParameterNumberFromColumn::selectColumn(KRColumnLink* column, int32_t tag) {
    column_->setSelectedColumnWithoutUndo(column);
    // A negative tag means that the property menu keeps its present choice.
    if (tag >= 0) property_->setTagRecordUndo(tag, false);
    valueOfVariable_.reset();
    // Bringing the flag up to date here keeps a later change notice from taking this selection for
    // a switch between column and no column.
    columnIsSelected_ = column_->somethingSelected();
    updateDateType();
}

void KRParameterNumberFromColumn::recomputeValue() const {
    // An empty optional means "not computed". If the computation yields no value, the cache stays
    // empty and the next read tries again.
    if (valueOfVariable_) return;
    const std::optional<double> index = whichIndex_->number();
    valueOfVariable_ = recomputeValueWithLock(this, column_->selectedColumn(), circularReference_,
                                              property_->whichTagSelected(), valueOrIndex_->whichTagSelected(), index,
                                              reasonWhyInvalid_);
}

double KRParameterNumberFromColumn::valueOfVariable() const {
    recomputeValue();
    return valueOfVariable_.value_or(std::numeric_limits<double>::quiet_NaN());
}

void KRParameterNumberFromColumn::updateDateType() {
    KRColumnLink* c = column_->selectedColumn();
    const int32_t tag = property_->whichTagSelected();
    // On a date column the maximum is a date when value is chosen (tag 1), but a plain number for
    // another tag of that menu. Mean, median and row value are dates whatever that menu says.
    variableIsDate_ = c && c->isDateColumn() &&
                      (((tag == Maximum || tag == Minimum) && valueOrIndex_->whichTagSelected() == 1) || tag == Mean ||
                       tag == Median || tag == Row);
}

void KRParameterNumberFromColumn::establishDependencyConnections() {
    KRParameterController::establishDependencyConnections();
    columnIsSelected_ = column_->somethingSelected();
    updateDateType();
}

void KRParameterNumberFromColumn::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // The cache is emptied before the base class handles the notice, so a read made from there
    // computes a new value.
    valueOfVariable_.reset();
    valueFieldOutOfDate_ = true;
    updateDateType();
    // Only a step between "no column" and "a column" counts here; exchanging one column for
    // another does not announce a changed parameter list.
    if (supplier == column_.get() && columnIsSelected_ != column_->somethingSelected()) {
        columnIsSelected_ = !columnIsSelected_;
        reasonWhyInvalid_.reset();
        if (KRDocumentLink* doc = document()) doc->parameterListChanged();
    }
    KRParameterController::entryChangedAlreadySentFor(supplier, visited);
}

bool KRParameterNumberFromColumn::localValidity() const {
    return column_->somethingSelected() && !circularReference_ && !reasonWhyInvalid_;
}

std::optional<std::string> KRParameterNumberFromColumn::whyIsThisInvalid() const {
    if (!column_->somethingSelected()) return std::string("Need to select a column");
    if (circularReference_) return std::string("Circular reference");
    if (reasonWhyInvalid_) return reasonWhyInvalid_;
    // A value exists and no reason was recorded, so the name is the remaining thing to test.
    if (valueOfVariable_) return nameIsValid() ? std::string("huh?") : std::string("Name is not valid");
    return std::string("Could not compute the required value.");
}

void KRParameterNumberFromColumn::containingView() {
    // Asked before the base call, because that call may create the view.
    const bool fresh = !viewExists();
    KRParameterController::containingView();
    if (fresh && !valueField_) {
        valueField_ = std::make_shared<platform::TextField>();
        valueFieldOutOfDate_ = true;
        forceViewReset();
    }
}

void KRParameterNumberFromColumn::disconnectUI() {
    valueField_.reset();
    KRParameterController::disconnectUI();
}

void KRParameterNumberFromColumn::forceViewReset() {
    if (valueField_ && valueFieldOutOfDate_) {
        // Computing comes before updateValidity, which then sees the outcome of this computation.
        // Without a value the field shows an empty text.
        recomputeValue();
        std::string text;
        if (valueOfVariable_)
            text = variableIsDate_ ? VQNumberFormatter::convertFromDate(*valueOfVariable_)
                                   : VQNumberFormatter::createWithSignificantDigitsRemoveTrailingZeros(9, true)
                                         ->convertNumber(*valueOfVariable_);
        if (valueField_->stringValue() != text) valueField_->setStringValue(text);
        valueFieldOutOfDate_ = false;
    }
    updateValidity();
}
