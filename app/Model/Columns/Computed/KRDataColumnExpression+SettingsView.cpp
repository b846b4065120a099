// The expression column's settings view: the formula's line.
#include "app/Model/Columns/Computed/KRComputedColumnSettingsLine.h"
#include "app/Model/Columns/Computed/KRDataColumnExpression.h"
#include "app/Settings/InputControllers/KRTextInputController.h"

void KRDataColumnExpression::loadSettingsView() {
    AmbrelColumn::loadSettingsView();
    // The formula line gets the address of formulaField_, which disconnectUI resets.
    setViewInsideToggleView(krcomputed::formulaLine("Formula", expression_.get(), &formulaField_));
}

void KRDataColumnExpression::disconnectUI() {
    // Null until createForCommandLine has run, hence the test; the field is let go before the base
    // class disconnects.
    if (expression_) expression_->disconnectUI();
    formulaField_.reset();
    AmbrelColumn::disconnectUI();
}
