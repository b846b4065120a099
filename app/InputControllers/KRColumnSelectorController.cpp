/*
 * Swaps the held column and gives notice only when it differs.
 */
#include "app/InputControllers/KRColumnSelectorController.h"

void KRColumnSelectorController::setSelectedColumn(KRColumnLink* column) {
    if (column == selectedColumn_) return;
    selectedColumn_ = column;
    thisControllerChanged();
}
