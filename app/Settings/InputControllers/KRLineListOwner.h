#pragma once
// The owner of a short list of lines inside one setting: the rules of a
// colour or marker scheme, the intervals of a colour ramp or of an interval
// mapping table, the bands of a discrete colour map. The lines sit in a
// draggable list whose delegate the owner is; this base keeps the list and
// does with it what every such owner does:
//   - each line is linked to its owner (the line's parent, and a supplier of
//     the owner) and has the owner's document;
//   - the row of lines follows the list, the minus buttons off while one
//     line is left;
//   - the lines are saved as an array of their property lists and restored
//     from one;
//   - the list's changes are answered: a line put back by undo gets its
//     document and links again, new lines their connections; every change
//     drops what the owner derived from its lines and is announced;
//   - a line's own undo steps are kept by the owner, addressed by the line's
//     place, and the list's user actions are one undo stream each;
//   - a selection started among the lines clears the document's other
//     selections, and one started elsewhere in the document clears the lines'.
// The owner says what node it is, makes its lines and announces its changes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRListLine.h"
#include "app/Foundation/Utilities/Dependency/KRSelectionFollower.h"
#include "platform/PropertyList/PropertyList.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/DragSupport/VQTypedEntries.h"

class KRDependencyBase;
class KRDocumentLink;
class KRInputOwner;

class KRLineListOwner : public VQDraggableViewsControllerDelegate {
public:
    using LinePtr = std::shared_ptr<KRListLine>;

    KRLineListOwner();
    ~KRLineListOwner() override;
    KRLineListOwner(const KRLineListOwner&) = delete;
    KRLineListOwner& operator=(const KRLineListOwner&) = delete;

    // The owner as a node of the dependency graph, and as the owner its
    // lines' inputs ask (it is both).
    virtual KRDependencyBase& listNode() = 0;
    virtual const KRDependencyBase& listNode() const = 0;
    virtual KRInputOwner& listInputOwner() = 0;

    // ---- the lines ----
    VQDraggableViewsController& lineList() const { return *lineList_; }
    int64_t numberOfLines() const { return lineList_ ? lineList_->numberOfControllers() : 0; }
    // The line's place in the list, -1 when it is not in it.
    int64_t indexOfListLine(const VQDraggableEntry* line) const { return VQIndexOfEntry(lineList_.get(), line); }
    void moveLineFrom(int32_t from, int32_t to);

    // ---- the row of lines (its model) ----
    int64_t howManyLinesInView() const { return howManyLinesInView_; }
    // The row's line count follows the list; minus buttons off at one line.
    virtual void adjustView();
    // A new view shows no rows yet: the next adjustView counts them all.
    void resetLinesInView() { howManyLinesInView_ = 0; }

    // ---- changes ----
    // Drops what the owner derived from its lines (nothing by default).
    virtual void clearCache() {}
    // Tells the owner's clients that it changed.
    virtual void announceChange() = 0;

    // ---- a line's own undo steps ----
    // Kept as {"Which Line", "Data", "Selector"} on the owner's undo manager;
    // nothing for a line that is not the owner's.
    void recordUndoForLine(KRListLine& line, const std::string& operation, const platform::PropertyList& data);
    // Performs the step's operation on the line it names.
    void undoInsideLine(const platform::PropertyList& record);

    // ---- the line list's delegate ----
    bool answersListOperation(VQListDelegateOperation operation) const override;
    std::string delegateClassName() const override;
    VQEntryPtr controllerForPropertyList(VQDraggableViewsController& controller,
                                         const VQEntryDescription& description) override;
    void removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController& controller) override;
    void entriesWereAddedToViewControllerControllerCreated(const std::vector<VQEntryPtr>& entries,
                                                           VQDraggableViewsController& controller,
                                                           bool created) override;
    void entriesWereRemovedFromViewController(VQDraggableViewsController& controller) override;
    void entriesMoved(VQDraggableViewsController& controller) override;
    void addedEntryToController(const VQEntryPtr& entry, VQDraggableViewsController& controller) override;
    // Never the last line.
    bool canRemoveEntriesFromController(const std::vector<VQEntryPtr>& entries,
                                        VQDraggableViewsController& controller) override;
    // The list's step on the owner's undo manager.
    void undoForDragControllerActionArgument(VQDraggableViewsController& controller, const std::string& action,
                                             const VQListUndoArgument& argument) override;
    void userActionStartedForDragController(VQDraggableViewsController& controller) override;
    void userActionEndedForDragController(VQDraggableViewsController& controller) override;
    // The document's other selections let go.
    void startingASelect(VQDraggableViewsController& controller) override;
    void selectionInside(VQDraggableViewsController& controller) override;

protected:
    // A new line with the defaults, its owner and document set.
    virtual LinePtr newLine() = 0;
    // Names the undo step being recorded.
    virtual void nameUndoAction(const std::string& name) = 0;
    // The number of rows shown changed (the minus buttons are set next).
    virtual void lineCountChanged(int64_t before, int64_t count) {}
    // The lines changed in number or order.
    virtual void linesRearranged() {}
    // The line a step of undoInsideLine names by its place, and the place it
    // is named by (none for a line not in the list).
    virtual LinePtr lineForUndo(int64_t index) const;
    virtual std::optional<int64_t> placeForUndo(const KRListLine& line) const;
    // Called once a removal was accepted, before it is done.
    virtual void lineWillBeRemoved(KRListLine& line) {}

    template <class T>
    std::vector<std::shared_ptr<T>> linesOfType() const {
        return VQEntriesOfType<T>(lineList_.get());
    }
    template <class T>
    std::shared_ptr<T> lineOfTypeAt(int64_t index) const {
        return VQEntryOfTypeAt<T>(lineList_.get(), index);
    }
    bool hasLineList() const { return lineList_ != nullptr; }

    // The list, with this owner as its delegate.
    void makeLineList();
    // A new list's first line: connected, its minus button off; counted in
    // the row when the row shows it already.
    LinePtr addFirstLine(bool shownInRow);
    // The line becomes the owner's: its parent, and a supplier of the owner.
    void connectLine(KRListLine& line);
    // Every line gets the document (and, with one, its links again); the
    // lines' selection follows the document's (followSelectionsOf).
    void setLinesDocument(KRDocumentLink* document);
    void followSelectionsOf(KRDocumentLink* document) { selection_.follow(document); }
    void establishLinesConnections();
    // The position after a line: 1 for none or a line not in the list.
    int64_t positionAfter(const VQDraggableEntry* line) const;
    // A new line at the position, with undo; the row adjusted and the change announced.
    LinePtr insertNewLine(int64_t position);
    // For filling the lines from a list of entries, with undo: the line at
    // the place, a new one put there when the list is shorter; and the lines
    // beyond the first `count` removed.
    LinePtr lineForEntry(int64_t index);
    void keepLines(int64_t count);
    // The line removed with undo, as one named step; refused (with a beep,
    // and a bare report when asked) for the only line.
    bool removeListLine(const LinePtr& line, const std::string& actionName, bool reportRefusal);

    // ---- saving ----
    // The lines' property lists, in order.
    platform::PropertyList linesPropertyList(const platform::PropertyList& context);
    // The lines made again from an array (anything else leaves them); the
    // row adjusted and the cache dropped.
    void restoreLines(const platform::PropertyList* array);

private:
    std::unique_ptr<VQDraggableViewsController> lineList_;
    int64_t howManyLinesInView_ = 0;
    KRSelectionFollower selection_{this, [this] {
        if (lineList_) lineList_->deselectAll();
    }};
};
