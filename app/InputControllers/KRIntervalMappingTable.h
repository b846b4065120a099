#pragma once
// The setting that turns numbers into categories: an ordered list of lines,
// each an interval with its own end type and a text, and one missing-value
// text for the numbers that lie in no interval. Applied to a number column
// it gives, per row, the index of a text in a sorted list of texts, or -1
// for no text. The user orders the lines; they are never sorted.
//
// What the mapping needs is cached; the cache is marked out of date by every
// change of a line, of the missing value or of the list, and rebuilt only
// when an owner asks (serialNumber, applyToColumn). Each rebuild raises the
// serial number by one, which is how owners notice a change.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/InputControllers/KRInputController.h"
#include "app/InputControllers/KRIntervalMappingTableSingleLine.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"

class KRColumnLink;
class KRTextInputController;
class VQIntArrayContainer;

// The result of mapping a column: per row an index into the used texts, -1 for none.
struct KRIntervalMapping {
    std::shared_ptr<VQIntArrayContainer> indices;  // "Indices"
    std::vector<std::string> uniqueStrings;        // "Unique Strings"
};

class KRIntervalMappingTable : public KRInputController, public VQDraggableViewsControllerDelegate {
public:
    using Ptr = std::shared_ptr<KRIntervalMappingTable>;
    using Lines = std::vector<KRIntervalMappingTableSingleLine::Ptr>;
    static constexpr double kLineHeight = 24;

    // initForCommandLine: empty missing value, no lines yet, serial number 1.
    KRIntervalMappingTable();
    ~KRIntervalMappingTable() override;
    std::string className() const override { return "KRIntervalMappingTable"; }
    // Connects the missing value and makes the first line.
    void finishConnections() override;
    void setDocument(KRDocumentLink* document) override;
    void establishDependencyConnections() override;

    // ---- lines ----
    Lines allLines() const;
    int64_t numberOfLines() const { return dragController_ ? dragController_->numberOfControllers() : 0; }
    int64_t indexOfLine(const KRIntervalMappingTableSingleLine* line) const;
    VQDraggableViewsController& lineList() const { return *dragController_; }
    KRTextInputController& missingValue() const { return *missingValue_; }
    // A default line after the given one (at position 1 for none), with undo.
    KRIntervalMappingTableSingleLine::Ptr addLineAfter(const KRIntervalMappingTableSingleLine* line);
    // Refused with a beep for the only line.
    bool removeLine(const KRIntervalMappingTableSingleLine::Ptr& line);
    void moveLineFrom(int32_t from, int32_t to);
    bool isLastController(const KRIntervalMappingTableSingleLine* line) const;

    // ---- the mapping ----
    int64_t serialNumber();
    void bringCacheUpToDate();
    void clearCache() { cacheUpToDate_ = false; }
    // None (with a report) when the cache has no intervals.
    std::optional<KRIntervalMapping> applyToColumn(KRColumnLink& column);
    // The cached texts ("Unique Strings") of the lines that take part and the missing value.
    const std::vector<std::string>& cachedStrings();

    // ---- the view (its model) ----
    int64_t howManyLinesInView() const { return howManyLinesInView_; }
    // Whether a list view is attached (moveUIFrom gives one, disconnectUI drops it).
    bool hasViewList() const { return hasViewList_; }
    void adjustView();
    void updateSliderVisibility();
    void forceViewReset();
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void deselectEverythingExcept(const void* object);

    // ---- property lists ----
    PropertyList propertyList(const PropertyList& context) override;
    void setFromPropertyList(const PropertyList& value) override;

    // ---- changes and undo ----
    void entryChanged(KRDependencyBase* supplier) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    // "Intervals" for the line list, "Line %d" for a line.
    std::string nameForTarget(const KRDependencyBase& object) const override;
    KRInputController* targetForName(const std::optional<std::string>& name) const override;
    // Performs a list undo record {"Selector", "Argument"} on the line list.
    void sendToController(const PropertyList& record);
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const PropertyList& argument) override;

    // ---- the line list's delegate ----
    bool answersListOperation(VQListDelegateOperation operation) const override;
    std::string delegateClassName() const override { return className(); }
    VQEntryPtr controllerForPropertyList(VQDraggableViewsController& controller,
                                         const VQEntryDescription& description) override;
    void removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController& controller) override;
    bool canRemoveEntriesFromController(const std::vector<VQEntryPtr>& entries,
                                        VQDraggableViewsController& controller) override;
    void entriesWereRemovedFromViewController(VQDraggableViewsController& controller) override;
    void entriesWereAddedToViewControllerCreated(const std::vector<VQEntryPtr>& entries,
                                                 VQDraggableViewsController& controller, bool created) override;
    void entriesMoved(VQDraggableViewsController& controller) override;
    void addedEntryToController(const VQEntryPtr& entry, VQDraggableViewsController& controller) override;
    void undoForDragControllerActionArgument(VQDraggableViewsController& controller, const std::string& action,
                                             const VQListUndoArgument& argument) override;
    void userActionStartedForDragController(VQDraggableViewsController& controller) override;
    void userActionEndedForDragController(VQDraggableViewsController& controller) override;

private:
    struct Cache {
        std::vector<double> starts, ends;
        std::vector<int8_t> types;
        std::vector<std::string> uniqueStrings;
        std::vector<int32_t> indexInString;
        int32_t missingIndex = -1;
    };
    KRIntervalMappingTableSingleLine::Ptr lineAt(int64_t index) const;
    void connectLine(const KRIntervalMappingTableSingleLine::Ptr& line);
    void announceChange();
    void listChanged();

    std::shared_ptr<KRTextInputController> missingValue_;
    std::unique_ptr<VQDraggableViewsController> dragController_;
    int64_t howManyLinesInView_ = 0;
    bool hasViewList_ = false;
    bool cacheUpToDate_ = false;
    int64_t serialNumber_ = 1;
    std::optional<Cache> cache_;
    bool connectionsFinished_ = false;
};
