#include "app/Programs/Desktop/KRDesktop.h"
#include "app/Programs/Desktop/KRDesktopServices.h"
#include "app/Programs/Desktop/KRDesktopScreen.h"
#include "app/Programs/Desktop/KRDesktopCloud.h"
#include "app/Programs/Desktop/KRDesktopMenus.h"
#include "app/Programs/Desktop/KRDesktopLists.h"
#include "app/Programs/Desktop/KRDesktopObjectWindows.h"
#include "app/Programs/Desktop/KRDesktopSmallWindows.h"
#include "app/Programs/Desktop/KRDesktopFolderMenus.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Windows/Application/VQOnlineHelpWindow.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Document/KRDocumentToolbar.h"
#include "app/Document/KRExportAccessory.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Programs/Desktop/KRDesktopWindows.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/ImportFormats/KRImportFormats.h"
#include "app/Model/CommandBase/Presentation/KRPresentationController.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Windows/DocumentWindow/KRDocumentGraphView.h"
#include "app/Foundation/Views/KRDrawingViewScrollView.h"
#include "platform/UI/Screen.h"
#include "app/Windows/DatabaseLinks/KRDatabaseLinksWindow.h"
#include "app/Windows/DataStore/KRDataStoreWindow.h"
#include "app/Windows/TableOverview/KRTableOverviewWindow.h"
#include "app/Windows/FunctionLibrary/KRFunctionLibraryWindow.h"
#include "app/Windows/DataStore/KRGroupLinkWindow.h"
#include "app/Windows/GraphFloaters/KRGraphAreaFloaters.h"
#include "app/Windows/GraphList/KRViewOfGraph.h"
#include "platform/UI/Appearance.h"
#include "app/Windows/Preferences/KRPreferencesWindow.h"
#include "app/Windows/TemplateGallery/KRTemplateGalleryWindow.h"
#include "app/Windows/DataSheets/KRDataSheets.h"
#include "app/Windows/ImportSpecial/KRImportSpecialScreen.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetWindow.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Programs/Desktop/KRExportPanelChoices.h"
#include "app/Foundation/Views/KRExportSize.h"
#include "platform/UI/Application.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Classes/VQRect.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/RunLoop/RunLoop.h"
#include "app/Programs/Desktop/KRDesktopPresenter.h"
#include "platform/UI/EventQueue.h"
#include "platform/UI/Menu.h"
#include "platform/UI/ScrollView.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "platform/Undo/UndoManager.h"

namespace fs = std::filesystem;

namespace {

platform::RunLoop* runningLoop = nullptr;
VQAmbrelApp* runningApp = nullptr;

MBDocumentController& controller() { return MBDocumentController::sharedDocumentController(); }

platform::ScreenPresenter& presenter() { return *KRDesktopPresenter::screenPresenter(); }

DataDocument* windowOf(AmbrelDocument* document) { return KRDesktopServices::documentWindowOf(document); }

AmbrelDocument* documentOf(const platform::Window& window) {
    for (AmbrelDocument* document : controller().documents())
        if (DataDocument* shown = windowOf(document); shown && shown->window().get() == &window) return document;
    return nullptr;
}

// The window the user last became active in; only compared, never followed
// unless it is a window still shown.
const platform::Window* keyWindow = nullptr;

// The help browser's window while it is open, else none.
platform::Window* helpWindowShown() {
    if (!runningApp) return nullptr;
    const std::shared_ptr<platform::Window>& window = runningApp->onlineHelpWindow().sharedWindow();
    return window && !window->isClosed() && window->isVisible() ? window.get() : nullptr;
}

platform::Window* frontWindow() {
    DataDocument* shown = windowOf(controller().currentDocument());
    return shown ? shown->window().get() : nullptr;
}

std::string titleFor(const AmbrelDocument& document) { return document.displayName(); }

// The title bar's: an edited document's name after an asterisk, as the
// desktop marks work its file does not hold yet (autosaved aside or not).
std::string windowTitleFor(const AmbrelDocument& document) {
    return (document.isDocumentEdited() ? "*" : "") + titleFor(document);
}

void showError(const std::string& message, const std::string& detail) {
    std::cerr << "ambrel: " << message << (detail.empty() ? "" : " " + detail) << "\n";
    presenter().runAlert(frontWindow(), message, detail, {"OK"});
}

// The graph area's drawing view on a display: a view of the window's
// hierarchy that draws it, hands it the presses and keys, and asks to be
// drawn again when the drawing view asks (which it counts; a timer of the
// run loop watches the counts, and the end of each change of the document
// is followed at once). A drawing of the whole area makes the document's
// posted update first, so a change is laid out and drawn once, in the frame
// that answers its input, and what it drew is not asked for again.
class GraphAreaView : public platform::View {
public:
    GraphAreaView(AmbrelDocument& document, KRDrawingView& drawing) : document_(document), drawing_(drawing) {
        // The end of a change (a drag's step, a release) is followed at once,
        // so that its picture is drawn in the frame that answers the input.
        platform::NotificationCenter::defaultCenter().addObserver(
            this, "MBForceViewReset", &document_, [this](const platform::Notification&) { followNow(); });
    }
    ~GraphAreaView() override {
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        platform::RunLoop::main().cancelPrevious(this);
    }

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override {
        const bool outer = std::exchange(drawingNow_, true);
        // After the document's update the current graph lays its drawing
        // out for the view's size, as the view's drawing pass asks it to.
        // Lines keep to the display's pixels (half a point on a display of scale 2).
        double scale = 1;
        if (std::shared_ptr<platform::Window> shownIn = window(); shownIn && KRDesktopPresenter::screenPresenter()) {
            scale = KRDesktopPresenter::screenPresenter()->backingScaleFactor(*shownIn);
            drawing_.setBackingScaleFactor(scale);
        }
        KRDrawingViewDelegate* graph = drawing_.drawingDelegate();
        followCanvasSize();
        const bool whole = drawsAllThatShows();
        if (whole && drawing_.graphic()) {
            // An update of the document posted for a later turn (a drag's
            // step, a zoom's release) is made now and drawn in this frame, and
            // what the timer would ask a redraw for is drawn by this one. The
            // graph's first drawing is left as it was: laid out before the
            // update, and again after it.
            document_.updateGraphicNowIfNeeded();
            auto* waiting = dynamic_cast<DataDocumentDrawing*>(graph);
            if ((waiting && waiting->aboutToRedraw()) || document_.updateGraphicCount() != seenUpdates_ ||
                drawing_.redrawRequests() != seenRequests_ || drawing_.drawingSize() != seenSize_)
                relayOut_ = true;
        }
        bool laidOut = false;
        if (graph && (relayOut_ || !drawing_.graphic())) {
            relayOut_ = false;
            // A fixed page is laid out magnified, as the view shows it.
            const double magnified = drawing_.drawSizeSet() ? drawing_.drawingScale() : 1.0;
            graph->createGraphic(drawing_.drawingSize(), magnified, true, nullptr, nullptr, nullptr);
            refreshHoverAfterFrame();
            laidOut = true;
        }
        // A new layout's first drawing fills what its later drawings take
        // from (and shows a few pixels otherwise): the picture shown is
        // that of a later drawing, as when every new layout was drawn again
        // in a frame of its own.
        if (laidOut) drawOffScreen(dirty, scale);
        drawing_.drawRect(context, VQRect{dirty.x, dirty.y, dirty.width, dirty.height});
        if (!hoverWaits_) KRDesktopServices::drawHoverBubble(context, *this, document_);
        if (DataDocument* shown = windowOf(&document_)) floaters_.draw(context, *shown, *this);
        drawFocusFrame(context);
        // What this drawing showed is not asked for again.
        if (whole) noteSeen();
        drawingNow_ = outer;
    }
    // A new layout's hover bubble searches the drawn points again (a
    // million of them take milliseconds): that is done once the frame that
    // shows the layout is painted, and the bubble is drawn in a frame of its
    // own; the old layout's bubble, which points at where the graph was, is
    // not drawn meanwhile.
    void refreshHoverAfterFrame() {
        if (hoverWaits_) return;
        hoverWaits_ = true;
        platform::RunLoop::main().performAfterDelay(
            [this] {
                hoverWaits_ = false;
                if (KRDesktopServices::refreshHover(document_)) setNeedsBackgroundDisplay();
            },
            platform::RunLoop::Clock::duration::zero(), this);
    }
    void mouseDown(const platform::Event& event) override {
        placeInWindow();
        if (floaters_.mouseDown(event, *this)) return;
        drawing_.mouseDown(event);
    }
    void rightMouseDown(const platform::Event& event) override {
        placeInWindow();
        if (floaters_.mouseDown(event, *this)) return;
        drawing_.rightMouseDown(event);
    }
    // While the graph has the keys (F6 brought them) a frame round the area says so.
    void drawFocusFrame(platform::GraphicsContext& context) const {
        const std::shared_ptr<platform::Window> shown = window();
        if (!shown || shown->firstResponder() != this) return;
        context.setStrokeColor(platform::Appearance::legible({0.21, 0.52, 0.89, 1}));
        context.setLineWidth(3);
        context.beginPath();
        context.addRect({1.5, 1.5, width() - 3, height() - 3});
        context.strokePath();
    }
    void keyDown(const platform::Event& event) override {
        if (!drawing_.keyDown(event)) platform::View::keyDown(event);
    }
    // What the graph's drag asks for, else the cropping window's arrows, else
    // what a press at the point would drag with.
    std::optional<platform::Cursor> cursorAtPoint(platform::GraphicsPoint point) const override {
        if (std::optional<platform::Cursor> dragging = drawing_.dragCursor()) return dragging;
        if (std::optional<platform::Cursor> floater = floaters_.cursorAt(point, *this)) return floater;
        return drawing_.hoverCursorAt({point.x, point.y});
    }
    // A pinch works the graph's loupe when one is open over it.
    bool magnifyWithEvent(const platform::Event& event) override { return drawing_.magnifyWithEvent(event); }
    // Over the cropping window the wheel changes the crop; elsewhere it goes on.
    bool takeScrollWheel(const platform::Event& event) override {
        placeInWindow();
        return floaters_.scrollWheel(event, *this);
    }
    void mouseEntered(const platform::Event& event) override { mouseMoved(event); }
    void mouseMoved(const platform::Event& event) override {
        placeInWindow();
        if (KRDesktopServices::followHover(*this, drawing_, document_, &event)) setNeedsDisplay();
    }
    void mouseExited(const platform::Event&) override {
        if (KRDesktopServices::followHover(*this, drawing_, document_, nullptr)) setNeedsDisplay();
    }
    // Asks to be drawn again after an update of the document, a redraw the
    // drawing view asked for, or another graphic or size.
    void follow() {
        // The loupe and the cropping window over the graph.
        if (DataDocument* shown = windowOf(&document_); shown && floaters_.follow(*shown, *this)) setNeedsDisplay();
        followCanvasSize();
        const int updates = document_.updateGraphicCount();
        const int requests = drawing_.redrawRequests();
        const void* graphic = drawing_.graphic().get();
        const KRSize size = drawing_.drawingSize();
        // A graph changed in place (an undo of its ranges) waits for the view's pass.
        auto* waiting = dynamic_cast<DataDocumentDrawing*>(drawing_.drawingDelegate());
        // The wait is left to the drawing while the document's update is to
        // come: that update brings the graph's menus up to date only for a
        // graph still waiting.
        const bool graphWaits = waiting && !document_.updateMessagePending() && waiting->aboutToRedraw();
        if (!graphWaits && updates == seenUpdates_ && requests == seenRequests_ && graphic == seenGraphic_ &&
            size == seenSize_)
            return;
        relayOut_ = relayOut_ || graphWaits || updates != seenUpdates_ || requests != seenRequests_ || size != seenSize_;
        noteSeen();
        setNeedsDisplay();
    }

    // Asks now for what the timer would ask for next: a change's redraw, and
    // the drawing of an update the document posted (made by that drawing).
    void followNow() {
        if (drawingNow_) return;
        follow();
        if (document_.updateMessagePending()) setNeedsDisplay();
    }

    // The area leaves its pane with the scroll view it sits in.
    void takeOutOfPane() {
        if (platform::ScrollView* scroll = enclosingScrollView()) scroll->removeFromSuperview();
        else removeFromSuperview();
    }
    // The scroll view the area sits in (its clip view's superview), if any.
    platform::ScrollView* enclosingScrollView() const {
        platform::View* clip = superview();
        return clip ? dynamic_cast<platform::ScrollView*>(clip->superview()) : nullptr;
    }

private:
    // A graph whose canvas fixes its size (a figure's width and height) is
    // laid out and drawn at that size in the middle of the view, the rest
    // of the view a backdrop. A page larger than the pane makes the view as
    // large as the page, and the pane's scroll view scrolls over it (wheel,
    // Shift and wheel sideways, its scrollers); the page's top left shows
    // first. The canvas's magnification enlarges or shrinks the page.
    // The pixels and millimetres across the screen the window is on, for the
    // "Actual" magnification; none without a window or where the display
    // does not tell its size (the page is then drawn at 100 %).
    std::optional<std::pair<double, double>> physicalScreenWidth() const {
        const std::shared_ptr<platform::Window> shown = window();
        if (!shown) return std::nullopt;
        const platform::Screen screen = platform::Screen::screenContaining(shown->frame());
        if (!(screen.widthMillimetres > 0)) return std::nullopt;
        return std::pair{screen.frame.width, screen.widthMillimetres};
    }
    void followCanvasSize() {
        auto* graph = dynamic_cast<DataDocumentDrawing*>(drawing_.drawingDelegate());
        KRCanvasSettings* canvas = graph && graph->canvasSettingsExists() ? graph->canvasSettingsCommand() : nullptr;
        const auto [w, h] = canvas ? canvas->overwriteSizeWith() : std::pair<double, double>{0, 0};
        platform::ScrollView* scroll = enclosingScrollView();
        platform::View* pane = scroll ? scroll->superview() : nullptr;
        // The room is the pane's: the scroll view keeps to it, whatever resized it.
        const platform::GraphicsRect room = pane ? pane->bounds() : bounds();
        if (pane && (scroll->width() != room.width || scroll->height() != room.height)) {
            scroll->setFrame({0, 0, room.width, room.height});
            scroll->setContentSize(room.width, room.height);
        }
        // A page that fits the pane is drawn at its size in its middle, one
        // larger than the pane at its own size with scrollers, each at the
        // canvas's magnification.
        const bool fixed = w != 0 && h != 0;
        if (fixed) {
            const double m = canvas->drawingMagnification(physicalScreenWidth());
            drawing_.setDrawingSize(w, h);
            drawing_.setDrawingScale(m > 0 && std::isfinite(m) ? m : 1);
        } else if (drawing_.drawSizeSet()) {
            drawing_.setDrawingSize(0, 0);
            drawing_.setDrawingScale(1);
        }
        auto* pageScroll = dynamic_cast<KRDrawingViewScrollView*>(scroll);
        if (!pageScroll) return;
        const double s = drawing_.drawingScale();
        if (fixed && (std::ceil(w * s) > room.width || std::ceil(h * s) > room.height))
            pageScroll->fitDrawingView(drawing_);
        else pageScroll->fillWithDrawingView(drawing_);
    }
    // The drawing view drawn into an image of the part the pane shows (all
    // of the view but for a page larger than the pane) at the display's
    // scale, which is let go.
    void drawOffScreen(const platform::GraphicsRect& dirty, double scale) {
        scale = std::max(1.0, scale);
        const platform::GraphicsRect b = visibleRect();
        const platform::GraphicsRect part = platform::intersectionRect(dirty, b);
        if (platform::isEmptyRect(part)) return;
        auto image = platform::GraphicsContext::createBitmap(int(std::ceil(b.width * scale)), int(std::ceil(b.height * scale)),
                                                             b.width, b.height);
        if (!image) return;
        image->setDrawingToScreen(true);
        image->translateCTM(-b.x, -b.y);
        drawing_.drawRectAheadOfTheScreen(*image, VQRect{part.x, part.y, part.width, part.height});
    }
    // The counts, graphic and size the view's drawing answers.
    void noteSeen() {
        seenUpdates_ = document_.updateGraphicCount();
        seenRequests_ = drawing_.redrawRequests();
        seenGraphic_ = drawing_.graphic().get();
        seenSize_ = drawing_.drawingSize();
    }
    void placeInWindow() {
        const platform::GraphicsPoint origin = convertPointToView({0, 0}, nullptr);
        drawing_.setOriginInWindow({origin.x, origin.y});
        drawing_.setWindow(window());
    }

    AmbrelDocument& document_;
    KRDrawingView& drawing_;
    int seenUpdates_ = -1, seenRequests_ = -1;
    const void* seenGraphic_ = nullptr;
    KRSize seenSize_;
    bool relayOut_ = true;
    bool drawingNow_ = false;
    bool hoverWaits_ = false;  // a new layout's bubble is searched after the frame
    KRGraphAreaFloaters floaters_{drawing_};
};

std::map<const DataDocument*, std::shared_ptr<GraphAreaView>>& graphAreas() {
    static std::map<const DataDocument*, std::shared_ptr<GraphAreaView>> areas;
    return areas;
}

platform::RunLoop::Token graphAreaTimer = 0;

// The program started in the template gallery, with no document yet. Closed
// before it made one, it leaves a blank document to work in (Quit still ends
// the program from the gallery).
bool startedInGallery = false;

void blankDocumentWhenGalleryClosedEmpty() {
    if (!startedInGallery) return;
    if (!controller().documents().empty()) {
        startedInGallery = false;
        return;
    }
    if (KRTemplateGalleryWindow::shared().isShown() || !runningLoop) return;
    startedInGallery = false;
    std::string error;
    if (!controller().openUntitledDocumentAndDisplay(true, &error)) {
        showError("No document could be made.", error);
        runningLoop->stop();
    }
}

// The command list's pane on a display: a scroll view filling the pane with
// a view list inside, connected to the current graph's command list (the
// rows are the commands' boxes). Another graph made current takes the list over.
struct CommandListHost {
    std::shared_ptr<platform::ScrollView> scroll = std::make_shared<platform::ScrollView>();
    std::shared_ptr<VQViewList> list = std::make_shared<VQViewList>();
    AmbrelDocument* document = nullptr;
    DataDocumentDrawing* connected = nullptr;
};

std::map<const DataDocument*, CommandListHost>& commandLists() {
    static std::map<const DataDocument*, CommandListHost> lists;
    return lists;
}

bool graphOf(AmbrelDocument& document, const DataDocumentDrawing* graph) {
    for (int64_t i = 0; i < document.numberOfGraphs(); ++i)
        if (document.graphAtLocation(i) == graph) return true;
    return false;
}

void followCurrentGraph(CommandListHost& host) {
    AmbrelDocument& document = *host.document;
    DataDocumentDrawing* current = document.currentGraph();
    if (current == host.connected) return;
    if (host.connected && graphOf(document, host.connected)) host.connected->commandController().disconnectViewList();
    else host.list->removeAllViews();
    host.connected = current;
    if (!current) return;
    current->commandController().connectViewList(host.list);
    current->commandController().forceViewReset();
}

// A list that became shorter (a command taken away while the list was
// scrolled to an opened row) is scrolled back inside what it holds.
void keepListInView(platform::ScrollView& scroll) {
    platform::ClipView& clip = *scroll.contentView();
    const platform::GraphicsPoint at{clip.bounds().x, clip.bounds().y};
    const platform::GraphicsPoint kept = clip.constrainBoundsOrigin(at);
    if (kept.x == at.x && kept.y == at.y) return;
    clip.scrollToPoint(kept);
    clip.setNeedsDisplay();
}

// The scroll view of a list fills its pane, the list inside it.
void fillPaneWithList(platform::View& pane, const std::shared_ptr<platform::ScrollView>& scroll,
                      const std::shared_ptr<VQViewList>& list) {
    if (!scroll->superview()) {
        scroll->setDocumentView(list);
        pane.addSubview(scroll);
    }
    scroll->setFrame({0, 0, pane.width(), pane.height()});
    scroll->setContentSize(pane.width(), pane.height());
    list->fitFrameAroundList();
}

void placeCommandList(AmbrelDocument& document, DataDocument& shown) {
    const std::shared_ptr<platform::View>& pane = shown.viewForCommands();
    if (!pane) return;
    CommandListHost& host = commandLists()[&shown];
    host.document = &document;
    fillPaneWithList(*pane, host.scroll, host.list);
    followCurrentGraph(host);
}

void takeOutCommandList(DataDocument& shown) {
    auto it = commandLists().find(&shown);
    if (it == commandLists().end()) return;
    if (DataDocumentDrawing* graph = it->second.connected; graph && graphOf(*it->second.document, graph))
        graph->commandController().disconnectViewList();
    it->second.scroll->removeFromSuperview();
    commandLists().erase(it);
}

void placeDrawingView(AmbrelDocument& document, DataDocument& shown) {
    KRDocumentGraphView* graph = shown.graphView();
    const std::shared_ptr<platform::View>& area = shown.scrollForDrawView();
    if (!graph || !area) return;
    std::shared_ptr<GraphAreaView>& host = graphAreas()[&shown];
    if (!host) {
        host = std::make_shared<GraphAreaView>(document, graph->view());
        host->setFrame({0, 0, area->width(), area->height()});
        auto scroll = std::make_shared<KRDrawingViewScrollView>();
        // A page larger than the pane shows classic scrollers beside it, which cover none of it.
        scroll->setScrollerStyle(platform::ScrollView::ScrollerStyle::Legacy);
        scroll->setDocumentView(host);
        area->addSubview(scroll);
    }
    platform::ScrollView* scroll = host->enclosingScrollView();
    scroll->setFrame({0, 0, area->width(), area->height()});
    scroll->setContentSize(area->width(), area->height());
    // The document computes its graphs for a view now, and the current graph draws into this one.
    document.setHasDrawView(true);
    graph->showCurrentGraph();
    document.updateGraphicWhenPossible();
    host->follow();
}

void takeOutDrawingView(DataDocument& shown) {
    auto it = graphAreas().find(&shown);
    if (it == graphAreas().end()) return;
    it->second->takeOutOfPane();
    graphAreas().erase(it);
}

void windowDidResize(platform::Window& window) {
    AmbrelDocument* document = documentOf(window);
    DataDocument* shown = windowOf(document);
    if (!shown) return;
    shown->adjustViewsInContentView();
    KRDesktopScreen::followFullScreenLayout(*shown);
    KRDesktopLists::placeDefinitionLists(*document, *shown);
    shown->layOutSplits();
    // The display's first size for the window is laid out as the window was made.
    shown->finishFirstLayout();
    shown->placeGraphViewOnScreen();
    shown->resetDrawingViewSize();
    placeDrawingView(*document, *shown);
    placeCommandList(*document, *shown);
}

// A document made from a template forgets its file after its window was
// made, a save gives it one, an edit leaves it unsaved: the windows' titles
// follow their documents.
void followDocumentTitles() {
    for (AmbrelDocument* document : controller().documents())
        if (DataDocument* shown = windowOf(document); shown && shown->window()->title() != windowTitleFor(*document))
            shown->window()->setTitle(windowTitleFor(*document));
}

// Closes the window of settings the user is in (preferences, gallery, database links, data store,
// function library, group link), when it is one of them.
bool closeSettingsWindow(const platform::Window* window) {
    for (KRPanelWindow* panel : std::initializer_list<KRPanelWindow*>{
             &KRPreferencesWindow::shared(), &KRTemplateGalleryWindow::shared(), &KRDatabaseLinksWindow::shared(),
             &KRDataStoreWindow::shared(), &KRFunctionLibraryWindow::shared(), &KRGroupLinkWindow::shared(),
             &KRTableOverviewWindow::shared()})
        if (panel->closeIfShownAs(window)) return true;
    return false;
}

// ---- the menu bar ----------------------------------------------------------------------------

std::shared_ptr<platform::MenuItem> item(const std::string& title, const std::string& action,
                                         const std::string& key = {}, platform::ControlTarget* target = nullptr) {
    auto entry = platform::MenuItem::createWithAction(title, target, action);
    entry->setKeyEquivalent(key);
    return entry;
}

std::shared_ptr<platform::MenuItem> submenu(const std::string& title, int tag,
                                            std::vector<std::shared_ptr<platform::MenuItem>> items) {
    auto menu = std::make_shared<platform::Menu>(title);
    for (auto& entry : items) menu->addItem(entry);
    auto top = platform::MenuItem::create(title, tag);
    top->setSubmenu(menu);
    return top;
}

// The add-command menu's tag, which the application dresses with the commands' icons.
constexpr int kAddCommandMenuTag = 39;

// The Data menu's variables, as the document lists the kinds it adds (each
// after the one selected), the group around the selection last.
bool isVariableAction(const std::string& action) {
    const std::vector<AmbrelDocument::DefinitionItem> kinds = AmbrelDocument::definitionItems();
    return std::any_of(kinds.begin(), kinds.end(), [&](const auto& kind) { return action == kind.action; });
}

std::vector<std::shared_ptr<platform::MenuItem>> dataItems() {
    std::vector<std::shared_ptr<platform::MenuItem>> items = {
        item("Search and Replace\u2026", "findAndReplace:", "F"), item("Paste Special\u2026", "pasteSpecial:", "V"),
        item("Merge Clipboard by Key\u2026", "mergeClipboard:"), platform::MenuItem::separatorItem(),
        item("Database Links\u2026", "showDatabaseLinks:"), item("Data Store\u2026", "showDataStore:"),
        item("Save Columns as Data Object\u2026", "createDataObject:"),
        item("Group Data-Store Link\u2026", "showGroupDataLink:"), item("Function Library\u2026", "showFunctionLibrary:"),
        platform::MenuItem::separatorItem()};
    // The kinds of a submenu are listed in it, where its first kind stands,
    // so that the menu fits a screen.
    std::vector<std::pair<std::string, std::vector<std::shared_ptr<platform::MenuItem>>>> submenus;
    std::vector<size_t> placed;  // where each submenu stands in the menu
    for (const AmbrelDocument::DefinitionItem& kind : AmbrelDocument::definitionItems()) {
        if (kind.submenu.empty()) {
            items.push_back(item(kind.title, kind.action));
            continue;
        }
        auto in = std::find_if(submenus.begin(), submenus.end(), [&](const auto& s) { return s.first == kind.submenu; });
        if (in == submenus.end()) {
            submenus.push_back({kind.submenu, {}});
            in = submenus.end() - 1;
            items.push_back(nullptr);  // its place, filled below
            placed.push_back(items.size() - 1);
        }
        in->second.push_back(item(kind.title, kind.action));
    }
    for (size_t k = 0; k < submenus.size(); ++k)
        items[placed[k]] = submenu(submenus[k].first, 0, submenus[k].second);
    return items;
}

std::vector<std::shared_ptr<platform::MenuItem>> addCommandItems(bool preRelease) {
    std::vector<std::shared_ptr<platform::MenuItem>> items;
    for (const KRToolbarItem& tool : KRDocumentToolbar::addCommandItems(preRelease))
        items.push_back(item(tool.label, tool.action));
    // What is selected, in the table, the graph's list or the definitions, put in a group.
    items.push_back(platform::MenuItem::separatorItem());
    items.push_back(item("Group Selection", "group:", "g"));
    return items;
}

// New Graph, the cloud's images and New Polar Graph, then the actions on the current graph as its card's menu lists them.
std::vector<std::shared_ptr<platform::MenuItem>> graphItems() {
    std::vector<std::shared_ptr<platform::MenuItem>> items{item("New Graph", "addNewGraph:"),
                                                           item("Cloud Images…", "bringUpCloudWindow:"),
                                                           item("New Polar Graph", "addNewPolarGraph:")};
    items.push_back(platform::MenuItem::separatorItem());
    for (const KRViewOfGraph::GraphAction& action : KRViewOfGraph::graphActions())
        items.push_back(item(action.title, action.action));
    return items;
}

std::shared_ptr<platform::Menu> makeMainMenu(bool preRelease) {
    auto menu = std::make_shared<platform::Menu>("Ambrel");
    menu->addItem(submenu("File", 0,
                          {item("New", "newDocument:", "n", &controller()),
                           item("Open…", "openDocument:", "o"),
                           platform::MenuItem::separatorItem(),
                           item("Save", "saveDocument:", "s"),
                           item("Save As…", "saveDocumentAs:", "S"),
                           item("Export Graph…", "exportGraphic:", "E"),
                           platform::MenuItem::separatorItem(),
                           item("Import Data…", "importFile:", "i"),
                           item("Import Special…", "importSpecial:", "I"),
                           item("Export Data…", "exportData:"),
                           item("New from Template…", "newFromTemplate:", "N"),
                           item("Search Documents…", "showDocumentSearch:", "f"),
                           item("Share as Example…", "shareAsExampleFile:"),
                           item("Open Data Object…", "openDataObject:"),
                           item("Open 3D Scene…", "openScene:"),
                           KRDesktopMenus::openRecentMenuItem(),
                           platform::MenuItem::separatorItem(),
                           item("Print…", "printDocument:", "p"),
                           item("Save Movie Frames…", "saveMovieFrames:"),
                           item("Create Movie…", "createQTMovie:"),
                           platform::MenuItem::separatorItem(),
                           item("Close", "performClose:", "w"),
                           item("Quit", "terminate:", "q")}));
    menu->addItem(submenu("Edit", 0,
                          {item("Undo", "undo:", "z"), item("Redo", "redo:", "Z"),
                           platform::MenuItem::separatorItem(), item("Copy", "copy:", "c"),
                           item("Copy Graph", "copyFigure:", "C"), item("Paste", "paste:", "v"),
                           item("Delete", "deleteSelection:"),
                           platform::MenuItem::separatorItem(), item("Preferences…", "showPreferences:", ","),
                           item("Show Fonts", "orderFrontFontPanel:", "t")}));
    // The table's sheets; a paste over selected rows may open the column merge.
    std::vector<std::shared_ptr<platform::MenuItem>> data = dataItems();
    // The table's plus and gear menus, at the end.
    data.push_back(platform::MenuItem::separatorItem());
    for (const auto& entry : KRDesktopMenus::tableMenuItems()) data.push_back(entry);
    menu->addItem(submenu("Data", 0, data));
    menu->addItem(submenu("Graph", 0, graphItems()));
    menu->addItem(submenu("Commands", kAddCommandMenuTag, addCommandItems(preRelease)));
    menu->addItem(submenu("View", 0,
                          {item("Show Hover Information", "toggleHoverTool:"), item("Loupe", "toggleLoupe:"),
                           item("Scratch Pad", KRDesktopSmallWindows::kScratchPadAction),
                           item("Quick Look", KRDesktopSmallWindows::kQuickLookAction),
                           item("Table Overview\u2026", "showTableOverview:"),
                           // F11, as the desktop has it (U+F70E).
                           platform::MenuItem::separatorItem(),
                           item("Enter Full Screen", "togglePrepForFullscreen:", "\uF70E")}));
    // The presentations' submenu, as it is on the screens there are now.
    if (KRPresentationController* presentations = KRPresentationController::shared())
        if (const std::shared_ptr<platform::MenuItem>& entry = presentations->itemInViewMenu()) {
            presentations->menuNeedsUpdate(*presentations->presentationMenu());
            // Beside the loupe, above the full-screen item that ends the menu.
            menu->items().back()->submenu()->insertItemAtIndex(entry, 2);
        }
    menu->addItem(KRDesktopMenus::windowMenuItem());
    // F1, as the desktop has it (the toolkit's function-key character U+F704).
    menu->addItem(submenu("Help", 0,
                          {item("Ambrel Help", "showHelp:", "\uF704"), platform::MenuItem::separatorItem(),
                           item("About Ambrel", "orderFrontStandardAboutPanel:"),
                           item("Community\u2026", KRDesktopSmallWindows::kCommunityAction)}));
    if (runningApp) KRDesktopFolderMenus::addTo(*menu, *runningApp);
    return menu;
}

// ---- saving, closing and quitting -------------------------------------------------------------

// Saves the document, asking where when it has no file or `elsewhere`; false when not saved.
bool saveDocument(AmbrelDocument& document, bool elsewhere) {
    std::string error;
    if (!elsewhere && !document.fileName().empty()) {
        if (document.saveDocument(&error)) return true;
        showError("The document could not be saved.", error);
        return false;
    }
    DataDocument* shown = windowOf(&document);
    const std::string proposed = document.fileName().empty() ? document.displayName() + ".ambrl" : document.displayName();
    std::optional<std::string> path =
        presenter().runSavePanel(shown ? shown->window().get() : nullptr, "Save Document", proposed);
    if (!path) return false;
    const std::string ending = fs::path(*path).extension().string();
    if (ending != ".ambrl" && ending != ".ambrls") *path += ".ambrl";
    const bool single = fs::path(*path).extension() == ".ambrls";
    if (!document.writeToPathOfType(*path, single ? "Ambrel File" : "Ambrel Document",
                                    AmbrelDocument::SaveOperation::SaveAs, &error)) {
        showError("The document could not be saved.", error);
        return false;
    }
    if (shown) shown->window()->setTitle(windowTitleFor(document));
    controller().noteNewRecentDocument(*path);
    return true;
}

VQAmbrelApp::UnsavedChoice reviewUnsaved(AmbrelDocument& document) {
    DataDocument* shown = windowOf(&document);
    const int answer = presenter().runAlert(
        shown ? shown->window().get() : nullptr,
        "Do you want to save the changes made to the document \u201C" + titleFor(document) + "\u201D?",
        "Your changes will be lost if you don't save them.", {"Save", "Don't Save", "Cancel"});
    if (answer == 1) return VQAmbrelApp::UnsavedChoice::Discard;
    if (answer != 0) return VQAmbrelApp::UnsavedChoice::Cancel;
    // The application saves it in its own file; an untitled one is given one first.
    if (document.fileName().empty() && !saveDocument(document, true)) return VQAmbrelApp::UnsavedChoice::Cancel;
    return VQAmbrelApp::UnsavedChoice::Save;
}

void closeDocument(AmbrelDocument& document) {
    if (document.isDocumentEdited()) {
        switch (reviewUnsaved(document)) {
            case VQAmbrelApp::UnsavedChoice::Cancel: return;
            case VQAmbrelApp::UnsavedChoice::Save:
                if (!saveDocument(document, false)) return;
                break;
            case VQAmbrelApp::UnsavedChoice::Discard: controller().discardAutosave(document); break;
        }
    }
    closeDataSheets(document);
    if (DataDocument* shown = windowOf(&document)) {
        takeOutDrawingView(*shown);
        takeOutCommandList(*shown);
        KRDesktopLists::takeOutDefinitionLists(*shown);
        shown->window()->close();
    }
    controller().closeDocument(&document);
    // On this desktop the menu bar is in the windows: without one the program ends.
    if (controller().documents().empty() && runningLoop) runningLoop->stop();
}

void quit() {
    if (!KRDesktopObjectWindows::reviewObjectWindowsBeforeQuit()) return;
    if (runningApp && runningApp->applicationShouldTerminate() && runningLoop) runningLoop->stop();
}

// The current graph exported through a save panel with the export's own
// controls (format, resolution, quality, size, grey scale, transparency); a
// name typed with a format's ending chooses that format.
void exportCurrentGraph(AmbrelDocument& document) {
    KRGraphEntry* graph = document.currentGraphEntry();
    if (!graph) return;
    KRExportAccessory& settings = document.exportSettings();
    DataDocument* shown = windowOf(&document);
    // An unnamed graph of an untitled document is proposed under the window's title.
    std::string name = document.proposedExportName(graph);
    if (name.empty()) name = titleFor(document);
    KRSize onScreen{0, 0};
    if (DataDocumentDrawing* drawing = graph->drawing()) {
        auto [width, height] = KRDrawingSizeOrDefault(drawing->drawingViewSize());
        onScreen = {width, height};
    }
    KRExportPanelChoices::Accessory accessory = KRExportPanelChoices::accessoryFor(settings, onScreen);
    std::optional<std::string> path = presenter().runSavePanel(shown ? shown->window().get() : nullptr, "Export Graph",
                                                               name + "." + settings.ending(), accessory);
    if (!path) return;
    std::string ending = fs::path(*path).extension().string();
    if (!ending.empty()) ending.erase(0, 1);
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    KRExportPanelChoices::takeChoices(accessory, ending, onScreen, settings);
    std::string why;
    if (!document.exportGraphic(*path, &why))
        showError("The graph could not be exported.",
                  "Nothing was written to \u201C" + *path + "\u201D" + (why.empty() ? std::string(".") : ": " + why + "."));
}

// A JSON file opens in its viewer; other files as documents.
bool isJSONFile(const std::string& path) { return KRImportFormats::byName(path).reader == KRImportReader::JSON; }

std::string linesOf(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) joined += (joined.empty() ? "" : "\n") + text;
    return joined;
}

// Autosaves that could not be reopened (or that a program ended reopening)
// are said once, never offered again: kept aside in the recovered-documents
// folder (any answer but Discard) or thrown away.
void tellUnopenedDocuments(const std::vector<KRAutosaveFolder::Entry>& unopened) {
    if (unopened.empty()) return;
    const std::string folder = VQAmbrelApp::recoveredDocumentsFolder();
    const MBDocumentController::UnopenedOffer offer = MBDocumentController::unopenedOffer(unopened, folder);
    std::cerr << "ambrel: " << offer.message << " " << offer.information << "\n";
    const int answer = presenter().runAlert(frontWindow(), offer.message, offer.information, offer.buttons);
    if (answer == MBDocumentController::UnopenedOffer::Discard) return controller().discardRecoveredDocuments(unopened);
    std::vector<std::string> failures;
    for (const std::string& kept : controller().keepRecoveredDocumentsAside(unopened, folder, &failures))
        std::cerr << "ambrel: kept aside as \"" << kept << "\"\n";
    if (!failures.empty()) showError("Not every autosave could be kept aside.", linesOf(failures));
}

// The autosaves a program that died left behind, offered before anything
// opens (the alert's words go to the log too, as every alert's): reopened
// with their changes, kept for the next start, or thrown away. Those that
// could not be reopened before are said first, and not offered.
void offerRecoveredDocuments() {
    tellUnopenedDocuments(controller().unopenedDocuments());
    const std::vector<KRAutosaveFolder::Entry> found = controller().recoverableDocuments();
    if (found.empty()) return;
    const MBDocumentController::RecoveryOffer offer = MBDocumentController::recoveryOffer(found);
    std::cerr << "ambrel: " << offer.message << " " << offer.information << "\n";
    const int answer = presenter().runAlert(nullptr, offer.message, offer.information, offer.buttons);
    if (answer == MBDocumentController::RecoveryOffer::Discard) return controller().discardRecoveredDocuments(found);
    if (answer != MBDocumentController::RecoveryOffer::Reopen) return;
    std::vector<std::string> failures;
    std::vector<KRAutosaveFolder::Entry> unopened;
    controller().reopenRecoveredDocuments(found, &failures, &unopened);
    tellUnopenedDocuments(unopened);
    if (!failures.empty()) showError("Not every document could be reopened.", linesOf(failures));
}

// A document's autosave that failed is said over its window, once until
// one succeeds again (the controller counts), after the autosave turn.
void tellAutosaveFailure(AmbrelDocument& document, const MBDocumentController::AutosaveFailure& failure) {
    platform::RunLoop::main().perform([document = &document, failure] {
        if (!controller().isOpen(document)) return;
        DataDocument* shown = windowOf(document);
        KRDesktopPresenter::alertOnScreen(shown ? shown->window().get() : nullptr, failure.message,
                                          failure.information);
    });
}

// A data object (a folder) opens in its own editor's window.
bool isDataObject(const std::string& path) {
    return MBDocumentController::typeForContentsOfURL(path) == std::optional<std::string>(MBDocumentController::kDataStoreType);
}

void openWithPanel() {
    std::optional<std::string> path = presenter().runOpenPanel(frontWindow(), "Open", {});
    if (!path) return;
    if (isJSONFile(*path)) return KRDesktopWindows::showJSONViewerOnScreen(*path);
    if (isDataObject(*path)) {
        KRDesktopObjectWindows::showDataObjectOnScreen(*path);
        return;
    }
    KRDesktopServices::openReporting(frontWindow(), *path, [&path](std::string* error) {
        return controller().openDocumentWithContentsOfURL(*path, true, error) != nullptr;
    });
}

// A file named on the command line or chosen in Open Recent.
void openFile(const std::string& file) {
    std::error_code ec;
    const std::string path = fs::absolute(file, ec).string();
    if (isJSONFile(path)) return KRDesktopWindows::showJSONViewerOnScreen(path);
    if (isDataObject(path)) {
        KRDesktopObjectWindows::showDataObjectOnScreen(path);
        return;
    }
    KRDesktopServices::openReporting(frontWindow(), file, [&](std::string* error) {
        return controller().openDocumentWithContentsOfURL(ec ? file : path, true, error) != nullptr;
    });
}

// ---- what the menu items do, and when they can -----------------------------------------------------

bool isAddCommand(const std::string& action) {
    return action.rfind("add", 0) == 0 && action != "addNewGraph:" && action != "addNewPolarGraph:";
}

void performMenuItem(platform::MenuItem& entry) {
    if (entry.target()) {
        entry.choose();
        return;
    }
    const std::string& action = entry.action();
    if (action == "openDataObject:") return KRDesktopObjectWindows::openDataObjectWithPanel(frontWindow());
    if (action == "openScene:") return KRDesktopObjectWindows::openSceneWithPanel(frontWindow());
    if (KRDesktopObjectWindows::performInObjectWindow(keyWindow, action)) return;
    if (runningApp && KRDesktopSmallWindows::perform(*runningApp, action, keyWindow)) return;
    // Close closes Import Special's sheet or progress window (a Cancel, an Abort).
    if (platform::Window* shownWindow = KRImportSpecialScreen::closableWindow(keyWindow); shownWindow && action == "performClose:")
        return shownWindow->close();
    // The Import Special sheet takes its own undo and its add commands; the rest waits for it.
    if (KRDocumentTableSheetWindow* sheet = KRImportSpecialScreen::sheetShownIn(keyWindow); sheet && action != "terminate:") {
        sheet->perform(action);
        return;
    }
    // Printing goes through the desktop's print dialog.
    if (action == "printDocument:") {
        if (AmbrelDocument* document = controller().currentDocument())
            KRDesktopServices::printCurrentGraph(*document, frontWindow());
        return;
    }
    // What keeps the movie actions from making frames, or makes them all
    // alike, is said in an alert headed by the action.
    if (action == "saveMovieFrames:" || action == "createQTMovie:")
        if (AmbrelDocument* document = controller().currentDocument())
            if (DataDocument* shown = windowOf(document))
                return KRDesktopServices::performReporting(frontWindow(),
                                                           action == "createQTMovie:" ? "Create Movie" : "Save Movie Frames",
                                                           [&] { shown->performMenuAction(entry); });
    // A data export asks for its options first, then for the file.
    if (action == "exportData:")
        if (AmbrelDocument* document = controller().currentDocument())
            if (DataDocument* shown = windowOf(document); shown && shown->validateMenuItem(entry).value_or(true))
                return KRDesktopWindows::showExportDataSheetOnScreen(*document, entry.title());
    if (action == "showPreferences:") return KRPreferencesWindow::shared().show();
    if (action == "showFunctionLibrary:") return KRFunctionLibraryWindow::shared().show();
    if (action == "newFromTemplate:") return KRTemplateGalleryWindow::shared().show();
    if (action == "showTableOverview:")
        return KRTableOverviewWindow::shared().show([]() -> DataDocumentTable* {
            AmbrelDocument* document = controller().currentDocument();
            return document ? &document->dataTable() : nullptr;
        });
    if (action == "showDataStore:")
        return KRDataStoreWindow::shared().show([]() -> DataDocumentTable* {
            AmbrelDocument* document = controller().currentDocument();
            return document ? &document->dataTable() : nullptr;
        });
    if (action == "showGroupDataLink:")
        return KRGroupLinkWindow::shared().show([]() -> DataDocumentTable* {
            AmbrelDocument* document = controller().currentDocument();
            return document ? &document->dataTable() : nullptr;
        });
    if (action == "showDatabaseLinks:")
        return KRDatabaseLinksWindow::shared().show(fs::path(VQDataApp::libraryFolder()) / "DatabaseLink.php");
    if (action == "performClose:" && (closeSettingsWindow(keyWindow) || KRDesktopCloud::closeCloudWindow(keyWindow)))
        return;
    if (action == "bringUpCloudWindow:" && runningApp) return KRDesktopCloud::showCloudImagesOnScreen(*runningApp);
    if (action == "shareAsExampleFile:")
        if (AmbrelDocument* document = controller().currentDocument())
            return KRDesktopCloud::showShareExampleOnScreen(*document);
    if (runningApp && runningApp->sendToFrontDocument(entry)) return;
    if (action == "openDocument:") return openWithPanel();
    if (action == "terminate:") return quit();
    if (action == "orderFrontStandardAboutPanel:") {
        if (runningApp) KRDesktopWindows::showAboutWindowOnScreen(*runningApp);
        return;
    }
    if (action == "showHelp:") {
        if (runningApp) KRDesktopWindows::showHelpWindowOnScreen(*runningApp);
        return;
    }
    if (action == "showDocumentSearch:") return KRDesktopWindows::showDocumentSearchOnScreen();
    // Close, in a window of no document (the help browser), closes that window.
    if (platform::Window* help = helpWindowShown(); help && action == "performClose:" && keyWindow == help) {
        help->close();
        return;
    }
    if (action == "performClose:" && KRDesktopWindows::closeApplicationWindow(keyWindow)) return;
    AmbrelDocument* document = controller().currentDocument();
    if (!document) return;
    if (action == "saveDocument:" || action == "saveDocumentAs:") {
        saveDocument(*document, action == "saveDocumentAs:");
    } else if (action == "exportGraphic:") {
        exportCurrentGraph(*document);
    } else if (action == "performClose:") {
        closeDocument(*document);
    } else if (action == "undo:" || action == "redo:") {
        if (platform::UndoManager* undo = document->undoManager()) action == "undo:" ? undo->undo() : undo->redo();
    } else if (action == "copy:") {
        // A focused list of rows that copies itself (a fit's parameter table), the graph when the user
        // works in it, else the selected commands, definitions or table cells.
        DataDocument* shown = windowOf(document);
        if (shown && shown->copyInFocusedRows(keyWindow)) return;
        if (!shown || !shown->graphIsWorkedIn(keyWindow)) document->copySelection();
        else if (const KRDrawingView* view = shown->currentDrawView(); !view || !view->copy())
            platform::Application::beep();
    } else if (action == "paste:") {
        // The document chooses among what the pasteboard holds: the table, the graph or the lists.
        const DataDocument* shown = windowOf(document);
        KRDesktopMenus::pasteWithMessage(*document, {nullptr, showError},
                                         shown && shown->graphListIsWorkedIn(keyWindow));
    } else if (action == "addNewGraph:") {
        // With Option the new graph is a copy of the current one, else it takes only its style.
        document->addNewGraph(platform::EventQueue::currentModifiers().option);
    } else if (action == "addNewPolarGraph:") {
        document->addNewPolarGraph();
    } else if (AmbrelDocument::isColumnAction(action)) {
        document->performColumnAction(action);
    } else if (isVariableAction(action)) {
        document->performDefinitionAction(action);
    } else if (isAddCommand(action)) {
        document->performAddCommandAction(action);
    } else if (action == "orderFrontFontPanel:") {
        KRDesktopScreen::showFontPanel(*document);
    } else if (DataDocument* shown = windowOf(document); shown && action == "togglePrepForFullscreen:") {
        KRDesktopScreen::toggleFullScreen(*shown);
    } else if (DataDocument* shown = windowOf(document)) {
        shown->performMenuAction(entry);
        // An import or a data export begins a sheet of the models: the file chooser.
        KRDesktopWindows::runModelSheets();
    }
    // The action may have closed the document (Close): only one still open has sheets to follow.
    const std::vector<AmbrelDocument*> open = controller().documents();
    if (std::find(open.begin(), open.end(), document) != open.end()) followDataSheets(*document);
}

bool validateMenuItem(platform::MenuItem& entry) {
    if (entry.target()) return entry.isEnabled();
    if (std::optional<bool> answer = KRDesktopObjectWindows::validateInObjectWindow(keyWindow, entry.action()))
        return *answer;
    if (runningApp)
        if (std::optional<bool> answer = KRDesktopSmallWindows::validate(*runningApp, entry.action())) return *answer;
    if (runningApp)
        if (std::optional<bool> answer = runningApp->validateMenuItem(entry)) return *answer;
    const std::string& action = entry.action();
    if (KRImportSpecialScreen::closableWindow(keyWindow) && (action == "performClose:" || action == "terminate:"))
        return true;
    if (KRDocumentTableSheetWindow* sheet = KRImportSpecialScreen::sheetShownIn(keyWindow))
        return sheet->validateMenuItem(action);
    if (action == "openDocument:" || action == "openDataObject:" || action == "openScene:" ||
        action == "terminate:" || action == "orderFrontStandardAboutPanel:" ||
        action == "showHelp:" || action == "showPreferences:" || action == "newFromTemplate:" ||
        action == "showDocumentSearch:" || action == "showDatabaseLinks:" ||
        action == "showDataStore:" || action == "showTableOverview:" || action == "showGroupDataLink:" || action == "bringUpCloudWindow:" ||
        action == "showFunctionLibrary:")
        return true;
    AmbrelDocument* document = controller().currentDocument();
    if (!document) return false;
    DataDocument* shown = windowOf(document);
    if (isVariableAction(action) || AmbrelDocument::isColumnAction(action)) return !document->isReadOnly();
    if (action == "orderFrontFontPanel:") return KRDesktopScreen::canShowFontPanel(*document);
    // Paste says why when nothing of what the clipboard holds can be used.
    if (action == "paste:") return !document->isReadOnly();
    // The item's title says what it does on this desktop.
    if (shown && action == "togglePrepForFullscreen:")
        entry.setTitle(shown->inFullScreenMode() ? "Exit Full Screen" : "Enter Full Screen");
    if (shown && action == "copy:" && shown->focusedRowsCopy(keyWindow)) return true;
    if (shown && action == "copy:" && shown->graphIsWorkedIn(keyWindow)) {
        const KRDrawingView* view = shown->currentDrawView();
        return view && view->graphic();
    }
    if (shown)
        if (std::optional<bool> answer = shown->validateMenuItem(entry)) return *answer;
    platform::UndoManager* undo = document->undoManager();
    if (action == "exportGraphic:") return document->currentGraphEntry() != nullptr;
    if (action == "undo:") return undo && undo->canUndo();
    if (action == "redo:") return undo && undo->canRedo();
    return true;
}

}  // namespace

bool KRDesktop::openDisplay(std::string* reason) { return KRDesktopPresenter::openScreenDisplay(reason); }

void KRDesktop::start(VQAmbrelApp& app, platform::RunLoop& loop, const std::vector<std::string>& files) {
    runningApp = &app;
    runningLoop = &loop;
    platform::ScreenPresenter::Handlers handlers;
    handlers.performMenuItem = performMenuItem;
    handlers.validateMenuItem = validateMenuItem;
    handlers.windowBecameKey = [](platform::Window& window) {
        keyWindow = &window;
        if (AmbrelDocument* document = documentOf(window)) controller().documentBecameKey(document);
    };
    handlers.windowDidResize = windowDidResize;
    handlers.filesDropped = KRDesktopServices::dropCheckedFiles;
    handlers.displayLost = [] {
        if (runningApp) KRDesktopServices::keepDocumentsOfLostDisplay(*runningApp);
    };
    handlers.windowShouldClose = [](platform::Window& window) {
        if (KRDesktopObjectWindows::closeObjectWindow(window)) return;
        if (AmbrelDocument* document = documentOf(window)) return closeDocument(*document);
        for (AmbrelDocument* document : controller().documents())
            if (DataDocument* shown = windowOf(document);
                shown && KRDesktopScreen::graphPanelCloseRequested(*shown, window))
                return;
        window.close();
    };
    handlers.isDocumentFolder = [](const std::string& folder) {
        std::error_code ec;
        const std::optional<std::string> type = MBDocumentController::typeForContentsOfURL(folder);
        return fs::is_directory(folder, ec) &&
               (type == MBDocumentController::kPackageType || type == MBDocumentController::kDataStoreType);
    };
    handlers.windowShouldExitFullScreen = [](platform::Window& window) {
        DataDocument* shown = windowOf(documentOf(window));
        if (shown && shown->inFullScreenMode()) KRDesktopScreen::toggleFullScreen(*shown);
        else if (window.isFullScreen()) window.toggleFullScreen();
    };
    platform::ScreenPresenter& screen = KRDesktopPresenter::startScreenPresenter(std::move(handlers));
    KRImportSpecialScreen::install();
    KRFunctionLibraryWindow::install();
    KRDesktopSmallWindows::install();
    KRDesktopCloud::installCloudWindows(app);
    // The gallery flips through the user's own templates too.
    app.awakeFromNib();  // the user's templates folder is made there
    KRTemplateGalleryWindow::shared().setTemplatesFolder(app.userTemplatesFolder());
    graphAreaTimer = loop.scheduleTimer(std::chrono::milliseconds(15), [] {
        for (auto& [shown, host] : graphAreas()) host->follow();
        for (auto& [shown, host] : commandLists()) {
            followCurrentGraph(host);
            keepListInView(*host.scroll);
        }
        KRDesktopWindows::runModelSheets();
        KRDesktopObjectWindows::followObjectWindows();
        followDocumentTitles();
        KRDesktopMenus::followDynamicMenus();
        if (runningApp) KRDesktopFolderMenus::follow(*runningApp);
        for (AmbrelDocument* document : controller().documents()) followDataSheets(*document);
        blankDocumentWhenGalleryClosedEmpty();
    }, true);
    app.setUnsavedReview(reviewUnsaved);
    // Each document shown gets its window on the display.
    MBDocumentController::setWindowMaker([](AmbrelDocument& document, bool newWindow) {
        DataDocument& shown = DataDocument::openFor(document, newWindow);
        shown.window()->setTitle(windowTitleFor(document));
        // A divider dragged: the lists and the graph fill their panes anew.
        shown.setDividerMoved([&document, &shown] {
            KRDesktopLists::placeDefinitionLists(document, shown);
            placeDrawingView(document, shown);
            placeCommandList(document, shown);
        });
        KRDesktopLists::placeDefinitionLists(document, shown);
        shown.layOutSplits();
        shown.placeGraphViewOnScreen();
        placeDrawingView(document, shown);
        placeCommandList(document, shown);
        shown.window()->orderFront();
    });
    auto menu = makeMainMenu(VQAmbrelApp::thisIsABetaVersion());
    app.applicationDidFinishLaunching(*menu);
    screen.setMainMenu(menu);
    KRDesktopMenus::installDynamicMenus({openFile, showError});
    std::string why;
    controller().setAutosaveFailureTeller(tellAutosaveFailure);
    if (!controller().startAutosaving(loop, &why)) showError("Documents will not be autosaved.", why);
    offerRecoveredDocuments();
    // A file reopened from its autosave is open already, with its changes.
    for (const std::string& file : files)
        if (std::error_code ec; !controller().documentForURL(fs::absolute(file, ec).string())) openFile(file);
    if (!controller().documents().empty()) return;
    // A start without documents: an untitled one, or the template gallery
    // when the preferences ask for it (a choice there makes the document).
    if (!controller().applicationShouldOpenUntitledFile()) {
        startedInGallery = true;
        return KRTemplateGalleryWindow::shared().show();
    }
    std::string error;
    if (!controller().openUntitledDocumentAndDisplay(true, &error)) showError("No document could be made.", error);
}

void KRDesktop::stop() {
    if (runningLoop && graphAreaTimer) runningLoop->cancel(graphAreaTimer);
    graphAreaTimer = 0;
    for (auto& [shown, host] : graphAreas()) host->takeOutOfPane();
    graphAreas().clear();
    KRDesktopWindows::closeApplicationWindows();
    KRDesktopObjectWindows::closeObjectWindows();
    KRPreferencesWindow::shared().close();
    KRTemplateGalleryWindow::shared().close();
    KRDatabaseLinksWindow::shared().close();
    KRDataStoreWindow::shared().close();
    KRFunctionLibraryWindow::shared().close();
    KRDesktopCloud::closeCloudWindows();
    if (runningApp) KRDesktopSmallWindows::close(*runningApp);
    closeAllDataSheets();
    while (!commandLists().empty()) takeOutCommandList(const_cast<DataDocument&>(*commandLists().begin()->first));
    KRDesktopLists::takeOutAllDefinitionLists();
    // The documents go while the program still runs: what their windows
    // drew holds drawing state of this thread, which ends before the
    // controller's own end at exit.
    for (AmbrelDocument* document : controller().documents()) {
        if (DataDocument* shown = windowOf(document)) shown->window()->close();
        controller().closeDocument(document);
    }
    // What was closed with changes nobody reviewed stays autosaved for the next start.
    controller().stopAutosaving();
    controller().setAutosaveFailureTeller(nullptr);
    KRDesktopPresenter::stopScreenPresenter();
    runningApp = nullptr;
    runningLoop = nullptr;
}
