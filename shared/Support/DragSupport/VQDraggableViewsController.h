#pragma once
// An ordered list of entries with a selection: the column list of a data
// table, the variables of a document, the commands of a graph and the short
// line lists inside settings. The list is flat: a group is the run from a
// group-start entry to its matching group-end entry (collapserType 1 and 2),
// found by counting depth. Every change tells the owner (the delegate) what
// happened in a fixed order and, where it is undoable, records its inverse:
// through the delegate when it keeps the list's undo records, else on the
// undo manager with this controller as target.
//
// The list is shown as a column of the entries' views (drag views) in a view
// list: each entry makes and owns its view, the controller becomes the view's
// delegate, places the views by group depth (the members of a closed group
// have none), handles clicks, the rubber band, the arrow keys and the delete
// key, and turns drags and drops into moves, copies and removals. Requests
// for a new layout are coalesced into one reset on the main run loop; while
// no view list is connected no views are made and no reset is scheduled.
//
// While entries of one list are being copied, and while copied entries are
// being added to a list, the lists and positions involved are known
// process-wide (the copying and adding scopes), so that references between
// the entries can be carried over to the pasted copies.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Support/DragSupport/VQDraggableEntry.h"
#include "shared/Support/DragSupport/VQDragViewDelegate.h"
#include "shared/Support/DragSupport/VQRubberBandSelection.h"
#include "shared/Support/ViewList/VQViewList.h"

namespace platform {
class UndoManager;
}

// A run of list positions (location, length).
using VQListRange = VQIndexRange;

class VQDraggableViewsController : public VQViewListDelegate,
                                   public VQDragViewDelegate,
                                   public VQRubberBandDelegate {
public:
    static constexpr int64_t kNotFound = std::numeric_limits<int64_t>::max();
    // The pasteboard type of a drag that may be dropped on the trash.
    static constexpr const char* kCanTrashType = "VQCanTrash";

    // A side bar beside an open group: the view its start made (none when it
    // made none) and the group's start and end.
    struct SideBar {
        std::shared_ptr<platform::View> view;
        VQEntryPtr top, bottom;
    };

    VQDraggableViewsController();
    ~VQDraggableViewsController() override;
    VQDraggableViewsController(const VQDraggableViewsController&) = delete;
    VQDraggableViewsController& operator=(const VQDraggableViewsController&) = delete;

    // None for no delegate.
    static std::unique_ptr<VQDraggableViewsController> initWithDelegate(VQDraggableViewsControllerDelegate* delegate);

    // ---- creating and connecting ----
    // With none: pending resets cancelled, own undo records removed, delegate cleared.
    void setDelegate(VQDraggableViewsControllerDelegate* delegate);
    VQDraggableViewsControllerDelegate* delegate() const { return delegate_; }
    const std::vector<VQEntryPtr>& controllers() const { return controllers_; }
    const std::vector<VQEntryPtr>& selectedControllers() const { return selectedControllers_; }
    int64_t numberOfControllers() const { return static_cast<int64_t>(controllers_.size()); }
    int64_t indexOfController(const VQDraggableEntry* entry) const;
    int64_t howManySelected() const { return static_cast<int64_t>(selectedControllers_.size()); }
    VQEntryPtr controllerAtIndex(int64_t index) const;  // "Out of bounds" outside
    void selectEntry(const VQEntryPtr& entry);
    void deselectEntry(const VQDraggableEntry* entry);
    // Each selected entry's view loses its mark and the entry its own selection.
    void deselectAll() override;
    double indentation() const { return indentEachCollapserBy_; }
    void setIndentation(double points) { indentEachCollapserBy_ = points; }
    void removeAllConnections();
    platform::UndoManager* undoManager() const;
    int32_t howManyUndosRecorded() const { return howManyUndosRecorded_; }
    void userActionStarted();
    void userActionEnded();
    void presentExceptionMessage(const std::exception& exception, const std::string& message) override;

    // ---- the view list ----
    // A view that is not a view list is refused.
    void setViewList(const std::shared_ptr<platform::View>& view);
    void connectViewList(const std::shared_ptr<VQViewList>& list);
    // The entries drop their views, the view list its rows; it is let go.
    void disconnectViewList();
    void removeViews();
    // Performs a scheduled reset first.
    VQViewList* viewList();
    VQViewList* viewListWithoutUpdate() const { return viewList_.get(); }
    bool viewListDefined() const { return viewList_ != nullptr; }
    void setAcceptableDraggedTypes(const std::vector<std::string>& types);
    void setHowManyLinesToFix(int32_t count);
    int32_t howManyLinesToFix() const { return howManyLinesToFix_; }
    const std::vector<SideBar>& groupSideViews() const { return groupSideViews_; }

    // ---- views of entries and the layout ----
    // The entry's view, made when needed.
    std::shared_ptr<platform::View> viewForItem(const VQEntryPtr& entry);
    std::shared_ptr<platform::View> viewForItemIfItExists(const VQEntryPtr& entry);
    // Schedules one layout on the run loop (nothing without a view list).
    void resetViews();
    // Runs a scheduled layout at once.
    void forceViewReset();
    bool resetViewsPending() const { return resetViewsPending_; }
    void performResetView();
    void sizeChangedForViewListFromTo(VQViewList& list, platform::GraphicsSize from, platform::GraphicsSize to) override;
    void compressViewSelection();
    // The name fields' key-view loop follows the list.
    void setTabbing();
    void resetTabs();
    void performResetTabs();
    bool resetTabPending() const { return resetTabPending_; }

    // ---- keyboard focus ----
    VQEntryPtr controllerWithFirstResponderInside() const;
    void aboutToRemoveController(const VQEntryPtr& entry);
    void removeFocusFromControllers(const std::vector<VQEntryPtr>& entries);
    // The entry shown by the view; none without a view list.
    VQEntryPtr controllerForView(const platform::View* view) const;
    VQEntryPtr controllerWithView(const platform::View* view) const;

    // ---- selection by the user ----
    void userSelectedDragViewWithEvent(VQDragView& view, const platform::Event& event) override;
    void userDeselectedDragViewWithEvent(VQDragView& view, const platform::Event& event) override;
    void clickedInBackgroundWithEvent(VQViewList& list, const platform::Event& event) override;
    bool answersRubberBandNotices() const override { return true; }
    void selectedWithRubberband(platform::View& view) override;
    void deselectedWithRubberband(platform::View& view) override;
    void selectAllControllers() override;
    void selectionInside(const VQEntryPtr& entry);
    void selectControllerMakeFirstResponderScroll(const VQEntryPtr& entry, bool makeFirstResponder, bool scroll);
    void deselectController(const VQEntryPtr& entry) {}
    std::vector<VQEntryPtr> selectedControllersListOrder() const;
    std::vector<VQEntryPtr> selectedVisibleControllersListOrder() const;
    std::set<int64_t> indexOfSelectedControllers() const;
    std::vector<VQEntryPtr> visibleControllers() const;
    bool someSelectedControllerRespondsTo(VQEntryOperation operation) const;
    std::vector<VQEntryPtr> selectedControllersThatRespondTo(VQEntryOperation operation) const;
    VQEntryPtr currentControllerFromUsersPOV() const;
    int64_t suggestedInputLocation() const;
    bool wantsToInterceptMouseDown(VQViewList& list) override;
    void hitSpaceBar(VQViewList& list) override;
    // The clock the rubber band times its scrolling with; the real one unless set.
    void setRubberBandClock(VQRubberBandSelection::ClockFunction clock) { rubberBandClock_ = std::move(clock); }

    // ---- keys and deletion ----
    void keyDownInViewWithEvent(platform::View* view, const platform::Event& event) override;
    void deleteSelectedEntries() override;
    // The text as a floating alert at the first entry's view that is in sight.
    void displayErrorMessageForControllers(const std::string& text, const std::vector<VQEntryPtr>& entries);

    // ---- dragging (sent by the drag views) ----
    std::optional<std::vector<std::string>> whatTypesToDragForDragViewError(VQDragView& view,
                                                                            std::string& message) override;
    std::optional<std::vector<std::string>> whatTypesToDragForDragView(VQDragView& view);
    void startingADragWithDragView(VQDragView* view) override;
    std::shared_ptr<platform::BitmapImage> getDragImageForDragViewHotSpot(VQDragView& view,
                                                                         platform::GraphicsPoint& hotSpot) override;
    void stoppedADragWithDragView(VQDragView& view) override;
    void removeDragView(VQDragView& view) override;
    void duplicateDragView(VQDragView& view) override {}
    bool canRemoveDragView(VQDragView& view) override { return true; }
    bool canDuplicateDragView(VQDragView& view) override { return false; }
    bool answersDragViewOperation(VQDragViewDelegateOperation operation) const override;

    // ---- dropping (sent by the view list) ----
    bool answersViewListOperation(VQViewListOperation operation) const override { return true; }
    bool viewListAcceptDrag(VQViewList& list, platform::DraggingInfo& info) override;
    bool viewListAllowCopy(VQViewList& list, platform::DraggingInfo& info) override;
    void draggingEnteredViewList(platform::DraggingInfo& info) override;
    int64_t viewListModifyDrag(VQViewList& list, int64_t position) override;
    // A drag of one of the list's own views: a move of the dragged entries.
    void moveView(const platform::Notification& notice) override;
    // Any other drop: copies of another list's entries, or what the owner
    // makes from a drop of files or data.
    void addView(const platform::Notification& notice) override;

    // ---- groups ----
    int32_t depthOfController(const VQDraggableEntry* entry) const;
    VQEntryPtr groupForController(const VQDraggableEntry* entry) const;
    VQListRange rangeOfGroupForController(const VQDraggableEntry* start) const;
    std::vector<VQEntryPtr> contiguousControllersBasedOn(const std::vector<VQEntryPtr>& entries) const;
    static bool danglingOpenCollapser(const std::vector<VQEntryPtr>& entries);
    std::vector<VQEntryPtr> entriesInACollapser(const VQDraggableEntry* start) const;
    std::vector<VQEntryPtr> entriesInsideACollapser(const VQDraggableEntry* start) const;
    std::optional<std::vector<VQEntryPtr>> entriesThatAreDraggedWith(const VQEntryPtr& entry,
                                                                     bool expandGroups = true) const;
    std::optional<std::vector<VQEntryPtr>> selectedControllersInIncreasingOrderWith(const VQEntryPtr& entry,
                                                                                    bool expandGroups = true) const;
    std::optional<std::vector<VQEntryPtr>> selectedControllersInIncreasingOrder() const {
        return selectedControllersInIncreasingOrderWith(nullptr);
    }
    // The number of entries shown: members of closed groups are not.
    int64_t numberOfShownViews() const;
    int64_t fromViewNumberToListNumber(int64_t viewNumber) const;
    void setOpenCollapserForToStateRecursively(const VQEntryPtr& start, bool state, bool recursively = true);
    void makeSureEntryIsVisible(const VQEntryPtr& entry);

    // ---- adding ----
    void addControllerToEnd(const VQEntryPtr& entry);
    void addControllersToEnd(const std::vector<VQEntryPtr>& entries);
    void insertControllerIntoPositionRecordUndo(const VQEntryPtr& entry, int64_t position, bool recordUndo);
    void addControllerAfterSelection(const VQEntryPtr& entry);
    void addEntryNumbersProperties(const std::vector<int64_t>& positions,
                                   const std::vector<VQEntryDescription>& descriptions);
    void addEntryNumbersWithProperty(const VQListUndoArgument& argument);

    // ---- removing ----
    bool removeControllerRecordUndo(const VQEntryPtr& entry, bool recordUndo);
    bool removeControllersRecordUndo(const std::vector<VQEntryPtr>& entries, bool recordUndo);
    void removeEntry(const VQEntryPtr& entry);
    void removeEntryNumbers(const std::vector<int64_t>& positions);
    void removeAllControllers();
    // For an owner that keeps the list itself: the entries become these, in
    // this order, without undo records or notices; entries that leave lose
    // their selection, and the views are laid out again.
    void showEntriesKeptByOwner(std::vector<VQEntryPtr> entries);

    // ---- replacing and moving ----
    void replaceControllerAtPositionRecordUndo(const VQEntryPtr& entry, int64_t position, bool recordUndo);
    void replaceControllerFromDictionary(const VQListUndoArgument& argument);
    bool moveEntryOldPlaceNewPlace(std::optional<int64_t> oldPlace, std::optional<int64_t> newPlace);
    void moveFromTo(int64_t from, int64_t to);
    void moveFromToDictionary(const VQListUndoArgument& argument);
    bool reorderVariables(const std::vector<int64_t>& order);
    void reorderInverse(const std::vector<int64_t>& order, const std::vector<int64_t>& inverse);
    void reorderWithInverse(const VQListUndoArgument& argument);
    void moveControllersMoveTo(const std::vector<VQEntryPtr>& entries, int64_t target);

    // ---- saving and restoring ----
    std::vector<VQEntryDescription> propertyList(const platform::PropertyList& argument);
    void fillFromPropertyList(const std::vector<VQEntryDescription>& items);
    void fillFromPropertyListArgument(const std::vector<VQEntryDescription>& items,
                                      const std::optional<platform::PropertyList>& argument);
    // A property-list array of plain entry descriptions; anything else is a report.
    void fillFromPropertyList(const platform::PropertyList& array);
    void setPropertyListRecordUndo(const std::vector<VQEntryDescription>& items);

    // ---- commands in dictionary form ----
    bool performQXAction(const platform::PropertyList& command,
                         const std::vector<VQEntryDescription>& descriptions = {});

    // An undo record's action performed with its argument (what undoing a
    // record kept by the delegate sends back). False for an unknown action.
    bool performListAction(const std::string& action, const VQListUndoArgument& argument);

    // Tests only: the once-per-run nesting message can be given again.
    static void resetForTesting();

    // ---- the copy and paste state (main thread only) ----
    // The list whose entries are being copied now, or none, and their positions.
    static VQDraggableViewsController* copyingEntriesFrom();
    static const std::set<int64_t>& copyingEntriesFromLocations();
    // The list into which entries are being pasted now, or none, and the
    // positions at which they are inserted.
    static VQDraggableViewsController* addingEntriesTo();
    static const std::set<int64_t>& addingEntriesToLocations();

    // Entries of `from` at `locations` are being copied while this lives.
    class CopyingScope {
    public:
        CopyingScope(VQDraggableViewsController& from, std::set<int64_t> locations);
        ~CopyingScope();
        CopyingScope(const CopyingScope&) = delete;
        CopyingScope& operator=(const CopyingScope&) = delete;

    private:
        VQDraggableViewsController* previous_;
        std::set<int64_t> previousLocations_;
    };
    // Entries are being added to `to` at `locations` while this lives.
    class AddingScope {
    public:
        AddingScope(VQDraggableViewsController& to, std::set<int64_t> locations);
        ~AddingScope();
        AddingScope(const AddingScope&) = delete;
        AddingScope& operator=(const AddingScope&) = delete;

    private:
        VQDraggableViewsController* previous_;
        std::set<int64_t> previousLocations_;
    };

private:
    bool answers(VQListDelegateOperation op) const {
        return delegate_ && delegate_->answersListOperation(op);
    }
    bool allowChange() const;
    void addUndoRecord(const std::string& action, VQListUndoArgument argument);
    void notifyAdded(const std::vector<VQEntryPtr>& entries, bool created);
    void notifyMoved(const std::vector<int32_t>& from, const std::vector<int32_t>& to);
    void eraseFromSelection(const VQDraggableEntry* entry);
    void eraseFromList(const VQDraggableEntry* entry);
    VQEntryDescription descriptionOf(const VQEntryPtr& entry, const platform::PropertyList& argument);
    VQEntryPtr makeEntry(const VQEntryDescription& description);
    void appendFollowingNesting(const VQEntryPtr& entry, int64_t& open);
    void closeOpenGroups(int64_t open);
    int64_t matchingEndFrom(int64_t start) const;
    static bool hasContainingView(const VQEntryPtr& entry);
    void detachAll();
    // ---- the view side ----
    void cancelScheduledResets();
    std::shared_ptr<platform::View> existingViewOf(const VQEntryPtr& entry) const;
    std::shared_ptr<platform::Window> listWindow() const;
    void takeViewList(const std::shared_ptr<VQViewList>& list);
    void releaseViewList(bool removeRows = false);
    void placeSideBars(const std::vector<std::pair<VQEntryPtr, VQEntryPtr>>& noted);
    void markSelected(const VQEntryPtr& entry, bool selected);
    bool canSelect(const VQEntryPtr& entry);
    void nameUndoStep(const std::string& name);
    void removeOnUsersBehalf(const std::vector<VQEntryPtr>& entries);
    void arrowOpenOrClose(bool open, bool recursively);
    void arrowUpOrDown(bool up, bool extend);
    bool groupEndMayMove(int64_t end, int64_t target, platform::View* dragged);
    bool insertDropped(const VQEntryPtr& entry, int64_t& position, bool recordUndo);

    VQDraggableViewsControllerDelegate* delegate_ = nullptr;
    std::vector<VQEntryPtr> controllers_;
    std::vector<VQEntryPtr> selectedControllers_;
    double indentEachCollapserBy_ = 10.0;
    int32_t howManyLinesToFix_ = 0;
    bool resetViewsPending_ = false;
    bool resetTabPending_ = false;
    int32_t howManyUndosRecorded_ = 0;
    std::shared_ptr<VQViewList> viewList_;
    std::vector<SideBar> groupSideViews_;
    std::optional<std::vector<std::string>> draggableTypes_;
    VQRubberBandSelection::ClockFunction rubberBandClock_;
};
