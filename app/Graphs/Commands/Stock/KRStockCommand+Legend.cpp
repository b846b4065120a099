// What the stock command shows outside its marks: the legend sample (a
// candlestick or a bar with its ticks, independent of the data), the hover
// read-out of the record nearest the pointer, and the record nearest a date.
#include <charconv>
#include <cmath>

#include "app/Graphs/Commands/Shared/KRPolylineCollector.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Graphs/Commands/Stock/KRStockCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathCollections.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

// An empty legend field is what keeps the command out of the legend.
bool KRStockCommand::partOfLegend() { return !legend_->fieldEmpty(); }

std::string KRStockCommand::legendName() const { return legend_->stringValueWithConstants(nullptr); }

KRDependencyBase* KRStockCommand::legendDoubleClickController() const { return legend_.get(); }

// Builds the sample from the current styles and column choices alone. Without a visible line
// colour the group stays empty but is still cropped and returned.
std::shared_ptr<VQDrawingGroup> KRStockCommand::drawLegendInto(const VQRect& rect, const VQDrawingInfo*, double s,
                                                               const platform::PropertyList&) {
    auto group = VQDrawingGroup::createWithCapacity(4);
    const double scale = s > 0 ? s : 1;
    const double x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    // Puts the centre line in the middle of a device pixel: for x = 0 and w = 18, scale 1 gives
    // 9.5 and scale 2 gives 9.25.
    const double cx = (std::round((x + w / 2) * scale - 0.5) + 0.5) / scale;
    const double lw = lineWidthValue();
    const std::optional<VQColor> color = lineColor_->color();
    if (color && color->alpha() > 0) {
        const auto style = VQDrawingStyleCurve::createWithColor(color, lw)->changeLineJoin(2);
        // The half width of the box, or the tick length, is twice the line width but 3 for lines
        // thinner than 2, so width 1 gives 3 and width 2 gives 4.
        const double t = 2 * lw < 4 ? 3 : 2 * lw;
        const double r1 = std::round(0.1 * h), r3 = std::round(0.3 * h), r7 = std::round(0.7 * h);
        const bool open = openColumn_->somethingSelected(), close = closeColumn_->somethingSelected();
        // The box needs both an open and a close column and a drawing type other than 2. Any other
        // combination becomes a plain line, with a tick for each of the two columns that is
        // selected. At h = 18 the box runs from y + 5 to y + 13.
        if (drawingType_->whichTagSelected() != 2 && open && close) {
            KRPolylineCollector loops;
            loops.add({{cx, y + r1}, {cx, y + r3}});
            // The first corner is repeated at the end to close the box outline.
            loops.add({{cx - t, y + r3}, {cx + t, y + r3}, {cx + t, y + r7}, {cx - t, y + r7}, {cx - t, y + r3}});
            loops.add({{cx, y + r7}, {cx, y + h - r1}});
            if (auto node = VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromObject(loops.path()))) {
                node->setStyle(style);
                group->addObject(node);
            }
        } else {
            std::vector<std::array<double, 4>> lines = {{cx, y + r1, cx, y + h - r1}};
            // The open tick points left and the close tick right, at the heights where the box
            // would have its edges.
            if (open) lines.push_back({cx - t, y + r3, cx, y + r3});
            if (close) lines.push_back({cx + t, y + r7, cx, y + r7});
            // One segment per column, its four rows holding x and y of the start, then x and y of
            // the end.
            MutableDoubleArray segments(4, long(lines.size()), 1);
            for (size_t i = 0; i < lines.size(); ++i)
                for (long c = 0; c < 4; ++c) segments(c, long(i)) = lines[i][size_t(c)];
            if (auto node = VQDrawingPathLineCollection::createLines(
                    VQDoubleArrayContainer::createArrayWithMutableObject(segments), nullptr)) {
                node->setStyle(style);
                group->addObject(node);
            }
        }
    }
    return group->cropWith(VQDrawingPathRectangle::createWithRect(rect));
}

// Finds the record whose low-high line passes through the square of half side d around p, and
// describes it. An empty property list means that nothing was hit.
platform::PropertyList KRStockCommand::hoverInfoForPoint(_Point2D p, double d, const VQ1DAdezDrawingInfo& D) {
    const std::shared_ptr<const KRStockRecords> records = records_;
    if (!records) return platform::PropertyList();
    double xa = D.inverseTransformX(p.x - d), xb = D.inverseTransformX(p.x + d);
    double ya = D.inverseTransformY(p.y - d), yb = D.inverseTransformY(p.y + d);
    // Sorting the corners keeps the window valid when an axis runs backwards.
    const double xmin = std::min(xa, xb), xmax = std::max(xa, xb), ymin = std::min(ya, yb), ymax = std::max(ya, yb);
    std::optional<size_t> best;
    double bestDistance = INFINITY;
    _Point2D at{};
    for (size_t i = 0; i < records->count(); ++i) {
        const double m = (records->open(i) + records->close(i)) / 2, date = records->date(i);
        // The distance is measured to the middle of open and close, so a record lacking either is
        // never reported. A NaN date fails both comparisons and is skipped as well.
        if (!std::isfinite(m) || !(date > xmin && date < xmax)) continue;
        // The low-high range only has to overlap the window, so the pointer may rest anywhere
        // along the line.
        if (!(records->high(i) > ymin && records->low(i) < ymax)) continue;
        const _Point2D q{D.transformX(date), D.transformY(m)};
        const double delta = std::hypot(q.x - p.x, q.y - p.y);
        if (delta < bestDistance) best = i, bestDistance = delta, at = q;
    }
    if (!best) return platform::PropertyList();
    const size_t i = *best;
    KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    auto number = [&](double v) {
        if (style) return style->formatNumber(v);
        char buffer[64];
        // to_chars writes no terminating zero, so the string is built from the start and the
        // returned end.
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
    };
    std::string text;
    const KRColumnLink* date = dateColumn_->selectedColumn();
    // Formatting as a date takes both a date column and the document's style settings; otherwise
    // the plain number is shown.
    if (date && date->isDateColumn() && style) {
        const Box2D& box = D.boundingBox();
        text = style->formatDate(records->date(i), box.xmin, box.xmax);
    } else {
        text = "Location = " + number(records->date(i));
    }
    const std::pair<const char*, double> lines[] = {{"\nOpen = ", records->open(i)},
                                                    {"\nClose = ", records->close(i)},
                                                    {"\nHigh = ", records->high(i)},
                                                    {"\nLow = ", records->low(i)}};
    for (const auto& [head, v] : lines)
        if (std::isfinite(v)) text += head + number(v);
    platform::PropertyList reply = platform::PropertyList::dictionary();
    reply.set("Point", platform::PropertyList::string(KRSingleAxisCommand::pointText(at)));
    reply.set("Info", platform::PropertyList::string(text));
    reply.set("Distance", platform::PropertyList::real(bestDistance));
    // Combines the command's serial number, its change count and the position in the records, for
    // example "12 - 3 - 7". The last part is not a table row.
    reply.set("Serial", platform::PropertyList::string(std::to_string(serialNumber()) + " - " +
                                                        std::to_string(changeCount()) + " - " + std::to_string(i)));
    return reply;
}

// Returns a position in the records, which tableRowClosestTo turns into a table row. For dates 10
// and 20, v = 15 gives position 0, as a tie keeps the earlier record. NaN distances never compare
// as smaller, so a NaN v gives kNotFound.
int64_t KRStockCommand::rowClosestTo(double v) const {
    const std::shared_ptr<const KRStockRecords> records = records_;
    if (!records || records->count() == 0) return kNotFound;
    int64_t best = kNotFound;
    double distance = INFINITY;
    for (size_t i = 0; i < records->count(); ++i) {
        const double e = std::fabs(records->date(i) - v);
        if (e < distance) distance = e, best = int64_t(i);
    }
    return best;
}

int64_t KRStockCommand::tableRowClosestTo(double v) const {
    const int64_t position = rowClosestTo(v);
    // The not-found case has to be handled first, since it also covers absent records. With rows
    // {0, 2, 5}, position 1 yields table row 2.
    return position == kNotFound ? kNotFound : records_->rows[size_t(position)];
}
