// Printing the list: pages cut between rows, so that a row is split only
// when it is too tall to fit on a page anyway.
#include "platform/UI/PrintOperation.h"
#include "shared/Support/ViewList/VQViewList.h"

double VQViewList::calculatePrintHeight(const platform::PrintInfo& info) const {
    // A larger scale leaves room for less of the list: 800 high with margins of 40 and 40 holds
    // 720 at scale 1 and 360 at scale 2. A scale of 0 or less counts as 1.
    const double scale = info.scalingFactor > 0 ? info.scalingFactor : 1;
    return (info.paperHeight - info.topMargin - info.bottomMargin) / scale;
}

std::vector<platform::GraphicsRect> VQViewList::pageBoundaries(const platform::PrintInfo& info) const {
    std::vector<platform::GraphicsRect> pages;
    if (viewList_.empty()) return pages;
    const double printable = calculatePrintHeight(info);
    // Written this way round it also stops a NaN; a height of 0 would keep the cutting loop below
    // from ending.
    if (!(printable > 0)) return pages;
    const double x = bounds().x, w = bounds().width;
    double start = viewList_.front()->frameOrigin().y;
    double previousBottom = start;
    for (const auto& v : viewList_) {
        const double bottom = v->frameOrigin().y + v->height();
        if (bottom - start > printable) {
            // A view over three quarters of a page is cut where the page ends, even if it would
            // fit on a page of its own. Shorter ones move whole to the next page: with 100
            // printable and bottoms at 40, 84 and 128, the pages are 0 to 84 and 84 to 128.
            if (v->height() > 0.75 * printable) {
                // Too tall for any page: cut whole pages off it.
                while (bottom - start > printable) {
                    pages.push_back({x, start, w, printable});
                    start += printable;
                }
            } else {
                pages.push_back({x, start, w, previousBottom - start});
                start = previousBottom;
            }
        }
        previousBottom = bottom;
    }
    pages.push_back({x, start, w, previousBottom - start});
    return pages;
}

bool VQViewList::knowsPageRange(const platform::PrintInfo& info, int& first, int& last) {
    first = 1;
    // Pages count from 1, so an empty list gives a last page of 0.
    last = static_cast<int>(pageBoundaries(info).size());
    return true;
}

platform::GraphicsRect VQViewList::rectForPage(const platform::PrintInfo& info, int page) {
    const auto pages = pageBoundaries(info);
    if (page < 1 || page > static_cast<int>(pages.size())) return {};
    return pages[static_cast<size_t>(page - 1)];
}
