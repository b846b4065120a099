// Variables that take their value from a drawing command, added to the end
// of the definitions list with undo ("Extract as Variable" of a command's menu).
#include <set>

#include "app/Document/AmbrelDocument.h"
#include "app/Model/Variables/Kinds/KRParameterNumberFromCommand.h"
#include "app/Model/Variables/KRVariableRegistry.h"

namespace {
// The value's name, or that name with the first free number after it.
std::string freeName(const std::string& base, const std::vector<KRVariable*>& taken) {
    std::set<std::string> names;
    for (const KRVariable* v : taken) names.insert(v->name());
    const std::string stem = base.empty() ? std::string("value") : base;
    std::string name = stem;
    for (int k = 2; names.count(name); ++k) name = stem + std::to_string(k);
    return name;
}
}  // namespace

KRVariableLink* AmbrelDocument::addNewNumberFromCommandToEnd(KRCommandLink& command, const std::string& valueName) {
    if (isReadOnly()) return nullptr;
    auto made = std::dynamic_pointer_cast<KRParameterNumberFromCommand>(
        KRVariableRegistry::shared().makeParameter("Value from Command", this));
    if (!made) return nullptr;
    made->setVariableName(freeName(valueName, definedVariables()));
    made->selectCommandParameter(&command, valueName);
    // Appended, whatever is selected; undone by deleting that place, redone
    // from the stored form, which names the command again.
    insertDefinitionAfter(made, std::nullopt);
    made->updateValidity();
    return made.get();
}
