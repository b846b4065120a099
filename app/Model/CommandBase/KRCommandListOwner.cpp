/*
 * Answers the command list's questions and reports for one graph, turning what happens in the list
 * into changes of the graph's own commands. Entries are cast to commands, and those that are
 * something else are passed over or refused. Removing, adding and moving each check the graph's
 * numbering first, so that commands already taken or in place are left alone. Adding and moving
 * end by showing the graph's list again, which brings the rows back in line with the graph. The
 * head commands, which come first in the numbering, are kept out of deletion and of the drag
 * ranges.
 */
#include "app/Model/CommandBase/KRCommandListOwner.h"

#include <algorithm>
#include <utility>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"

namespace {
// Null for a null entry or one of another class; otherwise the result shares ownership with the
// entry.
std::shared_ptr<DataDrawingCommand> commandOf(const VQEntryPtr& entry) {
    return std::dynamic_pointer_cast<DataDrawingCommand>(entry);
}
}  // namespace

bool KRCommandListOwner::answersListOperation(VQListDelegateOperation operation) const {
    switch (operation) {
        case VQListDelegateOperation::ControllerRemoveController:
        case VQListDelegateOperation::EntriesWereAdded:
        case VQListDelegateOperation::EntriesMoved:
        case VQListDelegateOperation::UndoForDragController:
        case VQListDelegateOperation::AllowChange:
        case VQListDelegateOperation::UserActionStarted:
        case VQListDelegateOperation::UserActionEnded:
        case VQListDelegateOperation::ControllerForDragAndDrop:
        case VQListDelegateOperation::ShouldCreateEntriesForDrag:
        case VQListDelegateOperation::ControllerForCreateForDraggedObject:
        case VQListDelegateOperation::RestrictDragRangeControllers:
        case VQListDelegateOperation::RestrictDragRangeDraggingInfo:
        case VQListDelegateOperation::StartingASelect:
        case VQListDelegateOperation::SelectionInside: return true;
        // A new operation in the enum is answered false until it gets a case above.
        default: return false;
    }
}

VQEntryPtr KRCommandListOwner::controllerForPropertyList(VQDraggableViewsController&,
                                                         const VQEntryDescription& description) {
    if (!description.plist.isDictionary()) return nullptr;
    return graph_.controllerForPropertyList(description.plist, nullptr);
}

bool KRCommandListOwner::dragControllerShouldCreateEntriesForDrag(VQDraggableViewsController&,
                                                                  const std::vector<VQEntryPtr>& entries) {
    if (entries.empty()) return false;
    for (const VQEntryPtr& entry : entries) {
        const std::shared_ptr<DataDrawingCommand> command = commandOf(entry);
        // One entry that isn't a command, or that is already in this graph, is enough to refuse
        // copies for the whole drag.
        if (!command || command->insideDrawing() == &graph_) return false;
    }
    return true;
}

VQEntryPtr KRCommandListOwner::controllerForCreateForDraggedObject(VQDraggableViewsController&,
                                                                   const VQEntryPtr& dragged) {
    const std::shared_ptr<DataDrawingCommand> command = commandOf(dragged);
    if (!command) return nullptr;
    // The form a copy of the command takes on the pasteboard.
    const platform::PropertyList form = command->propertyList(
        platform::PropertyList::dictionary({{"For a Dictionary", platform::PropertyList::boolean(true)}}));
    if (!form.isDictionary()) return nullptr;
    return graph_.controllerForPropertyList(form, nullptr);
}

bool KRCommandListOwner::controllerRemoveController(VQDraggableViewsController&, const VQEntryPtr& entry) {
    const std::shared_ptr<DataDrawingCommand> command = commandOf(entry);
    const std::optional<int64_t> at = command ? graph_.numberOfCommand(command.get()) : std::nullopt;
    // With 3 head commands, number 2 is kept and number 3 is deleted. A command the graph doesn't
    // number is passed over, and the answer is true in all these cases.
    if (at && *at >= graph_.headCommandCount()) graph_.deleteCommandNumber(*at);
    return true;
}

void KRCommandListOwner::entriesWereAddedToViewController(const std::vector<VQEntryPtr>& entries,
                                                          VQDraggableViewsController& controller) {
    // The places are read before the graph takes the first one: each
    // placing shows the graph's list again, without the entries not yet taken.
    std::vector<std::pair<int64_t, std::shared_ptr<DataDrawingCommand>>> placed;
    // Commands the graph already numbers are skipped, so none is placed twice.
    for (const VQEntryPtr& entry : entries)
        if (auto command = commandOf(entry); command && !graph_.numberOfCommand(command.get()))
            placed.emplace_back(controller.indexOfController(entry.get()), command);
    // Placed from the lowest place up, so that a later insertion can't shift an earlier one: for
    // places 2 and 4, filling 4 first would leave that command at 5 once 2 is filled.
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, command] : placed) graph_.finishCommandAndPutAtLocation(command, at);
    graph_.refreshCommandList();
}

void KRCommandListOwner::entriesMoved(VQDraggableViewsController& controller) {
    std::vector<DataDrawingCommand*> order;
    for (int64_t i = 0; i < controller.numberOfControllers(); ++i)
        if (auto command = commandOf(controller.controllerAtIndex(i))) {
            // An entry the list is placing (a drop between rows) is not the
            // graph's yet: it moved the rows after it, and the graph takes it
            // at its place when the list reports it added. Showing the
            // graph's list now would drop it.
            if (!graph_.numberOfCommand(command.get())) return;
            order.push_back(command.get());
        }
    for (size_t i = 0; i < order.size(); ++i) {
        // Looked up afresh at each step, since a move shifts other commands. After step i the
        // places up to i match the list: from A B C D to D A B C, D goes from 3 to 0 and the rest
        // then already stand right, so one move does it.
        const std::optional<int64_t> now = graph_.numberOfCommand(order[i]);
        if (now && *now != static_cast<int64_t>(i)) graph_.moveCommandOldPlaceNewPlace(*now, static_cast<int64_t>(i));
    }
    graph_.refreshCommandList();
}

bool KRCommandListOwner::allowChange() {
    KRDocumentLink* doc = graph_.document();
    return !doc || !doc->isReadOnly();
}

// Rows selected in the list are the graph's selection: the table, the
// definitions list and every other list of the document let theirs go.
void KRCommandListOwner::startingASelect(VQDraggableViewsController&) {
    if (KRDocumentLink* doc = graph_.document()) doc->deselectEverythingExcept(&graph_);
}

void KRCommandListOwner::userActionStartedForDragController(VQDraggableViewsController&) {
    // Pairs with endingAnUndoStream() below; both are left out for a graph without a document.
    if (KRDocumentLink* doc = graph_.document()) doc->startingAnUndoStream();
}

void KRCommandListOwner::userActionEndedForDragController(VQDraggableViewsController&) {
    if (KRDocumentLink* doc = graph_.document()) doc->endingAnUndoStream();
}

std::vector<VQEntryPtr> KRCommandListOwner::controllerForDragAndDrop(VQDraggableViewsController&,
                                                                     const VQViewListDrop& drop) {
    std::vector<VQEntryPtr> made;
    // Copied one by one, as a vector of command pointers doesn't convert to one of entry pointers.
    for (const auto& command : graph_.commandsDroppedOnList(drop)) made.push_back(command);
    return made;
}

VQIndexRange KRCommandListOwner::restrictDragRangeControllers(VQDraggableViewsController&,
                                                              const std::vector<VQEntryPtr>&) {
    // The range starts after the head commands: with 3 of them, 3 is the first place allowed. The
    // dragging info below gets the same limit, and deletion above keeps to it too.
    return {graph_.headCommandCount(), VQViewList::kWholeRange};
}

VQIndexRange KRCommandListOwner::restrictDragRangeDraggingInfo(VQDraggableViewsController&, platform::DraggingInfo&) {
    return {graph_.headCommandCount(), VQViewList::kWholeRange};
}
