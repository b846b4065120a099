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

#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Settings/InputControllers/KRIntervalMappingTableSingleLine.h"
#include "app/Settings/InputControllers/KRLineListOwner.h"

class KRColumnLink;
class KRTextInputController;
class VQIntArrayContainer;
class VQViewList;

// The result of mapping a column: per row an index into the used texts, -1 for none.
struct KRIntervalMapping {
    std::shared_ptr<VQIntArrayContainer> indices;  // "Indices"
    std::vector<std::string> uniqueStrings;        // "Unique Strings"
};

class KRIntervalMappingTable : public KRInputController, public KRLineListOwner {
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
    Lines allLines() const { return linesOfType<KRIntervalMappingTableSingleLine>(); }
    int64_t indexOfLine(const KRIntervalMappingTableSingleLine* line) const { return indexOfListLine(line); }
    KRTextInputController& missingValue() const { return *missingValue_; }
    // A default line after the given one (at position 1 for none), with undo.
    KRIntervalMappingTableSingleLine::Ptr addLineAfter(const KRIntervalMappingTableSingleLine* line);
    // Refused with a beep for the only line.
    bool removeLine(const KRIntervalMappingTableSingleLine::Ptr& line);
    bool isLastController(const KRIntervalMappingTableSingleLine* line) const;

    // ---- the mapping ----
    int64_t serialNumber();
    void bringCacheUpToDate();
    using KRDocumentListener::clearCache;
    void clearCache() override { cacheUpToDate_ = false; }
    // None (with a report) when the cache has no intervals.
    std::optional<KRIntervalMapping> applyToColumn(KRColumnLink& column);
    // The cached texts ("Unique Strings") of the lines that take part and the missing value.
    const std::vector<std::string>& cachedStrings();
    // The lines the mapping leaves out (their range is no interval), one
    // text each ("Line 2: \"5,1\" is no interval": start above end, or not two numbers), for the user
    // to read beside the lines.
    std::vector<std::string> lineProblems() const;

    // ---- the view (its model) ----
    // The list view of the lines: a template table's outlet, taken over by
    // moveUIFrom (which makes it take only dragged lines) and let go by disconnectUI.
    void setViewList(std::shared_ptr<VQViewList> list) { viewList_ = std::move(list); }
    const std::shared_ptr<VQViewList>& viewList() const { return viewList_; }
    bool hasViewList() const { return viewList_ != nullptr; }
    void updateSliderVisibility();
    void forceViewReset();
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;

    // ---- property lists ----
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;

    // ---- changes and undo ----
    void entryChanged(KRDependencyBase* supplier) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    // "Intervals" for the line list, "Line %d" for a line.
    std::string nameForTarget(const KRDependencyBase& object) const override;
    KRInputController* targetForName(const std::optional<std::string>& name) const override;
    // Performs a list undo record {"Selector", "Argument"} on the line list.
    void sendToController(const platform::PropertyList& record);
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // ---- the line list's delegate ----
    void removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController& controller) override;
    // The list's step goes to the table's owner, named "Intervals".
    void undoForDragControllerActionArgument(VQDraggableViewsController& controller, const std::string& action,
                                             const VQListUndoArgument& argument) override;

    KRDependencyBase& listNode() override { return *this; }
    const KRDependencyBase& listNode() const override { return *this; }
    KRInputOwner& listInputOwner() override { return *this; }
    void announceChange() override;

protected:
    LinePtr newLine() override;
    void nameUndoAction(const std::string& name) override;
    // With a view, the owner's view grows with the lines.
    void lineCountChanged(int64_t before, int64_t count) override;
    void linesRearranged() override;
    // What is being typed into the line is kept first.
    void lineWillBeRemoved(KRListLine& line) override { line.lineNode().commitEditing(); }

private:
    struct Cache {
        std::vector<double> starts, ends;
        std::vector<int8_t> types;
        std::vector<std::string> uniqueStrings;
        std::vector<int32_t> indexInString;
        int32_t missingIndex = -1;
    };
    KRIntervalMappingTableSingleLine::Ptr lineAt(int64_t index) const {
        return lineOfTypeAt<KRIntervalMappingTableSingleLine>(index);
    }

    std::shared_ptr<KRTextInputController> missingValue_;
    std::shared_ptr<VQViewList> viewList_;
    bool cacheUpToDate_ = false;
    int64_t serialNumber_ = 1;
    std::optional<Cache> cache_;
    bool connectionsFinished_ = false;
};
