/*
 * Shows one arrow that bounces over a point until it comes to rest. KRFloatingArrow places it and
 * owns it through a single static state; the window object holds the timers and the motion. The
 * frame timer and render() both ask currentHeight(), which works from the clock, so the motion
 * follows time rather than the number of calls. Timed closing, clicks and removal meet in close(),
 * which cancels the timers and destroys the shared window, so pointers handed out earlier end with
 * it.
 */
#include "app/Foundation/Views/KRFloatingArrow.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Screen.h"
#include "platform/UI/View.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using W = KRFloatingArrowWindow;
using platform::GraphicsPoint;
using platform::RunLoop;

constexpr auto kFrameInterval = std::chrono::microseconds(1000000 / 30);

struct ArrowState {
    std::unique_ptr<KRFloatingArrowWindow> window;
    int count = 0;
};

ArrowState& state() {
    static ArrowState s;
    return s;
}

double nowSeconds() { return std::chrono::duration<double>(RunLoop::main().now().time_since_epoch()).count(); }

// Half the window's width, and the centre line of the arrow in it.
const double kHalfWidth = std::ceil(W::kArrowScale * W::kArrowWidth + 3);
const double kCentre = std::ceil(W::kArrowWidth * W::kArrowScale + 2);

// The arrow pointing down with its tip at (22, 3).
std::vector<GraphicsPoint> arrowShape() {
    const double c = kCentre, a = W::kArrowWidth, h = W::kArrowScale * W::kArrowWidth + 3;
    return {{c, 3},
            {c + W::kArrowScale * a, h},
            {c + a, h},
            {c + a, W::kArrowHeight + 3},
            {c - a, W::kArrowHeight + 3},
            {c - a, h},
            {c - W::kArrowScale * a, h}};
}

void addShape(platform::GraphicsContext& context, double lift) {
    static const std::vector<GraphicsPoint> shape = arrowShape();
    context.beginPath();
    context.moveTo(shape[0].x, shape[0].y + lift);
    for (size_t i = 1; i < shape.size(); ++i) context.lineTo(shape[i].x, shape[i].y + lift);
    context.closePath();
}

}  // namespace

// ---- the window ----

void KRFloatingArrowWindow::closeAfter(double seconds) {
    if (closingTimer_) RunLoop::main().cancel(closingTimer_);
    const auto delay = std::chrono::duration_cast<RunLoop::Clock::duration>(
        std::chrono::duration<double>(std::max(0.0, seconds)));
    closingTimer_ = RunLoop::main().scheduleTimer(delay, [this] { closeThisWindow(); });
}

// Both timers call into this object, so they have to be cancelled before it is destroyed; close()
// does that first.
void KRFloatingArrowWindow::invalidateTimer() {
    for (RunLoop::Token* t : {&timer_, &closingTimer_}) {
        if (*t) RunLoop::main().cancel(*t);
        *t = 0;
    }
}

void KRFloatingArrowWindow::startAnimationTimer() {
    if (timer_) RunLoop::main().cancel(timer_);
    timer_ = RunLoop::main().scheduleTimer(kFrameInterval, [this] {
        if (stopped_) return;
        // Called for its effect: it moves the bounce on and sets stopped_ when the arrow rests.
        // The timer itself keeps firing until it is cancelled.
        currentHeight();
        ++redisplays_;
    }, true);
}

void KRFloatingArrowWindow::closeThisWindow() {
    // A nonzero token is the sign that a closing timer was set; without one the arrow is left
    // open.
    if (!closingTimer_) {
        VQMessageCenter::seriousErrorMessage("This should not have been called");
        return;
    }
    closingTimer_ = 0;  // it has fired
    close();
}

void KRFloatingArrowWindow::mouseDown() { close(); }

void KRFloatingArrowWindow::close() {
    invalidateTimer();
    parent_.reset();
    ArrowState& s = state();
    // The shared reference goes with the window: this is destroyed here.
    if (s.window.get() == this) s.window.reset();
}

// Treats the arrow as a thrown body: a flight at speed v0 lasts 2 v0/g and peaks at v0 squared
// over 2g, so the first speed is chosen to peak at kArrowAmplitude. Starting 1.3 v0/g into that
// flight puts the arrow just past its peak, at 0.91 of the amplitude and falling.
double KRFloatingArrowWindow::currentHeight() {
    const double now = nowSeconds();
    if (!started_) {
        started_ = true;
        v0_ = std::sqrt(2 * kArrowAmplitude * kArrowGravity);
        t0_ = now - 1.3 * v0_ / kArrowGravity;
    }
    double l = now - t0_;
    // Uses up the whole flights since the last call, multiplying the speed by kArrowReduction
    // after each, so a long gap can take several rounds. The lower bound on v0_ ends the loop when
    // flights are too short to use up the time left.
    while (l > 2 * v0_ / kArrowGravity && v0_ > 1e-8) {
        const double flight = 2 * v0_ / kArrowGravity;
        t0_ += flight;
        l -= flight;
        v0_ *= kArrowReduction;
    }
    if (v0_ < 0.001) {
        stopped_ = true;
        return 0;
    }
    return v0_ * l - 0.5 * kArrowGravity * l * l;
}

std::shared_ptr<platform::BitmapImage> KRFloatingArrowWindow::render(double scale) {
    if (!(scale > 0) || !(frame_.width > 0) || !(frame_.height > 0)) return nullptr;
    auto context = platform::GraphicsContext::createBitmap(static_cast<int>(std::ceil(frame_.width * scale)),
                                                           static_cast<int>(std::ceil(frame_.height * scale)),
                                                           frame_.width, frame_.height);
    if (!context || !context->isValid()) return nullptr;
    // Taken once, so that shadow, fill and outline share one height although the clock moves on.
    const double lift = currentHeight();
    const platform::GraphicsColor light{0, 255 / 255.0, 21 / 255.0, 1}, dark{0, 171 / 255.0, 14 / 255.0, 1};
    // The shadow is confined to this saved state; the second fill and the outline are drawn
    // without it.
    context->saveGState();
    context->setShadow({2, -2}, 5, std::nullopt);
    context->setFillColor(light);
    addShape(*context, lift);
    context->fillPath();
    context->restoreGState();
    context->setFillColor(light);
    addShape(*context, lift);
    context->fillPath();
    context->setStrokeColor(dark);
    context->setLineWidth(3);
    addShape(*context, lift);
    context->strokePath();
    return context->bitmapImage();
}

// ---- the shared arrow ----

KRFloatingArrowWindow* KRFloatingArrow::createArrowAt(GraphicsPoint p, const std::shared_ptr<platform::Window>& window) {
    if (!window) {
        removeArrow();
        return nullptr;
    }
    const platform::GraphicsRect F = platform::Screen::mainScreen().visibleFrame;
    double height = 2 * W::kArrowAmplitude + W::kArrowHeight + 9;
    // Cut at the top of the visible frame; a point at or above it leaves no height, and render()
    // then returns nothing.
    if (p.y + height > platform::maxY(F)) height = platform::maxY(F) - p.y;
    double x = std::max(F.x, p.x - kHalfWidth);
    if (x + 2 * kHalfWidth > platform::maxX(F)) x = platform::maxX(F) - 2 * kHalfWidth;

    ArrowState& s = state();
    if (s.window)
        s.window->invalidateTimer();  // a pending close no longer applies
    else
        s.window.reset(new KRFloatingArrowWindow());
    s.window->parent_ = window;
    s.window->pointsAt_ = nullptr;
    s.window->frame_ = {x, p.y, 2 * kHalfWidth, height};
    s.window->startAnimationTimer();
    ++s.count;
    return s.window.get();
}

KRFloatingArrowWindow* KRFloatingArrow::createArrowForView(const platform::View* view) {
    const std::shared_ptr<platform::Window> window = view ? view->window() : nullptr;
    if (!window) {
        removeArrow();
        return nullptr;
    }
    const platform::GraphicsRect f = view->convertRectToView(view->bounds(), nullptr);
    // The tip is drawn 3 above the window's lower edge, so at rest it lies 3 below the view's
    // middle: for a view from 0 to 20, the edge is at 4 and the tip at 7.
    const GraphicsPoint p = window->convertPointToScreen({std::round(f.x + f.width / 2), f.y + f.height / 2 - 6});
    KRFloatingArrowWindow* arrow = createArrowAt(p, window);
    if (arrow) arrow->pointsAt_ = view;
    return arrow;
}

void KRFloatingArrow::removeArrow() {
    if (state().window) state().window->close();
}

// Permanent means that no closing timer is pending; an arrow with one is left to close by itself.
void KRFloatingArrow::removePermanentArrow() {
    if (state().window && !state().window->hasAClosingTimer()) removeArrow();
}

bool KRFloatingArrow::arrowDisplayed() { return state().window != nullptr; }
KRFloatingArrowWindow* KRFloatingArrow::arrowWindow() { return state().window.get(); }
const platform::View* KRFloatingArrow::pointsAt() {
    return state().window ? state().window->pointsAt_ : nullptr;
}
int KRFloatingArrow::shownCount() { return state().count; }

void KRFloatingArrow::resetForTesting() {
    removeArrow();
    state() = ArrowState();
}
