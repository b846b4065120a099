// The full-screen layout: table and command list share one tabbed area, the
// thumbnails and the definitions come and go by buttons, and the graph floats
// in a panel above the window. Also the separate graph window, the third
// place the graph can live.
#include <algorithm>

#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using platform::GraphicsRect;
using platform::View;

namespace {

void setFrameIfChanged(View& view, const GraphicsRect& frame) {
    if (!(view.frame() == frame)) view.setFrame(frame);
}

// Into the parent at its whole size, resized with it.
void fill(View& parent, const std::shared_ptr<View>& view) {
    if (view->superview() != &parent) {
        view->removeFromSuperview();
        parent.addSubview(view);
    }
    view->setFrame({0, 0, parent.width(), parent.height()});
    view->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable | platform::AutoresizingMask::kHeightSizable);
}

void removeAllPanes(View& split) {
    const auto panes = split.subviews();
    for (const auto& pane : panes) pane->removeFromSuperview();
}

}  // namespace

// ---- the stored flags ----

bool DataDocument::flag(const char* key, bool fallback) const {
    const platform::PropertyList* value = document_.layoutValue(key);
    return value && value->kind() == platform::PropertyList::Kind::Boolean ? value->asBool() : fallback;
}

void DataDocument::setFlag(const char* key, bool value) {
    document_.setLayoutValue(key, platform::PropertyList::boolean(value));
}

bool DataDocument::fullScreenShowData() const { return flag("Show Data in Full Screen", true); }
bool DataDocument::fullScreenShowThumbnails() const { return flag("Show Thumbnails", false); }
bool DataDocument::fullScreenShowDefinitions() const { return flag("Show Definitions", false); }
bool DataDocument::fullScreenShowGraph() const { return flag("Show Graph", true); }

std::string DataDocument::currentGraphName() const {
    const KRGraphEntry* graph = document_.currentGraphEntry();
    return graph ? graph->name() : std::string();
}

// ---- switching ----

void DataDocument::togglePrepForFullscreen() {
    inFullScreenMode_ = !inFullScreenMode_;
    if (inFullScreenMode_)
        switchViewsToFullScreen();
    else
        switchViewsToStandard();
}

void DataDocument::loadFullScreenViews() {
    if (fullScreen_) return;
    fullScreen_ = std::make_shared<View>();
    tabs_ = std::make_shared<View>();
    tabTable_ = std::make_shared<View>();
    tabCommands_ = std::make_shared<View>();
    const platform::GraphicsSize size{contentView().width(), contentView().height() + 2};
    fullScreen_->setFrame({0, -1, size.width, size.height});
    tabs_->setFrame({0, 0, size.width, size.height});
    // The tabbed area follows the window's size, and its panes fill it as a tab view tiles its items.
    constexpr unsigned kFills = platform::AutoresizingMask::kWidthSizable | platform::AutoresizingMask::kHeightSizable;
    fullScreen_->setAutoresizingMask(kFills);
    tabs_->setAutoresizingMask(kFills);
    for (const auto& pane : {tabTable_, tabCommands_}) {
        pane->setFrame({0, 0, size.width, size.height});
        pane->setAutoresizingMask(kFills);
        tabs_->addSubview(pane);
    }
    fullScreen_->addSubview(tabs_);
    panel_ = std::make_shared<platform::Window>();
    panel_->setFloatingPanel(true);
    // The graph's small panel over the table shows no menu bar of its own (its keys still reach the menus).
    panel_->setShowsMenuBar(false);
    panel_->setContentView(std::make_shared<View>());
}

void DataDocument::switchViewsToFullScreen() {
    View& content = contentView();
    const double W = content.width(), H = content.height();
    top_.view->removeFromSuperview();
    strip_->removeFromSuperview();
    // The column and definition lists come back beside the tabbed area when
    // their button shows them, never over it.
    if (left_->superview() == &content) left_->removeFromSuperview();
    loadFullScreenViews();
    // The window shows the under-page colour around the floating graph; the
    // command list and the thumbnails let it through.
    windowBackground_ = kUnderPageBackground;
    commandListDrawsBackground_ = graphListDrawsBackground_ = false;
    definitionsButton_ = fullScreenShowDefinitions();
    thumbnailButton_ = fullScreenShowThumbnails();
    graphButton_ = fullScreenShowGraph();
    updateTabView();
    // The separate window closes but its flag stays: leaving puts the graph back there.
    if (putGraphInSeparateWindow_ && separate_) separateVisible_ = false;
    // The graph panel keeps the graph's size as far as the window leaves 40
    // points, at the bottom right of the screen the window covers (the
    // window's own frame is still its place out of full screen).
    const GraphicsRect G = scroll_->frame();
    const double w = std::min(G.width, W - 40), h = std::min(G.height, H - 40);
    const GraphicsRect origin = window_->isFullScreen() ? screenFrameOfWindow() : window_->frame();
    panel_->setFrame({W - w - 10 + origin.x, 20 + origin.y, w, h});
    panel_->contentView()->setFrame({0, 0, w, h});
    fill(*panel_->contentView(), scroll_);
    resetDrawingViewSize();
    panelVisible_ = fullScreenShowGraph();
    fullScreen_->setFrame({0, -1, W, H + 2});
    content.addSubview(fullScreen_);
    fill(*tabTable_, table_);
    fill(*tabCommands_, commands_);
    updateViewsForFullScreen();
}

void DataDocument::updateViewsForFullScreen() {
    const GraphicsRect T = fullScreen_->frame();
    GraphicsRect A = tabs_->frame();
    A.x = 0;
    double b = 0;
    if (fullScreenShowThumbnails()) {
        setFrameIfChanged(*strip_, {0, 0, T.width, strip_->height()});
        if (strip_->superview() != fullScreen_.get()) fullScreen_->addSubview(strip_);
        strip_->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable | platform::AutoresizingMask::kMaxYMargin);
        b = strip_->height();
    } else if (strip_->superview() == fullScreen_.get()) {
        strip_->removeFromSuperview();
    }
    // The tabbed area starts above the strip.
    if (A.y != b) {
        A.height = A.height + A.y - b;
        A.y = b;
    }
    if (fullScreenShowDefinitions()) {
        setFrameIfChanged(*left_, {0, b, left_->width(), A.height});
        if (left_->superview() != fullScreen_.get()) {
            left_->removeFromSuperview();
            fullScreen_->addSubview(left_);
        }
        A.x = left_->width();
    } else if (left_->superview() == fullScreen_.get()) {
        left_->removeFromSuperview();
    }
    A.width = T.width - A.x;
    setFrameIfChanged(*tabs_, A);
}

void DataDocument::updateTabView() {
    if (!tabs_) return;
    const bool data = fullScreenShowData();
    segment_ = data ? 0 : 1;
    tabCommands_->setHidden(data);
    tabTable_->setHidden(!data);
}

void DataDocument::switchViewsToStandard() {
    View& content = contentView();
    const double W = content.width(), H = content.height();
    // The window's way back to its own size is laid out as its first one was.
    firstLayoutFinished_ = false;
    resizeGraphWithTopSplitView_ = false;
    windowBackground_ = kWindowBackground;
    commandListDrawsBackground_ = graphListDrawsBackground_ = true;
    if (fullScreen_) fullScreen_->removeFromSuperview();
    panelVisible_ = false;
    strip_->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable | platform::AutoresizingMask::kMinYMargin);
    if (fullScreen_ && left_->superview() == fullScreen_.get()) left_->removeFromSuperview();
    removeAllPanes(*top_.view);
    removeAllPanes(*forCommands_.view);
    // The split views lay out their panes; the full-screen layout's filling goes.
    for (View* pane : {table_.get(), commands_.get(), scroll_.get()}) pane->setAutoresizingMask(0);
    const double L = W + 1, K = H + 2, t = top_.view->dividerThickness();
    top_.view->setFrame({0, -1, L, K});
    const GraphicsRect G = scroll_->frame();
    // The graph keeps its width as far as the table keeps 30 points.
    const double gw = L < G.width + 30 ? L - 30 : G.width;
    table_->setFrame({0, 0, L - gw - t, K});
    forCommands_.view->setFrame({L - gw, 0, gw, K});
    top_.view->addSubview(table_);
    top_.view->addSubview(forCommands_.view);
    const GraphicsRect C = forCommands_.view->frame();
    if (putGraphInSeparateWindow_) {
        commands_->setFrame({0, 0, C.width, C.height});
        forCommands_.view->addSubview(commands_);
        if (!separate_) {
            separate_ = std::make_shared<platform::Window>();
            separate_->setContentView(std::make_shared<View>());
        }
        const GraphicsRect frame = separate_->frame();
        separate_->setFrame({frame.x, frame.y, G.width, G.height});
        separate_->contentView()->setFrame({0, 0, G.width, G.height});
        fill(*separate_->contentView(), scroll_);
        separate_->setTitle(currentGraphName());
        separateVisible_ = true;
    } else {
        const double t2 = forCommands_.view->dividerThickness();
        const double gh = C.height < G.height + 30 ? C.height - 30 : G.height;
        commands_->setFrame({0, 0, C.width, C.height - gh - t2});
        scroll_->removeFromSuperview();
        scroll_->setFrame({0, C.height - gh, C.width, gh});
        forCommands_.view->addSubview(commands_);
        forCommands_.view->addSubview(scroll_);
    }
    resetDrawingViewSize();
    content.addSubview(top_.view);
    adjustViewsInContentView();
}

// ---- the buttons ----

void DataDocument::toggleThumbnailsInFullScreen(bool buttonOn) {
    thumbnailButton_ = buttonOn;
    if (buttonOn == fullScreenShowThumbnails()) return;
    setFlag("Show Thumbnails", buttonOn);
    if (inFullScreenMode_) updateViewsForFullScreen();
}

void DataDocument::toggleDefinitionsInFullScreen(bool fromButton) {
    setFlag("Show Definitions", !fullScreenShowDefinitions());
    if (!fromButton) definitionsButton_ = fullScreenShowDefinitions();
    if (inFullScreenMode_) updateViewsForFullScreen();
}

void DataDocument::showDefinitionsInFullScreen() {
    if (fullScreenShowDefinitions()) return;
    setFlag("Show Definitions", true);
    definitionsButton_ = true;
    if (inFullScreenMode_) updateViewsForFullScreen();
}

void DataDocument::toggleGraphInFullScreen(bool buttonOn) {
    graphButton_ = buttonOn;
    if (buttonOn == fullScreenShowGraph()) return;
    setFlag("Show Graph", buttonOn);
    if (panel_ && inFullScreenMode_) panelVisible_ = buttonOn;
}

void DataDocument::graphPanelClosed() {
    if (!inFullScreenMode_) return;
    setFlag("Show Graph", false);
    graphButton_ = false;
    panelVisible_ = false;
}

void DataDocument::toggleCommandAndTable(int64_t segment) {
    if ((segment == 0) != fullScreenShowData()) showDataInFullScreen(segment == 0);
}

void DataDocument::showDataInFullScreen(bool data) {
    setFlag("Show Data in Full Screen", data);
    updateTabView();
}

// ---- the separate graph window ----

void DataDocument::toggleSeparateGraphWindow() {
    if (inFullScreenMode_) return;
    if (putGraphInSeparateWindow_) {
        separateVisible_ = true;  // brought to the front
        return;
    }
    putGraphInSeparateWindow_ = true;
    adjustSeparateGraphWindow();
}

void DataDocument::adjustSeparateGraphWindow() {
    if (!putGraphInSeparateWindow_) {
        separateVisible_ = false;
        return;
    }
    if (forCommands_.view->subviews().empty() || forCommands_.view->subviews()[0] == scroll_) {
        VQMessageCenter::seriousErrorMessage("nothing in the sub views - please report");
        putGraphInSeparateWindow_ = false;
        return;
    }
    if (!separate_) {
        separate_ = std::make_shared<platform::Window>();
        separate_->setContentView(std::make_shared<View>());
    }
    // The window opens exactly where the graph was.
    GraphicsRect where = scroll_->superview() ? scroll_->superview()->convertRectToView(scroll_->frame(), nullptr)
                                              : scroll_->frame();
    const platform::GraphicsPoint corner = window_->convertPointToScreen({where.x, where.y});
    separate_->setFrame({corner.x, corner.y, where.width, where.height});
    separate_->contentView()->setFrame({0, 0, where.width, where.height});
    fill(*separate_->contentView(), scroll_);
    View& commands = *forCommands_.view->subviews()[0];
    commands.setFrame({0, 0, forCommands_.view->width(), forCommands_.view->height()});
    resetDrawingViewSize();
    separate_->setTitle(currentGraphName());
    separateVisible_ = true;
}

void DataDocument::separateGraphWindowClosed() {
    separateVisible_ = false;
    if (inFullScreenMode_) return;
    putGraphInSeparateWindow_ = false;
    moveGraphIntoSplitView();
}

void DataDocument::moveGraphIntoSplitView() {
    View& split = *forCommands_.view;
    if (scroll_->superview() == &split) {
        VQMessageCenter::seriousErrorMessage("Inconsistent state");
        return;
    }
    const GraphicsRect G = scroll_->frame();
    const auto& mainPanes = top_.view->subviews();
    const double t = top_.view->dividerThickness(), A = top_.view->width();
    if (mainPanes.size() == 2) {
        const double right = A < t + G.width ? A - t : G.width;
        if (right != mainPanes[1]->width()) {
            GraphicsRect a = mainPanes[0]->frame(), b = mainPanes[1]->frame();
            a.width = A - right - t;
            b.x = A - right;
            b.width = right;
            mainPanes[0]->setFrame(a);
            mainPanes[1]->setFrame(b);
        }
    }
    scroll_->removeFromSuperview();
    split.addSubview(scroll_);
    const double H = split.height(), t2 = forCommands_.view->dividerThickness();
    double gh = std::min(G.height, H - t2);
    // Below the table the graph leaves the table 30 points.
    if (split.subviews()[0] == table_) gh = std::min(gh, H - t2 - 30);
    View& topPane = *split.subviews()[0];
    topPane.setFrame({topPane.frame().x, 0, split.width(), H - gh - t2});
    scroll_->setFrame({0, H - gh, split.width(), gh});
    scroll_->setAutoresizingMask(0);
    resetDrawingViewSize();
}

void DataDocument::windowDidResize(const platform::Window& window) {
    const platform::Window* graphWindow = inFullScreenMode_ ? panel_.get() : separate_.get();
    if (&window == graphWindow) resetDrawingViewSize();
}

void DataDocument::updateNameInFloatingGraphWindow() {
    platform::Window* shown = inFullScreenMode_ ? panel_.get() : putGraphInSeparateWindow_ ? separate_.get() : nullptr;
    if (shown && shown->title() != currentGraphName()) shown->setTitle(currentGraphName());
}
