#pragma once
// A discrete colour map: a document variable of type "Color Map - Discrete"
// that splits the number line into bands with one colour each. The first
// line gives the colour of the lowest band; every further line (an entry)
// gives a separating value, the colour of the band above it and a title.
// It provides a discrete-colours ramp, rebuilt after any change, and
// proposes sets of separating values for a value range.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/InputControllers/KRInputOwner.h"
#include "app/Utilities/Dependency/KRDependencyBase.h"
#include "app/Variables/Schemes/KRColorRamp.h"
#include "app/Variables/KRVariable.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"

class KRColorMapDiscrete;
class KRNumberInputController;
class KRTokenInputController;

// The colour maps as a kind: the base answers no ramp (after a bare report).
class KRColorMap : public KRVariable {
public:
    std::string className() const override { return "KRColorMap"; }
    virtual KRColorRamp::Ptr colorRamp();
};

class KRColorMapDiscreteSingleLine : public KRDependencyBase, public KRInputOwner, public VQDraggableEntry {
public:
    using Ptr = std::shared_ptr<KRColorMapDiscreteSingleLine>;
    static constexpr const char* kDragType = "KRColorMapDiscreteLine";

    // Title "", value "1", red; the first line is made without a value.
    static Ptr createNewFor(KRColorMapDiscrete* map, bool withValue = true);
    explicit KRColorMapDiscreteSingleLine(bool withValue);
    ~KRColorMapDiscreteSingleLine() override;
    std::string className() const override { return "KRColorMapDiscreteSingleLine"; }
    std::string entryClassName() const override { return className(); }

    void setParent(KRColorMapDiscrete* map);
    KRColorMapDiscrete* insideVariable() const { return parent_; }
    void finishConnections();
    void setDocument(KRDocumentLink* document) override;
    KRDocumentLink* document() override;
    void establishDependencyConnections();

    KRTokenInputController& title() const { return *title_; }
    // None for the first line.
    KRNumberInputController* value() const { return value_.get(); }
    std::string titleValue() const;
    const VQColor& colorValue() const { return color_; }
    void setColorRecordUndo(const VQColor& color, bool recordUndo);

    // "Title", "Color" and, for lines with a value, "Value".
    PropertyList propertyList(const PropertyList& context);
    void fillFromPropertyList(const PropertyList& value);
    VQEntryDescription propertyListForList(const PropertyList& argument) override { return propertyList(argument); }
    void fillFromPropertyList(const VQEntryDescription& description) override {
        fillFromPropertyList(description.plist);
    }
    bool answersEntryOperation(VQEntryOperation operation) const override;
    void removeAllConnections() override { KRDependencyBase::removeAllConnections(); }

    bool answers(KROwnerQuestion question) const override;
    void recordUndoFor(KRDependencyBase& target, const std::string& operation, const PropertyList& argument) override;
    void undoForTarget(const PropertyList& record);
    platform::UndoManager* undoManager() override;
    bool hasStartedAnUndoStream() override;
    void startingAnUndoStream() override;
    void endingAnUndoStream() override;
    bool isUndoing() override;
    bool allowInteractiveChange() override;
    // "Value", "Color", "Title"; "" for anything else.
    std::string nameForTarget(const KRDependencyBase& target) const;
    KRDependencyBase* targetForName(const std::string& name) const;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const PropertyList& argument) override;

    // The plus and minus buttons (they do not check the map's lock).
    void addLine();
    void removeLine();

private:
    KRColorMapDiscrete* parent_ = nullptr;
    std::shared_ptr<KRTokenInputController> title_;
    std::shared_ptr<KRNumberInputController> value_;
    VQColor color_ = VQColor::rgb(1, 0, 0);
};

class KRColorMapDiscrete : public KRColorMap, public VQDraggableViewsControllerDelegate {
public:
    using Ptr = std::shared_ptr<KRColorMapDiscrete>;
    using Lines = std::vector<KRColorMapDiscreteSingleLine::Ptr>;
    static constexpr const char* kType = "Color Map - Discrete";

    static Ptr createColorMapDiscreteFor(KRDocumentLink* document);
    static Ptr createFor(KRDocumentLink* document, const PropertyList& propertyList);
    KRColorMapDiscrete() = default;
    ~KRColorMapDiscrete() override;
    std::string className() const override { return "KRColorMapDiscrete"; }
    std::string type() const override { return kType; }
    std::string returnType() const override { return kType; }
    // An empty range that was found.
    VQBoundingRange valueRange() const { return VQBoundingRange{0, 0, true, true}; }

    void finishConnections() override;
    void setDocument(KRDocumentLink* document) override;
    void establishDependencyConnections() override;

    const KRColorMapDiscreteSingleLine::Ptr& firstLine() const { return firstLine_; }
    Lines allLines() const;
    int64_t numberOfLines() const { return dragController_ ? dragController_->numberOfControllers() : 0; }
    int64_t indexOfLine(const KRColorMapDiscreteSingleLine* line) const;
    KRColorMapDiscreteSingleLine::Ptr addLineAfter(const KRColorMapDiscreteSingleLine* line);
    bool removeLine(const KRColorMapDiscreteSingleLine::Ptr& line);
    void moveLineFrom(int32_t from, int32_t to);
    VQDraggableViewsController& lineList() const { return *dragController_; }

    // The ramp of the bands, cached until the next change.
    KRColorRamp::Ptr colorRamp() override;
    std::vector<VQColor> colors() const;
    void clearCache() { cachedResult_.reset(); }

    // Suggestions of separating values for a range; none for a range not
    // found or with an end that is not finite.
    static std::optional<std::vector<PropertyList>> suggestionsBasedOnRange(const VQBoundingRange& range);
    // The suggestion's values and titles go to the entry lines in one undo step.
    void selectMarkerScheme(const PropertyList& suggestion);

    PropertyList propertyList(const PropertyList& context) override;
    void fillFromPropertyList(const PropertyList& value) override;

    void announceChange();
    void entryChanged(KRDependencyBase* supplier) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    // A line's step; the first line is addressed as line -1.
    void recordUndoForLine(KRColorMapDiscreteSingleLine& line, const std::string& operation, const PropertyList& data);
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
    void undoForDragControllerActionArgument(VQDraggableViewsController& controller, const std::string& action,
                                             const VQListUndoArgument& argument) override;
    void userActionStartedForDragController(VQDraggableViewsController& controller) override;
    void userActionEndedForDragController(VQDraggableViewsController& controller) override;

private:
    KRColorMapDiscreteSingleLine::Ptr lineAt(int64_t index) const;
    void connectLine(const KRColorMapDiscreteSingleLine::Ptr& line);

    KRColorMapDiscreteSingleLine::Ptr firstLine_;
    std::unique_ptr<VQDraggableViewsController> dragController_;
    KRColorRamp::Ptr cachedResult_;
    bool connectionsFinished_ = false;
};
