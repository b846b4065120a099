/*
 * Declares the two halves of a colour ramp: a line, which owns a range input and two colours, and
 * the variable, which owns the list of lines. Control runs both ways between them. The variable
 * reaches its lines through the list controller, and a line reaches undo, the lock, the document
 * and its neighbours through a plain pointer back to the variable. A line is therefore of little
 * use until setParent() has run. A change to a colour or a range has to end in the variable's
 * clearCache(), or the stored ramp goes on showing the old colours.
 */
#pragma once
// A colour-ramp variable: a document variable of type "Color Ramp" that
// defines a ramp by value intervals. Each line has a value range and a
// start and an end colour; the variable adds a linear or logarithmic scale
// and a default colour for values no line covers. From its lines it builds
// one interval ramp and keeps it until something changes. A logarithmic
// variable holds the natural logarithms of its ends and looks values up by
// their logarithms.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/InputControllers/KRInputOwner.h"
#include "app/Utilities/Dependency/KRDependencyBase.h"
#include "app/Variables/Schemes/KRColorByIndex.h"
#include "app/Variables/Schemes/KRColorRamp.h"
#include "app/Variables/Schemes/KRColorSchemePicker.h"
#include "app/Variables/KRVariable.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"

class AmbrelColumn;
class KRColorRampVariable;
class KRMenuInputController;
class KRRangeInputController;
class VQIntArrayContainer;
class VQFloatArrayContainer;

// Plays three parts: a supplier in the dependency graph, so that its changes can be announced; the
// owner of its range input, which turns to it for undo and permission; and an entry in the
// variable's draggable list.
class KRColorRampVariableSingleLine : public KRDependencyBase, public KRInputOwner, public VQDraggableEntry {
public:
    using Ptr = std::shared_ptr<KRColorRampVariableSingleLine>;
    // Differs from the text className() returns, so neither string can stand in for the other.
    static constexpr const char* kDragType = "KRColorRampVariableLine";

    // Range "0,1", both colours black.
    static Ptr createNewFor(KRColorRampVariable* variable);
    // The same construction as createNewFor(); a change there affects both ways of making a line.
    static Ptr createNewCommandLineFor(KRColorRampVariable* variable) { return createNewFor(variable); }
    // Makes only the range input. Parent, document and supplier link are missing until
    // createNewFor() or the caller adds them.
    KRColorRampVariableSingleLine();
    ~KRColorRampVariableSingleLine() override;
    std::string className() const override { return "KRColorRampVariableSingleLine"; }
    std::string entryClassName() const override { return className(); }

    // Also makes the line the owner of its range input, so call it before the range can be edited.
    // The pointer does not keep the variable alive.
    void setParent(KRColorRampVariable* variable);
    KRColorRampVariable* insideVariable() const { return parent_; }
    // Can run more than once on the same line: createNewFor() calls it, and so does setDocument()
    // for each document that is not null.
    void finishConnections();
    void setDocument(KRDocumentLink* document) override;
    // Not a plain getter: a line without a document takes over the one of its variable and stores
    // it.
    KRDocumentLink* document() override;
    void establishDependencyConnections();

    // The input is made in the constructor, so the reference holds for the line's whole life.
    // range() and rangeController() give the same object.
    KRRangeInputController& range() const { return *range_; }
    KRRangeInputController& rangeController() const { return *range_; }
    VQBoundingRange valueRange();
    const VQColor& startColor() const { return fromColor_; }
    const VQColor& endColor() const { return toColor_; }
    // Setting the colour the line already has does nothing, not even an undo step. With recordUndo
    // the colour being replaced is recorded with the variable first; a line without a parent
    // changes with no record.
    void setStartColorRecordUndo(const VQColor& color, bool recordUndo);
    void setEndColorRecordUndo(const VQColor& color, bool recordUndo);
    // Writes both colours straight into the fields, with no undo step and no announcement. The
    // caller has to clear the variable's stored ramp afterwards.
    void convertColors(VQColor (*convert)(const VQColor&));

    // "Range", "From Color", "To Color".
    PropertyList propertyList(const PropertyList& context);
    // Keys that are absent leave the present values alone, so a partial list changes only what it
    // names. Nothing is recorded for undo and the parent's cache is not cleared here.
    void fillFromPropertyList(const PropertyList& value);
    VQEntryDescription propertyListForList(const PropertyList& argument) override { return propertyList(argument); }
    // Unwraps the list's description and uses the overload above, so dragged and loaded lines are
    // read by the same code.
    void fillFromPropertyList(const VQEntryDescription& description) override {
        fillFromPropertyList(description.plist);
    }
    bool answersEntryOperation(VQEntryOperation operation) const override;
    void removeAllConnections() override { KRDependencyBase::removeAllConnections(); }

    // The answer depends on the parent: the undo and permission questions get yes only while there
    // is a variable to forward them to.
    bool answers(KROwnerQuestion question) const override;
    // Packs a step of the range input into a record and hands it to the variable; undoForTarget()
    // unpacks it again.
    void recordUndoFor(KRDependencyBase& target, const std::string& operation, const PropertyList& argument) override;
    void undoForTarget(const PropertyList& record);
    platform::UndoManager* undoManager() override;
    bool hasStartedAnUndoStream() override;
    void startingAnUndoStream() override;
    void endingAnUndoStream() override;
    bool isUndoing() override;
    bool allowInteractiveChange() override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const PropertyList& argument) override;

    void addLine();
    void removeLine();
    // Sets a flag for the button only. Refusing to remove a line is a separate check and does not
    // depend on this flag.
    void disableMinusButton() { minusEnabled_ = false; }
    void enableMinusButton() { minusEnabled_ = true; }
    bool minusButtonEnabled() const { return minusEnabled_; }
    bool sliderHidden() const { return sliderHidden_; }
    void setSliderHidden(bool hidden) { sliderHidden_ = hidden; }

    // The end slider: from this line's start to the next line's end (invalid for the last line).
    VQBoundingRange rangeForPopUpSlider();
    // The upper end of this line's range, which is where the slider's handle stands between the
    // two intervals.
    double currentValueForSlider();
    // Rounds a proposed value to a readable number and keeps it within the range. It stores
    // nothing; sliderNewValueFirstTime() does that.
    double valueForSliderRangeProposedValue(const VQBoundingRange& range, double proposed);
    // Moves the border between this interval and the next one.
    void sliderNewValueFirstTime(double value, bool firstTime);

    // A 10-row ramp from the start colour at 0 to the end colour at width - 1, drawn w x 1.
    VQDrawingGroup::Ptr swatchForWidth(double width, double height) const;

private:
    // The target is the key "From Color" or "To Color". undoForTarget() compares against the same
    // words, so rename them in both places.
    void setColor(VQColor& slot, const char* target, const VQColor& color, bool recordUndo);

    // Not owned, and null until setParent(). Nearly every method that uses it has a path for null.
    KRColorRampVariable* parent_ = nullptr;
    std::shared_ptr<KRRangeInputController> range_;
    VQColor fromColor_, toColor_;
    bool minusEnabled_ = true;
    // A new line starts with its slider hidden, since whether it has a successor depends on its
    // place in the list.
    bool sliderHidden_ = true;
};

// KRVariable brings the name, document and dependencies, the delegate base receives what happens
// in the line list, and KRColorRampSource is the face shown to code that only needs a ramp and its
// name.
class KRColorRampVariable : public KRVariable,
                            public VQDraggableViewsControllerDelegate,
                            public KRColorRampSource {
public:
    using Ptr = std::shared_ptr<KRColorRampVariable>;
    using Lines = std::vector<KRColorRampVariableSingleLine::Ptr>;
    // Serves both as the variable's type and as its return type.
    static constexpr const char* kType = "Color Ramp";

    static Ptr createColorRampFor(KRDocumentLink* document);
    static Ptr createFor(KRDocumentLink* document, const PropertyList& propertyList);
    KRColorRampVariable();
    ~KRColorRampVariable() override;
    std::string className() const override { return "KRColorRampVariable"; }
    std::string type() const override { return kType; }
    std::string returnType() const override { return kType; }

    void finishConnections() override;
    void setDocument(KRDocumentLink* document) override;
    void establishDependencyConnections() override;

    Lines allLines() const;
    // Gives 0 while the list controller does not exist yet, so it can be asked at any stage of
    // construction.
    int64_t numberOfLines() const { return dragController_ ? dragController_->numberOfControllers() : 0; }
    int64_t indexOfLine(const KRColorRampVariableSingleLine* line) const;
    KRColorRampVariableSingleLine::Ptr addLineAfter(const KRColorRampVariableSingleLine* line);
    bool removeLine(const KRColorRampVariableSingleLine::Ptr& line);
    void moveLineFrom(int32_t from, int32_t to);
    // Dereferences the controller without a check, unlike numberOfLines(), so it may be used only
    // once the list has been made.
    VQDraggableViewsController& lineList() const { return *dragController_; }
    // Lines ask for the index after their own and take null to mean that there is no next line. An
    // index one past the end must therefore stay a legal question.
    KRColorRampVariableSingleLine::Ptr lineAt(int64_t index) const;

    KRMenuInputController& linOrLog() const { return *linOrLog_; }
    bool logarithmic() const;
    const VQColor& defaultColor() const { return defaultColor_; }
    void setDefaultColorRecordUndo(const VQColor& color, bool recordUndo);

    // ---- the ramp and colouring ----
    KRColorRamp::Ptr colorRamp() override;
    std::string colorRampName() const override { return name(); }
    // Lines call this directly when they have no clients to notify, so it has to work outside the
    // normal flow of announcements.
    void clearCache();
    std::optional<VQColor> colorForValueLabel(std::optional<double> value, const std::optional<std::string>& label);
    // Both shortcuts below end here. A null rows pointer goes with a count, and a given rows
    // container goes with a count of 0, so the body has to tell the two cases apart by the
    // pointer.
    std::shared_ptr<KRColorFromList> coloringBasedOnWhichRowsCountForRows(AmbrelColumn* column,
                                                                         const VQIntArrayContainer* rows,
                                                                         int64_t count);
    std::shared_ptr<KRColorFromList> coloringBasedOnMaxNumber(AmbrelColumn* column, int64_t count) {
        return coloringBasedOnWhichRowsCountForRows(column, nullptr, count);
    }
    std::shared_ptr<KRColorFromList> coloringBasedOnWhichRows(AmbrelColumn* column, const VQIntArrayContainer* rows) {
        return coloringBasedOnWhichRowsCountForRows(column, rows, 0);
    }
    std::shared_ptr<VQFloatArrayContainer> colorsForColumnWhichRows(AmbrelColumn* column,
                                                                    const VQIntArrayContainer* rows);
    std::vector<VQColor> representativeColors(int64_t count);
    // The ramp drawn over the width: a bitmap of w x 1 values from minV to maxV.
    VQDrawingGroup::Ptr previewForSize(double width, double height);
    void setAllColorsToCMYK();
    void setAllColorsToRGB();
    void setAllColorsToGrayscale();

    PropertyList propertyList(const PropertyList& context) override;
    void fillFromPropertyList(const PropertyList& value) override;

    void announceChange();
    void entryChanged(KRDependencyBase* supplier) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    // Lines pass "undoForTarget:" as the operation and a dictionary with "Target", "Selector" and
    // often "Argument" as the data. The line's performOperation() accepts that one name.
    void recordUndoForLine(KRColorRampVariableSingleLine& line, const std::string& operation, const PropertyList& data);
    void undoInsideLine(const PropertyList& record);
    bool answers(KROwnerQuestion question) const override;
    void recordUndoFor(KRDependencyBase& target, const std::string& operation, const PropertyList& argument) override;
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
    // Follows the lock alone; whether the document is read-only is not asked here.
    bool allowChange() override { return !isLocked(); }
    bool canRemoveEntriesFromController(const std::vector<VQEntryPtr>& entries,
                                        VQDraggableViewsController& controller) override;
    void undoForDragControllerActionArgument(VQDraggableViewsController& controller, const std::string& action,
                                             const VQListUndoArgument& argument) override;
    void userActionStartedForDragController(VQDraggableViewsController& controller) override;
    void userActionEndedForDragController(VQDraggableViewsController& controller) override;

    int64_t howManyLinesInView() const { return howManyLinesInView_; }
    void adjustView();
    // Every line but the last shows its end slider.
    void updateSliderVisibility();

private:
    void connectLine(const KRColorRampVariableSingleLine::Ptr& line);
    // The value looked up in the ramp: its natural logarithm when logarithmic.
    double lookUp(double value) const;

    // Owns the list controller, and through it the lines stay reachable. It is null at first,
    // which numberOfLines() allows for.
    std::unique_ptr<VQDraggableViewsController> dragController_;
    std::shared_ptr<KRMenuInputController> linOrLog_;
    VQColor defaultColor_;
    std::shared_ptr<KRColorRampRGBIntervals> cachedColorRamp_;
    bool colorRampUpToDate_ = false;
    int64_t howManyLinesInView_ = 0;
    bool connectionsFinished_ = false;
};
