#pragma once
// What a graph view asks of its drawing delegate, normally the graph that
// owns it. Every operation is optional: the defaults are the neutral answers
// a delegate that does not take part gives, so any object (a settings panel,
// a preview) can stand in as delegate.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Foundation/Views/KRDragTarget.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Cursor.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"
#include "shared/Quartz/VQDrawingGroup.h"

class KRDrawingView;

namespace platform {
class Menu;
struct DraggingInfo;
struct Event;
}  // namespace platform

// What a hover over a graph shows: the bubble, in coordinates relative to
// the lower left corner of the screen, and the identity of the item it
// describes (none: redraw on every move).
struct KRHoverResult {
    VQDrawingGroup::Ptr graphic;
    std::optional<std::string> serial;
};

// A width and a height in points.
struct KRSize {
    double width = 0, height = 0;
    bool operator==(const KRSize&) const = default;
};

class KRDrawingViewDelegate {
public:
    virtual ~KRDrawingViewDelegate() = default;

    // The whole drawing for the size and scale (pixels per point; the drawing
    // covers size·scale units, so that a bitmap of that many pixels shows
    // it unscaled), laid out
    // for the "Destination" of `info` when one is given; with
    // sendToDrawView the graph also hands it to its view. `callerCache`
    // keeps what the caller wants reused between calls, `outputRect` (may be
    // none) receives the rectangle the drawing covers. None means that the
    // delegate does not compute drawings (the view then uses its own graphic).
    virtual std::optional<VQDrawingGroup::Ptr> createGraphic(KRSize size, double scale, bool sendToDrawView,
                                                             const platform::PropertyList* info, platform::PropertyList* callerCache,
                                                             VQRect* outputRect) {
        return std::nullopt;
    }
    // Cartesian graphs lay themselves out again for every output; SVG is
    // written for them only.
    virtual bool isCartesianGraph() const { return false; }
    // Whether the delegate lays its graph out again for each output (every
    // graph kind does; other delegates hand out one drawing).
    virtual bool laysOutForEveryOutput() const { return isCartesianGraph(); }

    // At the start of every draw of the view: bring the drawing up to date
    // (set the view's size and scale, hand it the graphic).
    virtual void aboutToRedraw(KRDrawingView& view) {}
    virtual bool shouldPrintTimingResults() const { return false; }
    virtual int64_t serialNumber() const { return 0; }
    // Transient marks (selection, rubber band) over the graph.
    virtual void drawOverlayForRect(const VQRect& rect) {}
    // Schedule a redraw.
    virtual void updateGraphicWhenPossible() {}
    // The hover bubble for a point in drawing units, given the view's
    // drawing scale and the offset of the drawing in the view; none when
    // nothing is near.
    virtual std::optional<KRHoverResult> hoverInfoFor(KRDrawingView& view, _Point2D point, double scale,
                                                      _Point2D shift) {
        return std::nullopt;
    }

    // ---- the loupe ----
    // A colour painted behind the magnified graph; none: it is erased.
    virtual std::optional<platform::GraphicsColor> backgroundColorForMagnification() { return std::nullopt; }
    // What the hover tool shows inside the loupe, drawn over the magnified
    // graph: the graph scaled by `scale` around `around` (drawing units),
    // moved to `shiftTo` and cut to `crop` (loupe coordinates); none for nothing.
    virtual VQDrawingGroup::Ptr hoverForLoupe(KRDrawingView& view, double scale, _Point2D around, _Point2D shiftTo,
                                              const VQRect& crop) {
        return nullptr;
    }

    // ---- input ----
    // Whether the delegate takes presses at all (mouseDownAtEvent); one that does
    // not leaves every press to the view's standard handling.
    virtual bool takesMouseDown() const { return false; }
    // True: the delegate took the press as a whole (no drag follows).
    virtual bool handleMouseDown(const platform::Event& event) { return false; }
    // True: the double click (at a drawing point) is done.
    virtual bool handleDoubleClickAt(_Point2D point, double scale, const platform::Event& event) { return false; }
    // The object a press at a drawing point drags (not owned; it lives until
    // the release), none for no drag. The drag record holds "Scale" and
    // "Shift View By" and is handed to every step.
    virtual KRDragTarget* mouseDownAtEvent(_Point2D point, const platform::Event& event,
                                           platform::PropertyList& dragRecord) {
        return nullptr;
    }
    // After every drag step.
    virtual void mouseMoved(const platform::Event& event) {}
    // A press released without moving, when the delegate itself was the
    // object dragged.
    virtual void mouseClickedAt(_Point2D point, const platform::Event& event, platform::PropertyList& dragRecord) {}
    // True: the key is consumed.
    virtual bool keyDownInView(const platform::Event& event, KRDrawingView& view) { return false; }
    // True: the delegate set the cursor.
    virtual bool cursorUpdateForView(const platform::Event& event, KRDrawingView& view) { return false; }
    // The pointer's shape over a drawing point before any press: the shape a
    // press there would drag with, none for the arrow. Asked at every move of
    // the pointer, so it selects, records and starts nothing.
    virtual std::optional<platform::Cursor> cursorBeforePressAt(_Point2D point, double scale) const {
        return std::nullopt;
    }
    // The pointer's shape while the object a press named is dragged.
    virtual platform::Cursor cursorWhileDragging(const KRDragTarget& target) const {
        return platform::Cursor::ClosedHand;
    }
    // True: the scroll-wheel event is handled.
    virtual bool handleScrollWheel(const platform::Event& event) { return false; }
    virtual bool viewShouldBecomeFirstResponder(KRDrawingView& view) { return true; }
    virtual bool viewShouldResignFirstResponder(KRDrawingView& view) { return true; }
    // A drop on the view; true when it was taken.
    virtual bool performDragOperation(platform::DraggingInfo& info) { return false; }
    // The context menu for an event over the view: none means the delegate
    // offers no context menus at all, a null menu that it has none here.
    virtual std::optional<std::shared_ptr<platform::Menu>> menuForEvent(const platform::Event& event,
                                                                        KRDrawingView& view) {
        return std::nullopt;
    }
};
