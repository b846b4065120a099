/*
 * Draws the border of a graph from its layout and axis switches. addTo drives the work:
 * segmentsFor picks the segment list of the style, pathFromSegments turns it into a path, and the
 * result goes to the layer above or below. The same segments can serve as the crop of the
 * background, which stays in the lower layer. Lines of additional joined axes are separate paths
 * added after the frame. Geometry and switches are fixed at construction, but addTo changes the
 * style object it is given.
 */
#include "app/Graphs/Graph/KRGraphFrame.h"

#include <utility>

#include "app/Graphs/Graph/KRLayoutLists.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Path2D/Path2D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

namespace {

// cropBackground finds the background by this exact text, so it must equal the description string
// that object carries.
const char* const kBackgroundLabel = "Background For Graphic";

double entry(const std::vector<double>& list, long index, const char* name) { return KRLayoutEntry(list, index, name); }

}  // namespace

KRGraphFrame::KRGraphFrame(KRGraphFrameGeometry geometry, std::vector<KRAxisSwitches> xAxes,
                           std::vector<KRAxisSwitches> yAxes, BreakSize breaks)
    : geometry_(std::move(geometry)), xAxes_(std::move(xAxes)), yAxes_(std::move(yAxes)), breaks_(breaks) {
    // The main axes always exist; a caller that lists none gets them without switches.
    if (xAxes_.empty()) xAxes_.emplace_back();
    if (yAxes_.empty()) yAxes_.emplace_back();
}

// The absence of a border overrides both box switches, and the box around each axis counts only
// together with the box around the graph.
KRGraphFrameStyle KRGraphFrame::styleFor(bool noBorderDrawn, bool drawBoxAroundGraph, bool drawBoxAroundEachAxis) {
    if (noBorderDrawn) return KRGraphFrameStyle::None;
    if (drawBoxAroundGraph) return drawBoxAroundEachAxis ? KRGraphFrameStyle::AxisBox : KRGraphFrameStyle::OneBox;
    return KRGraphFrameStyle::OnlyAxis;
}

double KRGraphFrame::xs(long i) const { return entry(geometry_.xStart, i, "xStart"); }
double KRGraphFrame::xw(long i) const { return entry(geometry_.xWidth, i, "xWidth"); }
double KRGraphFrame::ys(long j) const { return entry(geometry_.yStart, j, "yStart"); }
double KRGraphFrame::yh(long j) const { return entry(geometry_.yHeight, j, "yHeight"); }

const KRAxisSwitches& KRGraphFrame::xAxis(long i) const {
    // An index outside the list yields default switches instead of a read past the end. The object
    // is static because a reference to it is returned.
    static const KRAxisSwitches none;
    return i >= 0 && i <= nX() ? xAxes_[static_cast<size_t>(i)] : none;
}

const KRAxisSwitches& KRGraphFrame::yAxis(long j) const {
    static const KRAxisSwitches none;
    return j >= 0 && j <= nY() ? yAxes_[static_cast<size_t>(j)] : none;
}

bool KRGraphFrame::hasLeftLine(long j) const {
    const auto& a = yAxis(j);
    // Mirrored ticks give a labelled axis a line on both sides; otherwise onRight picks exactly
    // one. An axis without labels has none, which also keeps it from splitting the runs of the box
    // style.
    return a.drawsLabels && (!a.onRight || geometry_.mirrorYTicks);
}

bool KRGraphFrame::hasRightLine(long j) const {
    const auto& a = yAxis(j);
    return a.drawsLabels && (a.onRight || geometry_.mirrorYTicks);
}

std::vector<KRGraphFrame::Segment> KRGraphFrame::segmentsFor(KRGraphFrameStyle style) const {
    const VQRect& g = geometry_.graphRegion;
    switch (style) {
        case KRGraphFrameStyle::None:
            return noneSegments();
        case KRGraphFrameStyle::OneBox:
            return oneBoxSegments();
        case KRGraphFrameStyle::AxisBox:
            // The region limits matter only in a direction that is not stacked; in a stacked one
            // the boxes follow the axes.
            return rectangles(g.x, g.x + g.width, g.y, g.y + g.height);
        case KRGraphFrameStyle::OnlyAxis:
            return onlyAxisSegments();
    }
    return {};
}

std::vector<KRGraphFrame::Segment> KRGraphFrame::additionalXLines() const {
    std::vector<Segment> lines;
    // Axes 0 and 1 are left out because the frame itself covers the main axis and its joined
    // partner. With axes 0 to 3 this gives at most two lines, at the positions the layout lists
    // for axes 2 and 3.
    for (long i = 2; i <= nX(); ++i) {
        if (!xAxis(i).drawsLabels) continue;
        double y = entry(geometry_.yLocationsForGrid, i, "yLocationsForGrid");
        lines.push_back({xs(i), y, xe(i), y});
    }
    return lines;
}

std::vector<KRGraphFrame::Segment> KRGraphFrame::additionalYLines() const {
    std::vector<Segment> lines;
    for (long j = 2; j <= nY(); ++j) {
        if (!yAxis(j).drawsLabels) continue;
        // The lookup comes after the label test, so the position of an axis without labels is
        // never asked for.
        double x = entry(geometry_.xLocationsForGrid, j, "xLocationsForGrid");
        lines.push_back({x, ys(j), x, ye(j)});
    }
    return lines;
}

void KRGraphFrame::addTo(KRGraphFrameStyle style, const VQDrawingStyleCurve::Ptr& boxStyle, bool axesOnTop,
                         VQDrawingGroup& above, VQDrawingGroup& below) const {
    std::vector<Segment> segments = segmentsFor(style);
    // A missing style ends the call here, before the background is touched.
    if (segments.empty() || !boxStyle) return;
    if (style == KRGraphFrameStyle::None) {
        // No line at all: the background is only cut to the data area's cells.
        cropBackground(below, segments);
        return;
    }
    // Cap and join are set on the caller's style object itself, and the frame and the additional
    // lines then share it.
    boxStyle->setLineCap(2);
    boxStyle->setLineJoin(0);
    auto frame = pathFromSegments(segments);
    frame->setDescriptionString("Border");
    frame->setCurveStyle(boxStyle);
    // Separate boxes leave gaps between stacked axes, so the background is cut to the boxes. It is
    // looked up in the lower layer even when the frame goes above.
    if (style == KRGraphFrameStyle::AxisBox) cropBackground(below, segments);
    VQDrawingGroup& target = axesOnTop ? above : below;
    target.addObject(frame);

    // nX() is the last index, so this needs at least three x axes. The lines are drawn only if the
    // additional axes carry titles or labels.
    if (nX() >= 2 && xJoined() && (geometry_.xTitleOnAdditionalAxis || geometry_.xLabelsOnAdditionalAxis)) {
        auto lines = pathOfSeparateLines(additionalXLines());
        lines->setCurveStyle(boxStyle);
        target.addObject(lines);
    }
    if (nY() >= 2 && yJoined() && (geometry_.yTitleOnAdditionalAxis || geometry_.yLabelsOnAdditionalAxis)) {
        auto lines = pathOfSeparateLines(additionalYLines());
        lines->setCurveStyle(boxStyle);
        target.addObject(lines);
    }
}

VQDrawingPath::Ptr KRGraphFrame::pathFromSegments(const std::vector<Segment>& segments) {
    // One column per segment, with x1, y1, x2, y2 down its four rows. The segments keep their list
    // order, so the order in which the lists are built carries over to the path.
    MutableDoubleArray array(4, static_cast<long>(segments.size()), 1);
    for (size_t k = 0; k < segments.size(); ++k) {
        const long c = static_cast<long>(k);
        array(0, c) = segments[k].x1;
        array(1, c) = segments[k].y1;
        array(2, c) = segments[k].x2;
        array(3, c) = segments[k].y2;
    }
    return VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromObject(Path2D(array)));
}

VQDrawingPath::Ptr KRGraphFrame::pathOfSeparateLines(const std::vector<Segment>& lines) {
    // Joined axes may all have their labels off, which leaves no lines; an empty path is returned
    // rather than one built from an array without columns.
    if (lines.empty()) return VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createEmpty());
    // Loop form: per line a header column (0, 2) and its two points.
    MutableDoubleArray array(2, 3 * static_cast<long>(lines.size()), 1);
    // Line k fills columns 3k to 3k + 2, so two lines take columns 0 to 5. The header in front of
    // each keeps it from being connected to the line before.
    for (size_t k = 0; k < lines.size(); ++k) {
        const long c = 3 * static_cast<long>(k);
        array(0, c) = 0;
        array(1, c) = 2;
        array(0, c + 1) = lines[k].x1;
        array(1, c + 1) = lines[k].y1;
        array(0, c + 2) = lines[k].x2;
        array(1, c + 2) = lines[k].y2;
    }
    return VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromObject(Path2D(array)));
}

void KRGraphFrame::cropBackground(VQDrawingGroup& below, const std::vector<Segment>& segments) {
    auto background = below.objectWithDescriptionString(kBackgroundLabel);
    // A graph without a background has nothing to cut, and the layer stays as it was.
    if (!background) return;
    size_t index = below.indexOfObject(background);
    if (index == VQDrawingGroup::kNotFound) return;
    // The crop is set on a new group around the background, not on the background itself. Putting
    // that group at the same index keeps the drawing order of the layer.
    auto wrapper = VQDrawingGroup::createWithDrawingObject(background);
    wrapper->setCrop(pathFromSegments(segments));
    below.replaceObjectAtIndex(index, wrapper);
}
