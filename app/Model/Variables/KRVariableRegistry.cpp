/*
 * Keeps factories in tables keyed by the text a saved dictionary carries, and turns such a
 * dictionary into a live variable. Registration fills the tables; the static reader searches those
 * of the shared instance and hands whatever they do not take to KRParameterController::createFor.
 * A lookup that finds nothing gives null, which lets the reader go on to its next candidate.
 */
#include "app/Model/Variables/KRVariableRegistry.h"

#include "app/Model/Variables/KRVariable.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRVariableRegistry& KRVariableRegistry::shared() {
    // Built on the first call, so a registration made while another source file's statics are
    // initialised already finds a live registry.
    static KRVariableRegistry registry;
    return registry;
}

void KRVariableRegistry::registerParameterKind(const std::string& type, ParameterFactory factory) {
    parameters_[type] = std::move(factory);
}

std::shared_ptr<KRParameterController> KRVariableRegistry::makeParameter(const std::string& type,
                                                                         KRDocumentLink* document) const {
    auto it = parameters_.find(type);
    // Calling an empty std::function throws, so an entry without a target is treated as not found.
    return it == parameters_.end() || !it->second ? nullptr : it->second(document);
}

void KRVariableRegistry::registerVariableType(const std::string& type, VariableFactory factory) {
    variableTypes_[type] = std::move(factory);
}

void KRVariableRegistry::registerVariableKey(const std::string& key, VariableFactory factory) {
    variableKeys_[key] = std::move(factory);
}

void KRVariableRegistry::resetForTesting() {
    parameters_.clear();
    variableTypes_.clear();
    variableKeys_.clear();
}

std::shared_ptr<KRVariable> KRVariableRegistry::makeVariable(const std::map<std::string, VariableFactory>& from,
                                                             const std::string& name, KRDocumentLink* document,
                                                             const platform::PropertyList& dictionary) const {
    auto it = from.find(name);
    return it == from.end() || !it->second ? nullptr : it->second(document, dictionary);
}

bool KRVariableRegistry::knowsStoredForm(const platform::PropertyList& value) const {
    if (!value.isDictionary()) return false;
    for (const auto& entry : variableKeys_)
        if (value.contains(entry.first)) return true;
    const platform::PropertyList* type = value.get("Type");
    // A "Type" that is missing or is not text counts as known, because the data-group kinds save a
    // number there: {"Type": 3} gives true.
    if (!type || !type->isString()) return true;
    return parameters_.count(type->asString()) > 0 || variableTypes_.count(type->asString()) > 0;
}

std::shared_ptr<KRVariable> KRVariableRegistry::controllerForPropertyList(KRDocumentLink* document,
                                                                         const platform::PropertyList& value) {
    if (!value.isDictionary()) {
        VQMessageCenter::addMessage(std::nullopt);
        return nullptr;
    }
    const KRVariableRegistry& registry = shared();
    const platform::PropertyList* type = value.get("Type");
    const std::string typeText = type && type->isString() ? type->asString() : std::string();
    // The order decides when a dictionary fits several kinds: one with "Type" = "Text Block" and a
    // "Color" key becomes a text block. A factory that returns null lets the search continue.
    for (const char* t : {"Text Block", "Open Collapser", "Close Collapser"})
        if (typeText == t)
            if (auto made = registry.makeVariable(registry.variableTypes_, t, document, value)) return made;
    for (const char* key : {"Color", "Lines", "Intervals", "Markers", "First Line"})
        if (value.contains(key))
            if (auto made = registry.makeVariable(registry.variableKeys_, key, document, value)) return made;
    // Tried after the keys, so a text set that also holds "Lines" is offered to the "Lines"
    // factory first.
    if (typeText == "Text Set from Column")
        if (auto made = registry.makeVariable(registry.variableTypes_, typeText, document, value)) return made;
    return KRParameterController::createFor(document, value);
}
