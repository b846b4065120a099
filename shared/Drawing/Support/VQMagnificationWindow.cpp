/*
 * Keeps the loupe's geometry and turns its large circle about the pointer so that it stays on the
 * screen. createWindowFor places the panel and both circles; pointer moves, scrolling and radius
 * notifications then change the focus point, radii and distance and mark the old and new circles
 * for redrawing. At once or through the pending timer this leads to updateRotation, which asks
 * angleIWant for a target, turns one step and schedules the next until the target is reached.
 * Timer and observers hold a bare this, so the destructor must remove both.
 */
#include "shared/Drawing/Support/VQMagnificationWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "platform/UI/Screen.h"
#include "shared/Drawing/Support/VQMagnificationView.h"
#include "shared/Drawing/Support/VQMagnificationWindowDefaults.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using platform::GraphicsPoint;
using platform::GraphicsRect;

namespace {

// Not owning: the caller of createWindowFor holds the loupe, and the destructor resets this
// pointer.
VQMagnificationWindow* theOpenLoupe = nullptr;

std::function<void()>& mouseDownHook() {
    static std::function<void()> hook;
    return hook;
}

constexpr auto kStepDelay = std::chrono::milliseconds(20);
constexpr double kTurnPerSecond = 3;

platform::NotificationCenter& center() { return platform::NotificationCenter::defaultCenter(); }

GraphicsRect squareAround(GraphicsPoint c, double radius) {
    return {c.x - radius, c.y - radius, 2 * radius, 2 * radius};
}

GraphicsRect unionOf(const GraphicsRect& a, const GraphicsRect& b) {
    const double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const double x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

VQMagnificationWindow* VQMagnificationWindow::openLoupe() { return theOpenLoupe; }

void VQMagnificationWindow::setMouseDownHook(std::function<void()> hook) { mouseDownHook() = std::move(hook); }

VQMagnificationWindow::VQMagnificationWindow() = default;

VQMagnificationWindow::~VQMagnificationWindow() {
    center().removeObserver(this);
    if (repeatTimer_) platform::RunLoop::main().cancel(repeatTimer_);
    // The content view may outlive the panel, and its drawRect would then call through a stale
    // pointer.
    if (auto* view = dynamic_cast<VQMagnificationView*>(contentView().get())) view->panelGone();
    if (theOpenLoupe == this) theOpenLoupe = nullptr;
    else if (theOpenLoupe) center().post(kCloseLoupeNotification, nullptr);
}

std::shared_ptr<VQMagnificationWindow> VQMagnificationWindow::createWindowFor(
    const std::shared_ptr<VQMagnifiedView>& view) {
    if (!view) return nullptr;
    const std::optional<platform::Screen> screen = view->screenForMagnification();
    if (!screen) return nullptr;
    // Posted only after both checks, so that a view on no screen leaves the open loupe alone.
    if (theOpenLoupe) center().post(kCloseLoupeNotification, nullptr);
    auto loupe = std::make_shared<VQMagnificationWindow>();
    // The frame comes before prepareFor, which converts the pointer's place and sizes the content
    // view by it. The radii come after, because prepareFor sets 20 and 180 and the distance that
    // belongs to them.
    loupe->setFrame(screen->frame);
    loupe->screenFrame_ = screen->frame;
    loupe->visibleFrame_ = screen->visibleFrame;
    theOpenLoupe = loupe.get();
    loupe->opaque_ = false;  // its background is white at alpha 0
    loupe->prepareFor(view);
    loupe->ignoresMouse_ = true;
    const VQMagnificationWindowDefaults& defaults = VQMagnificationWindowDefaults::sharedDefaults();
    loupe->setSmallRadiusLargeRadius(defaults.magnificationSmallRadius(), defaults.magnificationLargeRadius());
    loupe->setFloatingPanel(true);
    loupe->level_ = kWindowLevel;
    loupe->visible_ = true;
    loupe->observe();
    return loupe;
}

void VQMagnificationWindow::observe() {
    center().addObserver(this, VQMagnificationWindowDefaults::kRadiusChangedNotification, nullptr,
                         [this](const platform::Notification&) { magnificationRadiusChanged(); });
    center().addObserver(this, kToggledHoverNotification, nullptr,
                         [this](const platform::Notification&) { forceRedraw(); });
}

void VQMagnificationWindow::prepareFor(const std::shared_ptr<VQMagnifiedView>& view) {
    forView_ = view;
    // The first step is timed from here: about 0.02 s later it may turn about 0.06 radians.
    lastDate_ = platform::RunLoop::main().now();
    scheduleRotation();
    const auto [mx, my] = platform::Application::mouseLocation();
    focusPoint_ = convertPointFromScreen(GraphicsPoint{mx, my});
    focusRadius_ = 20;
    center_ = GraphicsPoint{focusPoint_.x + 240, focusPoint_.y - 150};
    magnificationRadius_ = 180;
    distance_ = std::hypot(240.0, 150.0);
    preferredAngle_ = currentAngle_ = std::atan2(-150.0, 240.0);
    auto content = std::make_shared<VQMagnificationView>(this);
    content->setFrame(GraphicsRect{0, 0, frame().width, frame().height});
    setContentView(content);
}

void VQMagnificationWindow::placeCenter() {
    center_ = GraphicsPoint{focusPoint_.x + distance_ * std::cos(currentAngle_),
                            focusPoint_.y + distance_ * std::sin(currentAngle_)};
}

// The bridge curves inwards between the circles, so this rectangle holds it too.
GraphicsRect VQMagnificationWindow::circlesArea() const {
    return unionOf(squareAround(focusPoint_, focusRadius_), squareAround(center_, magnificationRadius_));
}

void VQMagnificationWindow::markForRedraw(const GraphicsRect& area) {
    if (contentView()) contentView()->setNeedsDisplayInRect(area);
}

void VQMagnificationWindow::mouseMoved(const platform::Event&) {
    const auto [mx, my] = platform::Application::mouseLocation();
    const GraphicsPoint focus{mx - screenFrame_.x, my - screenFrame_.y};
    if (focus.x == focusPoint_.x && focus.y == focusPoint_.y) return;
    const GraphicsRect before = circlesArea();
    center_ = GraphicsPoint{center_.x + focus.x - focusPoint_.x, center_.y + focus.y - focusPoint_.y};
    focusPoint_ = focus;
    markForRedraw(unionOf(before, circlesArea()));
    if (!repeatTimer_) updateRotation();
}

void VQMagnificationWindow::setSmallRadiusLargeRadius(double small, double large) {
    // One test covers both, as the sum is NaN or infinite if either radius is. Negative radii pass
    // and are raised to the lower limits.
    if (!std::isfinite(small + large)) {
        VQMessageCenter::seriousErrorMessage(std::string("Invalid arguments (NAN)"));
        return;
    }
    if (small == 0 || large == 0) {
        VQMessageCenter::seriousErrorMessage(std::string("Invalid arguments (too small)"));
        return;
    }
    const GraphicsRect before = circlesArea();
    const double oldLarge = magnificationRadius_;
    const double oldSmall = focusRadius_;
    focusRadius_ = std::min(100.0, std::max(7.0, small));
    magnificationRadius_ = std::min(600.0, std::max(100.0, std::max(oldSmall, large)));
    if (magnificationRadius_ != oldLarge) {
        // The distance less the large radius stays at about 103: when the radius goes from 180 to
        // 200, the distance goes from 283 to 303.
        distance_ += magnificationRadius_ - oldLarge;
        placeCenter();
    }
    markForRedraw(unionOf(before, circlesArea()));
    if (forView_) forView_->saveLoupeSize(*this);
    if (!repeatTimer_) updateRotation();
}

void VQMagnificationWindow::scaleSmallRadius(double factor) {
    if (factor > 0.1 && factor <= 10) setSmallRadiusLargeRadius(focusRadius_ * factor, magnificationRadius_);
}

void VQMagnificationWindow::scaleLargeRadius(double factor) {
    if (factor > 0.1 && factor <= 10) setSmallRadiusLargeRadius(focusRadius_, magnificationRadius_ * factor);
}

void VQMagnificationWindow::scrollWheel(const platform::Event& event) {
    // The exponential lets opposite scrolls cancel: a delta of 10 multiplies by about 1.22 and -10
    // divides by it, as long as no limit is met.
    setSmallRadiusLargeRadius(focusRadius_ * std::exp(0.02 * event.deltaX),
                              magnificationRadius_ * std::exp(0.02 * event.deltaY));
    VQMagnificationWindowDefaults& defaults = VQMagnificationWindowDefaults::sharedDefaults();
    // The limited values are stored, not the requested ones. These setters post no notification,
    // so the loupe is not called back.
    defaults.setMagnificationSmallRadius(focusRadius_);
    defaults.setMagnificationLargeRadius(magnificationRadius_);
}

void VQMagnificationWindow::magnificationRadiusChanged() {
    VQMagnificationWindowDefaults& defaults = VQMagnificationWindowDefaults::sharedDefaults();
    setSmallRadiusLargeRadius(defaults.magnificationSmallRadius(), defaults.magnificationLargeRadius());
    // Writing the limited values back keeps the menu steps from piling up beyond the limits: 600 *
    // 1.03 = 618 returns to 600.
    defaults.setMagnificationSmallRadius(focusRadius_);
    defaults.setMagnificationLargeRadius(magnificationRadius_);
}

void VQMagnificationWindow::redrawContent() { markForRedraw(circlesArea()); }

void VQMagnificationWindow::forceRedraw() {
    if (contentView()) contentView()->setNeedsDisplay();
}

// An empty hook is skipped, since calling an empty std::function throws.
void VQMagnificationWindow::sendEvent(const platform::Event& event) {
    if (event.type == platform::EventType::LeftMouseDown || event.type == platform::EventType::RightMouseDown)
        if (mouseDownHook()) mouseDownHook()();
    platform::Window::sendEvent(event);
}

void VQMagnificationWindow::disconnect() {
    if (repeatTimer_) platform::RunLoop::main().cancel(repeatTimer_);
    repeatTimer_ = 0;
    visible_ = false;
    close();
}

// ---- turning ----

void VQMagnificationWindow::scheduleRotation() {
    if (repeatTimer_) return;
    repeatTimer_ = platform::RunLoop::main().scheduleTimer(kStepDelay, [this] {
        // Cleared first, or scheduleRotation inside updateRotation would take this fired timer for
        // a pending one and the turn would stop after one step.
        repeatTimer_ = 0;
        updateRotation();
    });
}

// Tries the preferred angle, then moves the circle off the edges it crosses: lowest y, highest x,
// highest y. Each test uses the centre the last one left, so a later edge overrides an earlier
// one.
double VQMagnificationWindow::angleIWant(GraphicsPoint F, const GraphicsRect& V) const {
    const double d = distance_, R = magnificationRadius_;
    const double minX = V.x, maxX = V.x + V.width, minY = V.y, maxY = V.y + V.height;
    double angle = preferredAngle_;
    auto at = [&](double a) { return GraphicsPoint{F.x + d * std::cos(a), F.y + d * std::sin(a)}; };
    GraphicsPoint C = at(angle);
    if (C.x - R >= minX && C.x + R <= maxX && C.y - R >= minY && C.y + R <= maxY) return preferredAngle_;
    if (C.y - R < minY) {
        // dy puts the circle's rim on the edge, and root is the sideways offset that keeps the
        // distance. With minY = 0, F.y = 100, R = 180 and d = 283, dy is 80, root about 271 and
        // the angle about 0.29. When dy is beyond d, root is NaN and the circle goes straight to
        // the left.
        const double dy = minY + R - F.y, root = std::sqrt(d * d - dy * dy);
        angle = std::isfinite(root) ? std::atan2(dy, root) : std::numbers::pi;
        C = at(angle);
    }
    if (C.x + R > maxX) {
        const double dx = maxX - R - F.x, root = std::sqrt(d * d - dx * dx);
        angle = std::isfinite(root) ? std::atan2(root, dx) : std::atan2(0.0, dx >= 0 ? d : -d);
        C = at(angle);
    }
    if (C.y + R > maxY) {
        const double dy = maxY - R - F.y, root = std::sqrt(d * d - dy * dy);
        // Right of the pointer if the circle fits there, otherwise left.
        if (std::isfinite(root)) angle = F.x + root + R > maxX ? std::atan2(dy, -root) : std::atan2(dy, root);
        else angle = std::atan2(dy >= 0 ? d : -d, 0.0);
    }
    return std::isfinite(angle) ? angle : preferredAngle_;
}

void VQMagnificationWindow::updateRotation() {
    const GraphicsPoint onScreen{focusPoint_.x + screenFrame_.x, focusPoint_.y + screenFrame_.y};
    const double wanted = angleIWant(onScreen, visibleFrame_);
    // Exact comparison works because a finished turn stores wanted itself. With the clock dropped,
    // the next turn starts with a step of 0.001 s instead of counting the idle time.
    if (wanted == currentAngle_) {
        lastDate_.reset();
        return;
    }
    // Brought above -pi and up to pi for the shorter way round: from -3 to 3 the difference is 6,
    // which becomes about -0.28.
    double difference = wanted - currentAngle_;
    while (difference > std::numbers::pi) difference -= 2 * std::numbers::pi;
    while (difference <= -std::numbers::pi) difference += 2 * std::numbers::pi;
    const auto now = platform::RunLoop::main().now();
    double t = lastDate_ ? std::chrono::duration<double>(now - *lastDate_).count() : 0;
    if (!(t > 0)) t = 0.001;
    const double most = kTurnPerSecond * t;
    const GraphicsRect before = circlesArea();
    const bool finished = std::abs(difference) <= most;
    currentAngle_ = finished ? wanted : currentAngle_ + (difference > 0 ? most : -most);
    lastDate_ = now;
    placeCenter();
    markForRedraw(unionOf(before, circlesArea()));
    if (!finished) scheduleRotation();
}
