/*
 * Lays a cropping window and a loupe over a drawing. The cropping window is painted into the
 * drawing's area and receives its presses and wheel events, while the loupe gets an overlay view
 * across the whole window content. placeOnScreen records where the area lies on the screen;
 * croppingWindowIn needs this to find the cropping window's place in the area, and drawing, events
 * and cursor all go through it. follow compares both with what was last seen, invalidates the
 * overlay itself, and returns true when the area must be redrawn for the cropping window.
 */
#include "app/Windows/GraphFloaters/KRGraphAreaFloaters.h"

#include <algorithm>

#include "app/Foundation/Views/KRCroppingAxisSource.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRFloatingCroppingWindow.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Windows/GraphFloaters/KRLoupeOverlayView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/View.h"
#include "shared/Drawing/Support/VQMagnificationWindow.h"

namespace {

// Takes the centre and half the side: (50, 40) with radius 10 gives a square at (40, 30) with
// sides of 20.
platform::GraphicsRect squareAround(double x, double y, double radius) {
    return {x - radius, y - radius, 2 * radius, 2 * radius};
}

}  // namespace

KRGraphAreaFloaters::KRGraphAreaFloaters(KRDrawingView& drawing) : drawing_(drawing) {}

// The overlay is a subview of the window's content, which would go on holding and showing it after
// this object is gone.
KRGraphAreaFloaters::~KRGraphAreaFloaters() {
    if (overlay_) overlay_->removeFromSuperview();
}

void KRGraphAreaFloaters::placeOnScreen(const platform::View& area, KRDrawingView& drawing) {
    std::shared_ptr<platform::Window> window = area.window();
    if (!window) return;
    // A null view stands for the window's own coordinates, from which the point goes on to the
    // screen. Without a window the method has already returned, and the earlier placement stays.
    const platform::GraphicsPoint origin = window->convertPointToScreen(area.convertPointToView({0, 0}, nullptr));
    const platform::GraphicsRect frame = window->frame();
    drawing.setScreenPlacement(KRDrawingView::ScreenPlacement{{origin.x, origin.y},
                                                              VQRect{frame.x, frame.y, frame.width, frame.height}});
}

KRFloatingCroppingWindow* KRGraphAreaFloaters::croppingWindowIn(const platform::View& area, VQRect* inArea) const {
    KRFloatingCroppingWindow* window = KRFloatingCroppingWindow::current();
    const auto* graph = dynamic_cast<const KRCroppingAxisSource*>(drawing_.drawingDelegate());
    const auto& placement = drawing_.screenPlacement();
    // The current cropping window counts only while it is not closing, belongs to the graph of
    // this very drawing, and the drawing's place on the screen is known. Callers treat null as no
    // cropping window here.
    if (!window || window->isClosing() || !graph || window->graph() != graph || !placement) return nullptr;
    if (inArea) {
        // Both positions are on the screen, so their difference is the place in the area: a window
        // at x = 500 over a view starting at 420 lies at 80. The size stays as it is.
        const VQRect& f = window->frame();
        *inArea = {f.x - placement->viewOrigin.x, f.y - placement->viewOrigin.y, f.width, f.height};
    }
    return window;
}

bool KRGraphAreaFloaters::follow(DataDocument& shown, const platform::View& area) {
    LoupeState loupe;
    if (VQMagnificationWindow* glass = shown.loupe()) {
        loupe = {glass,
                 glass->focusPoint().x,
                 glass->focusPoint().y,
                 glass->centerOfMagnification().x,
                 glass->centerOfMagnification().y,
                 glass->magnificationSmallRadius(),
                 glass->magnificationLargeRadius()};
    }
    // The pointer is passed on before the crop state is read below, so a redraw the window
    // requests because of it is already in that count.
    if (KRFloatingCroppingWindow* window = croppingWindowIn(area, nullptr)) {
        const auto [x, y] = platform::Application::mouseLocation();
        window->setPointerLocation({x, y});
    }
    const CropState crop = cropState(area);
    // The loupe's view lies over the whole of the window's content, above the rest.
    std::shared_ptr<platform::Window> window = area.window();
    const std::shared_ptr<platform::View>& content = window ? window->contentView() : nullptr;
    if (content && loupe.loupe) {
        if (!overlay_) overlay_ = std::make_shared<KRLoupeOverlayView>(shown);
        // Adding the overlay again when it is not the last subview keeps it above views added
        // since. back() is read only once the overlay is known to be in this content, so the list
        // is not empty then.
        if (overlay_->superview() != content.get() || content->subviews().back() != overlay_)
            content->addSubview(overlay_);
        if (overlay_->frame() != content->bounds()) overlay_->setFrame(content->bounds());
    }
    if (!(loupe == seenLoupe_) && overlay_ && overlay_->superview()) {
        // Both the old and the new places are invalidated; with the new ones alone, the circles
        // would stay painted where the loupe was.
        for (const LoupeState* state : {&seenLoupe_, &loupe})
            if (state->loupe) {
                overlay_->setNeedsDisplayInRect(squareAround(state->focusX, state->focusY, state->small + 2));
                overlay_->setNeedsDisplayInRect(squareAround(state->centerX, state->centerY, state->large + 2));
                // The bridge between the circles.
                const double x0 = std::min(state->focusX, state->centerX) - state->large;
                const double y0 = std::min(state->focusY, state->centerY) - state->large;
                const double x1 = std::max(state->focusX, state->centerX) + state->large;
                const double y1 = std::max(state->focusY, state->centerY) + state->large;
                // With the focus at (100, 100), the centre at (200, 150) and a large radius of 40,
                // this runs from (60, 60) to (240, 190), a rectangle of 180 by 130.
                overlay_->setNeedsDisplayInRect({x0, y0, x1 - x0, y1 - y0});
            }
        if (!loupe.loupe) overlay_->removeFromSuperview();
    }
    // Only the cropping window decides the result, as the loupe's changes were dealt with on the
    // overlay above.
    const bool changed = !(crop == seenCrop_);
    seenLoupe_ = loupe;
    seenCrop_ = crop;
    return changed;
}

// No window gives the default state, so its coming and going count as changes too. The request
// counter reveals a redraw asked for while the filled rectangle stayed the same.
KRGraphAreaFloaters::CropState KRGraphAreaFloaters::cropState(const platform::View& area) const {
    KRFloatingCroppingWindow* window = croppingWindowIn(area, nullptr);
    if (!window) return {};
    return {window, window->redrawRequests(), window->filledRect()};
}

void KRGraphAreaFloaters::draw(platform::GraphicsContext& context, DataDocument& shown, const platform::View& area) {
    VQRect frame;
    KRFloatingCroppingWindow* window = croppingWindowIn(area, &frame);
    if (window) {
        // The origin is moved to the window's corner before the clip is set, so the clip and the
        // window's own drawing both count from (0, 0). Restoring the state keeps both from what is
        // drawn later.
        context.saveGState();
        context.translateCTM(frame.x, frame.y);
        context.beginPath();
        context.addRect({0, 0, frame.width, frame.height});
        context.clip();
        window->drawIntoContentWindow(context);
        context.restoreGState();
    }
    // A drawing of all the area shows the cropping window as it is (or
    // gone): follow asks for no redraw until that changes.
    if (area.drawsAllThatShows()) seenCrop_ = cropState(area);
}

KRFloatingCroppingWindow* KRGraphAreaFloaters::croppingWindowUnder(const platform::Event& event,
                                                                   const platform::View& area, _Point2D* p) {
    VQRect frame;
    KRFloatingCroppingWindow* window = croppingWindowIn(area, &frame);
    if (!window) return nullptr;
    // p is measured from the window's corner: with the frame at (80, 20), a point at (95, 50)
    // gives (15, 30). It is written before the bounds test, hence also on a miss; the edges count
    // as inside.
    const platform::GraphicsPoint inArea = area.convertPointFromView(event.locationInWindow, nullptr);
    *p = {inArea.x - frame.x, inArea.y - frame.y};
    if (p->x < 0 || p->y < 0 || p->x > frame.width || p->y > frame.height) return nullptr;
    // The window takes the document window's events from where it lies in it.
    const platform::GraphicsPoint origin = area.convertPointToView({frame.x, frame.y}, nullptr);
    // Must be set before the event is handed over, since the event still carries its location in
    // the document window.
    window->setEventOrigin({origin.x, origin.y});
    return window;
}

// True means the press was taken; false leaves it to the graph. Presses with Control or another
// button skip the tests for buttons and slider and go straight to the window, which may answer
// with a menu.
bool KRGraphAreaFloaters::mouseDown(const platform::Event& event, const platform::View& area) {
    _Point2D p;
    KRFloatingCroppingWindow* window = croppingWindowUnder(event, area, &p);
    if (!window) return false;
    if (event.type == platform::EventType::LeftMouseDown && !event.has(platform::ModifierFlags::kControl)) {
        // Buttons are tested before the slider, because a press on one outside the slider would
        // otherwise fall through to the graph.
        if (std::optional<KRFloatingCroppingWindow::Button> button = window->buttonAt(p)) {
            window->pressButton(*button);
            return true;
        }
        // The strip's own gesture is a press on its slider; elsewhere it lies
        // over the axis's numbers, and a press there is the graph's: a drag
        // of a cropped axis's numbers slides its crop.
        const VQRect slider = window->sliderRect();
        if (p.x < slider.x || p.y < slider.y || p.x > slider.x + slider.width || p.y > slider.y + slider.height)
            return false;
    }
    if (std::shared_ptr<platform::Menu> menu = window->mouseDownEvent(event))
        platform::Menu::popUpContextMenu(menu, &area, 11, event.locationInWindow);
    return true;
}

std::optional<platform::Cursor> KRGraphAreaFloaters::cursorAt(platform::GraphicsPoint inArea,
                                                              const platform::View& area) const {
    // The edges count as inside, as in croppingWindowUnder. No value leaves the cursor to the
    // caller.
    VQRect frame;
    const KRFloatingCroppingWindow* window = croppingWindowIn(area, &frame);
    if (!window || inArea.x < frame.x || inArea.y < frame.y || inArea.x > frame.x + frame.width ||
        inArea.y > frame.y + frame.height)
        return std::nullopt;
    return window->isXAxis() ? platform::Cursor::ResizeLeftRight : platform::Cursor::ResizeUpDown;
}

// Unlike a plain press, the wheel is taken anywhere over the cropping window, not just on its
// slider.
bool KRGraphAreaFloaters::scrollWheel(const platform::Event& event, const platform::View& area) {
    _Point2D p;
    KRFloatingCroppingWindow* window = croppingWindowUnder(event, area, &p);
    if (!window) return false;
    window->scrollWheelEvent(event);
    return true;
}
