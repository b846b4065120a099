// Turning stored commands back into objects: the registry by "Type" and the
// stored forms of a graph (a package graph file, an inline dictionary, the
// oldest bare array, the single-file form).
#include <algorithm>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/KRLayoutAxis.h"
#include "app/Graphs/Commands/KRUnknownCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"

std::shared_ptr<DataDrawingCommand> DataDocumentDrawingGraph::controllerForPropertyList(const platform::PropertyList& list,
                                                                                       VQDataStorage* file) {
    const platform::PropertyList* typeValue = list.isDictionary() ? list.get("Type") : nullptr;
    if (!typeValue || !typeValue->isString()) return nullptr;
    std::string type = typeValue->asString();
    if (type == "Analysis") type = "Pivot";
    if (type.empty()) type = "Main Axis";
    // Older names of kinds that are registered under their current name.
    KRCommandRegistry& registry = KRCommandRegistry::shared();
    if (type == "Graphic" && !registry.knows(type)) type = "Anchored Image";
    if (type == "Color Legend" && !registry.knows(type)) type = "Custom Legend";
    std::shared_ptr<DataDrawingCommand> command = registry.create(type, this);
    if (!command) command = DataDrawingCommand::createNewFor<KRUnknownCommand>(this);
    // A split axis is not in the list yet: the broadcast counts the axes read before it.
    if (dynamic_cast<KRLayoutAxis*>(command.get())) updateAxisSelectors();
    // The axis choice shows before the command is filled, so that a stored choice is kept.
    if (!dynamic_cast<KRAxisSettings*>(command.get())) giveAxisCounts(*command);
    command->fillFromPropertyListDataFile(list, file);
    return command;
}

namespace {
// Whether a stored command is one of the head commands (an empty type is the
// main axis of the oldest documents).
bool isStoredHeadCommand(const platform::PropertyList& entry) {
    const platform::PropertyList* type = entry.isDictionary() ? entry.get("Type") : nullptr;
    if (!type || !type->isString()) return false;
    const std::string& t = type->asString();
    return t.empty() || t == "Style Settings" || t == "Canvas Settings" || t == "Main Axis";
}
}  // namespace

void DataDocumentDrawingGraph::appendStoredCommands(const platform::PropertyList& commands, VQDataStorage* file) {
    if (!commands.isArray()) return;
    const auto& entries = commands.asArray();
    // A list written with only the commands it draws (a template made by
    // hand or by another program) takes the default style sheet, canvas and
    // main axis ahead of them, as a key a stored list lacks takes its default.
    if (!entries.empty() && std::none_of(entries.begin(), entries.end(), isStoredHeadCommand)) setTopCommands();
    for (const auto& entry : entries)
        if (auto command = controllerForPropertyList(entry, file)) appendCommand(command);
}

void DataDocumentDrawingGraph::fillFromPropertyList(const platform::PropertyList& value,
                                                    const std::optional<std::filesystem::path>& package,
                                                    VQDataStorage* file) {
    std::optional<platform::PropertyList> content = resolveStoredGraph(value, package);
    removeAllDrawingCommands();
    if (content) {
        appendStoredCommands(storedCommands(*content), file);
        if (content->isDictionary()) setAdditionalProperties(*content);
    }
    if (commandList().empty()) setTopCommands();
    // A command may add a companion to the list while it brings itself up to date.
    const CommandList commands = commandList();
    for (const auto& c : commands) c->updateIfNeeded();
    establishDependencyConnections();
    setNeedToResetMask(true);
}

bool DataDocumentDrawingGraph::setFromPropertiesDataFile(const platform::PropertyList& list, VQDataStorage* file) {
    if (!list.isDictionary()) return false;
    const platform::PropertyList* commands = list.get("Commands");
    if (!commands) return false;
    if (const platform::PropertyList* uuid = list.get("UUID"); uuid && uuid->isString()) setUUID(uuid->asString());
    removeAllDrawingCommands();
    if (commands->isArray()) appendStoredCommands(*commands, file);
    if (commandList().empty()) setTopCommands();
    setAdditionalProperties(list);
    establishDependencyConnections();
    setNeedToResetMask(true);
    return true;
}
