#pragma once
// The change number a command's cache keeps for a column setting, to see
// whether the column changed since: the selected column's, -1 without one.
#include <cstdint>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"

inline int64_t KRSelectedColumnSerial(KRColumnSelectorController& selector) {
    return selector.selectedColumn() ? selector.serialNumberForSelectedColumn() : -1;
}
