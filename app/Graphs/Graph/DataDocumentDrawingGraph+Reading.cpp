// Turning stored commands back into objects: the registry by "Type" and the
// stored forms of a graph (a package graph file, an inline dictionary, the
// oldest bare array, the single-file form).
#include <algorithm>
#include <array>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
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
// The place of a stored head command in the list: 0 the style sheet, 1 the
// canvas, 2 the main axis (an empty type is the main axis of the oldest
// documents); -1 for every other command.
int storedHeadPlace(const platform::PropertyList& entry) {
    const platform::PropertyList* type = entry.isDictionary() ? entry.get("Type") : nullptr;
    if (!type || !type->isString()) return -1;
    const std::string& t = type->asString();
    if (t == "Style Settings") return 0;
    if (t == "Canvas Settings") return 1;
    if (t.empty() || t == "Main Axis") return 2;
    return -1;
}
}  // namespace

void DataDocumentDrawingGraph::appendStoredCommands(const platform::PropertyList& commands, VQDataStorage* file) {
    if (!commands.isArray()) return;
    const auto& entries = commands.asArray();
    if (entries.empty()) return;
    // A list written with only the commands it needs (a template made by hand
    // or by another program: its axis and what it draws, or what it draws
    // alone) takes the default style sheet, canvas or main axis for each one
    // it leaves out, in its place ahead of the rest, as a key a stored list
    // lacks takes its default.
    std::array<const platform::PropertyList*, 3> heads{};
    for (const auto& entry : entries)
        if (const int place = storedHeadPlace(entry); place >= 0 && !heads[size_t(place)]) heads[size_t(place)] = &entry;
    std::vector<std::shared_ptr<DataDrawingCommand>> defaults;
    for (size_t place = 0; place < heads.size(); ++place) {
        std::shared_ptr<DataDrawingCommand> head = heads[place] ? controllerForPropertyList(*heads[place], file) : nullptr;
        if (!head) {
            if (place == 0) head = DataDrawingCommand::createNewFor<KRStyleSettingsGraph>(this);
            else if (place == 1) head = DataDrawingCommand::createNewFor<KRCanvasSettingsGraph>(this);
            else head = DataDrawingCommand::createNewFor<KRAxisSettings>(this);
            defaults.push_back(head);
        }
        appendCommand(head);
    }
    // Connected once all three stand in their places (each finds the others).
    for (const auto& head : defaults) head->establishDependencyConnections();
    for (const auto& entry : entries)
        if (std::find(heads.begin(), heads.end(), &entry) == heads.end())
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
