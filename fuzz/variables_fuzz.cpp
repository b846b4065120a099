// Reads a document's variable list from arbitrary bytes taken as a property
// list (an array of variable dictionaries, the way a document file holds
// them): every entry goes through the variable-list reader, the name table is
// built over the list, the values are looked up, and every variable is saved
// again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/Model/Variables/KRParameterNameTable.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Graphs/DerivedVariables/KRDerivedVariableKinds.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "app/Model/Variables/KRVariableRegistry.h"
#include "platform/PropertyList/PropertyListCodec.h"

#include "fuzz/FuzzFonts.h"

// Text is measured on these paths: the fonts are loaded before the first
// input, and fontconfig's own allocations stay out of the leak checks.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ambrelFuzzFonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = [] {
        KRVariableKinds::registerBuiltIn();
        KRDerivedVariableKinds::registerBuiltIn();
        return true;
    }();
    (void)registered;
    auto plist = platform::PropertyListCodec::fromData(data, size);
    if (!plist) return 0;
    std::vector<std::shared_ptr<KRVariable>> list;
    auto read = [&](const platform::PropertyList& item) {
        if (auto v = KRVariableRegistry::controllerForPropertyList(nullptr, item)) list.push_back(v);
    };
    if (plist->isArray())
        for (const platform::PropertyList& item : plist->asArray()) read(item);
    else
        read(*plist);
    std::vector<KRVariable*> raw;
    for (auto& v : list) raw.push_back(v.get());
    KRParameterNameTable table;
    table.rebuild(raw, nullptr);
    for (const std::string& name : table.listOfParameterNames()) {
        table.valueForParameter(name);
        table.stringForParameter(name);
    }
    for (auto& v : list) (void)platform::PropertyListCodec::toBinary(v->propertyList(platform::PropertyList()));
    return 0;
}
