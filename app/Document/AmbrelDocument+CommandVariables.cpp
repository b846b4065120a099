// Variables that take their value from a drawing command, added to the end
// of the definitions list with undo ("Extract as Variable" of a command's menu).
#include <set>

#include "app/Document/AmbrelDocument.h"
#include "app/Variables/Kinds/KRParameterNumberFromCommand.h"
#include "app/Variables/KRVariableRegistry.h"
#include "platform/Undo/UndoManager.h"

namespace {
// The value's name, or that name with the first free number after it.
std::string freeName(const std::string& base, const std::vector<std::shared_ptr<KRVariable>>& taken) {
    std::set<std::string> names;
    for (const auto& v : taken) names.insert(v->name());
    std::string name = base.empty() ? std::string("value") : base;
    for (int k = 2; names.count(name); ++k) name = (base.empty() ? std::string("value") : base) + std::to_string(k);
    return name;
}
}  // namespace

void AmbrelDocument::setDefinitionList(std::vector<std::shared_ptr<KRVariable>> list) {
    std::vector<std::shared_ptr<KRVariable>> before = definitions_;
    // A variable that leaves the list lets go of what it reads; its stored
    // form brings that back when an undo or redo returns it.
    for (const auto& v : before)
        if (std::find(list.begin(), list.end(), v) == list.end()) {
            detachedDefinitions_[v.get()] = v->propertyList(platform::PropertyList());
            v->setDocument(nullptr);
        }
    definitions_ = std::move(list);
    for (const auto& v : definitions_)
        if (std::find(before.begin(), before.end(), v) == before.end()) {
            v->setDocument(this);
            if (auto stored = detachedDefinitions_.find(v.get()); stored != detachedDefinitions_.end()) {
                v->fillFromPropertyList(stored->second);
                detachedDefinitions_.erase(stored);
                v->establishDependencyConnections();
            }
        }
    if (platform::UndoManager* m = documentUndoManager())
        m->registerUndoWithTarget(this, [this, before] { setDefinitionList(before); });
    names_.markOutOfDate();
    parameterListChanged();
}

KRVariableLink* AmbrelDocument::addNewNumberFromCommandToEnd(KRCommandLink& command, const std::string& valueName) {
    if (isReadOnly()) return nullptr;
    auto made = std::dynamic_pointer_cast<KRParameterNumberFromCommand>(
        KRVariableRegistry::shared().makeParameter("Value from Command", this));
    if (!made) return nullptr;
    made->setVariableName(freeName(valueName, definitions_));
    made->selectCommandParameter(&command, valueName);
    std::vector<std::shared_ptr<KRVariable>> list = definitions_;
    list.push_back(made);
    setDefinitionList(std::move(list));
    made->updateValidity();
    return made.get();
}
