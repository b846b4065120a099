#pragma once
// The background half of a graph thumbnail: the finished, read-only drawing
// of the graph (its high-quality parts removed) is rendered to a bitmap the
// size of the thumbnail's picture area and handed back to the thumbnail on
// the main thread. Every computation calls back exactly once, with no
// bitmap when it was cancelled or released before it ran, so a thumbnail is
// never left waiting.
#include <atomic>
#include <memory>
#include <mutex>

#include "shared/Classes/VQRect.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingGroup.h"

class KRViewOfGraph;

// What a computation hands back: the picture (none when there is none) and
// the picture area it was made for.
struct KRThumbnailResult {
    std::shared_ptr<VQDrawingBitmap> bitmap;
    VQRect myFrame;
};

class KRViewOfGraphThumbnailComputation {
public:
    using Ptr = std::shared_ptr<KRViewOfGraphThumbnailComputation>;

    // graphic: the graph's drawing; frame: its own rectangle (0, 0, width,
    // height); viewFrame: the picture area; bigFrame: the thumbnail's bounds
    // inset by 1; pixelSize 0.5 on a screen of backing scale 2, else 1.
    static Ptr createWithGraphic(const VQDrawingGroup::Ptr& graphic, const VQRect& frame, const VQRect& viewFrame,
                                 const VQRect& bigFrame, std::shared_ptr<KRViewOfGraph> callback, double pixelSize);
    KRViewOfGraphThumbnailComputation(const VQDrawingGroup::Ptr& graphic, const VQRect& frame, const VQRect& viewFrame,
                                      const VQRect& bigFrame, std::shared_ptr<KRViewOfGraph> callback,
                                      double pixelSize);
    // A computation that never ran still calls back (with no bitmap).
    ~KRViewOfGraphThumbnailComputation();
    KRViewOfGraphThumbnailComputation(const KRViewOfGraphThumbnailComputation&) = delete;
    KRViewOfGraphThumbnailComputation& operator=(const KRViewOfGraphThumbnailComputation&) = delete;

    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }
    // On a queue thread: renders, then runs finishAction on the main thread
    // and waits for it (directly when already on the main thread).
    void main();
    // On the main thread: the callback gets the result and is dropped.
    void finishAction(KRThumbnailResult result);

    // The rendering itself: the bitmap of the drawing placed in the picture
    // area, over an outer frame of bigFrame.
    static KRThumbnailResult renderThumbnail(const VQDrawingGroup::Ptr& graphic, const VQRect& outputRect,
                                             const VQRect& myFrame, const VQRect& bigFrame, double pixelSize);

    const VQRect& outputRect() const { return outputRect_; }
    const VQRect& myFrame() const { return myFrame_; }
    const VQRect& bigFrame() const { return bigFrame_; }
    double pixelSize() const { return pixelSize_; }

private:
    VQDrawingGroup::Ptr storedGraphic_;
    VQRect outputRect_, myFrame_, bigFrame_;
    double pixelSize_ = 1;
    std::atomic<bool> cancelled_{false};
    std::mutex callbackLock_;
    std::shared_ptr<KRViewOfGraph> callback_;
};
