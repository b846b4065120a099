#pragma once
// A scroll view's scroller: a track along its bottom or right edge with a
// knob whose length and place show which part of the document the clip
// view shows. A press on the knob drags it (the document follows); a press
// on the track beside it moves the document a page toward the press.
#include "platform/UI/View.h"

namespace platform {

class ClipView;

class Scroller : public View {
public:
    enum class Axis { Horizontal, Vertical };
    // How thick a classic scroller is, in points.
    static constexpr double kThickness = 15;

    explicit Scroller(Axis axis) : axis_(axis) {}
    Axis axis() const { return axis_; }
    // The knob in the scroller's coordinates; empty while the document fits
    // the clip view along the axis (or there is no scroll view around it).
    GraphicsRect knobRect() const;
    // How far along its way the clip view has scrolled: 0 at the document's
    // start (its left edge, its top), 1 at its end.
    double position() const;

    void drawRect(GraphicsContext& context, const GraphicsRect& dirty) override;
    void mouseDown(const Event& event) override;

private:
    // The document's and the clip view's extent along the axis.
    struct Extent {
        double documentStart = 0, documentLength = 0, shownStart = 0, shownLength = 0;
        double room() const { return documentLength - shownLength; }
    };
    ClipView* clip() const;
    Extent extent() const;
    double trackLength() const { return axis_ == Axis::Horizontal ? width() : height(); }
    double knobLength(const Extent& e) const;
    // Scrolls the clip view to the given place of its way (0 to 1).
    void scrollToPosition(double position);
    // A point's place along the axis, counted from the track's start (left, top).
    double alongTrack(GraphicsPoint p) const { return axis_ == Axis::Horizontal ? p.x : height() - p.y; }

    Axis axis_;
};

}  // namespace platform
