#pragma once
// The document window as a model: the thumbnail strip along the top, the
// left panel (column list above the definitions), the main split with the
// data table on the left and, on the right, the command list above the
// graph's scroll view. It arranges these views in the window's content view,
// answers the split views' delegate questions (how far a divider may go, how
// the panes share a change of size), slides the left panel in and out,
// keeps the graph's proportions while the window is resized with Option
// held, swaps the table and the command list, and names the drag types of
// the window's lists. Geometry follows the toolkit: the content view has its
// origin at the lower left; a split view counts y downwards from its top
// edge and puts its first pane at the left or the top. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Document/KRDocumentWindowModel.h"
#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Geometry.h"
#include "platform/UI/SplitView.h"
#include "platform/UI/View.h"

class VQMagnificationWindow;
class KRPresentedGraph;
class KRPrintPanel;
class KRDocumentPresentedGraph;
class VQMagnifiedView;
class KRDrawingView;
class KRHoverWindow;
class KRDocumentGraphStrip;
class KRViewOfGraph;
class KRDocumentGraphView;
class KRToolbarButtonController;
class DataDocumentDrawing;
class AmbrelColumn;
class KRDataTable;
class KRDataTableBar;
struct KRDataTableViews;

class AmbrelDocument;
namespace platform {
class MenuItem;
class UndoManager;
}

// A split view of the window: its panes are its subviews, in order.
struct DataDocumentSplit {
    explicit DataDocumentSplit(bool sideBySide) { view->setVertical(sideBySide); }
    std::shared_ptr<platform::SplitView> view = std::make_shared<platform::SplitView>();
};

class DataDocument : public KRDocumentWindowModel, private platform::SplitViewDelegate {
public:
    enum class SplitKind { Top, Left, Commands, Other };
    enum class ListKind { Definitions, Columns, Other };
    // The current graph's margins and its scroll view's size, which the
    // proportional resize keeps.
    struct GraphGeometry {
        double spaceOnLeft = 0, spaceOnRight = 0, spaceBelow = 0, spaceAbove = 0;
        platform::GraphicsSize scrollSize;
        // The drawing view is in an interactive size change (it sent a callback).
        bool sentACallback = false;
    };
    static constexpr double kMinimumWindowWidth = 500, kMinimumWindowHeight = 370;
    // The least content size the user can make the window (the window
    // manager is told it): the left panel (250 points), the table and the
    // graph pane at their least side by side (kTablePaneMinimum,
    // kGraphPaneMinimumWidth); below the graph strip, the left panel's lists
    // and the graph above the command rows.
    static constexpr double kLeastContentWidth = 680, kLeastContentHeight = 420;
    static constexpr double kSlideSeconds = 0.25;

    // Makes the views of an empty window of the given size; `document` is
    // not owned and outlives the model.
    DataDocument(AmbrelDocument& document, platform::GraphicsSize contentSize);
    ~DataDocument() override;
    DataDocument(const DataDocument&) = delete;
    DataDocument& operator=(const DataDocument&) = delete;

    // ---- the views ----
    platform::View& contentView() { return *window_->contentView(); }
    platform::GraphicsSize contentSize() const override {
        const platform::GraphicsRect frame = window_->contentView()->frame();
        return {frame.width, frame.height};
    }
    platform::Window& mainWindow() { return *window_; }
    const std::shared_ptr<platform::View>& thumbnailStrip() const { return strip_; }
    // The document's graphs in the strip area (DataDocument+GraphStrip.cpp);
    // an opened window has them, a bare model none until placed.
    void placeGraphStrip();
    KRDocumentGraphStrip* graphStrip() const { return graphStrip_.get(); }
    // The drawing view of the graph area, which the current graph draws into.
    void placeGraphView();
    // The view's size and place on the screen follow the graph area.
    void placeGraphViewOnScreen();
    // The frame of the screen that holds the window's origin (the main screen's when none does).
    platform::GraphicsRect screenFrameOfWindow() const;
    // A new document's help notes for new users (the user default "Show Help
    // PostIts"): the table's, the definitions list's and, while it is the
    // only graph, the graph's command list's.
    void addHelpNotes();
    bool helpNotesAdded() const { return helpNotesAdded_; }
    KRDocumentGraphView* graphView() const { return graphView_.get(); }
    // The document's table as a spreadsheet filling the table pane
    // (DataDocument+Spreadsheet.cpp), connected as the table's grid; a change
    // of the pane's size lays it out again with the same rows and columns in
    // view. It also gives every spreadsheet the document's gear menu and the
    // column-type icons. An opened window has it, a bare model none until placed.
    void placeSpreadsheet();
    KRDataTable* spreadsheet() const { return spreadsheet_.get(); }
    const KRDataTableViews* spreadsheetViews() const { return spreadsheetViews_.get(); }
    // The strip of the plus and gear buttons and the find field below the
    // cells, along the table pane's bottom; none before the spreadsheet is placed.
    KRDataTableBar* tableBar() const { return tableBar_.get(); }
    // The find field takes the keys ("findRows:"); false without the strip.
    bool focusFindField();
    // The view that shows the table and takes the keyboard focus for it: the
    // spreadsheet's cells, else the table pane (in the full-screen layout its tab).
    platform::View* viewWhereDataTableIsDisplayed() const;
    const std::shared_ptr<platform::View>& viewOnTheLeft() const { return left_; }
    DataDocumentSplit& topSplitView() { return top_; }
    DataDocumentSplit& splitForLeft() { return forLeft_; }
    DataDocumentSplit& splitForCommands() { return forCommands_; }
    const std::shared_ptr<platform::View>& viewForTable() const { return table_; }
    const std::shared_ptr<platform::View>& viewForCommands() const { return commands_; }
    const std::shared_ptr<platform::View>& scrollForDrawView() const { return scroll_; }
    SplitKind kindOf(const platform::View& split) const;

    // ---- a new window ----
    // A window made at the least size grows to a new window's: 1300 x 770 at
    // its origin when the screen is wider than 1200 points, the panes laid
    // out again (the table takes what the window gained).
    void growToNewWindowSize(double screenWidth);
    // The window of a new document: grown as above, the left panel open.
    void setUpNewWindow(double screenWidth);
    // The window of a document opened in the application, handed to the
    // document: the stored window size or, for a new window, the main
    // screen's; the loupe and hover switches of the application; the loupe
    // over the current graph's view; a focus move deselecting the document.
    static DataDocument& openFor(AmbrelDocument& document, bool newWindow);

    // ---- arranging ----
    // The strip (hidden for a single graph with "HideThumbnailForSingleGraph"),
    // the left panel when open, and the main split below the strip and beside
    // the panel. A frame is set only when it changes.
    void adjustViewsInContentView();
    // The document's own flag, which it stores ("Parameters Open").
    bool viewOnLeftOpen() const;
    void setViewOnLeftOpen(bool flag);
    bool closingScript() const { return closingScript_; }
    void setClosingScript(bool flag) { closingScript_ = flag; }
    bool resizeGraphWithTopSplitView() const { return resizeGraphWithTopSplitView_; }
    // Both splits' graph panes take the change of size (the command split's too).
    void setResizeGraphWithTopSplitView(bool flag) { resizeGraphWithTopSplitView_ = graphTakesHeight_ = flag; }

    // ---- the split views' delegate ----
    double constrainSplitPosition(const DataDocumentSplit& split, double proposed, int64_t divider);
    // The panes share the change from oldSize to the split's present size.
    void resizeSubviewsWithOldSize(DataDocumentSplit& split, platform::GraphicsSize oldSize);
    // How often the graph's drawing view was told its size is changing interactively.
    int interactiveSizeChanges() const { return interactiveSizeChanges_; }
    // The panes of every split follow its size, the outer split first (the
    // split views' own layout pass, which asks the rules above).
    void layOutSplits();
    // The window as the application shows it: no pane goes under its least size: the table (or the command list in its place)
    // kTablePaneMinimum wide, the graph kGraphPaneMinimumWidth wide and
    // kGraphPaneMinimumHeight high, the pane above the graph kCommandPaneMinimum high.
    // The graph pane is as wide as the command list above the graph needs to
    // show its rows whole (a row's 300 points, the list's margin and the
    // row's border clear of the pane's edge), more than the graph's 200.
    static constexpr double kTablePaneMinimum = 120, kGraphPaneMinimumWidth = 306, kGraphPaneMinimumHeight = 100,
                            kCommandPaneMinimum = 50;
    static_assert(kLeastContentWidth >= 250 + kTablePaneMinimum + 1 + kGraphPaneMinimumWidth - 1,
                  "the least window leaves the table and the graph pane their least widths");
    // The left panel's column list above and its definitions below keep these.
    static constexpr double kLeftTopMinimum = 80, kLeftBottomMinimum = 140;
    void keepPanesUsable();
    // The window's first size on the display laid out as the window was
    // made (the table and the command list take the change): from then on,
    // when the graph follows the window (setGraphFollowsWindow), the graph
    // takes what the window gains or loses in width and in height (down to
    // its least size, then the table and the command list give way); the
    // dividers go where the document left them
    // ("Divider Positions"), within the limits. Leaving the full-screen
    // layout asks for it again (the window's way back to its size is laid
    // out as its first one was); the dividers come back once.
    void finishFirstLayout();
    // On for every window the application opens (openFor); off, the table
    // takes a change of the window's width and the command list one of its height.
    bool graphFollowsWindow() const { return graphFollowsWindow_; }
    void setGraphFollowsWindow(bool flag) { graphFollowsWindow_ = flag; }
    bool firstLayoutFinished() const { return firstLayoutFinished_; }
    // The dividers' positions ("Main", "Commands", "Left": points from the
    // split's origin), which the document keeps as its "Divider Positions"
    // (noted once the window is first laid out, after every drag and every
    // change of the window's size); put back within the panes' limits,
    // anything of another shape passed over.
    static constexpr const char* kDividerPositionsKey = "Divider Positions";
    platform::PropertyList dividerPositions() const;
    void noteDividerPositions();
    void restoreDividerPositions(const platform::PropertyList* positions);
    // Called after the user moved a divider (the panes' contents follow).
    void setDividerMoved(std::function<void()> moved) { dividerMoved_ = std::move(moved); }

    // One animation step (a split that did not change size while a slider
    // animates takes one); none: nothing.
    void setAnimationStepper(std::function<bool()> stepper) { animationStepper_ = std::move(stepper); }
    // The left panel's alternate rounding starts with rounding down again.
    static void resetRoundingForTesting();

    // ---- the left panel ----
    // Slides the panel in over kSlideSeconds on the run loop; nothing while a slide runs.
    void addViewOnLeft();
    // Slides it out at once (the slide blocks) and clears the selections.
    void removeViewOnLeft();
    void toggleDefinitionDrawer();
    bool animationRunning() const { return animationRunning_; }
    bool leftPanelInWindow() const;
    // Called when the panel leaves, so that table and definitions drop their selections.
    void setDeselectAll(std::function<void()> deselect) { deselectAll_ = std::move(deselect); }

    // ---- resizing with the graph's proportions ----
    platform::GraphicsSize windowWillResizeToSize(platform::GraphicsSize proposed, bool optionHeld,
                                                  const GraphGeometry& graph);

    // ---- table and command list change places ----
    // false (a beep) when the command list is missing or under 40 points high.
    bool moveTable();
    const std::string& moveTableImage() const { return moveTableImage_; }

    // ---- drag types ----
    std::vector<std::string> dragTypesFor(ListKind list, const std::vector<std::string>& draggedTypes) const;

    // ---- the separate graph window ----
    // Nothing in the full-screen layout; the window opens where the graph was.
    void toggleSeparateGraphWindow();
    void adjustSeparateGraphWindow();
    // The user closed the separate window: the graph goes back below the command list.
    void separateGraphWindowClosed();
    void moveGraphIntoSplitView();
    bool putGraphInSeparateWindow() const { return putGraphInSeparateWindow_; }
    platform::Window* windowForSeparateGraph() const { return separate_.get(); }
    bool separateGraphWindowVisible() const { return separate_ && separateVisible_; }
    void updateNameInFloatingGraphWindow();
    // When the graph is in the separate window, that window comes to the front.
    void bringGraphWindowToFront() override;
    // How often the separate window was brought to the front (the toolkit's
    // window order is not modelled).
    int separateWindowFrontRequests() const { return separateFrontRequests_; }

    // ---- the full-screen layout (DataDocument+FullScreen.cpp) ----
    // The presentation options asked for in the system's full-screen mode:
    // full-screen presentation (1024), dock hidden (2), menu bar hidden automatically (4).
    static constexpr unsigned kFullScreenPresentationOptions = 1030;
    void togglePrepForFullscreen();
    bool inFullScreenMode() const { return inFullScreenMode_; }
    void switchViewsToFullScreen();
    void switchViewsToStandard();
    void updateViewsForFullScreen();
    void updateTabView();
    // The buttons' and the segmented control's actions, with their new state.
    void toggleThumbnailsInFullScreen(bool buttonOn);
    void toggleDefinitionsInFullScreen(bool fromButton);
    void showDefinitionsInFullScreen();
    void toggleGraphInFullScreen(bool buttonOn);
    void toggleCommandAndTable(int64_t segment);
    void showDataInFullScreen(bool data);
    // The user closed the graph panel.
    void graphPanelClosed();
    // The stored flags (document keys "Show Data in Full Screen", "Show
    // Thumbnails", "Show Definitions", "Show Graph").
    bool fullScreenShowData() const;
    bool fullScreenShowThumbnails() const;
    bool fullScreenShowDefinitions() const;
    bool fullScreenShowGraph() const;
    const std::shared_ptr<platform::View>& topViewForFullScreen() const { return fullScreen_; }
    const std::shared_ptr<platform::View>& fullScreenManualTabView() const { return tabs_; }
    const std::shared_ptr<platform::View>& fullScreenTableView() const { return tabTable_; }
    const std::shared_ptr<platform::View>& fullScreenCommandView() const { return tabCommands_; }
    platform::Window* fullScreenGraphPanel() const { return panel_.get(); }
    bool graphPanelVisible() const { return panel_ && panelVisible_; }
    int64_t selectedSegment() const { return segment_; }
    bool definitionsButtonOn() const { return definitionsButton_; }
    bool thumbnailButtonOn() const { return thumbnailButton_; }
    bool graphButtonOn() const { return graphButton_; }
    // The window's background and whether the command list and the graph
    // list draw theirs (not in the full-screen layout).
    static constexpr const char* kWindowBackground = "windowBackgroundColor";
    static constexpr const char* kUnderPageBackground = "underPageBackgroundColor";
    const std::string& windowBackground() const { return windowBackground_; }
    bool commandListDrawsBackground() const { return commandListDrawsBackground_; }
    bool graphListDrawsBackground() const { return graphListDrawsBackground_; }
    // The graph panel (full-screen layout) or the separate graph window was
    // resized: the graphs take the new drawing size.
    void windowDidResize(const platform::Window& window);

    // ---- the loupe and the hover window (DataDocument+Pointer.cpp) ----
    // The application's switches; an embedding delegate may overrule the loupe per document.
    struct PointerTools {
        bool magnificationOn = false;
        bool hoverInformationOn = false;
    };
    void setPointerTools(std::function<PointerTools()> tools) { pointerTools_ = std::move(tools); }
    // The current graph's view, which a loupe magnifies when the pointer
    // enters it (without it the document only records that one is wanted).
    void setMagnifiedViewSource(std::function<std::shared_ptr<VQMagnifiedView>()> source) {
        magnifiedView_ = std::move(source);
    }
    VQMagnificationWindow* loupe() const { return loupe_.get(); }
    // The current graph's view, which the hover window serves when the
    // pointer enters it (without it the document only records that one is wanted).
    void setHoverViewSource(std::function<KRDrawingView*()> source) { hoverView_ = std::move(source); }
    KRHoverWindow* hoverWindow() const { return hoverWindow_.get(); }
    // Keeps at most one of each window, never a loupe while it is not wanted
    // and never a hover window beside a loupe or while hover is off; the
    // graph tracks the mouse while either is wanted.
    void updateMagnificationTracker();
    // After a key change or a change of the switches.
    void magnificationWindowToggled(bool windowIsKey, bool acceptsMouseMoved, bool pointerOverGraph);
    void mouseEntered(bool graphInKeyWindow);
    void mouseExited();
    // Pointer moves over the graph; the loupe follows them.
    void mouseMoved(const platform::Event& event);
    void windowResignedKey(const platform::Window* window);
    // The loupe takes the scroll wheel while it is shown (and changes its
    // radii when it has the event).
    bool handleScrollWheel(const platform::Event* event = nullptr);
    bool hasMagnificationWindow() const { return magnifier_; }
    bool hasHoverWindow() const { return hover_; }
    bool graphTracksMouse() const { return tracking_; }
    int loupeScrolls() const { return loupeScrolls_; }

    // ---- menus (DataDocument+Menus.cpp) ----
    // Enables the item by the document's state and sets the titles and check
    // marks that follow it; an action this window does not validate: none.
    std::optional<bool> validateMenuItem(platform::MenuItem& item);
    // Whether the user works in the current graph (pressed it last) in this
    // window, when it is the key window: the Edit menu's Copy then copies
    // the graph. The key window is only compared with this one's.
    bool graphIsWorkedIn(const platform::Window* keyWindow) const;
    // The same for the list of graphs: a paste there makes a copied graph a graph.
    bool graphListIsWorkedIn(const platform::Window* keyWindow) const;
    // Copy answered by the list of rows that has the focus in this window (a
    // fit's parameter table) when it is the key window and the list copies:
    // whether it did.
    bool copyInFocusedRows(const platform::Window* keyWindow) const;
    // Whether such a list would answer Copy (the menu item is enabled for it).
    bool focusedRowsCopy(const platform::Window* keyWindow) const;
    // The drawing view of the current graph; none without a graph.
    KRDrawingView* currentDrawView() const;
    // The menu actions the window carries out itself: the table's imports and export,
    // printing through the print panel, saving the animation's frames and
    // making a movie of them. False for other actions and for items that
    // are disabled.
    bool performMenuAction(platform::MenuItem& item);
    // ---- the Graph menu's actions on the current graph (DataDocument+GraphActions.cpp) ----
    // Duplicated, deleted, moved along the strip or grouped (the document's
    // graph-list actions), and "renameGraph:": its card's name edited in
    // place. Whether the item can act now; none for other actions.
    std::optional<bool> validateGraphListItem(const std::string& action);
    bool performGraphListAction(const std::string& action);
    // The current graph's card in the strip, when the window shows it.
    KRViewOfGraph* currentGraphCard() const;
    // "importFile:", "importFilePortion:", "importSpecial:" and
    // "importExcelSheet:" on the document's table; false for other actions.
    bool performImportAction(const std::string& action);
    // "exportData:": a save panel on the window for the document's data
    // export, restricted to the accessory's format, proposing the last name.
    bool exportData();
    // ---- forwarded actions (DataDocument+Forwarding.cpp) ----
    // The actions passed on to the table ("reverseRowOrder:", ...), to the
    // current graph ("hideSelection:", ...) and its drawing view
    // ("copyPDFOnly:", ...), the colour spaces over the graph and the
    // definitions, deleting, and the side panel.
    static bool isForwardedAction(const std::string& action);
    bool performForwardedAction(platform::MenuItem& item);
    // The find field ("findRows:", the data brought forward in the
    // full-screen layout), search and replace over the selected (else the
    // shown) columns, and the clipboard merge into the selected columns.
    bool performTableSheetAction(const std::string& action);
    // Where "toggleLoupe:" and "toggleHoverTool:" go: the application's
    // "toggleLoupeTool:" and "toggleHoverTool:".
    static void setApplicationTools(std::function<void(const std::string& action)> tools);
    // One undo step: the current graph's colours, then every definition
    // holding colours ("Change to CMYK" when one of them was converted).
    void convertColorSpaces(const std::string& action);
    // The side panel shown or hidden (in the full-screen layout: its definitions).
    void openParameterDrawer() override;
    void closeParameterDrawer() override;
    // The table selects the rows and shows the first; its view takes the focus.
    void selectRowIndexes(const std::vector<int64_t>& rows);
    // The current graph as presentations show it (none when it is not a
    // Cartesian graph); one per graph, kept while the window lives.
    KRPresentedGraph* presentedCurrentGraph();
    // The stand-in presentations show for a graph of the document, made on first use.
    KRPresentedGraph* presentedGraphFor(DataDocumentDrawing* graph);
    // The Cartesian graph `step` places after the presented one in the
    // document's list (groups and other kinds of graph passed over); none
    // past either end, or when the presented graph is not this document's.
    KRPresentedGraph* presentedNeighbourOf(const KRPresentedGraph* presented, int step);
    // The print panel of the last "printDocument:", shown until the user ends it.
    KRPrintPanel* printPanel() const { return printPanel_.get(); }
    const std::shared_ptr<platform::Window>& window() const { return window_; }
    // The data table can be seen: the data tab in the full-screen layout,
    // else the table's view is in the window.
    bool dataTableIsVisible() const;
    bool definitionsVisible() const;
    // The computer's screens (selectPresentationMode: wants two).
    void setNumberOfScreens(int screens) { screens_ = screens; }

    // ---- key window, split resizes, corner view (DataDocument+KeyWindow.cpp) ----
    // Every graph that draws in a canvas takes the graph scroll view's size;
    // with two or more entries the thumbnails are rebuilt.
    void resetDrawingViewSize();
    int drawingSizeResets() const { return drawingSizeResets_; }
    // A split view of the window finished laying out its panes.
    void splitViewDidResizeSubviews();
    // The loupe and the hover window follow, then the document's listeners
    // hear of it. Where the pointer is decides whether the tool shows at once.
    void windowDidBecomeKey();
    void windowDidResignKey();
    bool windowIsKey() const { return windowIsKey_; }
    bool acceptsMouseMovedEvents() const { return acceptsMouseMovedEvents_; }
    void setAcceptsMouseMovedEvents(bool flag) { acceptsMouseMovedEvents_ = flag; }
    // The pointer lies over the graph's scroll view of this window.
    bool pointerOverGraph() const;
    // Makes the view of a corner layout; the document is its owner.
    using TopLeftLayout = std::function<std::shared_ptr<platform::View>(AmbrelDocument&)>;
    // None removes the layout of that name.
    static void registerTopLeftLayout(const std::string& name, TopLeftLayout make);
    void displayViewInTopLeft(const std::string& layout) override;
    void hideViewInTopLeft() override;
    const std::shared_ptr<platform::View>& viewForTopLeftCorner() const { return viewForTopLeftCorner_; }

    // ---- menu rows of pictures, graphs, columns and the data store (DataDocument+MenuRows.cpp) ----
    // The toolbar's popover controllers ("Graph", "Annotate"), made the first
    // time they are asked for and kept; none for other identifiers.
    KRToolbarButtonController* toolbarController(const std::string& identifier);
    // "showGraphWindow:": the "Graph" button's popover shows.
    bool showGraphWindow();

    // ---- actions on the window's views (DataDocument+ViewActions.cpp) ----
    // "compressViewSelection:": folds the selected columns, else the current
    // graph's selected commands, else the selected definitions; with none of
    // these the graph's visible commands. Answers how many were asked.
    int64_t compressViewSelection();
    // "selectionChanged:": the table gives up its selection.
    void selectionChanged();
    // The graph view's frame changed: every graph takes the scroll view's
    // size (the views of the others too), the loupe follows and the
    // thumbnails are rebuilt.
    void drawFrameChanged(const DataDocumentDrawing* reporter);
    // The current graph's drawing for that size and scale; none without a graph that draws.
    std::optional<VQDrawingGroup::Ptr> createGraphic(KRSize size, double scale, bool sendToDrawView,
                                                     platform::PropertyList* callerCache,
                                                     const platform::PropertyList* info);
    // The table's columns a quick look shows.
    std::vector<AmbrelColumn*> whatToPutInQuickLook();

    // ---- setting up a loaded window (DataDocument+Setup.cpp) ----
    // The arrangement, the toolbar, a new document's size and panel, the
    // focus-mode opening and the table's focus, in the order a window that
    // has loaded its views needs them.
    void windowControllerDidLoadNib(bool newDocument, double screenWidth);
    // F6 and Control+Tab go round the table, the current graph and the command list.
    void setUpKeyPanes();
    // The toolbar put on the window.
    struct Toolbar {
        std::string identifier;
        bool allowsUserCustomization = false, autosavesConfiguration = false, visible = false;
        bool iconAndLabel = false, smallSize = false;
        std::vector<std::string> itemIdentifiers;
    };
    const std::optional<Toolbar>& toolbar() const { return toolbar_; }
    platform::GraphicsSize minimumWindowSize() const { return minimumSize_; }
    const std::vector<std::string>& definitionsDragTypes() const { return definitionsDragTypes_; }
    // Drops go to any of the first 20000 places of a list.
    static std::pair<int64_t, int64_t> restrictDragRange() { return {0, 20000}; }
    // The window's undo manager is the document's.
    platform::UndoManager* windowWillReturnUndoManager();
    // The system's scroller style changed: the thumbnails are rebuilt.
    static constexpr const char* kScrollerStyleNotification = "NSPreferredScrollerStyleDidChangeNotification";
    void preferredScrollerStyleChanged();

private:
    // Whether the view the user works in is the area or inside it, in this key window.
    bool worksIn(const platform::Window* keyWindow, const platform::View* area) const;
    bool magnifierWanted();
    void dropBoth();
    bool somethingSelected();
    std::optional<bool> validateTableItem(const std::string& action, platform::MenuItem& item);
    bool flag(const char* key, bool fallback) const;
    void setFlag(const char* key, bool value);
    void loadFullScreenViews();
    std::string currentGraphName() const;
    void slideFinished(const platform::GraphicsRect& panel, const platform::GraphicsRect& split);
    double stripHeightInWindow() const;
    void resizeTop(platform::View& first, platform::View& second, double dW, double dH);
    // What a pane the graph squeezed had before: a window made large again
    // gives it that back before the graph grows (none: nothing owed).
    std::optional<double> tableWidthOwed_, commandsHeightOwed_;
    void resizeLeft(platform::View& first, platform::View& second, double dH);
    void resizeCommands(platform::View& first, platform::View& second, double dW, double dH);

    AmbrelDocument& document_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<platform::View> strip_, left_, table_, commands_, scroll_;
    std::shared_ptr<KRDocumentGraphStrip> graphStrip_;
    std::unique_ptr<KRDocumentGraphView> graphView_;
    // Made after the panes and let go before them (the views refer to it).
    std::unique_ptr<KRDataTable> spreadsheet_;
    std::unique_ptr<KRDataTableViews> spreadsheetViews_;
    std::shared_ptr<KRDataTableBar> tableBar_;
    void takeDownSpreadsheet();
    // The strip along the pane's bottom, the spreadsheet above it.
    void layOutTablePane();
    bool helpNotesAdded_ = false;
    DataDocumentSplit top_{true}, forLeft_{false}, forCommands_{false};
    std::function<void()> dividerMoved_;
    bool firstLayoutFinished_ = false, dividersRestored_ = false, graphFollowsWindow_ = false;
    DataDocumentSplit* splitOf(const platform::SplitView& view);
    // The split views' delegate.
    double constrainSplitPosition(platform::SplitView& split, double proposed, size_t divider) override;
    bool resizeSubviewsWithOldSize(platform::SplitView& split, platform::GraphicsSize oldSize) override;
    void splitViewDidResizeSubviews(platform::SplitView& split) override;
    bool closingScript_ = false;
    bool resizeGraphWithTopSplitView_ = false;
    // The command split's share of the flag: a shown window keeps it off, so
    // the command list takes a change of height and the graph one of width.
    bool graphTakesHeight_ = false;
    bool animationRunning_ = false;
    platform::RunLoop::Token slide_ = 0;
    int interactiveSizeChanges_ = 0;
    std::function<bool()> animationStepper_;
    std::function<void()> deselectAll_;
    std::string moveTableImage_ = "MoveTableAbove";
    bool putGraphInSeparateWindow_ = false;
    bool separateVisible_ = false;
    int separateFrontRequests_ = 0;
    std::shared_ptr<platform::Window> separate_;
    bool inFullScreenMode_ = false;
    std::shared_ptr<platform::View> fullScreen_, tabs_, tabTable_, tabCommands_;
    std::shared_ptr<platform::Window> panel_;
    bool panelVisible_ = false;
    int64_t segment_ = 0;
    bool definitionsButton_ = false, thumbnailButton_ = false, graphButton_ = false;
    int screens_ = 1;
    std::function<PointerTools()> pointerTools_;
    bool magnifier_ = false, hover_ = false, tracking_ = false;
    const platform::Window* magnifierWindow_ = nullptr;
    std::function<std::shared_ptr<VQMagnifiedView>()> magnifiedView_;
    std::shared_ptr<VQMagnificationWindow> loupe_;
    void dropLoupe();
    std::function<KRDrawingView*()> hoverView_;
    std::unique_ptr<KRHoverWindow> hoverWindow_;
    void dropHover();
    int loupeScrolls_ = 0;
    std::vector<std::unique_ptr<KRDocumentPresentedGraph>> presented_;
    std::unique_ptr<KRPrintPanel> printPanel_;
    std::optional<bool> validateWindowItem(const std::string& action, platform::MenuItem& item);
    bool currentGraphHasPicture() const;
    bool columnListHasHideableSelection();
    std::unique_ptr<KRToolbarButtonController> toolbarGraphWindow_, toolbarAnnotateWindow_;
    bool windowIsKey_ = true, acceptsMouseMovedEvents_ = true;
    std::string windowBackground_ = kWindowBackground;
    bool commandListDrawsBackground_ = true, graphListDrawsBackground_ = true;
    int drawingSizeResets_ = 0;
    std::shared_ptr<platform::View> viewForTopLeftCorner_;
    std::optional<Toolbar> toolbar_;
    platform::GraphicsSize minimumSize_;
    std::vector<std::string> definitionsDragTypes_;
    // Plot area and margins captured at the start of an Option resize.
    double ux_ = 0, uy_ = 0, ax_ = 0, ay_ = 0;
};
