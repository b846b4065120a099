#pragma once
// The movie window's view: the frame at the current time, centred at the
// drawing scale, the area outside the frame darkened; sized to its scroll
// view (scrollers where the frame does not fit).
#include "platform/UI/ScrollView.h"
#include "platform/UI/View.h"
#include "shared/Quartz/VQDrawingGroup.h"

class KRMovieFileGeneration;

class KRMovieView : public platform::View {
public:
    explicit KRMovieView(KRMovieFileGeneration* parent) : parent_(parent) {}

    void setDrawingSize(double width, double height) {
        drawingWidth_ = width;
        drawingHeight_ = height;
    }
    void setDrawingScale(double scale) { drawingScale_ = scale; }
    double drawingScale() const { return drawingScale_; }

    struct Fit {
        double width = 0, height = 0;
        bool horizontalScroller = false, verticalScroller = false;
    };
    // The view's size in a scroll view of the size; the scroller allowance is
    // 15 points, or none with scrollers that overlay the content.
    static Fit fitInScrollView(double drawingWidth, double drawingHeight, double scale, double scrollWidth,
                               double scrollHeight, bool overlayScrollers);
    void resizeToFitScrollView(platform::ScrollView& scrollView, bool overlayScrollers = true);
    const Fit& lastFit() const { return fit_; }

    // Whether the window's backing scale factor is 2 (headless: a setting).
    bool onARetinaScreen() const { return backingScale_ == 2; }
    void setBackingScaleFactor(double factor) { backingScale_ = factor; }

    // What drawRect draws for a dirty rectangle: the frame in a group
    // shifted to the centre, the shade when the frame does not cover the
    // rectangle, cropped when only a sliver of a large frame is visible.
    VQDrawingGroup::Ptr drawingForRect(const platform::GraphicsRect& dirty);
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;

private:
    KRMovieFileGeneration* parent_;
    double drawingWidth_ = 0, drawingHeight_ = 0, drawingScale_ = 1;
    double backingScale_ = 1;
    Fit fit_;
};
