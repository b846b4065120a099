/*
 * Computes a text lazily from the chosen column and keeps it until it is dropped. valueOfString
 * and the view reset both go through recomputeValue, which does nothing while a text is kept.
 * Failures leave no text but a reason, so the next request tries again.
 */
#include "app/Graphs/DerivedVariables/KRParameterTextFromColumn.h"

#include <cmath>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Graphs/DerivedVariables/KRReentryGuard.h"

std::shared_ptr<KRParameterTextFromColumn> KRParameterTextFromColumn::createValueFor(KRDocumentLink* document) {
    auto p = std::make_shared<KRParameterTextFromColumn>();
    p->setDocument(document);
    p->finishConnections();
    return p;
}

void KRParameterTextFromColumn::selectColumn(KRColumnLink* column) {
    column_->setSelectedColumnWithoutUndo(column);
    columnWasSetQuietly();
}

void KRParameterTextFromColumn::recomputeValue() const {
    if (valueOfVariable_) return;
    // A column or index that depends on this variable leads back here on the same thread. The
    // inner request is refused and reads as the empty text. The reason is cleared before the index
    // and text are read, so one set by a refusal during those reads survives.
    KRReentryGuard guard(this);
    if (!guard.entered()) {
        reasonWhyInvalid_ = "Recursive definition";
        circularReference_ = true;
        return;
    }
    circularReference_ = false;
    KRColumnLink* column = column_->selectedColumn();
    if (!column) {
        reasonWhyInvalid_ = "No column selected";
        return;
    }
    reasonWhyInvalid_.reset();
    if (property_->whichTagSelected() != 1) {
        valueOfVariable_ = column->displayNameForToken();
        return;
    }
    const std::optional<double> index = whichIndex_->number();
    if (!index || !std::isfinite(*index)) {
        valueOfVariable_ = std::string();
        return;
    }
    // The index is rounded and counted from 1: 2.6 becomes 3 and reads row 2 counted from 0. A row
    // without text gives the empty text, which is kept as a value.
    valueOfVariable_ = column->stringVersionForRow(static_cast<int64_t>(std::round(*index)) - 1).value_or(std::string());
}

std::string KRParameterTextFromColumn::valueOfString() const {
    recomputeValue();
    return valueOfVariable_.value_or(std::string());
}

void KRParameterTextFromColumn::forceViewReset() {
    if (!valueField()) return;
    valueField_.show([this] { return valueOfString(); });
    updateValidity();
}
