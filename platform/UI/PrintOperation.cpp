/*
 * Prints a view page by page, either one page into a given context or the whole range into a PDF.
 * The view supplies its own page range and rectangles, or else its bounds serve as the page. Both
 * ways draw through the same helper, and while they run the print info is current for the calling
 * thread.
 */
#include "platform/UI/PrintOperation.h"

#include <memory>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/View.h"

namespace platform {
namespace {

thread_local const PrintInfo* currentInfo = nullptr;

// The range is inclusive at both ends, so the starting values, 1 to 0, mean no pages.
struct Pages {
    int first = 1, last = 0;
    bool own = false;
};

Pages pagesOf(View& view, const PrintInfo& info) {
    Pages p;
    p.own = view.knowsPageRange(info, p.first, p.last);
    if (!p.own) p.first = p.last = isEmptyRect(view.bounds()) ? 0 : 1;
    return p;
}

// One page: the view's rectangle at its place on the paper, scaled, in the
// view's own orientation, clipped to the rectangle.
void drawPage(GraphicsContext& context, View& view, const PrintInfo& info, const GraphicsRect& rect) {
    const GraphicsPoint at = view.locationOfPrintRect(info, rect);
    // A scale of zero or less is taken as 1.
    const double s = info.scalingFactor > 0 ? info.scalingFactor : 1;
    context.saveGState();
    context.translateCTM(at.x, at.y);
    context.scaleCTM(s, s);
    // The flip happens inside the scaled space, so the shift by the height is in the view's units.
    // For a rectangle at y 100, 50 high, placed at paper y 36 with scale 1, the view's y 100 lands
    // at 86 and its y 150 at 36: the minimum y is on top.
    if (view.isFlipped()) {
        context.translateCTM(0, rect.height);
        context.scaleCTM(1, -1);
    }
    context.translateCTM(-rect.x, -rect.y);
    view.drawHierarchy(context, rect);
    context.restoreGState();
}

}  // namespace

int PrintOperation::pageCount(View& view, const PrintInfo& info) {
    const Pages p = pagesOf(view, info);
    return p.last >= p.first ? p.last - p.first + 1 : 0;
}

const PrintInfo* PrintOperation::currentPrintInfo() { return currentInfo; }

namespace {
// Restores the previous info on every way out, early returns included, so a print nested in
// another gives the outer one its info back. Only a pointer is kept, so the info must outlive this
// object.
struct Current {
    const PrintInfo* before;
    explicit Current(const PrintInfo& info) : before(currentInfo) { currentInfo = &info; }
    ~Current() { currentInfo = before; }
};
}  // namespace

void PrintOperation::drawViewPage(GraphicsContext& context, View& view, const PrintInfo& info, int page) {
    Current current(info);
    const Pages p = pagesOf(view, info);
    // The page is an offset from the first one: with a range of 3 to 5, 0 draws page 3, 2 draws
    // page 5, and 3 draws nothing.
    if (page < 0 || p.first + page > p.last) return;
    drawPage(context, view, info, p.own ? view.rectForPage(info, p.first + page) : view.bounds());
}

std::vector<uint8_t> PrintOperation::printViewToPDF(View& view, const PrintInfo& info) {
    Current current(info);
    const Pages p = pagesOf(view, info);
    if (p.last < p.first) return {};
    std::unique_ptr<GraphicsContext> context = GraphicsContext::createPDF(info.paperWidth, info.paperHeight);
    if (!context) return {};
    // Each page is ended on its own, so that a page left blank is printed too.
    for (int page = p.first; page <= p.last; ++page) {
        drawPage(*context, view, info, p.own ? view.rectForPage(info, page) : view.bounds());
        context->showPage();
    }
    return context->finishDocument();
}

}  // namespace platform
