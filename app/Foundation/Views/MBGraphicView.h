#pragma once
// The small view that shows one drawing group: icons, scheme previews,
// legend entries, and, off screen, the page on which the exporter renders a
// drawing to PDF or EPS. Its owner is its delegate and recomputes the
// picture when asked.
//
// Placement of the drawing (frame F, drawing rectangle R): against the top
// edge at x = 0, unscaled, with upper-right placement; at the origin,
// unscaled, with origin placement; otherwise shrunk to fit (never enlarged)
// and centred on whole points.
//
// Headless: drawRect() renders into a graphics context the caller makes
// (a bitmap for tests, a PDF or EPS page for the exporter). Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace platform {
class BitmapImage;
class GraphicsContext;
}  // namespace platform
class MBGraphicView;

// What the pointer did over a view, as the window reports it.
enum class MBPointerEvent { Entered, Exited, Moved };

// What the view asks of its owner; the defaults are the neutral answers.
class MBGraphicViewDelegate {
public:
    virtual ~MBGraphicViewDelegate() = default;
    // The pointer over the view, for the owner of its tracking area.
    virtual void pointerInView(MBGraphicView& view, MBPointerEvent event) {}
    // Whether the owner recomputes the picture (updateMBGraphicView).
    virtual bool respondsToUpdate() const { return false; }
    // Recompute: the owner answers with setGraphic() or setGraphicRect().
    virtual void updateMBGraphicView(MBGraphicView& view) {}
    virtual std::string delegateClassName() const { return "MBGraphicViewDelegate"; }
};

class MBGraphicView {
public:
    struct Placement {
        _Point2D shift{0, 0};
        double scale = 1;
        bool operator==(const Placement& o) const {
            return shift.x == o.shift.x && shift.y == o.shift.y && scale == o.scale;
        }
    };

    MBGraphicView(double width, double height) : frame_{width, height} {}
    MBGraphicView(const MBGraphicView&) = delete;
    MBGraphicView& operator=(const MBGraphicView&) = delete;

    KRSize frameSize() const { return frame_; }
    void setFrameSize(KRSize size) { frame_ = size; }
    // The thinnest line of the window the view is in: 0.5 on a window of
    // backing scale factor 2, else 1 (a view in no window counts as 1).
    double backingScaleFactor() const { return backingScale_; }
    void setBackingScaleFactor(double factor) { backingScale_ = factor; }
    double minimumLineWidth() const { return backingScale_ == 2 ? 0.5 : 1; }

    const VQDrawingGroup::Ptr& graphic() const { return graphic_; }
    const VQRect& groupRect() const { return groupRect_; }
    // Keeps the group and its rectangle; the picture is up to date again.
    void setGraphicRect(VQDrawingGroup::Ptr group, const VQRect& rect);
    // The rectangle is the group's frame when it has width and height, else
    // its bounding rectangle; none clears the drawing.
    void setGraphic(VQDrawingGroup::Ptr group);
    // The owner says the picture changed: it is recomputed at the next draw.
    // Without a delegate "Needs a callback" is reported.
    void graphicChanged();
    bool graphicOutOfDate() const { return outOfDate_; }
    // How often a redraw was requested (what a window would coalesce).
    int redrawRequests() const { return redrawRequests_; }
    // The view is marked for display: what it draws moved without its group
    // changing (a slide show shifting a strip inside it).
    void setNeedsDisplay() { requestRedraw(); }

    MBGraphicViewDelegate* delegate() const { return delegate_; }
    // Not owned. A delegate that recomputes makes the picture out of date.
    void setDelegate(MBGraphicViewDelegate* delegate);

    // An area over the visible part of the view that reports the pointer's
    // entry, exit and movement to its owner, only while the window is key.
    // A view has one at a time.
    struct TrackingArea {
        MBGraphicViewDelegate* owner = nullptr;  // not owned
    };
    void addTrackingArea(TrackingArea area) { trackingArea_ = area; }
    void removeTrackingArea() { trackingArea_.reset(); }
    const std::optional<TrackingArea>& trackingArea() const { return trackingArea_; }
    // What the window reports: passed to the area's owner while it is key.
    void pointerEvent(MBPointerEvent event, bool windowIsKey) {
        if (trackingArea_ && trackingArea_->owner && windowIsKey) trackingArea_->owner->pointerInView(*this, event);
    }

    // A frame of one point in mid grey along the view's edge, over the drawing.
    bool drawsBorder() const { return border_; }
    void setDrawsBorder(bool flag);

    bool drawInUpperRight() const { return upperRight_; }
    void setDrawInUpperRight(bool flag);
    bool drawAtOrigin() const { return atOrigin_; }
    void setDrawAtOrigin(bool flag);
    Placement placement() const;
    // A point of the view less the placement shift (the scale is not divided out).
    _Point2D locationInGraphic(_Point2D viewPoint) const;

    // Draws the view into the context (the current one is set meanwhile).
    void drawRect(platform::GraphicsContext& context, const VQRect& dirty);
    // The view's drawing of the rectangle as one PDF or EPS page of its size;
    // none when the rectangle has no area or the document fails.
    std::optional<std::vector<uint8_t>> dataWithPDFInsideRect(const VQRect& rect);
    std::optional<std::vector<uint8_t>> dataWithEPSInsideRect(const VQRect& rect);
    // The picture at 1x and 2x of the drawing rectangle's size, without
    // background; empty when out of date and the delegate cannot update
    // ("%@ doesn't respond to update").
    std::vector<std::shared_ptr<platform::BitmapImage>> image();

    // Puts the graphic on the general pasteboard: PDF, TIFF (white
    // background, scale 1) and the drawing description of the frame; the
    // hotspot type is declared without data. Nothing without a graphic.
    bool copyToClipboard() const;

private:
    std::optional<std::vector<uint8_t>> page(const VQRect& rect, bool eps);
    void requestRedraw();

    KRSize frame_;
    double backingScale_ = 1;
    std::optional<TrackingArea> trackingArea_;
    VQDrawingGroup::Ptr graphic_;
    VQRect groupRect_{0, 0, 0, 0};
    MBGraphicViewDelegate* delegate_ = nullptr;
    bool upperRight_ = false, atOrigin_ = false, border_ = false;
    bool outOfDate_ = false, inRedraw_ = false;
    int redrawRequests_ = 0;
};
