/*
 * Renders a graph's drawing to a thumbnail bitmap and delivers the outcome to the waiting view.
 * main() renders on the calling thread and passes the result to finishAction() on the main thread;
 * if that never happens, the destructor sends a result without a bitmap instead. Both take
 * callback_ by moving it out under callbackLock_, so whichever comes first leaves nothing for the
 * other and the view hears back once.
 */
#include "app/Windows/GraphList/KRViewOfGraphThumbnailComputation.h"

#include <pthread.h>

#include "app/Windows/GraphList/KRViewOfGraph.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Quartz/VQThumbnailPicture.h"

namespace {
VQDrawingGroup::Ptr groupOf(std::initializer_list<VQDrawingBasic::Ptr> nodes) {
    auto group = VQDrawingGroup::create();
    for (const auto& n : nodes)
        if (n) group->addObject(n);
    return group;
}
}  // namespace

KRViewOfGraphThumbnailComputation::Ptr KRViewOfGraphThumbnailComputation::createWithGraphic(
    const VQDrawingGroup::Ptr& graphic, const VQRect& frame, const VQRect& viewFrame, const VQRect& bigFrame,
    std::shared_ptr<KRViewOfGraph> callback, double pixelSize) {
    return std::make_shared<KRViewOfGraphThumbnailComputation>(graphic, frame, viewFrame, bigFrame, std::move(callback),
                                                               pixelSize);
}

KRViewOfGraphThumbnailComputation::KRViewOfGraphThumbnailComputation(const VQDrawingGroup::Ptr& graphic,
                                                                     const VQRect& frame, const VQRect& viewFrame,
                                                                     const VQRect& bigFrame,
                                                                     std::shared_ptr<KRViewOfGraph> callback,
                                                                     double pixelSize)
    : storedGraphic_(graphic ? graphic->stripHighQuality() : nullptr),
      outputRect_(frame),
      myFrame_(viewFrame),
      bigFrame_(bigFrame),
      pixelSize_(pixelSize),
      callback_(std::move(callback)) {}

// Finds callback_ already null after a normal finishAction() and returns early. Otherwise it
// reports the null bitmap, directly on the main thread or queued to it.
KRViewOfGraphThumbnailComputation::~KRViewOfGraphThumbnailComputation() {
    std::shared_ptr<KRViewOfGraph> view;
    {
        std::lock_guard<std::mutex> guard(callbackLock_);
        view = std::move(callback_);
    }
    if (!view) return;
    const VQRect frame = myFrame_;
    // Captures copies of the view and frame, not this, because a queued call can run after the
    // object is gone.
    auto tell = [view, frame] { view->setBitmap(KRThumbnailResult{nullptr, frame}); };
    if (platform::RunLoop::main().isLoopThread())
        tell();
    else
        platform::RunLoop::main().perform(tell);
}

void KRViewOfGraphThumbnailComputation::main() {
    KRThumbnailResult result{nullptr, myFrame_};
    // The flag is read once, here: a cancel() that arrives during rendering does not hold back the
    // picture.
    if (!cancelled_ && storedGraphic_) {
        // The main thread keeps its name. Linux allows 15 characters for a thread name, and this
        // one has 14.
        if (!platform::RunLoop::main().isLoopThread()) pthread_setname_np(pthread_self(), "Creating thumb");
        result = renderThumbnail(storedGraphic_, outputRect_, myFrame_, bigFrame_, pixelSize_);
    }
    if (platform::RunLoop::main().isLoopThread()) {
        finishAction(std::move(result));
        return;
    }
    // When the main loop no longer runs, the destructor reports the missing picture.
    auto shared = std::make_shared<KRThumbnailResult>(std::move(result));
    // Waiting keeps this object alive while the lambda uses it.
    platform::RunLoop::main().performAndWait([this, shared] { finishAction(std::move(*shared)); });
}

void KRViewOfGraphThumbnailComputation::finishAction(KRThumbnailResult result) {
    std::shared_ptr<KRViewOfGraph> view;
    {
        std::lock_guard<std::mutex> guard(callbackLock_);
        // Moving from a shared_ptr leaves it null, which is what makes a second delivery
        // impossible. The view is then called after the lock is released, so nothing it does runs
        // under callbackLock_.
        view = std::move(callback_);
    }
    if (view) view->setBitmap(std::move(result));
}

KRThumbnailResult KRViewOfGraphThumbnailComputation::renderThumbnail(const VQDrawingGroup::Ptr& graphic,
                                                                    const VQRect& outputRect, const VQRect& myFrame,
                                                                    const VQRect& bigFrame, double pixelSize) {
    KRThumbnailResult result{nullptr, myFrame};
    auto placed = VQThumbnailPicture(graphic, outputRect, myFrame, pixelSize);
    // Without a placed picture the result keeps its null bitmap but still carries myFrame.
    if (!placed) return result;
    auto outer = groupOf({placed});
    outer->setGroupFrame(bigFrame);
    result.bitmap = outer->bitmapVersionPixelSize(pixelSize);
    if (result.bitmap) result.bitmap->setInterpolation(kThumbnailInterpolation);
    return result;
}
