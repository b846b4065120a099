/*
 * Computes the pointer bands along cropped axes, x axes first, then y axes. Each band starts from
 * the layout lists of the axes situation, is placed on one side of the axis line, and goes through
 * makeArea, which pairs the clipped area with its record. Lists are matched by axis index, so the
 * wanted flags must be in the same order as the axes.
 */
#include "app/Graphs/Graph/KRAxisFloaterAreas.h"

#include "app/Graphs/Graph/KRLayoutLists.h"
#include "shared/Quartz/VQDrawingGeometry.h"

namespace {

// Number counts within one direction, so x axis 1 and y axis 1 differ only by Type. The record
// keeps the unclipped rect, so its text can be larger than the returned area.
KRAxisFloaterArea makeArea(int type, long number, const VQRect& rect, const char* align, const VQRect& drawRect) {
    platform::PropertyList record = platform::PropertyList::dictionary();
    record.set("Type", platform::PropertyList::integer(type));
    record.set("Number", platform::PropertyList::integer(number));
    record.set("Rect", platform::PropertyList::string(VQDrawingRectText(rect)));
    record.set("Align", platform::PropertyList::string(align));
    return {VQDrawingRectIntersection(rect, drawRect), std::move(record)};
}

}  // namespace

std::vector<KRAxisFloaterArea> KRAxisFloaterAreas::areas(const KRAxesSituation& s, const std::vector<bool>& xWanted,
                                                         const std::vector<bool>& yWanted, const VQRect& drawRect) {
    std::vector<KRAxisFloaterArea> out;
    const double t = kThickness;
    for (long i = 0; i < static_cast<long>(s.xAxes.size()); ++i) {
        // A flag list shorter than the axis list counts as false for the missing axes.
        if (i >= static_cast<long>(xWanted.size()) || !xWanted[static_cast<size_t>(i)]) continue;
        if (s.xAxes[static_cast<size_t>(i)].rangeIsEmpty) continue;
        const double x = KRLayoutEntry(s.xStart, i, "xStart"), w = KRLayoutEntry(s.xWidth, i, "xWidth");
        const double y = KRLayoutEntry(s.yLocationsForGrid, i, "yLocationsForGrid");
        // With the line at y = 100 the band covers 100 to 130 when the flag is set, and its bottom
        // edge is on the line; otherwise it covers 70 to 100 and its top edge is.
        if (KRLayoutFlag(s.ySideOnTop, i, "ySideOnTop"))
            out.push_back(makeArea(1, i, {x, y, w, t}, "Bottom", drawRect));
        else
            out.push_back(makeArea(1, i, {x, y - t, w, t}, "Top", drawRect));
    }
    for (long j = 0; j < static_cast<long>(s.yAxes.size()); ++j) {
        if (j >= static_cast<long>(yWanted.size()) || !yWanted[static_cast<size_t>(j)]) continue;
        if (s.yAxes[static_cast<size_t>(j)].rangeIsEmpty) continue;
        const double x = KRLayoutEntry(s.xLocationsForGrid, j, "xLocationsForGrid");
        const double y = KRLayoutEntry(s.yStart, j, "yStart"), h = KRLayoutEntry(s.yHeight, j, "yHeight");
        // Same rule sideways: the band runs from x to x + 30 or from x - 30 to x.
        if (KRLayoutFlag(s.xSideOnRight, j, "xSideOnRight"))
            out.push_back(makeArea(2, j, {x, y, t, h}, "Left", drawRect));
        else
            out.push_back(makeArea(2, j, {x - t, y, t, h}, "Right", drawRect));
    }
    return out;
}
