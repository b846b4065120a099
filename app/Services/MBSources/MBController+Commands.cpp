// The command wrappers: their cache, and the drawing commands of the current
// graph listed, found, added, copied, moved and removed.
#include <cstdio>

#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Services/MBSources/Commands/MBCommand.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Services/MBSources/MBGraph.h"

// Gives the cached wrapper of a command, keyed by serial number, in the same way as columnFrom
// does for columns. A command not owned by a shared pointer cannot be locked and gives null.
std::shared_ptr<MBCommand> MBController::commandFrom(DataDrawingCommand* command) {
    if (!command) return nullptr;
    auto shared = std::dynamic_pointer_cast<DataDrawingCommand>(command->weak_from_this().lock());
    if (!shared) return nullptr;
    const int64_t key = command->serialNumber();
    std::lock_guard<std::mutex> guard(accessLock_);
    auto& slot = commandsThatHaveBeenCreated_[key];
    // The controller is handed over as a weak pointer. Its cache already owns the wrapper, so an
    // owning pointer back would keep both alive.
    if (!slot || !slot->wraps(command)) slot = MBCommand::withControllerCommand(weak_from_this(), shared);
    return slot;
}

// Both sides are compared as KRCommandLink pointers, the base type in which the removed command is
// announced. A wrapper that no longer holds a command matches nothing.
void MBController::removedDrawingCommand(const KRCommandLink* command) {
    if (!command) return;
    auto wrapper = takeCached(commandsThatHaveBeenCreated_, [command](MBCommand& w) {
        auto held = w.command();
        return held && static_cast<const KRCommandLink*>(held.get()) == command;
    });
    if (wrapper) wrapper->removedMBController();
}

size_t MBController::cachedCommandCount() {
    std::lock_guard<std::mutex> guard(accessLock_);
    return commandsThatHaveBeenCreated_.size();
}

namespace {

// The whole list of the graph, and where its drawing commands start.
int64_t drawingStart(const DataDocumentDrawingGraph& graph) {
    // Without a drawing command the start equals the size of the list, so loops from here do not
    // run and the count becomes 0. With 7 commands and a start of 4, the drawing commands 0 to 2
    // sit at positions 4 to 6. The methods below convert between these two numberings.
    return graph.whereDrawingCommandsStart().value_or(int64_t(graph.commandList().size()));
}

}  // namespace

// Wrappers come in list order, so a position in the result is the index that drawingCommand
// expects. Without a current graph the result is empty.
std::vector<std::shared_ptr<MBCommand>> MBController::drawingCommands() {
    std::vector<std::shared_ptr<MBCommand>> wrappers;
    DataDocumentDrawingGraph* graph = currentGraphView();
    if (!graph) return wrappers;
    const auto& list = graph->commandList();
    for (size_t at = size_t(drawingStart(*graph)); at < list.size(); ++at) wrappers.push_back(commandFrom(list[at].get()));
    return wrappers;
}

int64_t MBController::howManyDrawingCommands() {
    DataDocumentDrawingGraph* graph = currentGraphView();
    return graph ? int64_t(graph->commandList().size()) - drawingStart(*graph) : 0;
}

// A missing graph gives null silently, whereas an index outside 0 to howManyDrawingCommands minus
// 1 also reports a message.
std::shared_ptr<MBCommand> MBController::drawingCommand(int64_t index) {
    DataDocumentDrawingGraph* graph = currentGraphView();
    if (!graph) return nullptr;
    if (index < 0 || index >= howManyDrawingCommands()) {
        char text[96];
        std::snprintf(text, sizeof text, "MBController (%p) - drawingCommand: Out of range", static_cast<void*>(this));
        errorMessage(text);
        return nullptr;
    }
    return commandFrom(graph->commandList()[size_t(drawingStart(*graph) + index)].get());
}

// The reverse of drawingCommand: the position in the whole list minus the start, so position 6
// with a start of 4 gives 2. Commands ahead of the start, and wrappers that belong to another
// controller, give kNotFound.
int64_t MBController::indexOfCommand(const std::shared_ptr<MBCommand>& wrapper) {
    DataDocumentDrawingGraph* graph = currentGraphView();
    if (!graph || !wrapper) return kNotFound;
    // Cast to the link type so that it can be compared with the controller held by the wrapper.
    auto mine = std::dynamic_pointer_cast<MBControllerLink>(shared_from_this());
    auto command = wrapper->command();
    if (!command || wrapper->controller() != mine) return kNotFound;
    const auto at = graph->numberOfCommand(command.get());
    if (!at || *at < drawingStart(*graph)) return kNotFound;
    return *at - drawingStart(*graph);
}

// Here n is the number of matches to pass over: 0 gives the first command of the type, 1 the
// second. A negative n finds nothing.
std::shared_ptr<MBCommand> MBController::findCommandWithTypeSkipOver(const std::string& wanted, int64_t n) {
    DataDocumentDrawingGraph* graph = currentGraphView();
    if (!graph) return nullptr;
    // "Graphic" is accepted as another name for the type "Anchored Image".
    const std::string type = wanted == "Graphic" ? "Anchored Image" : wanted;
    const auto& list = graph->commandList();
    // The countdown stands after the type test, so commands of other types do not use up n.
    for (size_t at = size_t(drawingStart(*graph)); at < list.size(); ++at)
        if (list[at]->type() == type && n-- == 0) return commandFrom(list[at].get());
    return nullptr;
}

// The given name is a creation name, which is first translated into a command type. An empty name
// or a missing graph gives null without a message; an unknown name is reported.
std::shared_ptr<MBCommand> MBController::addDrawingCommandWithType(const std::string& name) {
    DataDocumentDrawingGraph* graph = currentGraphView();
    if (name.empty() || !graph) return nullptr;
    const std::optional<std::string> type = MBGraph::typeForCreationName(name, true);
    if (!type) {
        errorMessage("addDrawingCommandWithType:\"" + name + "\" : Type is not recognized");
        return nullptr;
    }
    // The temporary owner lives until the end of this statement, long enough for commandFrom to
    // lock the bare pointer.
    return commandFrom(MBGraph::appendCommandOfType(*graph, *type).get());
}

// Appends a new command of the same type to the current graph and fills it from the original's
// property list. Both steps happen inside one undo stream, which is ended even when no command
// could be appended; the result is then null.
std::shared_ptr<MBCommand> MBController::addDrawingCommandByCopying(const std::shared_ptr<MBCommand>& wrapper) {
    if (!wrapper) return nullptr;
    auto original = wrapper->command();
    if (!original) {
        errorMessage("addDrawingCommandByCopying: Command is empty");
        return nullptr;
    }
    DataDocumentDrawingGraph* graph = currentGraphView();
    if (!graph) return nullptr;
    // By the command's own kind, not through the creation names, which would
    // turn simple bars into grouped bars and lose zooms.
    startingAnUndoStream();
    std::shared_ptr<DataDrawingCommand> copy = MBGraph::appendCommandOfType(*graph, original->type());
    if (copy) copy->fillFromPropertyListDataFile(original->propertyList(platform::PropertyList()), nullptr);
    endingAnUndoStream();
    return commandFrom(copy.get());
}

// The index counts drawing commands, while the graph moves by position in the whole list. With a
// start of 4 and 7 commands, index 2 becomes position 6 and is accepted; index 3 becomes 7 and is
// refused. A move to the same place does nothing.
void MBController::moveDrawingCommandToIndex(const std::shared_ptr<MBCommand>& wrapper, int64_t index) {
    if (!wrapper) return;
    lists_.performOrRecord(shared_from_this(), [wrapper, index](MBController& self) {
        DataDocumentDrawingGraph* graph = self.currentGraphView();
        if (!graph) return;
        if (index < 0) return errorMessage("moveDrawingCommand:toIndex: Index needs to be >=0");
        auto command = wrapper->command();
        if (!command) return errorMessage("moveDrawingCommand:toIndex: The drawing command is empty.");
        const auto from = graph->numberOfCommand(command.get());
        if (!from) return errorMessage("moveDrawingCommand:toIndex: The drawing command was not found in this controller");
        const int64_t to = index + drawingStart(*graph);
        if (to >= int64_t(graph->commandList().size())) return errorMessage("moveDrawingCommand:toIndex: Index out of bounds");
        if (*from != to) graph->moveCommandOldPlaceNewPlace(*from, to);
    });
}

// A wrapper whose command is gone has no position and is reported as not found.
void MBController::removeDrawingCommand(const std::shared_ptr<MBCommand>& wrapper) {
    if (!wrapper) return;
    lists_.performOrRecord(shared_from_this(), [wrapper](MBController& self) {
        DataDocumentDrawingGraph* graph = self.currentGraphView();
        if (!graph) return;
        auto command = wrapper->command();
        const auto at = command ? graph->numberOfCommand(command.get()) : std::nullopt;
        // This position counts from the front of the whole list, not from the first drawing
        // command; 0 and 1 are refused.
        if (at && *at < 2) return errorMessage("removeDrawingCommand: Can not remove the canvas");
        if (!at) return errorMessage("removeDrawingCommand: The drawing command was not found in this controller");
        self.startingAnUndoStream();
        graph->deleteCommandNumber(*at);
        self.endingAnUndoStream();
    });
}

// A negative index has to be refused before the start is added: with a start of 4, index -1 would
// otherwise reach position 3, ahead of the drawing commands.
void MBController::removeDrawingCommandAtIndex(int64_t index) {
    lists_.performOrRecord(shared_from_this(), [index](MBController& self) {
        DataDocumentDrawingGraph* graph = self.currentGraphView();
        if (!graph) return;
        if (index < 0) return errorMessage("removeDrawingCommandAtIndex: Index needs to be >=0");
        const int64_t at = index + drawingStart(*graph);
        if (at >= int64_t(graph->commandList().size())) return errorMessage("removeDrawingCommandAtIndex: Index out of bounds");
        graph->deleteCommandNumber(at);
    });
}

// One index out of bounds refuses the whole set. An empty set is ignored without a message, unlike
// in removeDataColumnsAtIndexes.
void MBController::removeDrawingCommandsAtIndexes(const std::set<int64_t>& indexes) {
    lists_.performOrRecord(shared_from_this(), [indexes](MBController& self) {
        DataDocumentDrawingGraph* graph = self.currentGraphView();
        if (!graph || indexes.empty()) return;
        const int64_t start = drawingStart(*graph);
        if (*indexes.begin() < 0 || *indexes.rbegin() + start >= int64_t(graph->commandList().size()))
            return errorMessage("removeDrawingCommandAtIndexes: Index range out of bounds");
        // The positions are all worked out first and removed in one call, since deleting them
        // singly would shift those that follow. With a start of 4, {0, 2} becomes {4, 6}.
        std::set<int64_t> positions;
        for (int64_t index : indexes) positions.insert(index + start);
        graph->deleteCommandNumbers(positions);
    });
}
