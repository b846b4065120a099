#pragma once
// What the movie frames writer asks of a document and its current graph:
// the animation parameter's range, step and duration, setting it, and the
// graph's drawing at each value. The document implements it; the writer
// knows nothing else of documents, graphs or sliders.
#include <optional>

#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "platform/PropertyList/PropertyList.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace platform {
class View;
}
class KRProgressBar;

class KRMovieFramesSource {
public:
    virtual ~KRMovieFramesSource() = default;

    // ---- the current graph ----
    virtual bool sizeDependsOnAnimationParameter() const = 0;
    virtual KRSize drawingViewSize() const = 0;
    // The graph's drawing at the size and scale 1, not sent to its view,
    // with the information dictionary the writer passes to every frame.
    virtual std::optional<VQDrawingGroup::Ptr> frameDrawing(KRSize size, const platform::PropertyList& info) = 0;
    // The graph's view (for the floating alert); may be none.
    virtual const platform::View* drawingView() const { return nullptr; }

    // ---- the animation parameter ----
    virtual double animationDuration() const = 0;  // seconds
    virtual double animationStarts() const = 0;    // the slider's minimum
    virtual double animationStops() const = 0;     // its maximum
    // 1 when the parameter is restricted to integers, else 0.
    virtual double animationStep() const = 0;
    virtual double currentAnimationTime() const = 0;
    virtual void setAnimationTime(double value) = 0;

    // ---- while frames are written ----
    // The menu-update callback off, the view's and thumbnails' drawing
    // stopped; and all of it back on afterwards.
    virtual void suspendDrawing() {}
    virtual void resumeDrawing() {}
    virtual void startingAChangeEvent() {}
    // The document's progress bar the frames are counted on; none: no progress shown.
    virtual KRProgressBar* progressBar() { return nullptr; }
    virtual void endingAChangeEvent() {}
};
