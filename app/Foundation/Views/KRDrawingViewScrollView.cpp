/*
 * Routes wheel events and lays out the page around a drawing. Both layout methods set the
 * scrollers and the drawing's size first, then give the document view that size and scroll last.
 * `fitDrawingView` ends by telling the drawing which part shows, while `fillWithDrawingView`
 * passes none.
 */
#include "app/Foundation/Views/KRDrawingViewScrollView.h"

#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRWindow.h"
#include "platform/UI/Event.h"
#include "shared/Drawing/Support/VQMagnificationWindowDefaults.h"

bool KRDrawingViewScrollView::scrollWheel(const platform::Event& event) {
    if (VQMagnificationWindowDefaults::sharedDefaults().magnificationOn())
        if (auto* window = dynamic_cast<KRWindow*>(this->window().get())) {
            window->scrollWheel(event);
            return true;
        }
    // The wheel's deltas grow upward and leftward, as the document moves.
    const platform::GraphicsRect visible = contentView()->bounds();
    // With the origin at y 100, a deltaY of 5 leads to 95 in an unflipped clip and to 105 in a
    // flipped one, so the content moves the same way on screen.
    const double dy = contentView()->isFlipped() ? -event.deltaY : event.deltaY;
    contentView()->scrollToPoint({visible.x - event.deltaX, visible.y - dy});
    return false;
}

namespace {

void sizeDocument(platform::View* page, KRSize size) {
    if (page && (page->width() != size.width || page->height() != size.height))
        page->setFrame({0, 0, size.width, size.height});
}

}  // namespace

void KRDrawingViewScrollView::fitDrawingView(KRDrawingView& drawing) {
    // Read before the setters below overwrite the flags: it tells a first fit, which goes to the
    // page's top, from a later one.
    const bool wasScrolled = hasHorizontalScroller() || hasVerticalScroller();
    KRScrollViewModel fit{{width(), height()}, hasHorizontalScroller(), hasVerticalScroller(), scrollerRoom() == 0};
    drawing.resizeToFitScrollView(&fit);
    setHasHorizontalScroller(fit.horizontalScroller);
    setHasVerticalScroller(fit.verticalScroller);
    platform::View* page = documentView();
    if (!page) return;
    const KRSize size = drawing.frameSize();
    sizeDocument(page, size);
    platform::ClipView& clip = *contentView();
    const platform::GraphicsRect shown = clip.bounds();
    // The top of a page that grows upward is its far end.
    const double top = clip.isFlipped() ? 0 : size.height - shown.height;
    // A page 1000 high in an unflipped clip showing 400 starts at y 600. `visibleRect` is read
    // after this scroll, so the drawing learns the final position.
    clip.scrollToPoint(wasScrolled ? platform::GraphicsPoint{shown.x, shown.y} : platform::GraphicsPoint{0, top});
    const platform::GraphicsRect v = page->visibleRect();
    drawing.setVisibleRect(VQRect{v.x, v.y, v.width, v.height});
}

void KRDrawingViewScrollView::fillWithDrawingView(KRDrawingView& drawing) {
    setHasHorizontalScroller(false);
    setHasVerticalScroller(false);
    drawing.setFrameSize({width(), height()});
    drawing.setVisibleRect(std::nullopt);
    sizeDocument(documentView(), drawing.frameSize());
    contentView()->scrollToPoint({0, 0});
}
