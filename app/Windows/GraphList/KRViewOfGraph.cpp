/*
 * Turns a graph into the picture on its card and keeps that picture current. updateGraphic() and
 * checkForUpdate() mark the bitmap as outdated and ask for a paint; the paint leads to
 * updateContent(), which makes the drawing and queues its rendering, and setBitmap() takes the
 * outcome and asks for another paint. Four flags connect these steps: bitmapUpToDate_,
 * waitingForRedraw_, computationIsPending_ and updateWhileComputing_. They are changed together in
 * a set order, so a change to one step has to be checked against the others.
 */
#include "app/Windows/GraphList/KRViewOfGraph.h"

#include <algorithm>

#include "app/Document/AmbrelDocument.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Windows/GraphList/KRThumbnailQueue.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "platform/RunLoop/RunLoop.h"

namespace {

VQRect toVQ(const platform::GraphicsRect& r) { return VQRect{r.x, r.y, r.width, r.height}; }

VQDrawingBasic::Ptr roundedOutline(const platform::GraphicsRect& r, double radius, double width, const VQColor& color) {
    auto path = VQDrawingPath::roundedRectangle(toVQ(r), radius);
    if (path) path->setStyle(VQDrawingStyleCurve::createWithColor(color, width));
    return path;
}

}  // namespace

KRViewOfGraph::KRViewOfGraph() = default;

KRViewOfGraph::~KRViewOfGraph() {
    // Takes back the delayed work registered under this card, such as that of updateContentSoon().
    platform::RunLoop::main().cancelPrevious(this);
    // The field is shared and may outlive the card, so it must not keep a pointer to it.
    if (field_) field_->setDelegate(nullptr);
}

// ---- the graph ----

void KRViewOfGraph::setDrawing(DataDocumentDrawing* graph) {
    forDrawing_ = graph;
    serial_ = graph ? graph->serialNumber() : 0;
    bitmapUpToDate_ = false;
    // Works with setDelegate() in either order: whichever comes second finds the delegate or takes
    // the types away.
    if (!graph || delegate_) {
        unregisterDraggedTypes();
        return;
    }
    const AmbrelDocument* doc = document();
    const std::string s = doc ? std::to_string(doc->serialNumber()) : std::string("0");
    registerForDraggedTypes({"KRCommand", "KRCommand-" + s, "KRAxis-" + s, "Scalar Stack - " + s,
                             KRDrawingView::kFileNamesType, KRDrawingView::kPDFType, "NSURLPboardType"});
}

void KRViewOfGraph::setDelegate(KRViewOfGraphDelegate* delegate) {
    delegate_ = delegate;
    if (delegate_) unregisterDraggedTypes();
}

AmbrelDocument* KRViewOfGraph::document() const {
    return forDrawing_ ? dynamic_cast<AmbrelDocument*>(forDrawing_->document()) : nullptr;
}

bool KRViewOfGraph::documentIsReadOnly() const {
    const AmbrelDocument* doc = document();
    return doc && doc->isReadOnly();
}

// ---- the picture cycle ----

void KRViewOfGraph::updateGraphic() {
    // A running computation is not interrupted. The note makes setBitmap() leave the bitmap
    // outdated, and the paint it asks for then computes once more.
    if (computationIsPending_) {
        updateWhileComputing_ = true;
        return;
    }
    // Also while a redraw is awaited (the one that shows a bitmap just handed
    // back): that redraw must compute again, or the change would be lost.
    bitmapUpToDate_ = false;
    if (waitingForRedraw_) return;
    requestRedisplay();
    waitingForRedraw_ = true;
}

KRViewOfGraph::PictureBasis KRViewOfGraph::basisNow() const {
    const AmbrelDocument* doc = document();
    return {forDrawing_ ? forDrawing_->drawingChanges() : 0, doc ? doc->graphicUpdateRequests() : 0,
            doc ? int64_t(doc->updateGraphicCount()) : 0};
}

// A computation under way is not stale by itself; it is judged by the size and the counts it began
// with.
bool KRViewOfGraph::pictureMayBeStale() const {
    if (!forDrawing_ || updateWhileComputing_ || (!bitmapUpToDate_ && !computationIsPending_)) return true;
    const auto [w, h] = forDrawing_->drawingViewSize();
    return platform::GraphicsSize{w, h} != contentBasedOnGraphSize_ || !(basisNow() == pictureBasis_);
}

// Looks for a changed graph size alone; changes of content come through updateGraphic().
void KRViewOfGraph::checkForUpdate() {
    if (computationIsPending_ || waitingForRedraw_ || !forDrawing_) return;
    const auto [w, h] = forDrawing_->drawingViewSize();
    if (platform::GraphicsSize{w, h} == contentBasedOnGraphSize_) return;
    bitmapUpToDate_ = false;
    requestRedisplay();
    waitingForRedraw_ = true;
}

void KRViewOfGraph::updateContent() {
    if (bitmapUpToDate_ || computationIsPending_ || !forDrawing_) return;
    auto* drawer = dynamic_cast<KRDrawingViewDelegate*>(forDrawing_);
    const auto [Wg, Hg] = forDrawing_->drawingViewSize();
    const platform::GraphicsRect area = pictureArea();
    if (!drawer || Wg <= 0 || Hg <= 0 || area.width <= 0 || area.height <= 0) return;
    auto info = platform::PropertyList::dictionary();
    // The smaller ratio lets the whole graph fit: 400 by 300 in an area of 108 by 70 gives the
    // lesser of 0.27 and 0.233.
    info.set("Final scale", platform::PropertyList::real(std::min(area.width / Wg, area.height / Hg)));
    info.set("For thumbnail", platform::PropertyList::string("YES"));
    // Taken before the drawing is made, so a change of the counts during it shows up as a
    // difference and the picture counts as stale.
    pictureBasis_ = basisNow();
    std::optional<VQDrawingGroup::Ptr> drawing = drawer->createGraphic(KRSize{Wg, Hg}, 1, false, &info, &cache_, nullptr);
    contentBasedOnGraphSize_ = {Wg, Hg};
    computationIsPending_ = true;
    // Earlier notes are answered by this drawing; only changes from here on ask for another.
    updateWhileComputing_ = false;
    const platform::GraphicsRect b = bounds();
    // shared_from_this() requires that a shared_ptr owns the card; otherwise it throws.
    auto op = KRViewOfGraphThumbnailComputation::createWithGraphic(
        drawing ? *drawing : nullptr, VQRect{0, 0, Wg, Hg}, toVQ(area),
        VQRect{b.x + 1, b.y + 1, b.width - 2, b.height - 2}, shared_from_this(), pixelSize());
    std::shared_ptr<KRThumbnailQueue> queue = queue_ ? queue_ : KRThumbnailQueue::shared();
    queue->addOperation([op]() mutable {
        op->main();
        // Lets go of the operation as soon as it has run, without waiting for the queue to drop
        // the closure.
        op.reset();
    });
}

void KRViewOfGraph::updateContentSoon() {
    // contentSoon_ merges several paints before the next turn into one call.
    if (bitmapUpToDate_ || computationIsPending_ || !forDrawing_ || contentSoon_) return;
    contentSoon_ = true;
    platform::RunLoop::main().performAfterDelay(
        [weak = weak_from_this()] {
            // The weak pointer does not keep the card alive; if it has gone, nothing happens.
            if (std::shared_ptr<KRViewOfGraph> self = weak.lock()) {
                self->contentSoon_ = false;
                self->updateContent();
            }
        },
        platform::RunLoop::Clock::duration::zero(), this);
}

void KRViewOfGraph::setBitmap(KRThumbnailResult result) {
    computationIsPending_ = false;
    currentBitmap_ = std::move(result.bitmap);
    // Must read updateWhileComputing_ before the next line clears it, or the change noted
    // meanwhile would be lost.
    bitmapUpToDate_ = !updateWhileComputing_;
    updateWhileComputing_ = false;
    contentBasedOnViewSize_ = {result.myFrame.width, result.myFrame.height};
    // A paint is already coming, so an updateGraphic() before it just marks the bitmap and asks
    // for no second one.
    waitingForRedraw_ = true;
    requestRedisplay(true);
}

void KRViewOfGraph::displayIfNeeded() {
    if (dirtyRects().empty() || ignoreDrawing_) return;
    clearDirtyRects();
    waitingForRedraw_ = false;
    updateContent();
}

// Makes the drawing at once on the caller's thread and leaves the flags of the picture cycle
// alone. Gives none without a graph that can draw or with an empty size.
std::optional<VQDrawingGroup::Ptr> KRViewOfGraph::contentForThumbnail(KRSize size) {
    auto* drawer = forDrawing_ ? dynamic_cast<KRDrawingViewDelegate*>(forDrawing_) : nullptr;
    if (!drawer) return std::nullopt;
    const auto [Wg, Hg] = forDrawing_->drawingViewSize();
    if (Wg <= 0 || Hg <= 0) return std::nullopt;
    auto info = platform::PropertyList::dictionary();
    info.set("Final scale", platform::PropertyList::real(std::min(size.width / Wg, size.height / Hg)));
    auto drawing = drawer->createGraphic(KRSize{Wg, Hg}, 1, false, &info, &cache_, nullptr);
    if (drawing && *drawing) (*drawing)->setGroupFrame(VQRect{0, 0, Wg, Hg});
    return drawing;
}

void KRViewOfGraph::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    // Cleared first, so a change that arrives from now on can ask for a new paint.
    waitingForRedraw_ = false;
    updateContentSoon();
    if (!forDrawing_) return;
    drawPicture(context);
    drawPresentationColumn(context);
    drawDecorations(context);
}

void KRViewOfGraph::drawPicture(platform::GraphicsContext& context) {
    const platform::GraphicsRect area = pictureArea();
    auto picture = VQDrawingGroup::create();
    if (auto white = VQDrawingPath::roundedRectangle(toVQ(area), 3)) {
        white->setStyle(VQDrawingStyleCurve::fillWithColor(VQColor::grey(1)));
        picture->addObject(white);
    }
    if (currentBitmap_) {
        auto holder = VQDrawingGroup::create();
        holder->addObject(currentBitmap_);
        const platform::GraphicsSize made = contentBasedOnViewSize_;
        // A bitmap made for another size is stretched to the area, each axis by itself: made at
        // 100 by 60 and shown at 150 by 80, it is scaled by 1.5 and 1.33.
        if (made.width > 0 && made.height > 0 && (made.width != area.width || made.height != area.height))
            holder->shiftByAndScaleXY(_Point2D{0, 0}, area.width / made.width, area.height / made.height);
        holder->setGroupFrame(toVQ(area));
        picture->addObject(holder);
    }
    const VQColor black = VQColor::rgb(0, 0, 0);
    // Drawn before the black outline, which then covers the inner part of the blue one.
    if (selected_)
        picture->addObject(roundedOutline({area.x - 2, area.y - 2, area.width + 4, area.height + 4}, 4, 3,
                                          VQColor::rgb(44 / 255.0, 87 / 255.0, 1)));
    picture->addObject(roundedOutline(area, 3, 2, black));
    // This frame lies outside the selection's, and the black outline is drawn again on top of it.
    if (displayDragHighlight_) {
        picture->addObject(roundedOutline({area.x - 3, area.y - 3, area.width + 6, area.height + 6}, 6, 2,
                                          VQColor::rgb(0, 0, 1)));
        picture->addObject(roundedOutline(area, 3, 2, black));
    }
    picture->drawIntoGraphicsContext(context, 0, true);
}

// ---- state ----

void KRViewOfGraph::setSelected(bool flag) {
    if (flag == selected_) return;
    selected_ = flag;
    requestRedisplay();
}

// However many redisplays were held back, one makes up for them.
void KRViewOfGraph::startDrawing() {
    ignoreDrawing_ = false;
    if (!redrawPendingBecauseOfChange_) return;
    redrawPendingBecauseOfChange_ = false;
    setNeedsDisplay();
}

void KRViewOfGraph::requestRedisplay(bool inBackground) {
    // Only the fact is noted, not inBackground: startDrawing() later asks for an ordinary display.
    if (ignoreDrawing_) {
        redrawPendingBecauseOfChange_ = true;
        return;
    }
    if (inBackground) setNeedsBackgroundDisplay();
    else setNeedsDisplay();
}

// ---- hover ----

void KRViewOfGraph::updateTrackingAreas() {
    // A chooser's thumbnail has no hover.
    trackingRect_ = delegate_ ? platform::GraphicsRect{} : platform::GraphicsRect{8, 5, width() - 24, height() - 20};
}

void KRViewOfGraph::mouseEntered() {
    mouseIsOverGraphic_ = true;
    requestRedisplay();
}

// The redisplay removes what is shown for the hover alone, such as the column's choice of screens.
void KRViewOfGraph::mouseExited() {
    mouseIsOverGraphic_ = false;
    requestRedisplay();
}
