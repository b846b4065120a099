#pragma once
// A Cartesian graph. Its command list has a fixed head (style sheet, canvas,
// main axis, then the unbroken runs of split x and split y axes) followed by
// the drawing commands. Its commands are made from stored property lists
// through the command registry, an unknown "Type" becoming a placeholder that
// keeps the stored list.
//
// Axis numbers: x axis 0 and y axis 0 are the main axis; x axes 1 … nX and
// y axes 1 … nY are the split axes of that direction in list order.
//
// Every picture of the graph is made by one drawing pass: a data step
// brings the commands' data up to date, preparing lays the graph out
// (ranges, margins, axis extents, ticks, one drawing information per pair of
// axes) into a layout record, and the assembly builds the drawing tree from
// that record. Its commands ask it through KRCartesianGraphLink.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Graphs/Commands/KRCallerCache.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Graph/KRGraphLayout.h"
#include "app/Graphs/Graph/KRSelectionBand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "app/Foundation/Views/KRCroppingAxisSource.h"
#include "app/Foundation/Views/KRTrackingAreaOwner.h"
#include "platform/UI/Control.h"
#include "platform/UI/Menu.h"
#include "shared/Classes/VQBoundingRange.h"

namespace platform {
class Menu;
class Pasteboard;
class View;
}
class KRAxisSettings;
class KRCanvasSettingsGraph;
class KRDocumentLink;
class KRDrawingCommand;
class KRDrawingView;
class KRGraphPassParts;
class KRLayoutAxis;
class KRStyleSettingsGraph;

class DataDocumentDrawingGraph : public DataDocumentDrawing,
                                 public KRCartesianGraphLink,
                                 public KRDrawingViewDelegate,
                                 public KRTrackingAreaOwner,
                                 public KRCroppingAxisSource,
                                 public KRDragTarget,
                                 public platform::ControlTarget,
                                 public platform::MenuDelegate {
public:
    DataDocumentDrawingGraph();
    ~DataDocumentDrawingGraph() override;
    std::string className() const override { return "DataDocumentDrawingGraph"; }
    // A new graph of a document with its head commands.
    static std::shared_ptr<DataDocumentDrawingGraph> createWithDocument(KRDocumentLink* document);
    // A graph of a document that a stored graph fills next: without the head
    // commands, which fillFromPropertyList replaces (or makes, when none are read).
    static std::shared_ptr<DataDocumentDrawingGraph> createForReading(KRDocumentLink* document);

    // ---- head of the list ----
    // Style sheet, canvas and main axis, then their dependency links.
    void setTopCommands() override;
    // The same, the main axis taking the user's defaults, every command reset.
    void setDefaultCommands();
    // The command at 0 (1, 2) when it has the expected class; none for a
    // short list; a serious error for another class.
    KRStyleSettingsGraph* styleSettingsCommandForGraph() const;
    KRCanvasSettingsGraph* canvasSettingsCommandForGraph() const override;
    bool canvasStacksAxes(bool x) const override;
    KRAxisSettings* mainAxisCommand() const override;

    // ---- positions (m = the first main axis from position 2 on) ----
    int64_t whereXAxisCommandsStart() const;
    int64_t whereYAxisCommandsStart() const;
    std::optional<int64_t> whereDrawingCommandsStart() const override;
    int64_t numberOfXAxisControllers() const override;
    int64_t numberOfYAxisControllers() const override;

    // ---- axis commands by number and back ----
    // The main axis for 0, the n-th split axis otherwise; none (with a
    // serious error) when there is no such axis.
    DataDrawingCommand* xAxisController(int64_t n) const override;
    DataDrawingCommand* yAxisController(int64_t n) const override;
    // 0 for the main axis; 1 + the split axes of that direction right before it.
    int64_t numberOfXAxis(const DataDrawingCommand* axis) const override;
    int64_t numberOfYAxis(const DataDrawingCommand* axis) const override;
    // The layout's view of x (y) axis n: the main axis through an adapter,
    // a split axis itself; none when there is no such axis.
    KRLayoutAxis* layoutXAxis(int64_t n) const;
    KRLayoutAxis* layoutYAxis(int64_t n) const;
    // The main axis and the split axes of a direction, in axis order.
    std::vector<DataDrawingCommand*> xAxisCommands() const;
    std::vector<DataDrawingCommand*> yAxisCommands() const;

    // ---- axis count broadcast ----
    // Every command gets the split counts; "KRAxisCountMightHaveChanged" is posted.
    void updateAxisSelectors() override;
    static constexpr const char* kAxisCountMightHaveChanged = "KRAxisCountMightHaveChanged";
    // Selects the axis command (x and y by axis number) in the command list.
    void selectMainAxis();
    void selectXAxis(int64_t n);
    void selectYAxis(int64_t n);

    // ---- list edits ----
    // The head (main axis, canvas, style sheet) cannot be removed.
    bool canRemoveFromGraphList(const DataDrawingCommand* command) const;
    // The positions dragged rows may take: (start, length).
    std::pair<int64_t, int64_t> restrictDragRange(const std::vector<DataDrawingCommand*>& dragged) const;

    // ---- reading ----
    // A command for one stored list: none for a list without a text "Type";
    // "Analysis" is read as "Pivot", an empty type as "Main Axis"; an
    // unknown type gives a placeholder. Drawing commands get the axis counts
    // before they are filled.
    std::shared_ptr<DataDrawingCommand> controllerForPropertyList(const platform::PropertyList& list,
                                                                  VQDataStorage* file) override;
    // Reads a stored graph: a reference to a graph file of the package, an
    // inline dictionary or a bare array of commands. A graph that cannot be
    // read gets the head commands.
    void fillFromPropertyList(const platform::PropertyList& value, const std::optional<std::filesystem::path>& package,
                              VQDataStorage* file = nullptr);
    // The single-file form: false (nothing changes) without "Commands".
    bool setFromPropertiesDataFile(const platform::PropertyList& list, VQDataStorage* file);
    // The stored commands appended in order; a list without any head command
    // gets the default ones first.
    void appendStoredCommands(const platform::PropertyList& commands, VQDataStorage* file);

    // ---- adding (see +Adding) ----
    // The registry "Type" of a lower-case name of the command language; none when unknown.
    static std::optional<std::string> typeForCommandName(const std::string& name);
    // Adds a command by its lower-case name at the end, as one undo step; none when unknown.
    std::shared_ptr<DataDrawingCommand> addCommandWithType(const std::string& name);
    // The menu actions that add one command ("addPlot:", "addScatter:",
    // "addLegend:", ...): a command of the action's kind placed after the
    // command the user looks at (the selected one; after its whole group when
    // that is a closed group), set up from the table's selected columns where
    // the kind takes them, in one undo stream named for the action ("Add
    // Plot"). None for a read-only document, an unknown action or a kind the
    // build does not have; canAddCommandForAction says which can be added.
    std::shared_ptr<DataDrawingCommand> addCommandForAction(const std::string& action);
    // A legend marked "Placed Off The Data" (the menus mark the legends they
    // add) is placed by the graph before every layout at the layout's size:
    // of the four corners inside the plot, the one where its frame covers
    // the least of what the other commands draw, the corner it has winning
    // a tie; where every corner covers some, right of the plot at its top
    // when that covers nothing (else the corner covering the least). Trial
    // layouts at scale 1 judge the places, so the screen and every export
    // place it alike. The settings change without undo or notification; a
    // legend below the x axis or at the title is left alone.
    void placeLegendOffTheData(DataDrawingCommand& legend, KRSize size);
    void followLegendsOffTheData(KRSize size);
    // Marks a new legend and places it at the view's size (kSizeWithoutView without a view).
    void placeNewLegendOffTheData(DataDrawingCommand& legend);
    // How much of what the other commands draw the legend's frame covers as
    // it is set now, in probes 2 points apart; -1 when it draws no frame.
    int64_t pointsUnderLegend(DataDrawingCommand& legend, KRSize size);
    static constexpr KRSize kSizeWithoutView{400, 300};
    // The drawing information of the layout for the command's axes; none outside it.
    static std::shared_ptr<VQ1DAdezDrawingInfo> layoutInfoFor(const KRGraphLayout& layout,
                                                              const DataDrawingCommand& command);
    bool canAddCommandForAction(const std::string& action) const;
    // Every action that adds one command (the Commands menu's), in name order.
    static std::vector<std::string> addCommandActions();
    // The name of the kind an add action adds, as its rows and undo names
    // give it ("Multivariable Fit" for "addNDFitBars:"); empty for any other action.
    static std::string nameOfKindAddedBy(const std::string& action);
    // Companions: "Multiple Lines", "Anchored Image" or "Label" after the
    // anchor ("Multiple Lines", "Anchored Image" before it); none otherwise.
    std::shared_ptr<DataDrawingCommand> insertCommandAfterDrawingCommand(const std::string& type,
                                                                         const DataDrawingCommand* anchor) override;
    std::shared_ptr<DataDrawingCommand> insertCommandBeforeDrawingCommand(const std::string& type,
                                                                          const DataDrawingCommand* anchor) override;
    // Split axes, after the last one of their kind, with undo.
    bool knowsCommandType(const std::string& type) const override;
    std::shared_ptr<DataDrawingCommand> newCommandOfType(const std::string& type) override;
    std::pair<double, double> lastMouseClick() const override { return lastMouseClickInCoordinates_; }
    std::shared_ptr<DataDrawingCommand> addSplitXAxis() override;
    std::shared_ptr<DataDrawingCommand> addSplitYAxis() override;
    // A group (start and end) around the contiguous run of the selection,
    // never above the first drawing position; at the end without selection.
    // Answers the group start; none for a read-only document.
    // The action that adds a group: "Add Group" around the selected commands.
    static constexpr const char* kAddGroupAction = "addCollapser:";
    std::shared_ptr<DataDrawingCommand> addCollapserAround(const std::vector<DataDrawingCommand*>& selection);
    // Removes the command at a position (the undo of every addition); the
    // other commands learn first that a split axis goes.
    void deleteCommandNumber(int64_t index) override;
    // Places a new command after the anchor (never in the head; at the end
    // without anchor), with undo, and gives it the axis counts.
    void finishCommandAndPutAfterCommandWithCounts(const std::shared_ptr<DataDrawingCommand>& command,
                                                   const DataDrawingCommand* anchor);
    // The pasteboard forms of a selection: type name → binary property list.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> clipboardForSelection(
        const std::vector<DataDrawingCommand*>& selection);
    // The selection's forms on the general pasteboard.
    void putSelectedControllersOntoClipboard() override;
    KRDrawingView* drawingViewOfGraph() const override { return drawView_; }
    void mouseClickedAt(_Point2D point, const platform::Event& event, platform::PropertyList& dragRecord) override {
        mouseClickedAtEventExtraData(point, event, &dragRecord);
    }
    // Pastes such forms: head settings replaced, split axes appended after
    // their kind, other commands after the anchor in their copied order.
    std::vector<std::shared_ptr<DataDrawingCommand>> pasteCommands(
        const std::vector<std::pair<std::string, std::vector<uint8_t>>>& clipboard,
        const std::vector<DataDrawingCommand*>& selection);
    // Whether a dropped or pasted file becomes an anchored image (1), a text block (2) or nothing (0);
    // the extension is compared in lower case.
    static int kindOfFileForDrop(const std::filesystem::path& file);
    // A dropped or pasted RTF or RTFD file as a new text block after the
    // anchor (none: the end), with undo; none for another kind of file.
    std::shared_ptr<DataDrawingCommand> addTextBlockFromFile(const std::filesystem::path& file,
                                                             const DataDrawingCommand* anchor);
    // ---- files, pictures and graphs from the pasteboard (see +Drops) ----
    // The files named on the general pasteboard, in order: pictures, drawings
    // and movies as anchored images, RTF as text blocks, at the end of the
    // list, as one undo step "Add File" (none when nothing was added).
    std::vector<std::shared_ptr<DataDrawingCommand>> pasteFile() override;
    // An anchored image at the end showing the general pasteboard's picture.
    std::shared_ptr<DataDrawingCommand> createGraphicFromClipboard() override;
    // The commands made of what was dropped on the command list (the list
    // places them): the files named on the drag pasteboard, else its PDF or
    // TIFF picture, else the graph dragged from the graph strip, shown as an
    // anchored image; a beep and none for this graph itself or a graph that
    // reads from this one.
    std::vector<std::shared_ptr<DataDrawingCommand>> commandsForDrop(const std::shared_ptr<platform::Pasteboard>& pasteboard,
                                                                     const platform::View* source);
    std::vector<std::shared_ptr<DataDrawingCommand>> commandsDroppedOnList(const VQViewListDrop& drop) override {
        return commandsForDrop(drop.pasteboard, drop.whatEntry);
    }
    // A drop on the graph's view: a PDF picture placed where it was dropped,
    // or an anchored image for every dropped picture file; false for a
    // read-only document.
    bool performDragOperation(platform::DraggingInfo& info) override;

    // ---- ranges and room (see +Ranges) ----
    // The data step of a drawing pass: every command the ranges ask brings
    // its data up to date; the ranges below read what the commands hold.
    void updateCommandData() override;
    std::vector<VQContainerRange::Ptr> xRanges() const;
    std::vector<VQContainerRange::Ptr> yRanges() const;
    VQBoundingRange xRangeForAxis(int64_t a) const override;
    VQBoundingRange yRangeForAxis(int64_t a) const override;
    std::vector<bool> xLabelMultipleLines() const;
    std::vector<bool> yLabelMultipleLines() const;
    bool xAxisStacked() const;
    bool yAxisStacked() const;
    double tickAndNumberSpaceOnLeft() const;
    double titleSpaceOnLeft() const;
    double tickAndNumberSpaceBelow(const std::vector<bool>& twoLines) const;
    double titleSpaceBelow() const;
    double tickAndNumberSpaceAbove() const;
    double tickAndNumberSpaceOnRight(int64_t j) const;
    double tickSpaceOnLeftSideOfRightAxis(int64_t j) const;
    double titleSpaceOnRight(int64_t j) const;
    double tickAndNumberSpaceAboveAxis(int64_t i) const;
    double titleSpaceAbove(int64_t i) const;
    double titleSpace() const;
    double spaceToTheRight() const;
    // The height of an axis title block of n lines in the title font.
    double titleBlockHeight(int64_t lines) const;

    // ---- drawing (see +Prepare) ----
    // The whole drawing for a size and scale; see KRDrawingViewDelegate. A
    // caller that hands in a record of its own (a thumbnail) draws through
    // the graph's cache for other callers, so that its passes and those of
    // the graph's view do not throw each other's drawings away.
    std::optional<VQDrawingGroup::Ptr> createGraphic(KRSize size, double scale, bool sendToDrawView,
                                                     const platform::PropertyList* info, platform::PropertyList* callerCache,
                                                     VQRect* outputRect) override;
    bool isCartesianGraph() const override { return true; }
    // The drawing pass with a caller cache of the drawing commands.
    VQDrawingGroup::Ptr createGraphicForScale(KRSize size, double scale, bool sendToDrawView,
                                              const platform::PropertyList* info, KRCallerCache* callerCache);
    // The layout record; none when the size is zero.
    std::shared_ptr<KRGraphLayout> prepareForGraph(KRSize size, double scale, bool sendToDrawView,
                                                   const platform::PropertyList* info, KRCallerCache* callerCache);
    // Builds the drawing tree from a layout (the assembly's part).
    VQDrawingGroup::Ptr assembleGraphic(const KRGraphLayout& layout, bool sendToDrawView);
    // How many drawing passes the graph has laid out since it was made (every
    // redraw, preview and export destination lays out one; the trial layouts
    // that place a legend off the data are not counted).
    int64_t layoutPasses() const { return layoutPasses_; }
    // The drawing informations of the last pass to the view; none before one.
    const std::shared_ptr<KRDrawingInfoMatrix>& lastDrawInfo() const { return lastDrawingInfos_; }
    std::shared_ptr<KRDrawingInfoMatrix> lastDrawingInfos() const override { return lastDrawingInfos_; }
    const std::shared_ptr<KRDrawingInfoArray>& lastXAxisDrawInfo() const { return lastXInfos_; }
    const std::shared_ptr<KRDrawingInfoArray>& lastYAxisDrawInfo() const { return lastYInfos_; }
    // The information of the current pass, handed to every command.
    KRDrawingElements& informationAboutDrawingElements() { return drawingElements_; }
    // A cropping area on an axis (1 x, 2 y) unless an embedding program refuses it.
    bool allowAddingTrackingAreaForAxisTypeAxisNumber(int type, int64_t number) const;
    // Whether the context menu may offer adding a command of the type ("Label")
    // where the user clicked: yes unless an embedding program refuses it.
    bool allowsAddingCommandInteractively(const std::string& type) const;

    // ---- the view and the last layout's margins ----
    KRDrawingView* drawView() const { return drawView_; }
    // The graph takes the view: it watches the pointer over all of it.
    void setDrawView(KRDrawingView* view);
    double spaceOnLeft() const { return spaceOnLeft_; }
    double spaceOnRight() const { return spaceOnRight_; }
    double spaceBelow() const { return spaceBelow_; }
    double spaceAbove() const { return spaceAbove_; }
    void setMargins(double left, double right, double below, double above);
    std::pair<double, double> lastMouseClickInCoordinates() const { return lastMouseClickInCoordinates_; }
    void setLastMouseClickInCoordinates(std::pair<double, double> p) { lastMouseClickInCoordinates_ = p; }

    // ---- the last layout, the double click and the cropping band (+Assembly, +DoubleClick) ----
    // The data value of a drawing coordinate on an axis of the last layout:
    // NaN without such an axis, 0 when it has no information.
    double convertXPointForAxis(double x, int axis) const;
    double convertYPointForAxis(double y, int axis) const;
    double convertToNiceXPointForAxis(double x, int axis) const;
    double convertToNiceYPointForAxis(double y, int axis) const;
    // Whether the point lies over that axis of the last layout (edges included).
    bool pointLiesInsideXAxis(_Point2D p, int axis) const;
    bool pointLiesInsideYAxis(_Point2D p, int axis) const;
    // A double click at a drawing point; YES when a command or an area of
    // the last drawing pass took it.
    bool handleDoubleClickAtScale(_Point2D point, double scale);
    // The band of the cropping drag under way; none without one.
    std::optional<KRCurrentSelection>& currentSelectionRectangle() { return currentSelectionRectangle_; }
    VQDrawingGroup::Ptr addSelectionRectangle();
    // The pointer entered the cropping band of an axis ({"Type", "Number",
    // "Rect", "Align"}): the floating cropping window opens over it unless
    // one is open (+CroppingWindow).
    void mouseEnteredTrackingRectangle(const platform::PropertyList& info) override;
    const platform::PropertyList& lastTrackingRecord() const { return lastTrackingRecord_; }

    // ---- the pointer (+Mouse) ----
    // What takes a press: a drawing command (the drag's moves and release go
    // to it), the graph itself (a crop by dragging a rectangle), or nothing.
    struct PressTaker {
        DataDrawingCommand* command = nullptr;
        bool graph = false;
        bool taken() const { return command || graph; }
    };
    // A press at a drawing point. The drag record gets "Scale" (1 when
    // absent) and, for a crop, "Drawing Info" ("I", "J": the axes under the
    // press), "Allow X", "Allow Y", "Mouse Down" (point text), "X", "Y".
    PressTaker mouseDownAt(_Point2D point, platform::PropertyList& dragRecord);
    // The crop gesture: past 50 points it starts ("Drag Started", "Crop X",
    // "Crop Y"); then the rectangle follows the pointer, cropping in a
    // direction once 50 points wide and no more under 10.
    void mouseMovedFirstEvent(_Point2D point, bool firstEvent, platform::PropertyList& dragRecord) override;
    // Crops the axes under the rectangle (every axis of a joined direction)
    // to its ends, rounded outward, as one undo step; an edge within 1.5
    // points of the region's edge leaves that end open.
    void mouseUpWithData(platform::PropertyList& dragRecord) override;
    KRDragDocument* dragDocument() override;

    // ---- what the graph view asks (+ViewInput) ----
    bool takesMouseDown() const override { return true; }
    bool handleDoubleClickAt(_Point2D point, double scale, const platform::Event& event) override;
    // The command a press chose (its drag), the graph itself (a crop), or none.
    KRDragTarget* mouseDownAtEvent(_Point2D point, const platform::Event& event,
                                   platform::PropertyList& dragRecord) override;
    std::optional<std::shared_ptr<platform::Menu>> menuForEvent(const platform::Event& event,
                                                                KRDrawingView& view) override;
    // A crop's rectangle is drawn under the crosshair, an axis whose tick
    // labels pan it shows the arrows along it, a command carried the closed hand.
    platform::Cursor cursorWhileDragging(const KRDragTarget& target) const override;
    // Before a press (+Mouse): the shape the command a press would take names
    // (the open hand over a label, the arrows over tick labels that pan),
    // none elsewhere; it selects nothing and records nothing.
    std::optional<platform::Cursor> cursorBeforePressAt(_Point2D point, double scale) const override;
    void croppingWindowClosedOver(const VQRect& screenFrame) override;

    // ---- an embedding program's say over the pointer and the drawing (+Embedding) ----
    // Its look at a press before the graph's (true: it took the press).
    bool handleMouseDown(const platform::Event& event) override;
    // Then the commands it looks at, last drawn first, when hit at the
    // point, and a press in an axes region (true: it took the press).
    bool embeddingTakesPressAt(_Point2D point, const platform::Event& event, double scale);
    // The click information of a press in an axes region ({"X", "Y",
    // "Point", "X Axis", "Y Axis", "Event"}); none outside every region.
    std::optional<platform::PropertyList> backgroundClickInfo(_Point2D point, const platform::Event& event,
                                                              double scale) const;
    static platform::PropertyList eventRecord(const platform::Event& event);
    bool shouldPrintTimingResults() const override;
    void drawOverlayForRect(const VQRect& rect) override;
    std::optional<platform::GraphicsColor> backgroundColorForMagnification() override;
    // "Do Not Crop" for the axes of a menu tag (x + y * number of x axes).
    void doNotCrop(int64_t tag);
    // "Zoom out": every axis uncropped, as one undo step.
    void uncropAll();
    // The context menu at a drawing point (none when the document's delegate
    // refuses context menus); the point of the view is mapped first by
    // menuForViewPoint.
    std::shared_ptr<platform::Menu> menuAtPoint(_Point2D point);
    std::shared_ptr<platform::Menu> menuForViewPoint(_Point2D viewPoint);
    // Menu actions: "doNotCrop:", "uncropAll:", "selectDrawingCommand:" (tag: drawing command number),
    // "addTextLabelAtPoint:", "copySingleContent:" (tag: list position), "copyCoordinate:".
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    const std::optional<_Point2D>& pointWhereMenuWasAsked() const { return menuPoint_; }
    // A text label at the point where the menu was asked, as one undo step
    // "Add Text Label"; nothing outside every graph region or when read-only.
    void addTextLabelAtPoint();
    // One command's drawing, computed afresh from the last layout and moved
    // to the origin, onto the pasteboard as figure and bitmap.
    void copySingleContent(int64_t listPosition);
    // The numbers of a context-menu coordinate item ("(x,y) = (1,2)",
    // "(\u0394x,\u0394y) = (…)") onto the pasteboard as text; nothing for another title.
    static void copyCoordinateOfMenuTitle(const std::string& title);
    // The context menu's "Copy" submenu is filled when it opens.
    void menuNeedsUpdate(platform::Menu& menu) override { fillCopyMenu(menu); }

    // ---- the floating cropping window's questions (+CroppingWindow) ----
    VQBoundingRange croppingDataRange(bool x, int64_t axis) override;
    VQBoundingRange croppedDataRange(bool x, int64_t axis, const VQBoundingRange& range) override;
    bool croppingAxisLogarithmic(bool x, int64_t axis) override;
    bool croppingAxisReversed(bool x, int64_t axis) override;
    bool allowCropChange(bool x, int64_t axis, bool width) override;
    bool setCropFromWindow(bool x, int64_t axis, double low, double high, bool firstOfGesture) override;
    int64_t numberOfSplitAxes(bool x) override { return x ? numberOfXAxisControllers() : numberOfYAxisControllers(); }
    std::shared_ptr<VQAxis> croppingAxisTicks(bool x, int64_t axis, const VQBoundingRange& range,
                                              double length) override;
    std::optional<std::vector<KRCroppingDatedLabel>> croppingAxisDatedLabels(const VQAxis& ticks) override;
    void uncropAxis(bool x, int64_t axis) override;
    std::shared_ptr<platform::Menu> contextMenuForViewPoint(const _Point2D& viewPoint) override {
        return menuForViewPoint(viewPoint);
    }

    // ---- hover (+Hover) ----
    // The bubble of the nearest drawn item within 60 screen units of a point
    // in drawing units, placed relative to the screen of the view.
    std::optional<KRHoverResult> hoverInfoFor(KRDrawingView& view, _Point2D point, double scale,
                                              _Point2D shift) override;
    // The bubbles of every drawn item inside the loupe, while the hover tool
    // is on: a drawing point p shows at (p - around) * scale + shiftTo.
    VQDrawingGroup::Ptr hoverForLoupe(KRDrawingView& view, double scale, _Point2D around, _Point2D shiftTo,
                                      const VQRect& crop) override;

    // ---- answers to the view ----
    int64_t serialNumber() const override { return DataDocumentDrawing::serialNumber(); }
    void updateGraphicWhenPossible() override { DataDocumentDrawing::updateGraphicWhenPossible(); }
    using DataDocumentDrawing::aboutToRedraw;
    using KRDrawingViewDelegate::aboutToRedraw;

private:
    struct AxisRuns {
        std::optional<int64_t> main;  // m
        int64_t nX = 0, nY = 0;
    };
    AxisRuns axisRuns() const;
    bool isSplitAxis(const DataDrawingCommand* command, bool xDirection) const;
    void giveAxisCounts(DataDrawingCommand& command) const;
    std::shared_ptr<DataDrawingCommand> addSplitAxis(bool xDirection);
    void insertSplitAxis(const std::shared_ptr<DataDrawingCommand>& axis, bool xDirection);
    void installTrackingAreas(const KRGraphPassParts& parts, const VQRect& drawRect);
    // The first drawing information of the last layout (y axes outer, x
    // axes inner) that is not empty and whose graph region holds the point.
    std::shared_ptr<VQ1DAdezDrawingInfo> infoUnder(_Point2D point, int64_t* i = nullptr, int64_t* j = nullptr) const;
    void cropAxesOfSelection(bool xAxis, const KRCurrentSelection& selection);
    void addCoordinateItems(platform::Menu& menu, _Point2D point);
    void addHitAreaItems(platform::Menu& menu, _Point2D point);
    void addSelectItems(platform::Menu& menu, _Point2D point);
    void selectionChanged();

    KRDrawingView* drawView_ = nullptr;
    // The drag of the command the last press chose.
    class CommandDrag : public KRDragTarget {
    public:
        DataDrawingCommand* command = nullptr;
        void startingADrag() override;
        KRDragDocument* dragDocument() override;
        void mouseMovedFirstEvent(_Point2D point, bool firstEvent, platform::PropertyList& dragRecord) override;
        void mouseUpWithData(platform::PropertyList& dragRecord) override;
    };
    CommandDrag commandDrag_;
    int64_t layoutPasses_ = 0;
    // Set while trial layouts place the legends that follow the data.
    bool placingLegends_ = false;
    // The command drawings of the passes of callers other than the view.
    KRCallerCache otherCallersCache_;
    std::unique_ptr<KRLayoutAxis> mainXAdapter_, mainYAdapter_;
    std::shared_ptr<KRDrawingInfoMatrix> lastDrawingInfos_;
    std::shared_ptr<KRDrawingInfoArray> lastXInfos_, lastYInfos_;
    KRDrawingElements drawingElements_;
    std::pair<double, double> lastMouseClickInCoordinates_{std::numeric_limits<double>::infinity(),
                                                           std::numeric_limits<double>::infinity()};
    double spaceOnLeft_ = 0, spaceOnRight_ = 0, spaceBelow_ = 0, spaceAbove_ = 0;
    std::optional<KRCurrentSelection> currentSelectionRectangle_;
    platform::PropertyList lastTrackingRecord_;
    std::optional<_Point2D> menuPoint_;
};
