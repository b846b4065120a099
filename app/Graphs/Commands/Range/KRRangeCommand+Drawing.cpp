// The bands of the range command: one rectangle per pair of visible
// intervals, clipped to the visible box, filled and outlined on the edges
// that end inside the box; the cross-shaped whole area when both directions
// are everything; and the union of the rectangles as the cropping path.
#include <algorithm>
#include <array>
#include <cmath>

#include "app/Graphs/Commands/Range/KRRangeCommand.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Path2D/Path2D.h"

namespace {

// An empty array gives null instead of an empty path, so callers test the result before styling it
// or adding it to a group.
std::shared_ptr<VQDrawingPath> nodeOf(const DoubleArray& array) {
    if (array.n() == 0) return nullptr;
    return VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromObject(Path2D(array)));
}

// Closed loops (x0, y0) → (x1, y0) → (x1, y1) → (x0, y1) → (x0, y0), each after its header (0, 5).
DoubleArray loops(const std::vector<VQRect>& rects) {
    // Each rectangle takes six columns, one header and five points, so two rectangles fill 12
    // columns. The 5 in the header equals the number of points after it; change both together.
    MutableDoubleArray a(2, static_cast<long>(rects.size()) * 6, 1);
    long j = 0;
    for (const VQRect& r : rects) {
        const double x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
        const double pts[6][2] = {{0, 5}, {x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
        for (const auto& p : pts) a(0, j) = p[0], a(1, j) = p[1], ++j;
    }
    return a;
}

// Each segment becomes one column of four numbers, x and y of its start, then of its end. Unlike
// the loops above, this layout can leave out single sides of a rectangle.
DoubleArray segments(const std::vector<std::array<double, 4>>& list) {
    MutableDoubleArray a(4, static_cast<long>(list.size()), 1);
    for (size_t i = 0; i < list.size(); ++i)
        for (long r = 0; r < 4; ++r) a(r, static_cast<long>(i)) = list[i][static_cast<size_t>(r)];
    return a;
}

// Filled with the colour, unless it is missing or fully transparent.
void addColourFill(VQDrawingGroup& group, const std::shared_ptr<VQDrawingPath>& path, const std::optional<VQColor>& colour) {
    if (!colour || colour->alpha() <= 0) return;
    // The style is set on the path passed in, so every call needs a path of its own; the callers
    // build a new one each time.
    path->setCurveStyle(VQDrawingStyleCurve::color(colour, true));
    group.addObject(path);
}

}  // namespace

// The path must not be null, since its bounding rectangle is read here. A fill that yields no
// graphic for the frame adds nothing to the group.
void KRRangeCommand::fillArea(VQDrawingGroup& group, const std::shared_ptr<VQDrawingPath>& path, const VQRect& frame,
                              bool independent) const {
    if (fillType_->fillStyle().whichTagSelected() == KRFillStyleInputController::kSolid) {
        addColourFill(group, path, fillType_->fillColor().color());
    } else if (auto graphic = fillType_->graphicForRectangle(frame, path->boundingRectangle(), true, false, independent)) {
        // One graphic over the whole frame, each area showing its own part of it.
        auto holder = VQDrawingGroup::createWithCapacity(2);
        holder->addObject(graphic);
        holder->setCrop(path);
        group.addObject(holder);
    }
}

// Null means that no row colours can be given: no interval carries a row, no column is selected,
// or the chosen variable is neither a colour scheme nor a colour ramp. The caller then leaves the
// bands unfilled but still outlines them.
std::shared_ptr<const KRColorByIndex> KRRangeCommand::rowColouring(const Lists& lists) const {
    // Only intervals from columns know their table row.
    if (lists.x.m() != 3 && lists.y.m() != 3) return nullptr;
    KRColumnLink* column = colorBasedOn_->selectedColumn();
    if (!column) return nullptr;
    // The larger of the two row limits is used, so x and y intervals share one colouring.
    const int64_t count = std::max(xRangesMaxRow_, yRangesMaxRow_);
    KRVariableLink* chosen = colorSchemeNew_->variable();
    if (auto* scheme = dynamic_cast<KRColorScheme*>(chosen)) return scheme->coloringBasedOnMaxNumber(column, count);
    if (auto* ramp = dynamic_cast<KRColorRampVariable*>(chosen)) return ramp->coloringBasedOnMaxNumber(column, count);
    return nullptr;
}

// Gives the frame that fillArea spreads a graphic over, so that a pattern runs on from band to
// band. It starts as the graph region; a direction that is everything takes its extent from the
// axis region instead, as the bands themselves do.
VQRect KRRangeCommand::plotRectangle(const Lists& lists, const VQ1DAdezDrawingInfo& info) const {
    const VQRect& g = info.graphRegion();
    const VQRect& a = info.axisRegion();
    VQRect p = g;
    if (lists.acrossAllColumns) {
        const double sx = info.startOfXTitles();
        p.y = lists.overlapX ? sx : a.y;
        p.height = lists.overlapX ? a.y + a.height - sx : a.height;
    }
    if (lists.acrossAllRows) {
        const double sy = info.startOfYTitles();
        p.x = lists.overlapY ? sy : a.x;
        p.width = lists.overlapY ? a.x + a.width - sy : a.width;
    }
    return p;
}

// Intervals are tested and clipped in axis values first, then transformed to drawing coordinates.
// Each band keeps the indices of its x and y interval, which the drawing code needs for row
// colours and for looking up the unclipped ends.
std::vector<KRRangeCommand::Band> KRRangeCommand::bands(const Lists& lists, const VQ1DAdezDrawingInfo& info) const {
    std::vector<Band> out;
    const Box2D& box = info.boundingBox();
    const VQRect& a = info.axisRegion();
    const double sx = info.startOfXTitles(), sy = info.startOfYTitles();
    // Fill and outline both use the rounded numbers, so they stay aligned, and two bands that
    // share an end still meet after rounding. A narrow band can collapse: 12.1 to 12.4 becomes 12
    // to 12.
    auto round = [this](double v) { return roundToNearestPixelBdry_ ? std::round(v) : v; };
    for (long j = 0; j < lists.y.n(); ++j) {
        const double ys = lists.y(0, j), ye = lists.y(1, j);
        // An interval that only touches the box is kept, because the comparisons are strict.
        if (ys > box.ymax || ye < box.ymin) continue;
        double y0 = info.transformY(std::max(ys, box.ymin)), y1 = info.transformY(std::min(ye, box.ymax));
        if (lists.acrossAllColumns) {
            y0 = lists.overlapX ? sx : a.y;
            y1 = a.y + a.height;
        }
        y0 = round(y0), y1 = round(y1);
        // When both directions come from columns, y interval j is paired with x interval j alone:
        // three of each give three bands, not nine. The x list must then have at least as many
        // intervals as the y list.
        const long kFirst = lists.bothColumns ? j : 0, kEnd = lists.bothColumns ? j + 1 : lists.x.n();
        for (long k = kFirst; k < kEnd; ++k) {
            const double xs = lists.x(0, k), xe = lists.x(1, k);
            if (xs > box.xmax || xe < box.xmin) continue;
            double x0 = info.transformX(std::max(xs, box.xmin)), x1 = info.transformX(std::min(xe, box.xmax));
            if (lists.acrossAllRows) {
                x0 = a.x, x1 = a.x + a.width;
                // The band is stretched to the start of the y titles on whichever side they lie.
                // With an axis region from 40 to 240, a start of 260 gives 40 to 260, and a start
                // of 10 gives 10 to 240.
                if (lists.overlapY) {
                    if (sy > x1)
                        x1 = sy;
                    else
                        x0 = sy;
                }
            }
            // The four flags tell which edges are real ends and not cuts made by clipping. They
            // use the unclipped values: in a box from 0 to 10, a y interval of 8 to 15 is drawn up
            // to 10 with its top flag false, so no line appears there. An end exactly on the box's
            // limit still counts as visible.
            out.push_back({round(x0), y0, round(x1), y1, xs >= box.xmin, xe <= box.xmax, ys >= box.ymin,
                           ye <= box.ymax, k, j});
        }
    }
    return out;
}

// Walks round a cross in twelve segments: the graph region in the middle, with arms reaching out
// to the axis region. With a graph region of 20 to 80 and an axis region of 10 to 90 both ways,
// the arms run out to 10 and 90 and the four corner squares stay outside.
std::shared_ptr<VQDrawingPath> KRRangeCommand::wholeArea(const Lists& lists, const VQ1DAdezDrawingInfo& info) const {
    const VQRect& g = info.graphRegion();
    const VQRect& a = info.axisRegion();
    double B = a.y, T = a.y + a.height, L = a.x, R = a.x + a.width;
    const double sx = info.startOfXTitles(), sy = info.startOfYTitles();
    // The start of the titles replaces the side it lies beyond. For an axis region from 10 to 90,
    // 95 moves the top and 4 moves the bottom.
    if (lists.overlapX) (sx > T ? T : B) = sx;
    if (lists.overlapY) (sy > R ? R : L) = sy;
    const double gx = g.x, gy = g.y, gr = g.x + g.width, gt = g.y + g.height;
    const std::array<double, 4> all[] = {{gx, T, gx, gt}, {gx, gt, L, gt}, {L, gt, L, gy},  {L, gy, gx, gy},
                                         {gx, gy, gx, B}, {gx, B, gr, B},  {gr, B, gr, gy}, {gr, gy, R, gy},
                                         {R, gy, R, gt},  {R, gt, gr, gt}, {gr, gt, gr, T}, {gr, T, gx, T}};
    // Where the axis region meets the graph region an arm has no length. Dropping its zero-length
    // segments leaves the outline closed, as their two ends coincide.
    std::vector<std::array<double, 4>> kept;
    for (const auto& s : all)
        if (s[0] != s[2] || s[1] != s[3]) kept.push_back(s);
    return nodeOf(segments(kept));
}

// Decides whether there is enough axis range to go on. An empty range matters only in a direction
// that has intervals to place; a direction that is everything needs none. The x axis is checked
// first, so when both lack a range the message names x.
bool KRRangeCommand::placesBands(const VQ1DAdezDrawingInfo* info) {
    if (!info) return false;
    if (!info->isEmpty()) return true;
    for (bool inX : {true, false}) {
        if ((inX ? xKind() : yKind()) == kEverything || !(inX ? info->xIsEmpty() : info->yIsEmpty())) continue;
        // A setting or column that cannot give intervals says its own reason.
        if (!computeDrawingObjectInfo(*info) && errorExplanation()) return false;
        setErrorExplanation(std::string("The ") + (inX ? "x" : "y") +
                            " axis has no range to place the intervals in: another command or the axis's own "
                            "settings must give it one");
        return false;
    }
    return true;
}

// Draws the fills and outlines of all bands. The cheap checks on range and style come first, then
// the intervals are computed and counted, and only then are paths built.
std::shared_ptr<VQDrawingGroup> KRRangeCommand::computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch&) {
    if (!placesBands(info.get())) return nullptr;
    const int32_t fillTag = fillType_->fillStyle().whichTagSelected();
    // Tags of 1 and below draw no fill.
    const bool fillWanted = fillTag > 1;
    VQDrawingStyleCurve::Ptr line = lineStyle_->lineStyleSpecified() ? lineStyle_->lineStyle() : nullptr;
    // A fully transparent line counts as no line, while a style without a colour is kept.
    if (line && line->color() && line->color()->alpha() == 0) line = nullptr;
    // Having neither fill nor line is a valid setting, so any earlier explanation is cleared and
    // null is returned without an error.
    if (!fillWanted && !line) {
        setErrorExplanation(std::nullopt);
        return nullptr;
    }
    const std::optional<Lists> lists = computeDrawingObjectInfo(*info);
    if (!lists) return nullptr;
    // Cleared before the count checks and set again only after they pass, so an empty or oversized
    // result does not leave the earlier intervals behind.
    lastRangesForDrawing_.reset();
    const long nX = lists->x.n(), nY = lists->y.n();
    if (nX == 0 || nY == 0) return nullptr;
    // Paired columns give nX bands, otherwise every x meets every y: 300 and 200 intervals make
    // 60000. The product is taken in double so that it cannot overflow an integer. Exactly
    // kMaxRectangles is still accepted.
    if ((lists->bothColumns ? nX : double(nX) * double(nY)) >= kMaxRectangles + 1) {
        setErrorExplanation(std::string(kTooManyRectangles));
        return nullptr;
    }
    lastRangesForDrawing_ = lists;
    auto group = VQDrawingGroup::createWithCapacity(2);
    const VQRect P = plotRectangle(*lists, *info);
    const bool independent = info->destinationIsResolutionIndependent();
    const std::shared_ptr<const KRColorByIndex> rows = fillTag == kSchemeFill ? rowColouring(*lists) : nullptr;
    // Band (xIndex, yIndex); negative for the whole area, which takes no row colour.
    auto fillPath = [&](const std::shared_ptr<VQDrawingPath>& path, long k, long j) {
        if (!path || !fillWanted) return;
        if (fillTag != kSchemeFill) {
            fillArea(*group, path, P, independent);
        } else if (rows && k >= 0) {
            // The third row of a list holds the table row of each interval. The y list is
            // preferred; if it has no such row, the x list must have one, or rowColouring would
            // have returned null.
            const double row = lists->y.m() == 3 ? lists->y(2, j) : lists->x(2, k);
            addColourFill(*group, path, rows->colorForIndex(static_cast<int64_t>(row)));
        }
    };
    // With both directions everything there are no interval ends to outline, so a command with
    // only a line style returns an empty group here.
    if (lists->acrossAllRows && lists->acrossAllColumns) {
        if (fillWanted) fillPath(wholeArea(*lists, *info), -1, -1);
        return group;
    }
    const bool dashed = line && line->patternIsSet();
    const Box2D& box = info->boundingBox();
    for (const Band& b : bands(*lists, *info)) {
        fillPath(nodeOf(loops({VQRect{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}})), b.xIndex, b.yIndex);
        if (!line) continue;
        // True when the interval runs past the box on both sides, which means that neither of its
        // ends is visible.
        const bool yAcross = lists->y(0, b.yIndex) < box.ymin && lists->y(1, b.yIndex) > box.ymax;
        const bool xAcross = lists->x(0, b.xIndex) < box.xmin && lists->x(1, b.xIndex) > box.xmax;
        // Each edge becomes a path of its own here, and opposite edges run in the same direction.
        // The dash pattern thus starts at the same end on both sides of the band and the dashes
        // line up.
        if (dashed && (yAcross || xAcross)) {
            const std::pair<bool, std::array<double, 4>> edges[] = {{b.left, {b.x0, b.y0, b.x0, b.y1}},
                                                                    {b.bottom, {b.x0, b.y0, b.x1, b.y0}},
                                                                    {b.right, {b.x1, b.y0, b.x1, b.y1}},
                                                                    {b.top, {b.x0, b.y1, b.x1, b.y1}}};
            for (const auto& [visible, e] : edges) {
                if (!visible) continue;
                if (auto edge = VQDrawingPath::singleLineFrom({e[0], e[1]}, {e[2], e[3]})) {
                    edge->setCurveStyle(line);
                    group->addObject(edge);
                }
            }
            continue;
        }
        // The edges follow one another round the band, down the left, along the bottom, up the
        // right and back along the top, so neighbouring visible edges meet end to start. If none
        // is visible the list is empty and nodeOf gives null.
        std::vector<std::array<double, 4>> edges;
        if (b.left) edges.push_back({b.x0, b.y1, b.x0, b.y0});
        if (b.bottom) edges.push_back({b.x0, b.y0, b.x1, b.y0});
        if (b.right) edges.push_back({b.x1, b.y0, b.x1, b.y1});
        if (b.top) edges.push_back({b.x1, b.y1, b.x0, b.y1});
        if (auto outline = nodeOf(segments(edges))) {
            outline->setCurveStyle(line->changeLineJoin(0));
            group->addObject(outline);
        }
    }
    return group;
}

// Uses the same range check, intervals and bands as the drawing, but ignores fill and line, so a
// command that draws nothing can still crop.
std::shared_ptr<VQDrawingPath> KRRangeCommand::computeCroppingPathForScale(const InfoPtr& info) {
    if (!placesBands(info.get())) return nullptr;
    const std::optional<Lists> lists = computeDrawingObjectInfo(*info);
    if (!lists) return nullptr;
    const long nX = lists->x.n(), nY = lists->y.n();
    if (nX == 0 || nY == 0) return nullptr;
    // The same limit as in the drawing, but no explanation is set here.
    if (lists->bothColumns ? nX > kMaxRectangles : double(nX) * double(nY) >= kMaxRectangles + 1) return nullptr;
    if (lists->acrossAllRows && lists->acrossAllColumns) return wholeArea(*lists, *info);
    std::vector<VQRect> rects;
    // Bands without width, for instance after rounding, are left out. If none remain the result is
    // null.
    for (const Band& b : bands(*lists, *info))
        if (b.x0 != b.x1) rects.push_back(VQRect{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
    return nodeOf(loops(rects));
}

// ---- the icon ----

std::shared_ptr<VQDrawingGroup> KRRangeCommand::updateIcon() {
    // The icon is reused until the flag says that something it shows has changed.
    if (icon_ && !iconChangedFlag_) return icon_;
    VQDrawingStyleCurve::Ptr line = lineStyle_->lineStyleSpecified() ? lineStyle_->lineStyle() : nullptr;
    if (line && line->color() && line->color()->alpha() == 0) line = nullptr;
    // Two bands for the kinds that give many, one otherwise (the whole side without an outline to show).
    auto spans = [&](int32_t kind) -> std::vector<std::pair<double, double>> {
        // Spans are in units of the 32 by 32 frame. The margin of 2 keeps an outline inside it.
        if (kind == kStartStride || kind == kColumns || kind == kCalendar) return {{2, 12}, {20, 30}};
        if (kind == kEverything || !line) return {{0, 32}};
        return {{2, 30}};
    };
    const int32_t xk = xKind(), yk = yKind();
    std::vector<VQRect> cells;
    // Every y span is crossed with every x span, so two kinds with two spans each give four cells,
    // listed row by row.
    for (const auto& [y0, y1] : spans(yk))
        for (const auto& [x0, x1] : spans(xk)) cells.push_back(VQRect{x0, y0, x1 - x0, y1 - y0});
    icon_ = VQDrawingGroup::create();
    if (std::shared_ptr<VQDrawingBasic> background = iconBackground()) icon_->addObject(background);
    const VQRect frame{0, 0, 32, 32};
    const int32_t fillTag = fillType_->fillStyle().whichTagSelected();
    if (fillTag == kSchemeFill) {
        std::vector<VQColor> colours;
        // Transparent colours are dropped first, so each cell gets a visible one. The rest repeat
        // when they run short: four cells and three colours use colours 0, 1, 2 and 0. The loop's
        // test for an empty list also prevents a division by zero in the modulo.
        for (const VQColor& c : schemeColours(static_cast<int64_t>(cells.size())))
            if (c.alpha() > 0) colours.push_back(c);
        for (size_t i = 0; i < cells.size() && !colours.empty(); ++i)
            addColourFill(*icon_, nodeOf(loops({cells[i]})), colours[i % colours.size()]);
    } else if (fillTag > 1) {
        // All cells go into one path, so a graphic fill spreads over the whole icon and is cropped
        // to the cells.
        if (auto area = nodeOf(loops(cells))) fillArea(*icon_, area, frame, true);
    }
    if (line && !(xk == kEverything && yk == kEverything)) {
        std::vector<std::array<double, 4>> edges;
        for (const VQRect& c : cells) {
            const double x0 = c.x, y0 = c.y, x1 = c.x + c.width, y1 = c.y + c.height;
            // A direction that is everything has no ends, so its pair of edges is left out.
            if (xk != kEverything) edges.push_back({x0, y0, x0, y1}), edges.push_back({x1, y0, x1, y1});
            if (yk != kEverything) edges.push_back({x0, y0, x1, y0}), edges.push_back({x0, y1, x1, y1});
        }
        // As in the drawing, dashed edges are separate paths so that their patterns line up.
        if (line->patternIsSet() && (xk == kEverything || yk == kEverything)) {
            for (const auto& e : edges)
                if (auto edge = VQDrawingPath::singleLineFrom({e[0], e[1]}, {e[2], e[3]})) {
                    edge->setCurveStyle(line);
                    icon_->addObject(edge);
                }
        } else if (auto outline = nodeOf(segments(edges))) {
            outline->setCurveStyle(line->changeLineJoin(0));
            icon_->addObject(outline);
        }
    }
    icon_->setGroupFrame(frame);
    iconChangedFlag_ = false;
    return icon_;
}

// Without a colour scheme or ramp the list is empty, and the icon's cells stay unfilled.
std::vector<VQColor> KRRangeCommand::schemeColours(int64_t count) const {
    KRVariableLink* chosen = colorSchemeNew_->variable();
    if (auto* scheme = dynamic_cast<KRColorScheme*>(chosen)) return scheme->representativeColors(count);
    if (auto* ramp = dynamic_cast<KRColorRampVariable*>(chosen)) return ramp->representativeColors(count);
    return {};
}
