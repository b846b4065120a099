#pragma once
// What a draggable list asks of its entries and of its owner (the delegate).
// The list knows nothing about what an entry is: it asks whether the entry or
// the owner answers an operation before it uses it, and takes a fixed
// fallback otherwise.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

namespace platform {
class UndoManager;
}
class VQDraggableViewsController;

// The part of an entry's saved description that a property list cannot hold
// (a column's data); the owner that made it knows what it is.
class VQListPayload {
public:
    virtual ~VQListPayload() = default;
};

// An entry's description: what saving, undo and filling pass around.
struct VQEntryDescription {
    platform::PropertyList plist;
    std::shared_ptr<const VQListPayload> object;

    VQEntryDescription() = default;
    VQEntryDescription(platform::PropertyList p, std::shared_ptr<const VQListPayload> o = nullptr)  // NOLINT
        : plist(std::move(p)), object(std::move(o)) {}
    bool isNone() const { return plist.isNone() && !object; }
};

// The argument of one undo record of the list: numbers and dictionaries in a
// property list, and the entries' descriptions where the record holds them
// ("Plist").
struct VQListUndoArgument {
    platform::PropertyList values;
    std::vector<VQEntryDescription> descriptions;
};

enum class VQEntryOperation {
    ContainingView,
    ViewExists,
    ClearView,
    PropertyList,
    FillFromPropertyList,
    CollapserType,
    CollapserOpen,
    SetOpenCollapser,
    WillRemoveFromController,
    DeselectAll,
    SetVariableBin,
    RemoveAllConnections,
};

class VQDraggableEntry {
public:
    virtual ~VQDraggableEntry() = default;
    virtual bool answersEntryOperation(VQEntryOperation operation) const { return false; }
    // The name of the entry's kind, for messages.
    virtual std::string entryClassName() const { return "VQDraggableEntry"; }

    virtual bool viewExists() { return true; }
    virtual void clearView() {}
    virtual VQEntryDescription propertyListForList(const platform::PropertyList& argument) { return {}; }
    virtual void fillFromPropertyList(const VQEntryDescription& description) {}
    // 0 a plain entry, 1 a group start, 2 a group end.
    virtual int32_t collapserType() const { return 0; }
    virtual bool collapserOpen() const { return true; }
    virtual void setOpenCollapser(bool open) {}
    virtual void willRemoveFromController(VQDraggableViewsController& controller) {}
    virtual void deselectAll() {}
    virtual void setVariableBin(void* bin) {}
    virtual void removeAllConnections() {}
};

using VQEntryPtr = std::shared_ptr<VQDraggableEntry>;

enum class VQListDelegateOperation {
    ControllerForPropertyListArgument,
    EntriesWereAddedCreated,
    EntriesWereAdded,
    AddedEntry,
    ReplacedEntry,
    WillRemoveEntry,
    EntriesWereRemoved,
    EntriesMovedFromTo,
    EntriesMoved,
    AllowChange,
    ControllerRemoveController,
    CanRemoveEntries,
    CanRemove,
    UndoForDragController,
    DocumentUndoManager,
    UndoManager,
    UserActionStarted,
    UserActionEnded,
    MissingController,
    CloseController,
    PresentException,
    PathToObject,
};

// The owner of a list. controllerForPropertyList and removeEntry are
// required; every other operation is used only when answers() says so.
class VQDraggableViewsControllerDelegate {
public:
    virtual ~VQDraggableViewsControllerDelegate() = default;
    virtual bool answersListOperation(VQListDelegateOperation operation) const { return false; }
    // Whether the two required operations are there (an incomplete delegate is reported).
    virtual bool isCompleteListDelegate() const { return true; }
    virtual std::string delegateClassName() const { return "VQDraggableViewsControllerDelegate"; }

    // Required.
    virtual VQEntryPtr controllerForPropertyList(VQDraggableViewsController& controller,
                                                 const VQEntryDescription& description) = 0;
    virtual void removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController& controller) = 0;

    virtual VQEntryPtr controllerForPropertyListArgument(VQDraggableViewsController& controller,
                                                         const VQEntryDescription& description,
                                                         const platform::PropertyList& argument) {
        return nullptr;
    }
    virtual void entriesWereAddedToViewControllerCreated(const std::vector<VQEntryPtr>& entries,
                                                         VQDraggableViewsController& controller, bool created) {}
    virtual void entriesWereAddedToViewController(const std::vector<VQEntryPtr>& entries,
                                                  VQDraggableViewsController& controller) {}
    virtual void addedEntryToController(const VQEntryPtr& entry, VQDraggableViewsController& controller) {}
    virtual void replacedEntryWithEntryInsideController(const VQEntryPtr& oldEntry, const VQEntryPtr& newEntry,
                                                        VQDraggableViewsController& controller) {}
    virtual void willRemoveFromControllerEntry(VQDraggableViewsController& controller, const VQEntryPtr& entry) {}
    virtual void entriesWereRemovedFromViewController(VQDraggableViewsController& controller) {}
    virtual void entriesMovedFromTo(VQDraggableViewsController& controller, const std::vector<int32_t>& from,
                                    const std::vector<int32_t>& to) {}
    virtual void entriesMoved(VQDraggableViewsController& controller) {}
    virtual bool allowChange() { return true; }
    // YES: the delegate removed the entry itself.
    virtual bool controllerRemoveController(VQDraggableViewsController& controller, const VQEntryPtr& entry) {
        return false;
    }
    virtual bool canRemoveEntriesFromController(const std::vector<VQEntryPtr>& entries,
                                                VQDraggableViewsController& controller) {
        return true;
    }
    virtual bool canRemoveFromController(const VQEntryPtr& entry, VQDraggableViewsController& controller) {
        return true;
    }
    // The delegate keeps the record; undoing sends the action back to the controller.
    virtual void undoForDragControllerActionArgument(VQDraggableViewsController& controller, const std::string& action,
                                                     const VQListUndoArgument& argument) {}
    virtual platform::UndoManager* documentUndoManager() { return nullptr; }
    virtual platform::UndoManager* listUndoManager() { return nullptr; }
    virtual void userActionStartedForDragController(VQDraggableViewsController& controller) {}
    virtual void userActionEndedForDragController(VQDraggableViewsController& controller) {}
    virtual VQEntryPtr missingControllerFor(VQDraggableViewsController& controller) { return nullptr; }
    virtual VQEntryPtr closeControllerFor(VQDraggableViewsController& controller) { return nullptr; }
    virtual void presentExceptionMessage(const std::exception& exception, const std::string& message) {}
    virtual platform::PropertyList pathToObject(const void* object) { return platform::PropertyList::dictionary(); }
};
