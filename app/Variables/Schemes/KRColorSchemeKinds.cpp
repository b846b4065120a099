/*
 * Ties four property list keys to the factory functions of four scheme classes, in one registry
 * shared by the program. Each factory takes a document link and a property list and hands both,
 * unchanged, to the createFor of its class.
 */
#include "app/Variables/Schemes/KRColorSchemeKinds.h"

#include "app/Variables/Schemes/KRColorMapDiscrete.h"
#include "app/Variables/Schemes/KRColorRampVariable.h"
#include "app/Variables/Schemes/KRColorScheme.h"
#include "app/Variables/Schemes/KRMarkerScheme.h"
#include "app/Variables/KRVariableRegistry.h"

void KRColorSchemeKinds::registerKinds() {
    KRVariableRegistry& registry = KRVariableRegistry::shared();
    registry.registerVariableKey(
        "Lines", [](KRDocumentLink* d, const platform::PropertyList& p) { return KRColorScheme::createFor(d, p); });
    registry.registerVariableKey(
        "Intervals", [](KRDocumentLink* d, const platform::PropertyList& p) { return KRColorRampVariable::createFor(d, p); });
    // KRMarkerScheme::propertyList writes its lines under this same key, so change the two
    // together.
    registry.registerVariableKey(
        "Markers", [](KRDocumentLink* d, const platform::PropertyList& p) { return KRMarkerScheme::createFor(d, p); });
    registry.registerVariableKey(
        "First Line", [](KRDocumentLink* d, const platform::PropertyList& p) { return KRColorMapDiscrete::createFor(d, p); });
}
