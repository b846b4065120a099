/*
 * Fills the shared variable registry with four parameter kinds, "Value", "String", "Slider" and
 * "Date", pairing each name with a function that makes such a parameter for the document it is
 * given, so that a kind can be made by name.
 */
#include "app/Variables/KRVariableKinds.h"

#include "app/Variables/KRParameterDate.h"
#include "app/Variables/KRParameterSlider.h"
#include "app/Variables/KRParameterString.h"
#include "app/Variables/KRParameterValue.h"
#include "app/Variables/KRVariableRegistry.h"

void KRVariableKinds::registerBuiltIn() {
    KRVariableRegistry& registry = KRVariableRegistry::shared();
    registry.registerParameterKind("Value", [](KRDocumentLink* d) { return KRParameterValue::createValueFor(d); });
    registry.registerParameterKind("String", [](KRDocumentLink* d) { return KRParameterString::createStringFor(d); });
    registry.registerParameterKind("Slider", [](KRDocumentLink* d) { return KRParameterSlider::createSliderFor(d); });
    registry.registerParameterKind("Date", [](KRDocumentLink* d) { return KRParameterDate::createDateFor(d); });
}
