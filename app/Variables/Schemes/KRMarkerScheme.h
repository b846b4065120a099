#pragma once
// A marker scheme: a document variable of type "Marker Scheme" that
// chooses a point marker for every row of a column by rules. Each line
// pairs a condition (a value, a range with open or closed ends, or a text
// pattern) with a marker style and a title; the first line that matches a
// row decides, and a row that no line matches gets none (-1). Matching is
// computed afresh on every call (no cache), with the rules shared with the
// colour scheme.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/InputControllers/KRInputOwner.h"
#include "app/Utilities/Dependency/KRDependencyBase.h"
#include "app/Variables/Schemes/KRColorSchemeMatching.h"
#include "app/Variables/KRVariable.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"

class AmbrelColumn;
class KRMarkerScheme;
class KRMenuInputController;
class KRNumberInputController;
class KRRangeInputController;
class KRTextInputController;
class VQIntArrayContainer;

class KRMarkerSchemeSingleLine : public KRDependencyBase, public KRInputOwner, public VQDraggableEntry {
public:
    using Ptr = std::shared_ptr<KRMarkerSchemeSingleLine>;
    static constexpr const char* kDragType = "KRMarkerSchemeLine";

    // Title "", kind 1, marker 2 (circle), value "1", range "0,1", pattern "*".
    static Ptr createNewFor(KRMarkerScheme* scheme);
    static Ptr createNewCommandLineFor(KRMarkerScheme* scheme) { return createNewFor(scheme); }
    KRMarkerSchemeSingleLine();
    ~KRMarkerSchemeSingleLine() override;
    std::string className() const override { return "KRMarkerSchemeSingleLine"; }
    std::string entryClassName() const override { return className(); }

    void setParent(KRMarkerScheme* scheme);
    KRMarkerScheme* insideVariable() const { return parent_; }
    void finishConnections();
    void setDocument(KRDocumentLink* document) override;
    KRDocumentLink* document() override;
    void establishDependencyConnections();

    KRTextInputController& title() const { return *title_; }
    KRMenuInputController& type() const { return *type_; }
    KRMenuInputController& pointStyle() const { return *pointStyle_; }
    KRNumberInputController& value() const { return *value_; }
    KRRangeInputController& range() const { return *range_; }
    KRTextInputController& match() const { return *match_; }
    std::string titleValue() const;
    int32_t kind() const;
    int32_t markerStyle() const;
    // Any tag outside 1 to 5 is a pattern rule.
    KRSchemeRule rule();

    PropertyList propertyList(const PropertyList& context);
    void fillFromPropertyList(const PropertyList& value);
    VQEntryDescription propertyListForList(const PropertyList& argument) override { return propertyList(argument); }
    void fillFromPropertyList(const VQEntryDescription& description) override {
        fillFromPropertyList(description.plist);
    }
    bool answersEntryOperation(VQEntryOperation operation) const override;
    void removeAllConnections() override { KRDependencyBase::removeAllConnections(); }

    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void entryChanged(KRDependencyBase*) override {}

    bool answers(KROwnerQuestion question) const override;
    void recordUndoFor(KRDependencyBase& target, const std::string& operation, const PropertyList& argument) override;
    void undoForTarget(const PropertyList& record);
    bool hasStartedAnUndoStream() override;
    void startingAnUndoStream() override;
    void endingAnUndoStream() override;
    bool isUndoing() override;
    platform::UndoManager* undoManager() override;
    bool allowInteractiveChange() override;
    // "Title", "Type", "Value", "Range", "Match", "Marker".
    std::string nameForTarget(const KRDependencyBase& target) const;
    KRInputController* targetForName(const std::string& name) const;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const PropertyList& argument) override;

    void addLine();
    void removeLine();
    void disableMinusButton() { minusEnabled_ = false; }
    void enableMinusButton() { minusEnabled_ = true; }
    bool minusButtonEnabled() const { return minusEnabled_; }

private:
    std::vector<KRInputController*> inputs() const;

    KRMarkerScheme* parent_ = nullptr;
    std::shared_ptr<KRTextInputController> title_;
    std::shared_ptr<KRMenuInputController> type_;
    std::shared_ptr<KRMenuInputController> pointStyle_;
    std::shared_ptr<KRNumberInputController> value_;
    std::shared_ptr<KRRangeInputController> range_;
    std::shared_ptr<KRTextInputController> match_;
    bool minusEnabled_ = true;
};

class KRMarkerScheme : public KRVariable, public VQDraggableViewsControllerDelegate {
public:
    using Ptr = std::shared_ptr<KRMarkerScheme>;
    using Lines = std::vector<KRMarkerSchemeSingleLine::Ptr>;
    static constexpr const char* kType = "Marker Scheme";

    static Ptr createMarkerSchemeFor(KRDocumentLink* document);
    static Ptr createFor(KRDocumentLink* document, const PropertyList& propertyList);
    KRMarkerScheme() = default;
    ~KRMarkerScheme() override;
    std::string className() const override { return "KRMarkerScheme"; }
    std::string type() const override { return kType; }
    std::string returnType() const override { return kType; }

    void finishConnections() override;
    void setDocument(KRDocumentLink* document) override;
    void establishDependencyConnections() override;

    Lines allLines() const;
    int64_t numberOfLines() const { return dragController_ ? dragController_->numberOfControllers() : 0; }
    int64_t indexOfLine(const KRMarkerSchemeSingleLine* line) const;
    KRMarkerSchemeSingleLine::Ptr addLineAfter(const KRMarkerSchemeSingleLine* line);
    bool removeLine(const KRMarkerSchemeSingleLine::Ptr& line);
    void moveLineFrom(int32_t from, int32_t to);
    VQDraggableViewsController& lineList() const { return *dragController_; }

    // The marker style of each line, in order.
    std::vector<int32_t> markerList() const;
    // Whether any line's style has a fill (a border); false for no lines.
    bool containsFill() const;
    bool containsBorder() const;
    // One line index per examined row (the listed rows, or rows 0 to
    // maximum - 1); none without a column, an empty container for no rows.
    std::shared_ptr<VQIntArrayContainer> matchMarkerBasedOnWhichRowsMaxNumber(AmbrelColumn* column,
                                                                             const VQIntArrayContainer* rows,
                                                                             int64_t maximum);

    // One group per line that takes points (marker style, title, scalars);
    // on any text column only pattern lines count.
    std::vector<KRSchemePointGroup> splitPointsPointScalarVariableColumn(const VQContainerPointCollection2D& points,
                                                                         const VQDoubleArrayContainer* scalars,
                                                                         AmbrelColumn* column);
    // A suggestion ("Title", "Entries" of {"String", "Tag", "Title"}) applied to the lines in one undo step.
    void applySuggestion(const PropertyList& suggestion);

    PropertyList propertyList(const PropertyList& context) override;
    void fillFromPropertyList(const PropertyList& value) override;

    void announceChange();
    void entryChanged(KRDependencyBase* supplier) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    void recordUndoForLine(KRMarkerSchemeSingleLine& line, const std::string& operation, const PropertyList& data);
    void undoInsideLine(const PropertyList& record);
    bool hasStartedAnUndoStream() override;
    void startingAnUndoStream() override;
    void endingAnUndoStream() override;
    bool isUndoing() override;
    platform::UndoManager* undoManager() override;
    bool allowInteractiveChange() override;

    bool answersListOperation(VQListDelegateOperation operation) const override;
    std::string delegateClassName() const override { return className(); }
    VQEntryPtr controllerForPropertyList(VQDraggableViewsController& controller,
                                         const VQEntryDescription& description) override;
    void removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController& controller) override;
    void entriesWereAddedToViewControllerCreated(const std::vector<VQEntryPtr>& entries,
                                                 VQDraggableViewsController& controller, bool created) override;
    void entriesWereRemovedFromViewController(VQDraggableViewsController& controller) override;
    void entriesMoved(VQDraggableViewsController& controller) override;
    void addedEntryToController(const VQEntryPtr& entry, VQDraggableViewsController& controller) override;
    bool allowChange() override { return !isLocked(); }
    bool canRemoveEntriesFromController(const std::vector<VQEntryPtr>& entries,
                                        VQDraggableViewsController& controller) override;
    void undoForDragControllerActionArgument(VQDraggableViewsController& controller, const std::string& action,
                                             const VQListUndoArgument& argument) override;
    void userActionStartedForDragController(VQDraggableViewsController& controller) override;
    void userActionEndedForDragController(VQDraggableViewsController& controller) override;

    int64_t howManyLinesInView() const { return howManyLinesInView_; }
    void adjustView();

private:
    KRMarkerSchemeSingleLine::Ptr lineAt(int64_t index) const;
    void connectLine(const KRMarkerSchemeSingleLine::Ptr& line);

    std::unique_ptr<VQDraggableViewsController> dragController_;
    int64_t howManyLinesInView_ = 0;
    bool connectionsFinished_ = false;
};
