/*
 * Reads a number out of a stored value, be it bare or inside a dictionary.
 */
#include "app/Model/CommandBase/KRStoredValueInputController.h"

double KRStoredValueInputController::numberValue(double fallback) const {
    if (value_.isNumber() || value_.isBoolean()) return value_.asReal(fallback);
    // "Tag" wins over "Type"; an entry that holds no number is passed over.
    for (const char* key : {"Tag", "Type"})
        if (const platform::PropertyList* v = value_.get(key); v && v->isNumber()) return v->asReal(fallback);
    return fallback;
}
