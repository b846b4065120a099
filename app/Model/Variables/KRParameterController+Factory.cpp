// The parameter factory: the kind a saved dictionary describes, by its
// "Type", else by the keys that older documents saved.
#include <array>
#include <string_view>

#include "app/Model/Variables/KRParameterUnknown.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Model/Variables/KRVariableRegistry.h"
#include "platform/PropertyList/PropertyListJSON.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
void bareReport() { VQMessageCenter::addMessage(std::nullopt); }

// Every "Type" a parameter saves. The data-file parameters save the last two.
constexpr std::array<std::string_view, 16> kKnownTypes = {
    "Value from Column", "Text from Column",  "Slider",           "Value",
    "Date",              "String",            "String from Menu", "Value from Command",
    "Current Time",      "Number Expression", "t-Test",           "Two sample t-Test",
    "One sample t-Test", "Paired t-Test",     "Number From DataFile", "Text From DataFile"};

bool isKnownType(const std::string& type) {
    for (std::string_view t : kKnownTypes)
        if (t == type) return true;
    return false;
}

// The kind a known "Type" selects.
std::string kindForType(const std::string& type, const platform::PropertyList& dictionary) {
    // One saved "Type" can stand for two kinds: "String" with a "Text Values" key becomes "String
    // from Menu", without it stays "String".
    if (type == "String" && dictionary.contains("Text Values")) return "String from Menu";
    if (type == "t-Test") return "Two sample t-Test";
    return type;
}

// The fallback by keys: the first key present whose kind is registered.
std::shared_ptr<KRParameterController> byKeys(KRDocumentLink* document, const platform::PropertyList& dictionary) {
    const KRVariableRegistry& registry = KRVariableRegistry::shared();
    const platform::PropertyList* type = dictionary.get("Type");
    // A number under "Type" matters only for the "Group" key: 1 selects the text kind; 0, a
    // missing "Type" or one that is not a number selects the number kind.
    const bool textGroup = type && type->isNumber() && type->asReal() != 0;
    const std::pair<const char*, std::string> keys[] = {
        {"Range", "Slider"},
        {"String", "String"},
        {"Seconds", "Date"},
        {"Value", "Value"},
        {"Command", "Value from Command"},
        {"Column", "Value from Column"},
        {"Text Values", "String from Menu"},
        {"Group", textGroup ? KRVariableRegistry::kTextFromDataGroup : KRVariableRegistry::kNumberFromDataGroup},
    };
    // The order decides when several keys are present: a dictionary with both "Range" and "Value"
    // becomes a "Slider". When the registry makes nothing for a kind, the walk goes on to the next
    // key present.
    for (const auto& [key, kind] : keys) {
        if (!dictionary.contains(key)) continue;
        if (std::string_view(key) == "Column") bareReport();
        if (auto made = registry.makeParameter(kind, document)) return made;
    }
    return nullptr;
}
}  // namespace

// Tries the saved "Type", then the keys, and at last KRParameterUnknown, so the result is never
// null.
std::shared_ptr<KRParameterController> KRParameterController::createFor(KRDocumentLink* document,
                                                                      const platform::PropertyList& dictionary) {
    const KRVariableRegistry& registry = KRVariableRegistry::shared();
    std::shared_ptr<KRParameterController> made;
    const platform::PropertyList* type = dictionary.get("Type");
    if (type && type->isString()) {
        // A known type can still give nothing, when the registry cannot make its kind; the keys
        // are then tried as for an unknown type. A "Type" that is not a string does not come here
        // but is treated like a missing one.
        if (isKnownType(type->asString()))
            made = registry.makeParameter(kindForType(type->asString(), dictionary), document);
        else
            bareReport();
    } else if (dictionary.contains("Exact Value")) {
        made = registry.makeParameter("Value", document);
    } else {
        bareReport();
    }
    if (!made) made = byKeys(document, dictionary);
    if (!made) {
        VQMessageCenter::addMessageLongVersion(std::string("Unexpected type"),
                                               "Unexpected type - " + platform::PropertyListJSON::toJSON(dictionary, false));
        // The unknown kind gets the whole dictionary to keep. Its document is set here because it
        // does not come from the registry, which is handed the document.
        made = std::make_shared<KRParameterUnknown>(dictionary);
        made->setDocument(document);
    }
    // Filling comes last, for all three ways, when the object already has its document.
    made->fillFromPropertyList(dictionary);
    return made;
}
