// The text expression column's settings view: the line of its token text.
#include "app/Model/Columns/Computed/KRComputedColumnSettingsLine.h"
#include "app/Model/Columns/Computed/KRDataColumnStringExpression.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"

void KRDataColumnStringExpression::loadSettingsView() {
    AmbrelColumn::loadSettingsView();
    setViewInsideToggleView(krcomputed::formulaLine("Text", tokens_.get(), &formulaField_));
}

void KRDataColumnStringExpression::disconnectUI() {
    if (tokens_) tokens_->disconnectUI();
    formulaField_.reset();
    AmbrelColumn::disconnectUI();
}
