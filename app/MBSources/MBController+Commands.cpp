// The command wrappers: their cache, lookups and the command operations of the controller.
#include "app/DrawCenters/Shared/DataDocumentDrawing.h"
#include "app/DrawCenters/Shared/DataDrawingCommand.h"
#include "app/Document/AmbrelDocument.h"
#include "app/MBSources/Commands/MBCommand.h"
#include "app/MBSources/MBController.h"

std::shared_ptr<MBCommand> MBController::commandFrom(DataDrawingCommand* command) {
    if (!command) return nullptr;
    // The shared owner comes from the command itself; a command that no shared_ptr holds gets no
    // wrapper.
    auto shared = std::dynamic_pointer_cast<DataDrawingCommand>(command->weak_from_this().lock());
    if (!shared) return nullptr;
    const int64_t key = command->serialNumber();
    std::lock_guard<std::mutex> guard(accessLock_);
    auto& slot = commandsThatHaveBeenCreated_[key];
    // The wrapper gets the controller weakly: the cache already owns the wrapper, and a strong
    // link back would keep both alive for good.
    if (!slot || !slot->wraps(command)) slot = MBCommand::withControllerCommand(weak_from_this(), shared);
    return slot;
}

void MBController::removedDrawingCommand(const KRCommandLink* command) {
    if (!command) return;
    auto wrapper = takeCached(commandsThatHaveBeenCreated_, [command](MBCommand& w) {
        auto held = w.command();
        // Compared as KRCommandLink, the type the removal notice carries, so that both sides are
        // pointers to the same base.
        return held && static_cast<const KRCommandLink*>(held.get()) == command;
    });
    if (wrapper) wrapper->removedMBController();
}

size_t MBController::cachedCommandCount() {
    std::lock_guard<std::mutex> guard(accessLock_);
    return commandsThatHaveBeenCreated_.size();
}

int64_t MBController::numberOfDrawingCommands() {
    DataDocumentDrawing* graph = data_->currentGraph();
    // No current graph counts as zero commands, which agrees with drawingCommand giving none for
    // any index then.
    return graph ? int64_t(graph->listOfAllCommands().size()) : 0;
}

std::shared_ptr<MBCommand> MBController::drawingCommand(int64_t index) {
    DataDocumentDrawing* graph = data_->currentGraph();
    if (!graph || index < 0 || index >= int64_t(graph->listOfAllCommands().size())) return nullptr;
    return commandFrom(graph->listOfAllCommands()[size_t(index)].get());
}

void MBController::removeDrawingCommand(const std::shared_ptr<MBCommand>& wrapper) {
    if (!wrapper) return;
    lists_.performOrRecord(shared_from_this(), [wrapper](MBController& self) {
        auto command = wrapper->command();
        // Only the graph that is current when the call runs is searched; a command gone by then,
        // or not in that graph, is left alone.
        DataDocumentDrawing* graph = command ? self.data_->currentGraph() : nullptr;
        if (!graph) return;
        // Position 0 passes too, since the test is for a position being there, not for its value.
        if (auto at = graph->numberOfCommand(command.get())) graph->removeCommandAtIndexRecordUndo(*at);
    });
}
