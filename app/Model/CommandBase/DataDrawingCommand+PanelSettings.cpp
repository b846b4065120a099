// The settings a kind's panel takes over from its twin and lets go of: the
// command's named settings, so that one added later is never left out.
#include <algorithm>
#include <unordered_map>

#include "app/Model/CommandBase/DataDrawingCommand.h"

std::vector<std::string> DataDrawingCommand::panelSettingNames() const {
    std::unordered_map<const KRInputController*, std::string> nameOf;
    for (const auto& [name, input] : objectByName_) nameOf.emplace(input, name);
    const std::vector<std::string> outside = settingsOutsidePanel();
    std::vector<std::string> names;
    for (const KRInputController::Ptr& input : allObjects_) {
        auto found = nameOf.find(input.get());
        if (found == nameOf.end()) continue;
        if (!isRowSwitch(found->second) && std::find(outside.begin(), outside.end(), found->second) == outside.end())
            names.push_back(found->second);
        nameOf.erase(found);
    }
    return names;
}

void DataDrawingCommand::moveSettingsFrom(const DataDrawingCommand& twin, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (KRInputController* mine = objectWithName(name))
            // Settings the twin made no controls for have nothing to hand over.
            if (KRInputController* theirs = twin.objectWithName(name); theirs && theirs != mine && theirs->hasConnectedUI())
                mine->moveUIFrom(theirs);
}

void DataDrawingCommand::disconnectSettings(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (KRInputController* input = objectWithName(name)) input->disconnectUI();
}
