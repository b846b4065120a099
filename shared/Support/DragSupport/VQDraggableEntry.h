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
#include "platform/UI/Geometry.h"
#include "shared/Support/ViewList/VQViewList.h"

namespace platform {
class BitmapImage;
class TextField;
class UndoManager;
class View;
struct DraggingInfo;
}  // namespace platform
class VQDraggableViewsController;
class VQDragView;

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
    RemoveViews,
    // The views and keys.
    IsOpen,
    SetOpen,
    NameField,
    NameToDrag,
    Image,
    DraggingTypes,
    IndentContentViewBy,
    ShouldAddSideBar,
    SideBar,
    ModifySideBar,
    CompressTheView,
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
    virtual void removeViews() {}

    // ---- the entry's view ----
    // The entry's row view, made on first request (containingView).
    virtual std::shared_ptr<platform::View> containingListView() { return nullptr; }
    // Opening and closing from the keyboard (isOpen, setOpen:).
    virtual bool entryIsOpen() const { return false; }
    virtual void setEntryOpen(bool open) {}
    // The field with the entry's name (nameField): keyboard focus, key loop, drag image.
    virtual std::shared_ptr<platform::TextField> listNameField() { return nullptr; }
    // What a drag of the entry shows and declares.
    virtual std::optional<std::string> nameToDrag() { return std::nullopt; }
    virtual std::shared_ptr<platform::BitmapImage> entryImage() { return nullptr; }
    virtual std::vector<std::string> draggingTypes() { return {}; }
    // Layout of group rows: extra indentation of the row, and the side bar a
    // group start draws beside its open group.
    virtual double indentContentViewBy() { return 0; }
    virtual bool dragControllerShouldAddSideBar(VQDraggableViewsController& controller) { return false; }
    virtual std::shared_ptr<platform::View> dragControllerTopViewBottomViewWidth(VQDraggableViewsController& controller,
                                                                                 platform::View& top,
                                                                                 platform::View& bottom, double width) {
        return nullptr;
    }
    virtual void dragControllerModifyViewTopViewBottomViewWidth(VQDraggableViewsController& controller,
                                                                platform::View* side, platform::View& top,
                                                                platform::View& bottom, double width) {}
    virtual void compressTheView(VQDraggableViewsController& controller) {}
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
    // Removal, selection and keys.
    CanRemoveEntriesError,
    AllowUserToRemove,
    CanSelectEntry,
    StartingASelect,
    SelectionInside,
    SelectionChanged,
    HitSpaceBar,
    WantsToInterceptMouseDown,
    ForceViewReset,
    // Layout.
    ChangeViewHeightBy,
    NewMaximumWidth,
    ControllerResetViews,
    SizeChangedForViewList,
    // Dragging and dropping.
    IsLocked,
    AllowNewControllerList,
    DragTypesError,
    DragTypes,
    AllowDraggingSelection,
    RestrictDragRangeControllers,
    RestrictDragRangeDraggingInfo,
    ModifyDrag,
    AcceptDrag,
    AcceptCopy,
    StoppedADrag,
    ControllerForObjectPropertyList,
    ControllerForCreateForDraggedObject,
    ControllerForDragAndDrop,
    AcceptNewControllerForPropertyListLocation,
    CreatePropertyGroup,
    RemovePropertyGroup,
    ShouldCreateEntriesForDrag,
    AllowUserToAddEntries,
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
    virtual void entriesWereAddedToViewControllerControllerCreated(const std::vector<VQEntryPtr>& entries,
                                                                   VQDraggableViewsController& controller,
                                                                   bool created) {}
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

    // ---- removal by the user, selection and keys ----
    // A refusal may say why in `message`.
    virtual bool canRemoveEntriesFromControllerError(const std::vector<VQEntryPtr>& entries,
                                                     VQDraggableViewsController& controller, std::string& message) {
        return true;
    }
    virtual bool dragControllerAllowUserToRemove(VQDraggableViewsController& controller,
                                                 const std::vector<VQEntryPtr>& entries) {
        return true;
    }
    virtual bool controllerCanSelectEntry(VQDraggableViewsController& controller, const VQEntryPtr& entry) {
        return true;
    }
    virtual void startingASelect(VQDraggableViewsController& controller) {}
    virtual void selectionInside(VQDraggableViewsController& controller) {}
    virtual void selectionChanged(VQDraggableViewsController& controller) {}
    virtual void hitSpaceBarInController(VQDraggableViewsController& controller) {}
    virtual bool wantsToInterceptMouseDownInController(VQDraggableViewsController& controller) { return true; }
    // The owner's own way of laying the list out at once (forceViewReset).
    virtual void listForceViewReset(VQDraggableViewsController& controller) {}

    // ---- after the views were laid out or resized ----
    virtual void changeViewHeightBy(VQDraggableViewsController& controller, double change) {}
    virtual void controllerNewMaximumWidth(VQDraggableViewsController& controller, double width) {}
    virtual void controllerResetViews(VQDraggableViewsController& controller) {}
    virtual void sizeChangedForViewListFromTo(VQViewList& list, platform::GraphicsSize from, platform::GraphicsSize to) {}

    // ---- dragging ----
    // Reordering by drag is refused while the owner is locked (isLocked).
    virtual bool listIsLocked() { return false; }
    // The entries in the order a drag would give them; a refusal may say why.
    virtual bool dragControllerAllowNewControllerListError(VQDraggableViewsController& controller,
                                                           const std::vector<VQEntryPtr>& proposed,
                                                           std::string& message) {
        return true;
    }
    // The pasteboard types of a drag of the entries; none: no drag.
    virtual std::optional<std::vector<std::string>> dragTypesForControllersError(
        VQDraggableViewsController& controller, const std::vector<VQEntryPtr>& entries, std::string& message) {
        return std::nullopt;
    }
    virtual std::optional<std::vector<std::string>> dragTypesForControllers(VQDraggableViewsController& controller,
                                                                            const std::vector<VQEntryPtr>& entries) {
        return std::nullopt;
    }
    virtual bool dragControllerAllowDraggingSelection(VQDraggableViewsController& controller,
                                                      const std::vector<VQEntryPtr>& entries) {
        return true;
    }
    // The view numbers at which a drag of the entries (or of what the drag
    // brings) may be dropped.
    virtual VQIndexRange restrictDragRangeControllers(VQDraggableViewsController& controller,
                                                      const std::vector<VQEntryPtr>& entries) {
        return {0, VQViewList::kWholeRange};
    }
    virtual VQIndexRange restrictDragRangeDraggingInfo(VQDraggableViewsController& controller,
                                                       platform::DraggingInfo& info) {
        return {0, VQViewList::kWholeRange};
    }
    virtual int64_t dragControllerModifyDrag(VQDraggableViewsController& controller, int64_t viewNumber) {
        return viewNumber;
    }
    virtual bool acceptDragInsideController(platform::DraggingInfo& info, VQDraggableViewsController& controller) {
        return true;
    }
    virtual bool acceptCopyInsideController(platform::DraggingInfo& info, VQDraggableViewsController& controller) {
        return true;
    }
    virtual void dragControllerStoppedADragWithDragView(VQDraggableViewsController& controller, VQDragView& view) {}

    // ---- dropping ----
    // An entry made from a copied entry's description; `object` is the last
    // of the dragged entries.
    virtual VQEntryPtr controllerForObjectPropertyList(VQDraggableViewsController& controller, const VQEntryPtr& object,
                                                       const VQEntryDescription& description) {
        return nullptr;
    }
    // The owner makes the dropped entries itself (shouldCreateEntriesForDrag).
    virtual VQEntryPtr controllerForCreateForDraggedObject(VQDraggableViewsController& controller,
                                                           const VQEntryPtr& dragged) {
        return nullptr;
    }
    // Entries made from a drop of files or data from elsewhere.
    virtual std::vector<VQEntryPtr> controllerForDragAndDrop(VQDraggableViewsController& controller,
                                                             const VQViewListDrop& drop) {
        return {};
    }
    virtual bool acceptNewControllerForPropertyListLocation(VQDraggableViewsController& controller,
                                                            const VQEntryDescription& description, int64_t location) {
        return true;
    }
    // The scope in which serial numbers read from the copies are remapped.
    virtual void createPropertyGroupFor(VQDraggableViewsController& controller) {}
    virtual void removePropertyGroupFor(VQDraggableViewsController& controller) {}
    virtual bool dragControllerShouldCreateEntriesForDrag(VQDraggableViewsController& controller,
                                                          const std::vector<VQEntryPtr>& entries) {
        return false;
    }
    virtual bool dragControllerAllowUserToAddEntries(VQDraggableViewsController& controller,
                                                     const std::vector<VQEntryPtr>& entries) {
        return true;
    }
};
