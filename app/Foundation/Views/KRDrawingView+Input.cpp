// The graph view's hover regions, keys, scroll wheel, cursor, focus, drops
// and context menu: each goes to the drawing delegate first.
#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRFloatingArrow.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

bool inside(const VQRect& r, _Point2D p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// How much one side loses at each end.
double insetFor(double length, double fixed) {
    if (length > 20) return fixed;
    if (length > 10) return std::round(0.3 * length);
    return 0;
}

std::string className(const KRDrawingViewDelegate& delegate) {
    const char* mangled = typeid(delegate).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}

// The menus pop up in the small control size's system font.
constexpr double kSmallSystemFontSize = 11;

}  // namespace

// ---- hover regions ----

VQRect KRTrackingArea::insetRect(const VQRect& r) {
    const double dy = insetFor(r.height, 7);
    const double dx = insetFor(r.width, 5);
    return {r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
}

bool KRTrackingArea::sendIfMouseEntered(_Point2D point) const {
    if (!inside(rect, point)) return false;
    if (owner) owner->mouseEnteredTrackingRectangle(info);
    return true;
}

void KRDrawingView::addTrackingAreaWithRect(const VQRect& rect, KRTrackingAreaOwner* owner,
                                            platform::PropertyList info) {
    trackingAreas_.push_back({KRTrackingArea::insetRect(rect), owner, std::move(info)});
}

void KRDrawingView::pointerEnteredAt(_Point2D point) {
    if (blockingRectangle_) {
        if (inside(*blockingRectangle_, point)) return;
        blockingRectangle_.reset();
    }
    // A copy: an owner may replace the areas while it is told.
    const std::vector<KRTrackingArea> areas = trackingAreas_;
    for (const auto& area : areas)
        if (area.sendIfMouseEntered(point)) return;
}

void KRDrawingView::blockRectangle(const VQRect& rect) { blockingRectangle_ = rect; }

void KRDrawingView::disableCropWindowBelow(const VQRect& screenRect) {
    const _Point2D origin = screen_ ? screen_->viewOrigin : _Point2D{0, 0};
    const _Point2D a = mapToPointInGraphic({screenRect.x - origin.x, screenRect.y - origin.y});
    const _Point2D b = mapToPointInGraphic(
        {screenRect.x + screenRect.width - origin.x, screenRect.y + screenRect.height - origin.y});
    blockRectangle({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
}

void KRDrawingView::checkMouse(const platform::Event& event) {
    const _Point2D window{event.locationInWindow.x, event.locationInWindow.y};
    pointerEnteredAt(mapToPointInGraphic(convertPointFromWindow(window)));
}

// ---- keys, cursor, scroll wheel, focus ----

bool KRDrawingView::keyDown(const platform::Event& event) {
    return delegate_ && delegate_->keyDownInView(event, *this);
}

bool KRDrawingView::cursorUpdate(const platform::Event& event) {
    return delegate_ && delegate_->cursorUpdateForView(event, *this);
}

std::optional<platform::Cursor> KRDrawingView::hoverCursorAt(_Point2D v) const {
    if (!delegate_ || !delegate_->takesMouseDown()) return std::nullopt;
    // Where a press there would land (see mouseDown).
    v = {std::round(2 * v.x) / 2, std::round(2 * v.y) / 2};
    return delegate_->cursorBeforePressAt(mapViewPointToGraphicPoint(v), drawingScale_);
}

void KRDrawingView::scrollWheel(const platform::Event& event) {
    if (delegate_ && delegate_->handleScrollWheel(event)) return;
    if (!visibleRect_) return;
    // The standard scrolling: the wheel moves the content, so the visible
    // part moves against it, and stays inside the frame.
    VQRect& B = *visibleRect_;
    B.x = std::clamp(B.x - event.deltaX, 0.0, std::max(0.0, frame_.width - B.width));
    B.y = std::clamp(B.y + event.deltaY, 0.0, std::max(0.0, frame_.height - B.height));
}

bool KRDrawingView::becomeFirstResponder() {
    return !delegate_ || delegate_->viewShouldBecomeFirstResponder(*this);
}

bool KRDrawingView::resignFirstResponder() {
    return !delegate_ || delegate_->viewShouldResignFirstResponder(*this);
}

// ---- drops ----

unsigned KRDrawingView::draggingEntered(platform::DraggingInfo& info) const {
    const auto& board = info.pasteboard;
    if (board && board->availableTypeFromArray({kPDFType, kFileNamesType})) return platform::DragOperation::kCopy;
    return platform::DragOperation::kNone;
}

unsigned KRDrawingView::draggingUpdated(platform::DraggingInfo&) const { return platform::DragOperation::kGeneric; }

bool KRDrawingView::performDragOperation(platform::DraggingInfo& info) {
    return delegate_ && delegate_->performDragOperation(info);
}

// ---- context menu and menu items ----

std::shared_ptr<platform::Menu> KRDrawingView::menuForEvent(const platform::Event& event) {
    if (!delegate_) return nullptr;
    auto menu = delegate_->menuForEvent(event, *this);
    if (!menu) {
        VQMessageCenter::addMessage("menuForEvent: not implemented for " + className(*delegate_));
        return nullptr;
    }
    if (*menu) platform::Menu::popUpContextMenu(*menu, nullptr, kSmallSystemFontSize);
    KRFloatingArrow::removeArrow();
    return nullptr;
}

bool KRDrawingView::validateMenuItem(const platform::MenuItem& item) const {
    return item.action() == "copy:" && graphic_ != nullptr;
}

platform::PropertyList KRDrawingView::dragRecord() const {
    auto record = platform::PropertyList::dictionary();
    record.set("Scale", platform::PropertyList::real(drawingScale_));
    record.set("Shift View By", platform::PropertyList::string(VQDrawingPointText(centringShift())));
    // Where the view lies in its window, for a command that follows the
    // pointer through window events of its own (a graph shown in a graph).
    record.set("View Origin", platform::PropertyList::string(VQDrawingPointText(originInWindow_)));
    return record;
}
