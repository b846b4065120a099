/*
 * Builds and edits the command list of a Cartesian graph, either fresh from three head commands or
 * from a stored property list. On reading, fillFromPropertyList resolves the stored value, turns
 * its entries into commands through controllerForPropertyList, then updates and links them.
 * Positions carry meaning: index 0 is the style sheet, 1 the canvas and 2 the main axis, and the
 * lookup and delete methods rely on that order.
 */
#include "app/DrawCenters/Graph/DataDocumentDrawingGraph.h"

#include "app/DrawCenters/Graph/Commands/KRAxisSettings.h"
#include "app/DrawCenters/Graph/Commands/KRUnknownCommand.h"
#include "app/DrawCenters/Graph/KRCommandRegistry.h"
#include "app/DrawCenters/Graph/KRStyleSettingsGraph.h"
#include "shared/Support/Errors/VQMessageCenter.h"

std::shared_ptr<DataDocumentDrawingGraph> DataDocumentDrawingGraph::createWithDocument(KRDocumentLink* document) {
    auto graph = std::make_shared<DataDocumentDrawingGraph>();
    graph->setDocument(document);
    graph->setTopCommands();
    return graph;
}

// The append order fixes the positions that mainAxisCommand and deleteCommandNumber test. Links
// are made in a second pass, when all three commands are already in the list.
void DataDocumentDrawingGraph::setTopCommands() {
    appendCommand(DataDrawingCommand::createNewFor<KRStyleSettingsGraph>(this));
    appendCommand(DataDrawingCommand::createNewFor<KRCanvasSettingsGraph>(this));
    appendCommand(DataDrawingCommand::createNewFor<KRAxisSettings>(this));
    for (const auto& c : commandList()) c->establishDependencyConnections();
}

// With the axis at index 2 the answer is 3. Without an axis the error is reported and the list
// size returned, so the graph counts as having no drawing commands.
std::optional<int64_t> DataDocumentDrawingGraph::whereDrawingCommandsStart() const {
    const auto& list = commandList();
    for (size_t i = 2; i < list.size(); ++i)
        if (dynamic_cast<KRAxisSettings*>(list[i].get())) return static_cast<int64_t>(i) + 1;
    VQMessageCenter::seriousErrorMessage("whereDrawingCommandsStart: could not find the main axis");
    return static_cast<int64_t>(list.size());
}

KRAxisSettings* DataDocumentDrawingGraph::mainAxisCommand() const {
    const auto& list = commandList();
    return list.size() > 2 ? dynamic_cast<KRAxisSettings*>(list[2].get()) : nullptr;
}

void DataDocumentDrawingGraph::deleteCommandNumber(int64_t index) {
    const auto& list = commandList();
    if (index < 0 || index >= static_cast<int64_t>(list.size())) return;
    // Tested by class and not by position, so an axis settings command is refused wherever it
    // stands in the list.
    if (dynamic_cast<KRAxisSettings*>(list[static_cast<size_t>(index)].get())) {
        VQMessageCenter::seriousErrorMessage("Can not delete the axis settings.  Please report");
        return;
    }
    if (index < 2) return;
    removeCommandAtIndexRecordUndo(index);
}

std::shared_ptr<DataDrawingCommand> DataDocumentDrawingGraph::controllerForPropertyList(const PropertyList& list,
                                                                                       VQDataStorage* file) {
    const PropertyList* typeValue = list.isDictionary() ? list.get("Type") : nullptr;
    if (!typeValue || !typeValue->isString()) return nullptr;
    std::string type = typeValue->asString();
    if (type == "Analysis") type = "Pivot";
    if (type.empty()) type = "Main Axis";
    std::shared_ptr<DataDrawingCommand> command = KRCommandRegistry::shared().create(type, this);
    if (!command) command = DataDrawingCommand::createNewFor<KRUnknownCommand>(this);
    command->fillFromPropertyListDataFile(list, file);
    return command;
}

void DataDocumentDrawingGraph::fillFromPropertyList(const PropertyList& value,
                                                    const std::optional<std::filesystem::path>& package,
                                                    VQDataStorage* file) {
    std::optional<PropertyList> content = resolveStoredGraph(value, package);
    removeAllDrawingCommands();
    if (content) {
        const PropertyList commands = storedCommands(*content);
        for (const auto& entry : commands.asArray())
            if (auto command = controllerForPropertyList(entry, file)) appendCommand(command);
        if (content->isDictionary()) setAdditionalProperties(*content);
    }
    // This also covers a graph that was read but whose entries gave no command, such as a list of
    // entries without "Type".
    if (commandList().empty()) setTopCommands();
    for (const auto& c : commandList()) c->updateIfNeeded();
    // Linking waits until the whole list is read, so an entry can be linked to one stored after
    // it.
    establishDependencyConnections();
    setNeedToResetMask(true);
}
