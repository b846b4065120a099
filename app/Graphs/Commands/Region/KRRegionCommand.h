#pragma once
// The region command ("Region"): an area of the graph given by an x and a y
// range in data coordinates, drawn as an ellipse, a rectangle, a rounded
// rectangle or a tilted ellipse inscribed in the box of the ranges, with a
// fill and an outline. It offers its outline as a cropping path to the
// commands that crop with it, its ranges to the axes ("Include in Range"),
// "X Min" … "Y Max" to variables, and one derived column per mask row that
// says which points of a plot or points command lie inside.
//
//   KRRegionCommand.cpp          settings, stored form, ranges, values
//   +Masks.cpp                   the row list, its undo and the derived columns
//   +Drawing.cpp                 the shape, the drawing and the cropping path
//   +Mouse.cpp                   moving and resizing with the mouse
//   +Panel.cpp                   the settings view "Region Command" as a model
//   KRRegionCommand_SingleMask   one mask row and its derived column
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Region/KRRegionShape.h"
#include "app/Model/CommandBase/KRDerivedDataGuard.h"
#include "app/Settings/InputControllers/KRLineListOwner.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"

class KRButtonInputController;
class KRFillStyleInputController;
class KRFontInputController;
class KRLineStyleInputController;
class KRMenuInputController;
class KRNumberInputController;
class KRPointInputController;
class KRRangeInputController;
class KRRegionCommand_SingleMask;
class KRTokenInputController;
class VQViewList;
namespace platform {
class View;
}

class KRRegionCommand : public KRDrawingCommand, public KRLineListOwner {
public:
    using MaskPtr = std::shared_ptr<KRRegionCommand_SingleMask>;
    static constexpr const char* kRoundedMaskWarning =
        "The rounded rectangle option does not work properly with the mask.\nThe mask will ignore the rounded corners.";

    KRRegionCommand();
    ~KRRegionCommand() override;
    std::string className() const override { return "KRRegionCommand"; }
    std::string type() const override { return "Region"; }
    std::optional<std::string> helpDocument() const override { return std::string("Commands/Region"); }
    std::string rowTitle() const override;

    // The menus built in code, shared by all regions (the font's default tag is 4 "Label").
    static KRMenuDescription fillMenu();
    // The shape and label-position menus (their titles are ours; the tags are fixed).
    static KRMenuDescription regionTypeMenu();
    static KRMenuDescription labelAlignmentMenu();

    void createForCommandLine() override;
    void finishConnections() override;
    // Also listens to the document for axes that turn linear or logarithmic.
    void setDocument(KRDocumentLink* document) override;
    // The command's own x or y axis changed kind: a change is broadcast, so
    // the columns that read the masks compute them again.
    void linearOrLogarithmicChanged(KRCommandLink& axis) override;

    KRRangeInputController& xRange() const { return *xRange_; }
    KRRangeInputController& yRange() const { return *yRange_; }
    KRNumberInputController& roundingRadius() const { return *roundingRadius_; }
    KRNumberInputController& ellipseRotation() const { return *ellipseRotation_; }
    KRMenuInputController& labelAlignment() const { return *labelAlignment_; }
    KRButtonInputController& includeInRange() const { return *includeInRange_; }
    KRButtonInputController& clipWithAxis() const { return *clipWithAxis_; }
    KRMenuInputController& regionType() const { return *regionType_; }
    KRLineStyleInputController& lineStyle() const { return *lineStyle_; }
    KRFillStyleInputController& fill() const { return *fill_; }
    int32_t regionTypeTag() const;
    // |"Rounding Radius"| when finite, else 0.
    double getRoundingRadius() const;
    // "Ellipse Rotation" clamped to [-1, 1]; 0 when not finite or unset.
    double getEllipticity() const;

    // ---- stored form ----
    // The base's list plus "Mask Columns", one dictionary per row.
    platform::PropertyList propertyList(const platform::PropertyList& saveInformation) override;
    platform::PropertyList propertyList() { return propertyList(platform::PropertyList()); }
    // Older lists: a "Fill" of type 5 becomes 7; a top-level "Mask Points
    // Command" becomes the one row named "Mask".
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    static platform::PropertyList convertOldPropertyList(const platform::PropertyList& list);
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    bool iconMarkedChanged() const { return iconChangedFlag_; }

    // ---- ranges and values ----
    VQBoundingRange domainRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    VQBoundingRange valueRangeXLinearYLinear(bool xLinear, bool yLinear) const override;
    // The ranges from the press of a drag until its release, so the axes stay still.
    void setDragRanges(const std::optional<VQBoundingRange>& x, const std::optional<VQBoundingRange>& y);
    std::vector<std::string> numericalValueNames() override;
    std::optional<platform::PropertyList> numericalValueFor(const std::string& name) override;
    KRDerivedDataGuard& lockForDerivedData() { return derivedDataGuard_; }
    bool answers(KROwnerQuestion question) const override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;

    // ---- mask rows (+Masks.cpp) ----
    // The rows in list order (at least one once connected).
    std::vector<MaskPtr> masks() const;
    VQDraggableViewsController& controllerForMask() const { return lineList(); }
    // A new row after `row` (at the end without one) named "Mask", or "Mask
    // %d" with the first free number from 2 up, inserted with undo.
    MaskPtr addLineAfter(const KRRegionCommand_SingleMask* row);
    // Refused (with a beep) for the last row; whether it was removed.
    bool removeLine(const KRRegionCommand_SingleMask* row);
    // Whether another row than `row` has the name.
    bool maskNameTaken(const std::string& name, const KRRegionCommand_SingleMask* row) const;
    // The type menu at the rounded rectangle while a row has a command
    // brings the warning that the mask ignores the corners; any other
    // choice takes a shown alert away.
    void validateMenuForInputTagWasSelected(platform::ActionSender* sender, KRMenuInputController& input,
                                            int32_t previousTag) override;
    bool commandSelectorShouldAllow(KRDrawingCommandSelector& selector, KRCommandLink& command) override;
    std::vector<std::string> columnNamesExtractedFromCommand() override;
    std::optional<KRDerivedColumn> derivedColumnWithName(const std::string& name) override;
    // "Line-%d" for a mask row.
    std::optional<std::string> findKeyFor(const KRDependencyBase& object) override;
    KRDependencyBase* targetForKey(const std::string& key) override;
    void establishDependencyConnections() override;
    // Performs a recorded step of the row list on it again.
    void sendToController(const platform::PropertyList& record);
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;
    // The row list's delegate, beyond the shared line-list owner.
    bool answersListOperation(VQListDelegateOperation operation) const override;
    bool canRemoveEntriesFromControllerError(const std::vector<VQEntryPtr>& entries,
                                             VQDraggableViewsController& controller, std::string& message) override;
    void undoForDragControllerActionArgument(VQDraggableViewsController& controller, const std::string& action,
                                             const VQListUndoArgument& argument) override;
    static constexpr const char* kRemoveAllRefusal = "Can't delete all of the entries.  Need to leave at least one.";

    // ---- drawing (+Drawing.cpp) ----
    // The box of the ranges in drawing points (sorted), or none when a range
    // is missing or empty or a corner is not finite.
    std::optional<VQRect> boxFor(const VQ1DAdezDrawingInfo& info) const;
    // The outline for the information, none outside the visible rectangle.
    std::shared_ptr<VQDrawingPath> shapeFor(const VQ1DAdezDrawingInfo& info) const;
    // The tilted ellipse of the box (in points), or the diagonal; none for a flat box.
    std::shared_ptr<VQDrawingPath> ellipseInsideBox(const VQRect& box, const VQ1DAdezDrawingInfo* info) const;
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info,
                                                                KRDrawingScratch& scratch) override;
    std::shared_ptr<VQDrawingPath> computeCroppingPathForScale(const InfoPtr& info) override;
    // The shape of the region type inside the box (points); the tilted
    // ellipse flips with an axis that runs the other way when `info` is given.
    std::shared_ptr<VQDrawingPath> shapeInBox(const VQRect& box, double radius, const VQ1DAdezDrawingInfo* info) const;
    // The 32 x 32 icon of the command row, redrawn when marked changed: the
    // shape in a box inset by the line width (at most 10), radius at most 8.
    std::shared_ptr<VQDrawingGroup> updateIcon();
    std::shared_ptr<VQDrawingGroup> rowIconDrawing() override { return updateIcon(); }
    static constexpr double kIconWidestLine = 10;
    // The label placed at the box (drawing points) by "Label Alignment" and
    // "Label Offset"; none for an empty label.
    std::shared_ptr<VQDrawingBasic> labelFor(const VQRect& box) const;

    // ---- mouse (+Mouse.cpp) ----
    // A press on the outline of the shape last drawn on screen grabs the
    // edges near it ("Drag": any of "Left", "Right", "Top", "Bottom"), one
    // inside the shape moves it; the moves rewrite both ranges, the first
    // with undo; the axes keep the ranges of the press until the release.
    bool respondToMouseDownAt(_Point2D point, platform::PropertyList& dragRecord) override;
    // The edges a press at the point grabs (a text of "Left", "Right",
    // "Top", "Bottom", possibly empty on the outline away from every edge),
    // all four inside the shape; none off it.
    std::optional<std::string> edgesUnder(_Point2D point, double scale) const;
    // One grabbed edge shows the arrows of its way, a corner or the shape the open hand.
    std::optional<platform::Cursor> cursorForPressAt(_Point2D point, double scale) const override;
    void mouseMovedFirstEvent(_Point2D point, bool firstEvent, platform::PropertyList& dragRecord) override;
    void mouseUpWithData(platform::PropertyList& dragRecord) override;

    // ---- the settings view (+Panel.cpp) ----
    // Made on first use from a fresh twin whose controls and mask-row list
    // the command takes over; the rows show in that list.
    void containingView();
    std::shared_ptr<platform::View> settingsPanel() override;
    bool panelExists() const { return panelView_ != nullptr; }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void clearView() override;
    const std::shared_ptr<platform::View>& panelView() const { return panelView_; }
    const std::shared_ptr<VQViewList>& viewListForEntries() const { return viewListForEntries_; }
    // The row list's height at the last layout.
    double currentSizeOfView() const { return currentSizeOfView_; }
    // The rows' minus buttons follow the list (off at one row) and the
    // settings view grows and shrinks with it.
    void adjustView() override;
    // The line of the panel that lists the mask rows, across its page.
    static constexpr const char* kMaskRowsLine = "Mask Rows";
    std::optional<double> wholeLineHeight(const std::string& name) const override;
    std::shared_ptr<platform::View> buttonLineControl(const KRPanelEntry& line) override;
    // How wide a mask row's view is: the row's settings area, less the list's sides.
    double rowsWidth() const;

private:
    // KRLineListOwner: a row added or taken away.
    void lineCountChanged(int64_t before, int64_t count) override;
    // KRLineListOwner
    KRDependencyBase& listNode() override { return *this; }
    const KRDependencyBase& listNode() const override { return *this; }
    KRInputOwner& listInputOwner() override { return *this; }
    void announceChange() override;
    LinePtr newLine() override;
    void nameUndoAction(const std::string& name) override;
    void makeRowList();
    // The fill (none for a flattened tilted ellipse) and then the outline
    // of a shape that `makeShape` makes afresh for each, lines at most `widestLine` wide.
    void addFillAndOutline(VQDrawingGroup& group, const VQRect& box,
                           const std::function<std::shared_ptr<VQDrawingPath>()>& makeShape, bool independent,
                           double widestLine) const;
    VQBoundingRange offeredRange(KRRangeInputController* input, const std::optional<VQBoundingRange>& dragging,
                                 bool linear) const;

    std::shared_ptr<KRRangeInputController> xRange_, yRange_;
    std::shared_ptr<KRNumberInputController> roundingRadius_, ellipseRotation_;
    std::shared_ptr<KRMenuInputController> labelAlignment_, regionType_;
    std::shared_ptr<KRButtonInputController> includeInRange_, clipWithAxis_;
    std::shared_ptr<KRTokenInputController> label_;
    std::shared_ptr<KRPointInputController> labelOffset_;
    std::shared_ptr<KRLineStyleInputController> lineStyle_;
    std::shared_ptr<KRFillStyleInputController> fill_;
    std::shared_ptr<KRFontInputController> font_;
    std::optional<VQBoundingRange> xRangeAtStartOfDrag_, yRangeAtStartOfDrag_;
    KRDerivedDataGuard derivedDataGuard_;
    bool iconChangedFlag_ = true;
    std::shared_ptr<VQDrawingGroup> icon_;
    KRNoticeFollowing documentNotices_{this, {KRDocumentNotice::LinearOrLogarithmicChanged}};
    std::shared_ptr<platform::View> panelView_;
    std::shared_ptr<VQViewList> viewListForEntries_;
    double currentSizeOfView_ = 0;
};
