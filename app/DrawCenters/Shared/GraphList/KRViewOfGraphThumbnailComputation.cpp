/*
 * Renders a graph's drawing into a thumbnail and hands it to the view that asked. main() draws
 * with renderThumbnail, on or off the main loop, and passes the result to finishAction on the main
 * loop. The view waits in callback_, which finishAction and the destructor both empty under
 * callbackLock_, so it is told once, by whichever comes first. A null bitmap with the view's frame
 * stands for a missing picture.
 */
#include "app/DrawCenters/Shared/GraphList/KRViewOfGraphThumbnailComputation.h"

#include <pthread.h>

#include <algorithm>
#include <cmath>

#include "app/DrawCenters/Shared/GraphList/KRViewOfGraph.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyle.h"

namespace {
constexpr int kHighInterpolation = 3;

// Null nodes are left out, so a shape that could not be made just leaves a smaller group.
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

// A view still held here has had no answer, for instance because main() never ran, so it gets a
// null bitmap now.
KRViewOfGraphThumbnailComputation::~KRViewOfGraphThumbnailComputation() {
    std::shared_ptr<KRViewOfGraph> view;
    {
        std::lock_guard<std::mutex> guard(callbackLock_);
        view = std::move(callback_);
    }
    if (!view) return;
    const VQRect frame = myFrame_;
    // View and frame are captured by value, because a posted call may run after this object is
    // gone.
    auto tell = [view, frame] { view->setBitmap(KRThumbnailResult{nullptr, frame}); };
    if (platform::RunLoop::main().isLoopThread())
        tell();
    else
        platform::RunLoop::main().perform(tell);
}

void KRViewOfGraphThumbnailComputation::main() {
    KRThumbnailResult result{nullptr, myFrame_};
    // cancelled_ is read once, before rendering; a cancelled run still reaches finishAction, with
    // the null bitmap.
    if (!cancelled_ && storedGraphic_) {
        if (!platform::RunLoop::main().isLoopThread()) pthread_setname_np(pthread_self(), "Creating thumb");
        result = renderThumbnail(storedGraphic_, outputRect_, myFrame_, bigFrame_, pixelSize_);
    }
    if (platform::RunLoop::main().isLoopThread()) {
        finishAction(std::move(result));
        return;
    }
    // When the main loop no longer runs, the destructor reports the missing picture.
    auto shared = std::make_shared<KRThumbnailResult>(std::move(result));
    // The lambda holds a bare this, so the computation must stay alive until it has run; hence the
    // wait.
    platform::RunLoop::main().performAndWait([this, shared] { finishAction(std::move(*shared)); });
}

void KRViewOfGraphThumbnailComputation::finishAction(KRThumbnailResult result) {
    std::shared_ptr<KRViewOfGraph> view;
    {
        std::lock_guard<std::mutex> guard(callbackLock_);
        view = std::move(callback_);
    }
    if (view) view->setBitmap(std::move(result));
}

KRThumbnailResult KRViewOfGraphThumbnailComputation::renderThumbnail(const VQDrawingGroup::Ptr& graphic,
                                                                    const VQRect& outputRect, const VQRect& myFrame,
                                                                    const VQRect& bigFrame, double pixelSize) {
    KRThumbnailResult result{nullptr, myFrame};
    if (!graphic) return result;
    VQRect out = outputRect;
    const double Wm = myFrame.width, Hm = myFrame.height;
    if (out.width <= 0 || out.height <= 0 || Wm <= 0 || Hm <= 0) return result;

    // Very large drawings are shrunk first, so that the rendering stays small.
    VQDrawingGroup::Ptr drawing = graphic;
    // Both sides must be over five times the frame. For a 2000 × 1500 drawing in a 100 × 100
    // frame, c = 4 · min(0.05, 0.067) = 0.2, which leaves 400 × 300.
    if (out.width > 5 * Wm && out.height > 5 * Hm) {
        const double c = 4 * std::min(Wm / out.width, Hm / out.height);
        drawing = drawing->magnifyBy(c);
        out = VQRect{out.x * c, out.y * c, out.width * c, out.height * c};
    }
    const double Wo = out.width, Ho = out.height;
    // The drawing is shared with the main thread: frame it in a group of our own.
    auto framed = groupOf({drawing});
    framed->setGroupFrame(out);

    // s keeps the first bitmap within twice the frame's width and 400 in height; g then shrinks
    // that bitmap into the frame and never enlarges it. With 400 × 300 in 100 × 100, s = 0.5 gives
    // a 200 × 150 bitmap and g = 0.5 brings it to 100 × 75.
    const double s = (Ho > 200 || Wo > 2 * Wm) ? std::min({2 * Wm / Wo, 400 / Ho, 1.0}) : 1.0;
    const double g = std::min(1.0, std::min(Wm / Wo, Hm / Ho) / s);

    auto prepared = framed->prepareForBitmapAfterScale(s * g, pixelSize);
    auto white = VQDrawingPathRectangle::createWithRect(out);
    if (white) white->setStyle(VQDrawingStyleCurve::fillWithColor(VQColor::grey(1)));
    auto scaled = groupOf({white, prepared})->magnifyBy(s);
    auto wrapped = groupOf({scaled});
    // Rounded up so that a fractional last row or column is not cut off.
    wrapped->setGroupFrame(VQRect{0, 0, std::ceil(s * Wo), std::ceil(s * Ho)});
    auto bitmap = wrapped->bitmapVersionPixelSize(pixelSize);
    if (!bitmap) return result;
    bitmap->setInterpolation(kHighInterpolation);

    const double drawnW = s * g * Wo, drawnH = s * g * Ho;
    // Centres the picture on whole units: a height of 75 in 100 moves it by floor(12.5) = 12.
    const double x = myFrame.x + (Wm > drawnW ? std::floor((Wm - drawnW) / 2) : 0);
    const double y = myFrame.y + (Hm > drawnH ? std::floor((Hm - drawnH) / 2) : 0);
    auto placed = groupOf({bitmap});
    placed->shiftByAndScale(_Point2D{x, y}, g);
    auto outer = groupOf({placed});
    // The final bitmap is framed by bigFrame, while the result still reports myFrame.
    outer->setGroupFrame(bigFrame);
    result.bitmap = outer->bitmapVersionPixelSize(pixelSize);
    if (result.bitmap) result.bitmap->setInterpolation(kHighInterpolation);
    return result;
}
