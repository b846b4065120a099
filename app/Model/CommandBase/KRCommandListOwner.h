#pragma once
// The owner of a graph's command list. The graph keeps the list of commands
// itself (with its own undo records); the draggable list shows one row per
// command and hands what the user does in it back to the graph: rows
// removed with the Delete keys, rows moved by dragging, and files, pictures
// or graphs dropped on the list, each as the graph's own undoable change.
// The list's own undo records are not kept: the graph's stand for them.
#include <string>
#include <vector>

#include "shared/Support/DragSupport/VQDraggableEntry.h"

class DataDocumentDrawing;

class KRCommandListOwner : public VQDraggableViewsControllerDelegate {
public:
    explicit KRCommandListOwner(DataDocumentDrawing& graph) : graph_(graph) {}

    bool answersListOperation(VQListDelegateOperation operation) const override;
    std::string delegateClassName() const override { return "KRCommandListOwner"; }

    // A row copied from another graph's list: a command read from its form.
    VQEntryPtr controllerForPropertyList(VQDraggableViewsController& controller,
                                         const VQEntryDescription& description) override;
    // Rows dragged in from another graph's list (or onto this graph's
    // thumbnail): this graph makes a copy of each command from its form.
    bool dragControllerShouldCreateEntriesForDrag(VQDraggableViewsController& controller,
                                                  const std::vector<VQEntryPtr>& entries) override;
    VQEntryPtr controllerForCreateForDraggedObject(VQDraggableViewsController& controller,
                                                   const VQEntryPtr& dragged) override;
    void removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController& controller) override {}
    // The graph removes the command with undo; the settings at the head of
    // the list stay.
    bool controllerRemoveController(VQDraggableViewsController& controller, const VQEntryPtr& entry) override;
    // Entries the list placed (drops, copies) become the graph's commands at their places.
    void entriesWereAddedToViewController(const std::vector<VQEntryPtr>& entries,
                                          VQDraggableViewsController& controller) override;
    // The graph takes the order the list now shows.
    void entriesMoved(VQDraggableViewsController& controller) override;
    void undoForDragControllerActionArgument(VQDraggableViewsController& controller, const std::string& action,
                                             const VQListUndoArgument& argument) override {}
    bool allowChange() override;
    void startingASelect(VQDraggableViewsController& controller) override;
    void selectionInside(VQDraggableViewsController& controller) override { startingASelect(controller); }
    void userActionStartedForDragController(VQDraggableViewsController& controller) override;
    void userActionEndedForDragController(VQDraggableViewsController& controller) override;
    std::vector<VQEntryPtr> controllerForDragAndDrop(VQDraggableViewsController& controller,
                                                     const VQViewListDrop& drop) override;
    // The head of the list (style sheet, canvas, axes) keeps its place.
    VQIndexRange restrictDragRangeControllers(VQDraggableViewsController& controller,
                                              const std::vector<VQEntryPtr>& entries) override;
    VQIndexRange restrictDragRangeDraggingInfo(VQDraggableViewsController& controller,
                                               platform::DraggingInfo& info) override;

private:
    DataDocumentDrawing& graph_;
};
