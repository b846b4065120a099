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
// This is the model of the list; the views that show it are not built here,
// so a scheduled view reset only marks itself pending.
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

namespace platform {
class UndoManager;
}

struct VQListRange {
    int64_t location = 0;
    int64_t length = 0;
    bool operator==(const VQListRange&) const = default;
};

class VQDraggableViewsController {
public:
    static constexpr int64_t kNotFound = std::numeric_limits<int64_t>::max();

    VQDraggableViewsController();
    ~VQDraggableViewsController();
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
    void deselectAll();
    double indentation() const { return indentEachCollapserBy_; }
    void setIndentation(double points) { indentEachCollapserBy_ = points; }
    void removeAllConnections();
    platform::UndoManager* undoManager() const;
    int32_t howManyUndosRecorded() const { return howManyUndosRecorded_; }
    void userActionStarted();
    void userActionEnded();
    void presentExceptionMessage(const std::exception& exception, const std::string& message);

    // ---- views (the model of them) ----
    void resetViews() { resetViewsPending_ = true; }
    void forceViewReset() { resetViewsPending_ = false; }
    bool resetViewsPending() const { return resetViewsPending_; }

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

    VQDraggableViewsControllerDelegate* delegate_ = nullptr;
    std::vector<VQEntryPtr> controllers_;
    std::vector<VQEntryPtr> selectedControllers_;
    double indentEachCollapserBy_ = 10.0;
    int32_t howManyLinesToFix_ = 0;
    bool resetViewsPending_ = false;
    int32_t howManyUndosRecorded_ = 0;
};
