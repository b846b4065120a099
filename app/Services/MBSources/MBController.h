#pragma once
// The object through which a host program embeds one document: it makes or
// loads the document, keeps it for its own life, writes it, hands out one
// wrapper per column, and answers the document's delegate questions (the
// undo manager) for the host. Made with create…(); held by shared_ptr, so
// that calls recorded on other threads can find it or learn that it went.
//
// Threads. The document lives on the main thread. A change called elsewhere
// is recorded (the controller's own list or its wrapper's); sync() commits
// what was recorded and schedules one replay on the main run loop, where
// column wrappers replay first and the controller's own calls last. Reads
// called elsewhere are refused with a report and a neutral answer.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "app/Document/AmbrelDocumentDelegate.h"
#include "app/Services/MBSources/Actions/MBActionList.h"
#include "app/Services/MBSources/Actions/MBControllerLink.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"
#include "app/Services/MBSources/MBControllerDelegate.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Control.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"
#include "shared/Support/Misc/Container/VQColor.h"

namespace platform {
class BitmapImage;
class GraphicsEPSDocument;
class GraphicsPDFDocument;
class Menu;
class MenuItem;
class SavePanel;
class TableView;
class TextField;
class UndoManager;
}  // namespace platform
class AmbrelColumn;
class DataDocumentDrawingGraph;
class DataDrawingCommand;
class KRDrawingView;
class KRCommandLink;
class KRDataTableViewModel;
class KRDataTableViewNew;
class MBCommand;
class KRVariable;
class MBDataColumn;
class MBVariable;
class MBParameter;
class MBConstantNumberVariable;
class MBStringParameter;
class MBColorScheme;
class MBGraph;
class KRVariableLink;
class MBXAxisCommand;
class MBYAxisCommand;
class VQMagnificationWindow;
class DataDocumentDrawing;

class MBController : public AmbrelDocumentDelegate,
                     public MBControllerDelegate,
                     public MBErrorCallback,
                     public MBControllerLink,
                     public platform::ControlTarget,
                     public std::enable_shared_from_this<MBController> {
public:
    // An empty document: one graph with its default commands and the column "#".
    static std::shared_ptr<MBController> createEmpty();
    // None for an empty path (silently) or a document that cannot be read (reported).
    static std::shared_ptr<MBController> controllerWithContentsOfFile(const std::string& path);
    ~MBController() override;
    MBController(const MBController&) = delete;
    MBController& operator=(const MBController&) = delete;

    // The document of the bundle's "Contents/<folder>/<name>", searched in the
    // folders "Ambrel", "Library/Ambrel", "Resources/Ambrel", "Library",
    // "Resources"; a name without extension gets ".ambrl". None, reported, when no folder has it.
    static std::optional<std::string> resolveScriptNameInBundle(const std::string& name);
    static std::shared_ptr<MBController> controllerWithFileInBundle(const std::string& name);
    bool overwriteWithScriptFileInBundle(const std::string& name);

    AmbrelDocument& document() { return *data_; }
    // Replaces the document by the package at `path` (none: a new empty one).
    // Every wrapper handed out before is detached. False, reported, when it
    // cannot be read; the old document then stays.
    bool replaceWithFile(const std::optional<std::string>& path);
    bool overwriteWithScriptFile(const std::optional<std::string>& path) { return replaceWithFile(path); }
    // Writes a copy at exactly that path; the document's own file does not
    // change. The document's reason for a failure goes to `error`.
    bool writeToURL(const std::string& path, std::string* error = nullptr);
    // The same, where a path that does not end in ".ambrl" gets it added.
    bool writeToPath(const std::string& path, std::string* error = nullptr);
    // The document's own file; none for the documents the controller makes
    // and loads, which are not kept at a file.
    std::optional<std::string> scriptName() const;

    platform::PropertyList propertyListForCommandsAndVariables();
    // The document takes commands and variables from the list; the undo steps of the old ones go.
    void restoreCommandsAndVariablesFromPropertyList(const platform::PropertyList& list);
    void clearUndoActions();

    // ---- the host's view ----
    // The current graph draws into the view (none unbinds it); a view bound
    // before is emptied. Replacing the document moves the view to the new
    // document's current graph. The view is the host's: it must outlive its binding.
    void setDrawingView(KRDrawingView* view);
    // The view of the document's current graph.
    KRDrawingView* drawingView() override;
    void setHideBackground(bool flag);
    // The host's table view shows the document's table (none unbinds it).
    // Only the view-based data table is taken; any other is reported and the
    // binding stays. The view is not carried over when the document is replaced.
    void setDataTable(const std::shared_ptr<platform::TableView>& view);
    const std::shared_ptr<KRDataTableViewNew>& dataTable() const { return dataTable_; }

    // ---- restoring and the change streams ----
    void startingRestore();
    void endingRestore();
    void startingAnUndoStream() override;
    void endingAnUndoStream() override;
    void startingAChangeEvent() override;
    void endingAChangeEvent() override;
    // The document's update after a change that makes no undo step (passed on even while restoring).
    void changeOutsideUndo();

    // ---- the undo manager of the embedding ----
    // The delegate's undoManagerForMB: when it answers it (even none), else
    // its undoManager, else the source set, else the controller's own, made on first need.
    platform::UndoManager* undoManager() override;
    void setUndoManagerSource(std::function<platform::UndoManager*()> source) { undoSource_ = std::move(source); }
    bool answersDelegateOperation(AmbrelDocumentDelegateOperation operation) const override;

    // ---- the embedding delegate and the interaction hooks (MBController+Interaction.cpp) ----
    // Not owned; every question is optional (see MBControllerDelegate).
    void setDelegate(std::weak_ptr<MBControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    void setIgnoreMouseClicks(bool flag) { ignoreMouseClicks_ = flag; }
    bool ignoreMouseClicks() const { return ignoreMouseClicks_; }
    // With a bound view on a screen the flag opens a loupe over the view, or
    // closes the open one; without a view it is only kept (a view bound
    // later gets the loupe). The loupe goes when the view is unbound.
    void setDisplayLoupe(bool flag);
    bool displayLoupe() const { return displayLoupe_; }
    VQMagnificationWindow* loupe() const { return loupe_.get(); }
    void setDisplayTimingResults(bool flag) { displayTimingResults_ = flag; }
    bool displayTimingResults() const { return displayTimingResults_; }
    bool shouldPrintTimingResults() const override { return displayTimingResults_; }

    // What the document asks.
    bool shouldReportChangeInControllerForCommand(AmbrelDocument& document, KRCommandLink& command) override;
    void reportChangeInControllerForCommandInfo(AmbrelDocument& document, KRCommandLink& command,
                                                const platform::PropertyList& info) override;
    bool allowInteractiveChangeInControllerForCommandInfo(AmbrelDocument& document, KRCommandLink& command,
                                                          const platform::PropertyList& info) override;
    // Without a command: yes without a delegate, else whether it supports undo.
    bool allowInteractiveChangeWithoutCommand();
    bool allowInteractiveChangeInControllerForVariable(AmbrelDocument& document, KRVariableLink& variable) override;
    // Reported ("allowUserToChangeVariable, report this") and refused.
    bool allowUserToChangeVariable(KRVariableLink& variable) override;
    bool shouldDisplayLoop(AmbrelDocument& document) override { return displayLoupe_; }
    void animationStartedForDocument(AmbrelDocument& document) override;
    void animationStoppedForDocument(AmbrelDocument& document) override;
    // The delegate's ambrelAllowCommandChanges:, else yes.
    bool allowCheckHitTestingForCommands() override;
    // The delegate's ambrelAllowContextMenu:, else yes unless clicks are ignored.
    bool allowContextMenu() override;
    // Yes without a delegate; no when it refuses axis changes; else its
    // answer for that axis, yes when it has none.
    bool allowCropInAxis(bool xAxis, int64_t axis) override;
    bool allowAddingTrackingAreaForAxisTypeAxisNumber(int type, int64_t number) override;

    // What the graph and its view ask.
    bool canAddDrawingCommandInteractively(const std::string& type) override;
    bool checkForHitInCommand(DataDrawingCommand* command);
    bool checkForHitInCommand(KRCommandLink& command) override;
    bool handleMouseClickInAtPointHitInfo(DataDrawingCommand* command, _Point2D point, const platform::PropertyList& hit);
    bool handleMouseClickInAtPointHitInfo(KRCommandLink& command, _Point2D point,
                                          const platform::PropertyList& hit) override;
    bool handleMouseClickInBackgroundHitInfo(const platform::PropertyList& clickInfo) override;
    // True: the host took the press.
    bool handleMouseDown(const platform::PropertyList& event) override;
    void drawOverlayForRect(const VQRect& rect) override;
    std::optional<VQColor> backgroundColorMagnificationWindowFor(DataDocumentDrawing* graph);
    std::optional<VQColor> backgroundColorMagnificationWindowFor(KRGraphLink& graph) override;
    // The graph's context menu: "Undo" and "Redo" of the controller's own
    // undo manager (when it has one, enabled as it can undo and redo), then
    // whatever the delegate's ambrel:modifyContextMenu: adds or changes.
    void modifyContextMenu(platform::Menu& menu) override;
    // Undo and redo of the controller's own undo manager; nothing without one.
    void undoAction();
    void redoAction();
    // "undoAction:" and "redoAction:" of those items, and "writeScript:".
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // "writeScript:" with a document; "Undo" and "Redo" as the controller's
    // own undo manager can undo and redo (never without one); others yes.
    bool validateMenuItem(const platform::MenuItem& item);
    // A save panel for "ambrl" files as a sheet on the window of the current
    // graph's view (reported without one, or when it is closed); the chosen
    // file gets a copy of the document, which the application then opens.
    void writeScript();
    void writePanelDidEnd(platform::SavePanel& panel, int returnCode);

    // ---- the controller where a host expects a delegate (MBController+Protocol.cpp) ----
    // A host may hand a controller (this one or another) to setDelegate: or
    // to setErrorCallbackDelegate:. It answers the whole protocol with fixed
    // values: changes of variables and adding commands allowed; axis and
    // command changes, crops, intercepted presses and caught clicks refused;
    // its context menu unless it ignores clicks; no undo manager of its
    // own for the asking controller; notices and reports ignored.
    bool answers(const std::string& callback) const override;
    platform::UndoManager* undoManagerForMB(MBController&) override { return nullptr; }
    void animationStarted(MBController&) override {}
    void animationStopped(MBController&) override {}
    bool allowChangeInVariable(MBController&, MBVariable*) override { return true; }
    bool allowChangeInCommandFullInformation(MBController&) override { return true; }
    bool allowChangeInCommand(MBController&) override { return true; }
    bool catchUserClickInBackgroundWithClickInfo(const platform::PropertyList&) override { return false; }
    bool catchUserClickInDrawingContent(const platform::PropertyList&, const platform::PropertyList&) override {
        return false;
    }
    bool allowContextMenu(MBController&) override { return !ignoreMouseClicks_; }
    void modifyContextMenu(MBController&, platform::Menu&) override {}
    bool interceptMouseDown(MBController&, const platform::PropertyList&) override { return false; }
    void drawOverlayForRect(MBController&, const VQRect&) override {}
    bool allowCommandChanges(MBController&) override { return false; }
    bool allowAxisChanges(MBController&) override { return false; }
    bool allowInteractiveCropInXAxis(MBController&, int64_t) override { return false; }
    bool allowInteractiveCropInYAxis(MBController&, int64_t) override { return false; }
    void allowContextMenuFor(MBController&) override {}
    void MBerrorCallback(const std::string&) override {}
    // The movie hooks of a drawing view: a controller makes no movies of
    // its own, so each does nothing and no frame is started; interactive
    // modification of the document is refused.
    void createMovie(platform::ActionSender&) {}
    void drawingControllerNumberOfFramesTimePerFrame(KRDrawingView&, int64_t, double) {}
    void drawingControllerFinishedMovie(KRDrawingView&, const std::string&) {}
    bool drawingControllerStartingMovieFrameOutOf(KRDrawingView&, int64_t, int64_t) { return false; }
    bool allowInteractiveModification(AmbrelDocument&) { return false; }
    // ---- columns ----
    // The one wrapper of a column of this document; none for none.
    std::shared_ptr<MBDataColumn> columnFrom(AmbrelColumn* column) override;
    // Every column in table order, the row-number column first.
    std::vector<std::shared_ptr<MBDataColumn>> dataColumns();
    int64_t numberOfDataColumns();
    // Out of range: reported, none.
    std::shared_ptr<MBDataColumn> dataColumnAtIndex(int64_t index);
    // The first column of that exact name (of that type); none, silently, when none matches.
    std::shared_ptr<MBDataColumn> columnWithName(const std::string& name);
    std::shared_ptr<MBDataColumn> standardColumnWithName(const std::string& name);
    std::shared_ptr<MBDataColumn> stringColumnWithName(const std::string& name);
    std::shared_ptr<MBDataColumn> dateColumnWithName(const std::string& name);
    std::shared_ptr<MBDataColumn> binaryColumnWithName(const std::string& name);
    std::shared_ptr<MBDataColumn> expressionColumnWithName(const std::string& name);
    // The obsolete names of two of them: a report, then the same answer.
    std::shared_ptr<MBDataColumn> findStringColumnWithName(const std::string& name);
    std::shared_ptr<MBDataColumn> findBinaryColumnWithName(const std::string& name);
    // A pending recomputation of the expression columns at once rather than
    // on the next turn of the run loop; recorded off the main thread.
    void recomputeExpressionsNow();
    // An empty column of a type ("Ascii", "Expression", "Date", "String",
    // "Binary", "String Expression") appended with undo; other types are
    // refused. Main thread only (reported and none elsewhere).
    std::shared_ptr<MBDataColumn> addDataColumnWithNameType(const std::string& name, const std::string& type);
    std::shared_ptr<MBDataColumn> addStandardColumnWithName(const std::string& name);
    std::shared_ptr<MBDataColumn> addStringColumnWithName(const std::string& name);
    std::shared_ptr<MBDataColumn> addDateColumnWithName(const std::string& name);
    std::shared_ptr<MBDataColumn> addBinaryColumnWithName(const std::string& name);
    std::shared_ptr<MBDataColumn> addExpressionColumnWithNameExpression(const std::string& name, const std::string& expression);
    // A copy of the column with all its rows and settings, appended with undo.
    std::shared_ptr<MBDataColumn> addDataColumnByCopying(const std::shared_ptr<MBDataColumn>& column);
    // The columns with all their rows on the general pasteboard.
    void copyColumns(const std::vector<std::shared_ptr<MBDataColumn>>& columns);
    // These three are recorded off the main thread; refusals are reported.
    void moveDataColumnToIndex(const std::shared_ptr<MBDataColumn>& column, int64_t index);
    void removeDataColumn(const std::shared_ptr<MBDataColumn>& column);
    void removeDataColumnsAtIndexes(const std::set<int64_t>& indexes);
    void redrawNow();
    size_t cachedColumnCount();

    // ---- graphs ----
    // The one graph wrapper of a graph of this document; none for none or another document's graph.
    std::shared_ptr<MBGraph> graphFrom(DataDocumentDrawing* graph);
    // The current graph when it is a Cartesian one; none otherwise.
    std::shared_ptr<MBGraph> currentGraph();
    // The graph at a place in the document's list (past the end: the last); none below 0.
    std::shared_ptr<MBGraph> graphNumber(int64_t index);

    // ---- drawing commands of the current graph (MBController+Commands.cpp) ----
    // Indexes count from the first drawing command after the axes; the
    // style, canvas and axis commands have none.
    // The one wrapper of a command of this document; none for none.
    std::shared_ptr<MBCommand> commandFrom(DataDrawingCommand* command);
    std::vector<std::shared_ptr<MBCommand>> drawingCommands();
    int64_t howManyDrawingCommands();
    // Out of range: reported, none.
    std::shared_ptr<MBCommand> drawingCommand(int64_t index);
    // kNotFound for another controller's wrapper or a command that is not a drawing command here.
    static constexpr int64_t kNotFound = INT64_MAX;
    int64_t indexOfCommand(const std::shared_ptr<MBCommand>& command);
    // The (n+1)-th drawing command of the type ("Graphic" is looked for as "Anchored Image").
    std::shared_ptr<MBCommand> findCommandWithTypeSkipOver(const std::string& type, int64_t n);
    // A new command at the end, by creation name (see MBGraph::typeForCreationName).
    std::shared_ptr<MBCommand> addDrawingCommandWithType(const std::string& name);
    // A command of the copied command's own kind, with every one of its settings.
    std::shared_ptr<MBCommand> addDrawingCommandByCopying(const std::shared_ptr<MBCommand>& command);
    // These four are recorded off the main thread; refusals are reported and change nothing.
    void moveDrawingCommandToIndex(const std::shared_ptr<MBCommand>& command, int64_t index);
    void removeDrawingCommand(const std::shared_ptr<MBCommand>& command);
    void removeDrawingCommandAtIndex(int64_t index);
    void removeDrawingCommandsAtIndexes(const std::set<int64_t>& indexes);
    size_t cachedCommandCount();

    std::shared_ptr<MBCommand> stockCommand(int64_t n) { return findCommandWithTypeSkipOver("Stock", n); }
    std::shared_ptr<MBCommand> rangeCommand(int64_t n) { return findCommandWithTypeSkipOver("Range", n); }
    std::shared_ptr<MBCommand> textCommand(int64_t n) { return findCommandWithTypeSkipOver("Multiple Lines", n); }
    std::shared_ptr<MBCommand> magnifyCommand(int64_t n) { return findCommandWithTypeSkipOver("Zoom", n); }
    std::shared_ptr<MBCommand> graphicCommand(int64_t n) { return findCommandWithTypeSkipOver("Anchored Image", n); }
    std::shared_ptr<MBCommand> fitCommand(int64_t n) { return findCommandWithTypeSkipOver("Fit", n); }
    std::shared_ptr<MBCommand> functionCommand(int64_t n) { return findCommandWithTypeSkipOver("Function", n); }
    std::shared_ptr<MBCommand> pointsCommand(int64_t n) { return findCommandWithTypeSkipOver("Scatter", n); }
    std::shared_ptr<MBCommand> plotCommand(int64_t n) { return findCommandWithTypeSkipOver("Plot", n); }
    std::shared_ptr<MBCommand> plotsCommand(int64_t n) { return findCommandWithTypeSkipOver("Plots", n); }
    std::shared_ptr<MBCommand> barsCommand(int64_t n) { return findCommandWithTypeSkipOver("Simple Bars", n); }
    std::shared_ptr<MBCommand> barCommand(int64_t n) { return findCommandWithTypeSkipOver("Bars", n); }
    std::shared_ptr<MBCommand> histogramCommand(int64_t n) { return findCommandWithTypeSkipOver("Histogram", n); }
    std::shared_ptr<MBCommand> labelCommand(int64_t n) { return findCommandWithTypeSkipOver("Label", n); }
    std::shared_ptr<MBCommand> linesCommand(int64_t n) { return findCommandWithTypeSkipOver("Lines", n); }

    std::shared_ptr<MBCommand> createHistogramCommand() { return addDrawingCommandWithType("Histogram"); }
    std::shared_ptr<MBCommand> createLinesCommand() { return addDrawingCommandWithType("Lines"); }
    std::shared_ptr<MBCommand> createLabelCommand() { return addDrawingCommandWithType("Label"); }
    std::shared_ptr<MBCommand> createBarsCommand() { return addDrawingCommandWithType("Bars"); }
    std::shared_ptr<MBCommand> createBarCommand() { return addDrawingCommandWithType("Bar"); }
    std::shared_ptr<MBCommand> createStockCommand() { return addDrawingCommandWithType("Stock"); }
    std::shared_ptr<MBCommand> createRangeCommand() { return addDrawingCommandWithType("Range"); }
    std::shared_ptr<MBCommand> createTextCommand() { return addDrawingCommandWithType("Multiple Lines"); }
    std::shared_ptr<MBCommand> createMagnifyCommand() { return addDrawingCommandWithType("Magnify"); }
    std::shared_ptr<MBCommand> createGraphicCommand() { return addDrawingCommandWithType("Anchored Image"); }
    std::shared_ptr<MBCommand> createFitCommand() { return addDrawingCommandWithType("Fit"); }
    std::shared_ptr<MBCommand> createFunctionCommand() { return addDrawingCommandWithType("Function"); }
    std::shared_ptr<MBCommand> createPointsCommand() { return addDrawingCommandWithType("Scatter"); }
    std::shared_ptr<MBCommand> createPlotCommand() { return addDrawingCommandWithType("Plot"); }
    std::shared_ptr<MBCommand> createLegendCommand() { return addDrawingCommandWithType("Legend"); }
    std::shared_ptr<MBCommand> createPlotsCommand() { return addDrawingCommandWithType("Plots"); }

    // ---- settings commands and axes (MBController+Axes.cpp) ----
    std::shared_ptr<MBCommand> styleSettings();
    std::shared_ptr<MBCommand> canvasSettings();
    std::shared_ptr<MBCommand> axisSettings();
    int64_t howManyXAxes();
    int64_t howManyYAxes();
    // 0 the main axis's x (y) half, held for the controller's life; k the
    // k-th split axis. Out of range: reported, none.
    std::shared_ptr<MBXAxisCommand> xAxisNumber(int64_t index);
    std::shared_ptr<MBYAxisCommand> yAxisNumber(int64_t index);
    // A split axis after the last of its direction; the wrapper of the last axis.
    std::shared_ptr<MBXAxisCommand> addXAxis();
    std::shared_ptr<MBYAxisCommand> addYAxis();
    // A split axis to another place among its own direction (1 … count); recorded off the main thread.
    void moveAxisToIndex(const std::shared_ptr<MBCommand>& axis, int64_t index);
    void removeAxis(const std::shared_ptr<MBCommand>& axis) { removeDrawingCommand(axis); }
    void removeXAxisAtIndex(int64_t index);
    void removeYAxisAtIndex(int64_t index);

    // ---- coordinates of the last drawing (main thread; elsewhere refused, neutral answer) ----
    // A point of the bound view (the host's window coordinates are its view's) in drawing coordinates.
    _Point2D windowLocationInDrawingView(_Point2D point);
    // The value on an axis; NaN before the graph was drawn or for no such axis.
    double convertXPointForAxis(double x, int axis);
    double convertYPointForAxis(double y, int axis);
    double convertToNiceXPointForAxis(double x, int axis);
    double convertToNiceYPointForAxis(double y, int axis);
    bool pointLiesInsideXAxis(_Point2D point, int axis);
    bool pointLiesInsideYAxis(_Point2D point, int axis);

    // ---- exports of the current graph (MBController+Export.cpp) ----
    // Through the bound view when there is one; otherwise through a
    // temporary view of the graph's drawing size (height 0: nothing). The
    // resolution in dots per inch becomes scale resolution/72, 1 when not
    // positive, at most 500. Failures answer none or false and leave the
    // pasteboard as it was.
    static double scaleForResolution(double dotsPerInch);
    bool copyGraphic();
    bool copyPDFOnly();
    bool copyTIFFOnly();
    bool copyOpaqueTIFFOnly();
    std::optional<std::vector<uint8_t>> pdfData();
    std::optional<std::vector<uint8_t>> epsData();
    std::shared_ptr<platform::BitmapImage> bitmapWithAlpha(bool alpha);
    // pdfData as a document of its one page; none when that gives none.
    std::shared_ptr<const platform::GraphicsPDFDocument> pdf();
    // epsData as an EPS document; none when that gives none.
    std::shared_ptr<const platform::GraphicsEPSDocument> eps();
    // The drawing as an opaque bitmap on white at scale 1: at the drawing
    // size (the bound view's drawing when there is one), or made anew at
    // the given size. None without a drawing.
    std::shared_ptr<platform::BitmapImage> image();
    std::shared_ptr<platform::BitmapImage> imageWithSize(double width, double height);
    bool writePDF(const std::string& path);
    bool writeEPS(const std::string& path);
    bool writeJPEGResolutionQuality(const std::string& path, double dotsPerInch, double quality);
    bool writeJPEGQuality(const std::string& path, double quality) { return writeJPEGResolutionQuality(path, 72, quality); }
    bool writePNGResolutionIncludeAlpha(const std::string& path, double dotsPerInch, bool alpha);
    bool writePNGIncludeAlpha(const std::string& path, bool alpha) { return writePNGResolutionIncludeAlpha(path, 72, alpha); }
    bool writeTIFFResolutionIncludeAlpha(const std::string& path, double dotsPerInch, bool alpha);
    bool writeTIFFIncludeAlpha(const std::string& path, bool alpha) { return writeTIFFResolutionIncludeAlpha(path, 72, alpha); }
    // {"Size": "{w, h}", "Graphic": the drawing's description}; none without a drawing.
    std::optional<platform::PropertyList> qxgGraphic();
    // qxgGraphic as a property list file, written atomically.
    bool writeQXG(const std::string& path);

    // ---- variables ----
    // The one wrapper of a variable of this document; none for none or another document's.
    std::shared_ptr<MBVariable> variableFrom(KRVariable* variable) override;
    int64_t numberOfVariables();
    // The wrapper of a parameter or colour scheme at the position; none for
    // other entries (silently) and out of range (reported).
    std::shared_ptr<MBVariable> variableNumber(int64_t index);
    std::shared_ptr<MBVariable> variableByName(const std::string& name);
    std::vector<std::string> parameterNames();
    // Reported when there is no parameter of that name.
    std::shared_ptr<MBParameter> parameterWithName(const std::string& name);
    std::shared_ptr<MBConstantNumberVariable> constantNumberVariable(const std::string& name);
    std::shared_ptr<MBStringParameter> stringParameterWithName(const std::string& name);
    // "Slider", "Value", "Date" or "String", appended and named.
    std::shared_ptr<MBParameter> addParameterWithTypeName(const std::string& type, const std::string& name);
    std::shared_ptr<MBParameter> addConstantNumberVariableWithContent(const std::string& name, const std::string& text);
    // No number counts as 0, NaN is "NaN"; other numbers in their shortest exact text.
    std::shared_ptr<MBParameter> addConstantNumberVariableWithNumber(const std::string& name, std::optional<double> value);
    std::shared_ptr<MBParameter> addConstantCurrentTimeVariable(const std::string& name);
    std::shared_ptr<MBColorScheme> addColorSchemeWithName(const std::string& name);
    int64_t numberOfColorSchemes();
    std::shared_ptr<MBColorScheme> colorSchemeNumber(int64_t index);
    // Both with undo; recorded off the main thread; refusals are reported.
    void removeVariable(const std::shared_ptr<MBVariable>& variable);
    void moveVariableToIndex(const std::shared_ptr<MBVariable>& variable, int64_t index);

    // ---- animation (MBController+Animation.cpp) ----
    // The slider that the document's animation moves; none when it has none.
    std::shared_ptr<MBParameter> animationParameter();
    bool currentlyAnimating() const;
    void startAnimation();
    void stopAnimation();
    // Recorded off the main thread.
    void setAnimationDurationString(const std::string& text);
    // The host's field becomes the input of the animation's duration; its
    // former target is first told to let go of it.
    void connectAnimationDurationField(const std::shared_ptr<platform::TextField>& field);

    // ---- the action queue ----
    static bool runningInMainThread();
    // Commits what every thread recorded so far; schedules at most one replay. Any thread.
    void sync();
    // The main-thread replay step.
    void syncControllerOnMainThread();
    // A call that counts as committed: it runs at the next replay a sync schedules.
    void addStreamingCall(std::function<void()> call) { lists_.waitingToBeApplied().record(std::move(call)); }
    // Runs `work` on the main thread after everything committed before it,
    // and hands its result back to the waiting caller. Any thread.
    template <class F>
    auto fullySyncAndCall(F work) -> decltype(work()) {
        using R = decltype(work());
        auto self = shared_from_this();
        if constexpr (std::is_void_v<R>) {
            runOnMainAndWait([self, &work] {
                self->syncControllerOnMainThread();
                work();
            });
        } else {
            std::optional<R> result;
            runOnMainAndWait([self, &work, &result] {
                self->syncControllerOnMainThread();
                result.emplace(work());
            });
            return result ? std::move(*result) : R{};
        }
    }

    // A text for debugging: the view, the columns, variables and commands by index.
    std::string description();

    // The lock of the wrapper caches (graph wrappers take it for theirs too).
    std::mutex& accessLock() { return accessLock_; }

    // ---- errors ----
    static void errorMessage(const std::string& text) { MBErrorChannel::errorMessage(text); }
    static void setErrorCallbackDelegate(MBErrorCallback* callback) { MBErrorChannel::setErrorCallbackDelegate(callback); }

private:
    // The manager itself, as undoManager finds it, the document's claim on
    // its new steps left as it was.
    platform::UndoManager* embeddingUndoManager();
    MBController();
    void observe();
    void disconnectAndDeleteData();
    void removedDataColumn(const AmbrelColumn* column);
    std::shared_ptr<MBDataColumn> columnWithNameOfType(const std::string& name, const char* type, const std::string& refusal);
    std::shared_ptr<MBDataColumn> addInUndoStream(const std::string& name, const std::string& type);
    void removedDrawingCommand(const KRCommandLink* command);
    void adopt(std::unique_ptr<AmbrelDocument> document);
    DataDocumentDrawingGraph* currentGraphView();
    // The cached wrapper of a graph, made on first request (no test of its document).
    std::shared_ptr<MBGraph> graphWrapper(DataDocumentDrawing* graph);
    template <class R, class F>
    R askCurrentGraph(const char* operation, R neutral, F ask);
    // Runs an export on the bound view, or on a temporary view of the
    // current graph's drawing made at the scale; false when there is nothing to export.
    bool throughView(double scale, const std::function<bool(KRDrawingView&)>& exportOn);
    // The main axis's x and y wrappers that exist (the caller holds the lock).
    std::vector<std::shared_ptr<MBCommand>> mainAxisWrappers() const;
    static void runOnMainAndWait(const std::function<void()>& task);
    // Takes out of a cache, under the lock, the wrapper that matches (none when none does).
    template <class Map, class Matches>
    typename Map::mapped_type takeCached(Map& cache, Matches matches) {
        std::lock_guard<std::mutex> guard(accessLock_);
        for (auto it = cache.begin(); it != cache.end(); ++it)
            if (matches(*it->second)) {
                auto wrapper = it->second;
                cache.erase(it);
                return wrapper;
            }
        return nullptr;
    }

    std::unique_ptr<AmbrelDocument> data_;
    KRDrawingView* drawingView_ = nullptr;
    // The host's table view and what feeds it from the document's table.
    std::shared_ptr<KRDataTableViewNew> dataTable_;
    std::unique_ptr<KRDataTableViewModel> dataTableModel_;
    void releaseDataTable();
    // Over the host's view, which it does not own.
    std::shared_ptr<VQMagnificationWindow> loupe_;
    void closeLoupe();
    std::unique_ptr<platform::UndoManager> localUndoManager_;
    std::function<platform::UndoManager*()> undoSource_;
    std::mutex accessLock_;
    std::map<int64_t, std::shared_ptr<MBDataColumn>> columnsThatHaveBeenCreated_;
    std::map<int64_t, std::shared_ptr<MBCommand>> commandsThatHaveBeenCreated_;
    std::map<int64_t, std::shared_ptr<MBVariable>> variablesThatHaveBeenCreated_;
    std::map<int64_t, std::shared_ptr<MBGraph>> graphsThatHaveBeenCreated_;
    // The two halves of the main axis settings, made on first request.
    std::shared_ptr<MBXAxisCommand> mainXAxis_;
    std::shared_ptr<MBYAxisCommand> mainYAxis_;
    std::weak_ptr<MBControllerDelegate> delegate_;
    bool ignoreMouseClicks_ = false, displayLoupe_ = false, displayTimingResults_ = false;
    bool isWaitingForSync_ = false;
    bool currentlySettingState_ = false;
    MBActionLists lists_;
};
