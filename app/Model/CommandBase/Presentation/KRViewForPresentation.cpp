/*
 * Shows one graph, held by a plain pointer, and turns input in view points into graph points.
 * Drawing takes the graph's already fitted picture, while presses and menus go the other way
 * through graphPointFor, so both must rest on the same fit. A press is followed to its release
 * inside mouseDown, keys go to the shared controller, and undo goes to the graph's own undo
 * manager. Without a graph the view paints white and leaves graph input alone.
 */
#include "app/Model/CommandBase/Presentation/KRViewForPresentation.h"

#include <chrono>
#include <cmath>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/Presentation/KRPresentationController.h"
#include "app/Model/CommandBase/Presentation/KRWindowForPresentation.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "app/Foundation/Views/KRDragTarget.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/Screen.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

constexpr double kDragThreshold = 2;  // window points a press may tremble and still click
constexpr auto kEventWait = std::chrono::milliseconds(20);

// Later drag steps change the document with changes expected.
class ExpectedChanges {
public:
    // The destructor sets the flag to false, not to its earlier value, so these scopes must not be
    // nested.
    explicit ExpectedChanges(bool on) : on_(on) {
        if (on_) KRDependencyBase::setShouldExpectChanges(true);
    }
    ~ExpectedChanges() {
        if (on_) KRDependencyBase::setShouldExpectChanges(false);
    }
    ExpectedChanges(const ExpectedChanges&) = delete;
    ExpectedChanges& operator=(const ExpectedChanges&) = delete;

private:
    bool on_;
};

}  // namespace

bool KRViewForPresentation::enterFullScreenMode(int64_t screen) {
    for (const platform::Screen& s : platform::Screen::screens()) {
        if (s.number != screen) continue;
        // Frames are saved only on the way in from normal mode. Going straight from one screen to
        // another keeps the first saved frames, so leaving later restores the original place and
        // not the previous screen's.
        if (!isInFullScreenMode()) {
            frameBeforeFullScreen_ = frame();
            if (auto w = window()) windowFrameBeforeFullScreen_ = w->frame();
        }
        // The view's frame starts at 0,0 inside its window, while the window takes the screen's
        // own origin. For a screen at x 1440 the window moves to 1440 and the view stays at 0.
        setFrame({0, 0, s.frame.width, s.frame.height});
        fullScreenOn_ = screen;
        if (auto w = window()) {
            w->setFrame(s.frame);
            w->setFullScreenScreen(screen);
            w->orderFront();
            // The qualified call runs the base class's toggle even if the window overrides it. It
            // is a toggle, so the check before it keeps a second entry from switching full screen
            // off.
            if (!w->isFullScreen()) w->Window::toggleFullScreen();
            w->makeFirstResponder(this);
        }
        setNeedsDisplay();
        return true;
    }
    return false;
}

void KRViewForPresentation::exitFullScreenMode() {
    if (!isInFullScreenMode()) return;
    fullScreenOn_ = 0;
    if (auto w = window()) {
        // Full screen ends before the saved window frame is put back; the view's own frame comes
        // last, so the saved value is the one that stands.
        if (w->isFullScreen()) w->Window::toggleFullScreen();
        w->setFullScreenScreen(std::nullopt);
        w->setFrame(windowFrameBeforeFullScreen_);
    }
    setFrame(frameBeforeFullScreen_);
}

void KRViewForPresentation::setDrawingDelegate(KRPresentedGraph* graph) {
    tracking_ = true;
    if (graph == graph_) return;
    // Only the graph being left is told here, and not when the same graph is set again;
    // updateThumbnail tells the current one. A null graph is allowed and empties the view.
    if (graph_) graph_->updateThumbnail();
    graph_ = graph;
    setNeedsDisplay();
}

void KRViewForPresentation::redrawGraphFor(const KRPresentedGraph* graph) {
    if (currentlyDrawing(graph)) setNeedsDisplay();
}

void KRViewForPresentation::drawingWasRemoved(const KRPresentedGraph* graph) {
    if (!currentlyDrawing(graph)) return;
    // The pointer is dropped without calling the graph, which is on its way out. The view does not
    // own it, so this has to run before the graph is destroyed.
    graph_ = nullptr;
    setNeedsDisplay();
}

void KRViewForPresentation::updateThumbnail() {
    if (graph_) graph_->updateThumbnail();
}

double KRViewForPresentation::fitScale() const {
    if (!graph_) return 1;
    const KRSize g = graph_->drawingViewSize();
    return DataDocumentDrawing::presentationFit(width(), height(), g.width, g.height).scale;
}

_Point2D KRViewForPresentation::graphPointFor(platform::GraphicsPoint p) const {
    if (!graph_) return {p.x, p.y};
    const KRSize g = graph_->drawingViewSize();
    const auto fit = DataDocumentDrawing::presentationFit(width(), height(), g.width, g.height);
    // Undoes the fit: offset first, then scale. With an offset of 50 and a scale of 2, view x 250
    // becomes graph x 100. Points outside the drawing give values below 0 or beyond the graph's
    // size, which mouseDown tests for.
    return {(p.x - fit.offsetX) / fit.scale, (p.y - fit.offsetY) / fit.scale};
}

void KRViewForPresentation::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    context.setFillColor({1, 1, 1, 1});
    // White goes down first, so a missing graph, a failed drawing or the margins around the fitted
    // graph show blank and not old content.
    context.fillRect(platform::intersectionRect(dirty, bounds()));
    if (!graph_) return;
    VQDrawingGroup::Ptr placed;
    try {
        placed = graph_->presentationGraphicFor(*this);
    } catch (const std::exception& e) {
        VQMessageCenter::addMessageForException("Could not draw the presented graph", e);
        return;
    }
    if (!placed) return;
    platform::GraphicsContextScope current(&context);
    auto vq = VQDrawingContext::createWithContext(&context);
    vq->setFontSettings();
    placed->drawThisObject(*vq);
}

void KRViewForPresentation::mouseDown(const platform::Event& event) {
    const platform::GraphicsPoint p = convertPointFromView(event.locationInWindow, nullptr);
    // The wider band is at high y because y grows upwards here. In a view 600 high, y 571 goes to
    // the window and y 570 can still reach the graph.
    if (p.x < kBorder || p.y < kBorder || p.x > width() - kBorder || p.y > height() - kTopBorder) {
        ++pressesForWindow_;  // the window moves or resizes
        return View::mouseDown(event);
    }
    if (event.has(platform::ModifierFlags::kControl) || !graph_) return;
    const KRSize g = graph_->drawingViewSize();
    const _Point2D q = graphPointFor(p);
    if (q.x < 0 || q.y < 0 || q.x > g.width || q.y > g.height) {
        ++pressesForWindow_;
        return View::mouseDown(event);
    }
    KRDrawingViewDelegate& graph = graph_->drawingDelegate();
    platform::PropertyList extra = platform::PropertyList::dictionary({{"Scale", platform::PropertyList::real(fitScale())}});
    KRDragTarget* target = graph.mouseDownAtEvent(q, event, extra);
    // The graph may refuse the press by returning no target, or finish it at once by setting this
    // key; in both cases no tracking starts.
    if (!target || extra.contains("Handled click")) return;
    target->startingADrag();
    KRDragDocument* document = target->dragDocument();
    bool first = true;
    platform::Event last = event;
    try {
        // Runs until the button is released or a step throws, so mouseDown does not return before
        // then. A wait without an event just tries again, and events other than drags are skipped.
        for (;;) {
            const std::optional<platform::Event> next = platform::EventTracking::nextEvent(kEventWait);
            if (!next) continue;
            last = *next;
            if (next->type == platform::EventType::LeftMouseUp) break;
            if (next->type != platform::EventType::LeftMouseDragged) continue;
            // The distance is the sum of both axes in window points: 1 across and 1 up is 2 and
            // still a click, 2 and 1 is 3 and starts the drag. After the first step the test no
            // longer applies, so returning to the start remains a drag.
            const auto& w = next->locationInWindow;
            if (first && std::fabs(w.x - event.locationInWindow.x) + std::fabs(w.y - event.locationInWindow.y) <=
                             kDragThreshold)
                continue;
            const _Point2D step = graphPointFor(convertPointFromView(w, nullptr));
            {
                // Declared before the bracket and so destroyed after it: from the second step on,
                // changes are still expected while the bracket closes.
                ExpectedChanges expected(!first);
                KRDragStepBracket bracket(document, first);
                target->mouseMovedFirstEvent(step, first, extra);
            }
            graph.mouseMoved(*next);
            first = false;
        }
    } catch (const std::exception& e) {
        VQMessageCenter::addMessageForException("Problem in dragging", e);
    }
    // Reached after an exception too, so a target that got startingADrag also gets its mouse-up.
    target->mouseUpWithData(extra);
    // A click is reported only if no drag step completed and the target is the graph itself, not
    // some other object it handed back.
    if (first && dynamic_cast<KRDragTarget*>(&graph) == target) graph.mouseClickedAt(q, last, extra);
    extra.set("Handled click", platform::PropertyList::string("YES"));
}

void KRViewForPresentation::keyDown(const platform::Event& event) {
    using platform::KeyCode;
    // Escape counts only without modifiers. The local shared pointer keeps the window alive while
    // it closes.
    if (event.keyCode == KeyCode::kEscape && event.modifierFlags == 0) {
        if (std::shared_ptr<platform::Window> shownIn = window()) shownIn->close();
        return;
    }
    int step = 0;
    if (event.keyCode == KeyCode::kRightArrow || event.keyCode == KeyCode::kDownArrow || event.keyCode == KeyCode::kSpace)
        step = 1;
    else if (event.keyCode == KeyCode::kLeftArrow || event.keyCode == KeyCode::kUpArrow ||
             event.keyCode == KeyCode::kDelete)
        step = -1;
    KRPresentationController* presentations = KRPresentationController::shared();
    if (step == 0 || !presentations) return View::keyDown(event);
    // The result is ignored, so a key pressed at either end of the list changes nothing and is not
    // passed on.
    presentations->moveThrough(*this, step);
}

std::shared_ptr<platform::Menu> KRViewForPresentation::menuForEvent(const platform::Event& event) {
    presentMenu(event);
    // The menu has already been popped up, so returning it would offer it to the caller a second
    // time.
    return nullptr;
}

void KRViewForPresentation::presentMenu(const platform::Event& event) {
    lastMenu_.reset();
    if (!graph_) return;
    const _Point2D q = graphPointFor(convertPointFromView(event.locationInWindow, nullptr));
    auto menu = graph_->menuAtPoint(q, event);
    // A graph without a menu still gets one holding undo and redo.
    if (!menu) menu = std::make_shared<platform::Menu>();
    platform::UndoManager* undo = graph_->undoManager();
    auto undoItem = platform::MenuItem::createWithAction("Undo action", this, "undoLastAction:");
    auto redoItem = platform::MenuItem::createWithAction("Redo action", this, "redoLastAction:");
    undoItem->setEnabled(undo && undo->canUndo());
    redoItem->setEnabled(undo && undo->canRedo());
    // A menu of A, B becomes Undo, Redo, separator, A, B. The items go into the graph's own menu
    // object, so menuAtPoint must return a fresh one for each call or they would pile up.
    menu->insertItemAtIndex(undoItem, 0);
    menu->insertItemAtIndex(redoItem, 1);
    menu->insertItemAtIndex(platform::MenuItem::separatorItem(), 2);
    lastMenu_ = menu;
    // Out of the way of the graph: at the view's top-right corner, just past it.
    platform::GraphicsPoint corner = convertPointToView({frame().width, frame().height}, nullptr);
    corner.x += 1;
    platform::Menu::popUpContextMenu(menu, this, 11, corner);
}

void KRViewForPresentation::undoLastAction() {
    // Checked again here, since the item's enabled state dates from when the menu was built.
    if (platform::UndoManager* undo = graph_ ? graph_->undoManager() : nullptr; undo && undo->canUndo()) undo->undo();
}

void KRViewForPresentation::redoLastAction() {
    if (platform::UndoManager* undo = graph_ ? graph_->undoManager() : nullptr; undo && undo->canRedo()) undo->redo();
}

void KRViewForPresentation::performAction(const std::string& action, platform::ActionSender&) {
    // These strings must match the actions given to the menu items in presentMenu.
    if (action == "undoLastAction:") undoLastAction();
    if (action == "redoLastAction:") redoLastAction();
}

void KRViewForPresentation::setBarForLocation(platform::GraphicsPoint p) {
    // Only the presentation window changes its style; in any other window the cast gives null and
    // nothing happens.
    auto* window = dynamic_cast<KRWindowForPresentation*>(this->window().get());
    if (!window) return;
    using S = KRWindowForPresentation;
    // In a view 600 high, the title bar appears from y 500 up; below that the window is only
    // resizable.
    const unsigned style = p.y >= height() - 100 ? (S::Titled | S::Closable | S::Resizable | S::FullSizeContentView)
                                                 : unsigned(S::Resizable);
    // This runs on pointer movement, so the style is set only when it really changes.
    if (style == window->styleMask()) return;
    window->setStyleMask(style);
    if (window->title() != S::kTitle) window->setTitle(S::kTitle);
}

void KRViewForPresentation::mouseExited() {
    auto* window = dynamic_cast<KRWindowForPresentation*>(this->window().get());
    if (window && window->styleMask() != KRWindowForPresentation::Borderless)
        window->setStyleMask(KRWindowForPresentation::Borderless);
}
