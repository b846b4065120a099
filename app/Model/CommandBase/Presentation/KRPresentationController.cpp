/*
 * Presents graphs full screen on other screens or in a window of its own, and fills the menu that
 * starts and stops this. viewByScreen_ is the shared record: it maps a screen's number, or
 * kWindowScreen for the window, to the view and window in use. Starting a presentation adds an
 * entry and ending it removes one. Graphs and document windows come from callbacks that may be
 * unset. Once awakeFromNib has run, notifications about changed screens and closing windows also
 * update the record.
 */
#include "app/Model/CommandBase/Presentation/KRPresentationController.h"

#include <algorithm>
#include <cmath>

#include "app/Model/CommandBase/Presentation/KRViewForPresentation.h"
#include "app/Model/CommandBase/Presentation/KRWindowForPresentation.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/UI/Application.h"
#include "platform/UI/Presenter.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

namespace {

// Holds the newest controller. Destroying an older one leaves it in place; destroying the newest
// leaves null, not the one before it.
KRPresentationController*& lastCreated() {
    static KRPresentationController* controller = nullptr;
    return controller;
}

const char* kSelectedScreen = "selectedScreen:";
const char* kPresentToWindow = "presentToWindow:";

// All four edges count as inside, so a point on the border between two adjoining screens lies in
// both.
bool containsPoint(const platform::GraphicsRect& r, double x, double y) {
    return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

// "Screen 2 (right)": the screen's number, and its place among the others
// when they lie side by side or stacked.
std::string screenTitle(const platform::Screen& screen, const std::vector<platform::Screen>& all) {
    // Only the origins of the frames are compared. With screens at x 0, 1440 and 2880 the extremes
    // are 0 and 2880, so the titles say left, middle and right.
    double left = screen.frame.x, right = screen.frame.x, bottom = screen.frame.y, top = screen.frame.y;
    for (const auto& s : all) {
        left = std::min(left, s.frame.x);
        right = std::max(right, s.frame.x);
        bottom = std::min(bottom, s.frame.y);
        top = std::max(top, s.frame.y);
    }
    std::string where;
    // A difference in x decides before y is looked at. Two screens at x 0 with y 0 and 900 become
    // bottom and top; screens that share one origin get no place at all. The exact comparison
    // works because the extremes are copies of the frames' own values.
    if (right > left) where = screen.frame.x == left ? "left" : screen.frame.x == right ? "right" : "middle";
    else if (top > bottom) where = screen.frame.y == bottom ? "bottom" : screen.frame.y == top ? "top" : "middle";
    std::string title = "Screen " + std::to_string(screen.number);
    return where.empty() ? title : title + " (" + where + ")";
}

}  // namespace

KRPresentationController* KRPresentationController::shared() { return lastCreated(); }

KRPresentationController::KRPresentationController()
    : window_(std::make_shared<KRWindowForPresentation>()), windowView_(std::make_shared<KRViewForPresentation>()) {
    window_->setContentView(windowView_);
    windowView_->setWindow(window_);
    windowView_->setFrameSize(800, 600);
    window_->setFrame({100, 100, 800, 600});
    lastCreated() = this;
}

KRPresentationController::~KRPresentationController() {
    // The observers' blocks capture this controller, and the menu may live on in the View menu's
    // item, so both must forget it here.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (menu_) menu_->setDelegate(nullptr);
    if (lastCreated() == this) lastCreated() = nullptr;
}

void KRPresentationController::awakeFromNib(const std::shared_ptr<platform::MenuItem>& itemInViewMenu) {
    // A second call does nothing, not even with a different menu item.
    if (menu_) return;
    itemInViewMenu_ = itemInViewMenu;
    menu_ = std::make_shared<platform::Menu>("Presentation");
    menu_->setDelegate(this);
    if (itemInViewMenu_) itemInViewMenu_->setSubmenu(menu_);
    if (observing_) return;
    observing_ = true;
    auto& center = platform::NotificationCenter::defaultCenter();
    // No sender is named for either notification, so windowWillClose has to find out for itself
    // whether the window is one of the controller's.
    center.addObserver(this, platform::Screen::kDidChangeScreenParametersNotification, nullptr,
                       [this](const platform::Notification&) { displayChanged(); });
    center.addObserver(this, platform::Window::kWillCloseNotification, nullptr,
                       [this](const platform::Notification& n) {
                           windowWillClose(static_cast<const platform::Window*>(n.object));
                       });
}

std::optional<platform::Screen> KRPresentationController::screenUnderMouse() const {
    const auto [x, y] = platform::Application::mouseLocation();
    // The search runs on after a match, so on a shared border the last screen listed wins. The
    // result is none when the mouse is on no screen.
    std::optional<platform::Screen> found;
    for (const platform::Screen& s : platform::Screen::screens())
        if (containsPoint(s.frame, x, y)) found = s;
    return found;
}

// ---- the menu ----

void KRPresentationController::menuNeedsUpdate(platform::Menu& menu) {
    const auto mouse = screenUnderMouse();
    // Leaves before the menu is emptied, so without a screen under the mouse the old items stay.
    if (!mouse) return;
    menu.removeAllItems();
    auto window = platform::MenuItem::createWithAction("Present in Window", this, kPresentToWindow);
    window->setToolTip("Present to a window instead of a screen.  For example for a Zoom presentation.");
    window->setState(drawingInWindow_ ? 1 : 0);
    window->setKeyEquivalent("P");
    menu.addItem(window);
    const auto screens = platform::Screen::screens();
    // With a single screen the menu ends after the window item.
    if (screens.size() < 2) return;
    menu.addItem(platform::MenuItem::separatorItem());
    // A heading: the controller answers for it, and it stays disabled.
    auto heading = platform::MenuItem::createWithAction("Present on Screen", this, "");
    heading->setEnabled(false);
    heading->setToolTip("Present on a separate screen. To stop, just select screen again");
    menu.addItem(heading);
    for (const platform::Screen& s : sortScreens(screens)) {
        // The screen with the mouse is not offered; it is the one selectedScreen moves document
        // windows to.
        if (s.number == mouse->number) continue;
        auto item = platform::MenuItem::createWithAction("", this, kSelectedScreen);
        item->setKeyEquivalent("");
        // Must hold a platform::Screen by value: selectedScreen casts to exactly that type and
        // ignores an item holding anything else.
        item->setRepresentedObject(s);
        // The menus here show titles: the screen's number and where it is
        // beside the others (the picture of the arrangement is its image).
        item->setTitle(screenTitle(s, screens));
        item->setImageName("screen " + std::to_string(s.number));
        item->setState(canDrawToScreen(s) ? 1 : 0);
        menu.addItem(item);
    }
}

void KRPresentationController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == kPresentToWindow) presentToWindow();
    if (action == kSelectedScreen)
        if (auto* item = dynamic_cast<platform::MenuItem*>(&sender)) selectedScreen(*item);
}

std::vector<platform::Screen> KRPresentationController::sortScreens(std::vector<platform::Screen> screens) {
    if (screens.size() < 2) return screens;
    // Orders by x, then by y, and screens with the same origin keep their order. Origins (1440,
    // 0), (0, 900), (0, 0) come out as (0, 0), (0, 900), (1440, 0).
    std::stable_sort(screens.begin(), screens.end(), [](const platform::Screen& a, const platform::Screen& b) {
        if (a.frame.x != b.frame.x) return a.frame.x < b.frame.x;
        return a.frame.y < b.frame.y;
    });
    return screens;
}

VQDrawingGroup::Ptr KRPresentationController::imageForSelectedScreen(const platform::Screen& selected, double h) {
    const auto screens = platform::Screen::screens();
    // The union of the frames is scaled to the height h. At least one screen must be present,
    // since the first one starts the union.
    platform::GraphicsRect U = screens.front().frame;
    for (const auto& s : screens) U = platform::unionRect(U, s.frame);
    const double k = h / U.height;
    // Fills and outlines are gathered apart, and the fills go in first, so that a neighbour's fill
    // does not cover an outline.
    auto fills = VQDrawingGroup::create(), outlines = VQDrawingGroup::create();
    for (const auto& s : screens) {
        // Edges are rounded rather than widths, so adjoining screens still meet. Two screens of
        // 1366 by 768 side by side with h 32 scale by 1/24: the shared edge at 56.9 becomes 57 for
        // both, and the far edge at 113.8 becomes 114.
        const double x0 = std::round((s.frame.x - U.x) * k), y0 = std::round((s.frame.y - U.y) * k);
        const double x1 = std::round((s.frame.x - U.x + s.frame.width) * k);
        const double y1 = std::round((s.frame.y - U.y + s.frame.height) * k);
        const bool chosen = s.number == selected.number;
        auto fill = VQDrawingPathRectangle::createWithRect({x0, y0, x1 - x0, y1 - y0});
        fill->setCurveStyle(VQDrawingStyleCurve::fillWithColor(VQColor::calibratedWhite(chosen ? 0.2 : 0.8)));
        fills->addObject(fill);
        // Half the line width, 2 for the chosen screen and 1 for the others, which keeps the
        // stroke within the screen's rectangle.
        const double inset = chosen ? 1 : 0.5;
        auto line = VQDrawingPathRectangle::createWithRect({x0 + inset, y0 + inset, x1 - x0 - 2 * inset, y1 - y0 - 2 * inset});
        line->setCurveStyle(VQDrawingStyleCurve::createWithColor(VQColor::calibratedWhite(chosen ? 0 : 0.5), chosen ? 2 : 1));
        outlines->addObject(line);
    }
    auto picture = VQDrawingGroup::create();
    picture->addObject(fills);
    picture->addObject(outlines);
    picture->setGroupFrame({0, 0, std::ceil(U.width * h / U.height), h});
    return picture;
}

// ---- presentations ----

void KRPresentationController::endPresentation(int64_t number) {
    auto it = viewByScreen_.find(number);
    if (it == viewByScreen_.end()) return;
    // The copy keeps view and window alive once the entry is erased, and the erasing comes first
    // so that a call arriving during the teardown no longer finds this presentation. Callers pass
    // keys straight from the map, which is why the number is taken by value.
    Entry entry = it->second;
    viewByScreen_.erase(it);
    entry.view->setDrawingDelegate(nullptr);
    entry.view->exitFullScreenMode();
    // A screen's presentation window leaves the display with it.
    if (entry.window) entry.window->orderOut();
    updatePresentationMenu();
}

void KRPresentationController::updatePresentationMenu() {
    if (!menu_) return;
    // Refilled at once rather than at the next opening, so that the presenter is told of a menu
    // that already matches the record.
    menuNeedsUpdate(*menu_);
    if (platform::Presenter* presenter = platform::Presenter::current()) presenter->menusChanged();
}

void KRPresentationController::moveDocumentWindowsOff(const platform::Screen& target, const platform::Screen& to) {
    if (!documentWindows_) return;
    for (const auto& w : documentWindows_()) {
        if (!w) continue;
        const auto f = w->frame();
        // The centre decides. For a target starting at x 1440, a window at x 1000 and 1000 wide
        // has its centre at 1500 and is moved; at x 900 its centre is 1400 and it stays, though
        // part of it reaches over.
        if (!containsPoint(target.frame, f.x + f.width / 2, f.y + f.height / 2)) continue;
        // Put at the origin of the other screen and shrunk where it is larger than that screen.
        w->setFrame({to.frame.x, to.frame.y, std::min(f.width, to.frame.width), std::min(f.height, to.frame.height)});
    }
}

void KRPresentationController::selectedScreen(const platform::MenuItem& item) {
    const auto mouse = screenUnderMouse();
    // The pointer form of any_cast gives null instead of throwing when the item holds no screen.
    const auto* target = std::any_cast<platform::Screen>(&item.representedObject());
    if (!mouse || !target) return;
    // Choosing a screen that is already presenting stops it, so one item serves as an on and off
    // switch.
    if (viewByScreen_.count(target->number)) {
        endPresentation(target->number);
        return;
    }
    // Done before the presentation takes the screen, which would otherwise cover these windows.
    moveDocumentWindowsOff(*target, *mouse);
    auto view = std::make_shared<KRViewForPresentation>();
    auto window = std::make_shared<KRWindowForPresentation>();
    window->setTitle(KRWindowForPresentation::kTitle);
    window->setContentView(view);
    view->setWindow(window);
    // Without a current graph the screen is still taken, and its view waits without a delegate;
    // addDrawingToScreen can supply a graph later.
    if (KRPresentedGraph* graph = currentGraph_ ? currentGraph_() : nullptr) {
        view->setDrawingDelegate(graph);
        graph->updateThumbnail();
    }
    // Recorded before going full screen, so that a query made during the change already finds the
    // view.
    viewByScreen_[target->number] = {view, window};
    view->enterFullScreenMode(target->number);
    updatePresentationMenu();
}

void KRPresentationController::preparePresentationWindow() {
    // A closed window is replaced, while the view is kept and moved into the new one.
    if (window_->isClosed()) {
        window_ = std::make_shared<KRWindowForPresentation>();
        window_->setContentView(windowView_);
        windowView_->setWindow(window_);
    }
    // A window that is already presenting keeps its present place and size.
    if (drawingInWindow_) return;
    std::optional<platform::Screen> screen = screenUnderMouse();
    if (!screen) {
        const auto screens = platform::Screen::screens();
        if (screens.empty()) return;
        screen = screens.front();
    }
    const platform::GraphicsRect& visible = screen->visibleFrame;
    window_->setFrame(visible);
    // The view's frame is in the window's coordinates, so it starts at 0, 0 whatever the screen's
    // origin.
    windowView_->setFrame({0, 0, visible.width, visible.height});
}

bool KRPresentationController::moveThrough(KRViewForPresentation& view, int step) {
    KRPresentedGraph* shown = view.delegate();
    // Gives false, with the view unchanged, when it shows no graph, no callback is set or there is
    // no neighbour at that step.
    KRPresentedGraph* next = shown && neighbourGraph_ ? neighbourGraph_(shown, step) : nullptr;
    if (!next) return false;
    view.setDrawingDelegate(next);
    next->updateThumbnail();
    return true;
}

void KRPresentationController::presentToWindow() {
    KRPresentedGraph* graph = currentGraph_ ? currentGraph_() : nullptr;
    if (!graph) return;
    // Has to come before the flag is set: with drawingInWindow_ true it would skip placing the
    // window.
    preparePresentationWindow();
    drawingInWindow_ = true;
    window_->setStyleMask(KRWindowForPresentation::Borderless);
    window_->setTitle(KRWindowForPresentation::kTitle);
    window_->makeKeyAndOrderFront();
    // Choosing the same graph again just brings the window to the front.
    if (windowView_->currentlyDrawing(graph)) return;
    windowView_->setDrawingDelegate(graph);
    graph->updateThumbnail();
    // The entry carries no window because the controller keeps window_ itself for later use;
    // endPresentation therefore has none to order out.
    viewByScreen_[kWindowScreen] = {windowView_, nullptr};
}

void KRPresentationController::addDrawingToScreen(KRPresentedGraph* graph, std::optional<int64_t> screenNumber) {
    // No number stands for the window. If nothing is presented there the call does nothing; it
    // does not start a presentation.
    auto it = viewByScreen_.find(screenNumber.value_or(kWindowScreen));
    if (it != viewByScreen_.end()) it->second.view->setDrawingDelegate(graph);
}

// Ends all presentations and tells whether there were any, so a caller can pass on a key that was
// not needed. The loop comes to an end because endPresentation erases the entry it is given.
bool KRPresentationController::captureEscapeKey() {
    if (viewByScreen_.empty()) return false;
    while (!viewByScreen_.empty()) endPresentation(viewByScreen_.begin()->first);
    return true;
}

void KRPresentationController::windowWillClose(const platform::Window* window) {
    if (!window) return;
    // The presentation window is handled without endPresentation, as it is already closing and its
    // view is kept for the next window.
    if (window == window_.get()) {
        drawingInWindow_ = false;
        windowView_->setDrawingDelegate(nullptr);
        viewByScreen_.erase(kWindowScreen);
        return;
    }
    for (const auto& [number, entry] : viewByScreen_)
        if (entry.window.get() == window) {
            // The entry under the loop is erased by this call, so the loop must be left right
            // after it.
            endPresentation(number);
            return;
        }
}

void KRPresentationController::displayChanged() {
    const auto screens = platform::Screen::screens();
    // Numbers are collected first, because endPresentation erases from the map being walked.
    std::vector<int64_t> gone;
    for (const auto& [number, entry] : viewByScreen_) {
        // The window's entry belongs to no screen and survives a change of screens.
        if (number == kWindowScreen) continue;
        // The number is copied into a capture of its own, since C++17 does not let a lambda
        // capture a structured binding by name.
        const bool present = std::any_of(screens.begin(), screens.end(),
                                         [n = number](const platform::Screen& s) { return s.number == n; });
        if (present)
            entry.view->updateThumbnail();
        else
            gone.push_back(number);
    }
    for (int64_t number : gone) endPresentation(number);
    // The screens to present on are the ones there are now.
    updatePresentationMenu();
}

void KRPresentationController::abort() {
    if (!viewByScreen_.empty()) viewByScreen_.begin()->second.view->exitFullScreenMode();
}

// ---- queries ----

void KRPresentationController::redrawGraphFor(const KRPresentedGraph* graph) {
    for (const auto& [number, entry] : viewByScreen_) entry.view->redrawGraphFor(graph);
}

void KRPresentationController::removingDrawing(const KRPresentedGraph* graph) {
    for (const auto& [number, entry] : viewByScreen_) entry.view->drawingWasRemoved(graph);
    // The window's view outlives its entry, so it is told directly too. While the window is
    // presenting it hears this twice.
    windowView_->drawingWasRemoved(graph);
}

bool KRPresentationController::currentlyDrawing(const KRPresentedGraph* graph) const {
    return std::any_of(viewByScreen_.begin(), viewByScreen_.end(),
                       [graph](const auto& e) { return e.second.view->currentlyDrawing(graph); });
}

bool KRPresentationController::drawingToWindow(const KRPresentedGraph* graph) const {
    // Asks the window's view itself, whether or not the window has an entry in the record.
    return windowView_->currentlyDrawing(graph);
}

std::vector<platform::Screen> KRPresentationController::screensDrawing(const KRPresentedGraph* graph) const {
    std::vector<platform::Screen> found;
    const auto screens = platform::Screen::screens();
    for (const auto& [number, entry] : viewByScreen_) {
        // The window is not counted, as its key is no screen's number.
        if (number == kWindowScreen || !entry.view->currentlyDrawing(graph)) continue;
        for (const auto& s : screens)
            if (s.number == number) found.push_back(s);  // a number without a screen is skipped
    }
    return sortScreens(found);
}

KRViewForPresentation* KRPresentationController::viewForScreen(int64_t number) const {
    auto it = viewByScreen_.find(number);
    // The pointer is borrowed: for a screen's view the record is what keeps it alive, so it should
    // not be held past the end of the presentation.
    return it == viewByScreen_.end() ? nullptr : it->second.view.get();
}

std::shared_ptr<platform::Window> KRPresentationController::fullScreenWindowFor(int64_t number) const {
    auto it = viewByScreen_.find(number);
    // Null has two meanings here: nothing is presented under that number, or the number is the
    // window's, whose entry carries no window.
    return it == viewByScreen_.end() ? nullptr : it->second.window;
}
