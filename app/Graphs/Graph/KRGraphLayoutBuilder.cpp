/*
 * Lays out one drawing pass step by step: margins from the room that labels, ticks and titles
 * need, the plotting region and axis lines, the extent of each axis, an optional aspect-ratio
 * adjustment, the ticks, and one drawing information per pair of axes. Each step reads what
 * earlier ones left in the members and in the shared layout record, so they must run in that order
 * after a successful start(). The region and the axes are tracked twice, snapped to device pixels
 * and raw; the raw values tell whether neighbouring axes really touch. When a step returns false,
 * the later ones have no usable geometry.
 */
#include "app/Graphs/Graph/KRGraphLayoutBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Graphs/Commands/KRLayoutAxis.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRMainAxisLayout.h"

namespace {
double roundAway(double v) { return std::round(v); }  // halves away from zero

VQBoundingRange boundingOf(const VQContainerRange::Ptr& r) {
    return r && !r->isEmpty() ? VQBoundingRangeCreate(r->minV(), r->maxV()) : VQBoundingRangeCreateInvalid();
}

// How an x axis turns its labels: the main axis by its settings, a split
// axis by its own. No turn when the user set the labels' room exactly.
struct XLabelTurn {
    double rotation = 0;
    std::string prefix, suffix;
};

// A controller of neither type also yields the default, whose rotation of 0 makes the depth
// estimate return 0.
XLabelTurn turnOfXLabels(DataDrawingCommand* controller) {
    if (auto* main = dynamic_cast<KRAxisSettings*>(controller))
        return main->xLabelRoomIsExact() ? XLabelTurn{}
                                         : XLabelTurn{main->xLabelRotation(), main->xPrefixString(), main->xSuffixString()};
    if (auto* split = dynamic_cast<KRSingleAxisCommand*>(controller))
        return split->xLabelRoomIsExact()
                   ? XLabelTurn{}
                   : XLabelTurn{split->xLabelRotation(), split->xPrefixString(), split->xSuffixString()};
    return {};
}
}  // namespace

// With 2 pixels per point, 10.3 becomes 21 / 2 = 10.5. Resolution-independent destinations have no
// pixel grid and keep the value.
double KRPixelSnapper::snap(double v) const { return independent ? v : roundAway(v * s) / s; }
// Lands on the middle of a pixel instead of on its border, so a line one pixel wide fills one
// pixel row. With 1 pixel per point, 10.3 becomes 11 - 0.5 = 10.5.
double KRPixelSnapper::halfSnap(double v) const { return independent ? v : (roundAway(v * s + 0.5) - 0.5) / s; }

KRGraphLayoutBuilder::KRGraphLayoutBuilder(DataDocumentDrawingGraph& graph, KRGraphLayout& layout, double width,
                                           double height)
    : graph_(graph), L_(layout), W_(width), H_(height) {
    // Both values are copied here, so the layout's scale, resolution factor and destination must
    // be set before the builder is made.
    px_.s = layout.pixelScale();
    px_.independent = layout.destinationIsResolutionIndependent;
}

double KRGraphLayoutBuilder::numberFontSize() const { return style_ ? style_->numberFontSize() : 12; }

// Fails when the main axis, the style settings, an axis or all ranges of a direction are missing;
// later steps use these pointers without testing them. The axis lists are appended to and not
// cleared, so this runs once per builder.
bool KRGraphLayoutBuilder::start() {
    main_ = graph_.mainAxisCommand();
    style_ = graph_.styleSettingsCommandForGraph();
    if (!main_ || !style_) return false;
    canvas_ = graph_.canvasSettingsCommandForGraph();
    // These count the additional axes only: the loops run up to and including nX_ and nY_, with
    // index 0 for the main axis.
    nX_ = graph_.numberOfXAxisControllers();
    nY_ = graph_.numberOfYAxisControllers();
    for (int64_t i = 0; i <= nX_; ++i) {
        KRLayoutAxis* a = graph_.layoutXAxis(i);
        if (!a) return false;
        xAxes_.push_back(a);
    }
    for (int64_t j = 0; j <= nY_; ++j) {
        KRLayoutAxis* a = graph_.layoutYAxis(j);
        if (!a) return false;
        yAxes_.push_back(a);
    }
    L_.stackX = graph_.xAxisStacked();
    L_.joinX = !L_.stackX;
    L_.stackY = graph_.yAxisStacked();
    L_.joinY = !L_.stackY;
    L_.xRanges = graph_.xRanges();
    L_.yRanges = graph_.yRanges();
    return !L_.xRanges.empty() && !L_.yRanges.empty();
}

// ---- margins ----

void KRGraphLayoutBuilder::measure() {
    // Read first, because the depth estimate below and the later tick computation both need to
    // know which axes use two-line labels.
    xTwoLines_ = graph_.xLabelMultipleLines();
    yTwoLines_ = graph_.yLabelMultipleLines();
    m_.leftTN = graph_.tickAndNumberSpaceOnLeft();
    m_.leftTitle = graph_.titleSpaceOnLeft();
    // Split x axes side by side carry their labels below the plot too.
    double turned = depthOfTurnedXLabels(0, false);
    // Joined x axes carry their labels above the plot; placeXAxesUp() makes room for those.
    if (L_.stackX)
        for (int64_t i = 1; i <= nX_; ++i) turned = std::max(turned, depthOfTurnedXLabels(i, false));
    // The deepest labels decide, not the sum: flat labels needing 18 points and turned ones
    // needing 30 give 30. The raw value is kept beside the snapped one for the unsnapped geometry.
    m_.belowTNRaw = std::max(graph_.tickAndNumberSpaceBelow(xTwoLines_), turned);
    m_.aboveTN = graph_.tickAndNumberSpaceAbove();
    m_.belowTitleRaw = graph_.titleSpaceBelow();
    m_.plotTitle = graph_.titleSpace();
    m_.belowTN = px_.snap(m_.belowTNRaw);
    m_.belowTitle = px_.snap(m_.belowTitleRaw);

    f_.mainYLabels = yAxis(0).shouldDrawLabels();
    for (int64_t i = 1; i <= nX_; ++i) {
        f_.xTitles = f_.xTitles || xAxis(i).hasTitle();
        f_.xLabels = f_.xLabels || xAxis(i).shouldDrawLabels();
    }
    for (int64_t j = 1; j <= nY_; ++j) {
        f_.yTitles = f_.yTitles || yAxis(j).hasTitle();
        f_.yLabels = f_.yLabels || yAxis(j).shouldDrawLabels();
        f_.yLabelsOnRight = f_.yLabelsOnRight || (yAxis(j).shouldDrawLabels() && yAxis(j).yAxisOnRightForStacked(true));
    }
    const bool mirror = style_->mirrorTickMarks();
    // Ticks are mirrored only in a stacked direction. In a joined one the opposite side holds the
    // lines of the additional axes.
    L_.mirrorYTicks = L_.stackY && mirror;
    L_.mirrorXTicks = L_.stackX && mirror;
}

double KRGraphLayoutBuilder::depthOfTurnedXLabels(int64_t i, bool above) const {
    if (!style_ || static_cast<size_t>(i) >= L_.xRanges.size()) return 0;
    // Once labels have been laid out for real, their recorded depth replaces the estimate for
    // good; an axis without a record counts as 0.
    if (turned_.measured) return static_cast<size_t>(i) < turned_.depth.size() ? turned_.depth[static_cast<size_t>(i)] : 0;
    const XLabelTurn turn = turnOfXLabels(graph_.xAxisController(i));
    if (turn.rotation == 0) return 0;
    KRLayoutAxis& x = xAxis(i);
    if (!x.shouldDrawLabels()) return 0;
    // The labels the axis would carry across the whole width (its share of
    // it beside other x axes): the plot's own width is not known before the
    // room around it is.
    double width = W_;
    if (L_.stackX && nX_ > 0) {
        // The main axis counts as 1. With a width of 500 and two more axes of relative length 0.5
        // and 1 the total is 2.5, so the estimates use 200, 100 and 200 points. Gaps between the
        // axes are ignored here.
        double total = 1;
        for (int64_t k = 1; k <= nX_; ++k) total += xAxis(k).relativeToMain();
        width *= (i == 0 ? 1 : x.relativeToMain()) / total;
    }
    const VQBoundingRange range = boundingOf(L_.xRanges[static_cast<size_t>(i)]);
    const bool twoLines = static_cast<size_t>(i) < xTwoLines_.size() && xTwoLines_[static_cast<size_t>(i)];
    const VQAxis::Ptr ticks = x.computeTicksForRange(range, twoLines, width);
    if (!ticks) return 0;
    return style_->depthOfTurnedXLabels(*ticks, x.axisLinear(), range, turn.rotation, turn.prefix, turn.suffix,
                                        x.shouldDrawTickMarks(), above);
}

// Needs the flags and mirror switches set by measure(). Left and bottom always get the pad, as the
// main axes stand there; top and right get it only where mirrored ticks or labelled additional
// axes can appear. A zero pad leaves the layout's values alone.
void KRGraphLayoutBuilder::padBox() {
    const double pad = style_->drawBoxPadding();
    if (pad == 0) return;
    L_.spaceToPadLeft = L_.spaceToPadBelow = pad;
    L_.spaceToPadAbove = L_.mirrorXTicks || (L_.joinX && f_.xLabels) ? pad : 0;
    L_.spaceToPadRight = L_.mirrorYTicks || (L_.joinY && f_.yLabels) || (L_.stackY && f_.yLabelsOnRight) ? pad : 0;
}

void KRGraphLayoutBuilder::placeRegion() {
    const std::pair<double, double> size{W_, H_};
    // The cast is unchecked, so entry 0 must be the main axis's layout object.
    auto& mainX = static_cast<KRMainAxisLayout&>(xAxis(0));
    // Each margin is built from the room its text needs, enlarged by the shortfall in turned_ that
    // an earlier measuring pass found, and only then offered to the canvas settings, which have
    // the last word on it.
    const double nfs = numberFontSize();
    // Below.
    m_.b = std::max(m_.belowTitle + m_.belowTN + mainX.paddingSpaceBelow(), mainX.minimumSpaceBelow()) +
           px_.snap(turned_.below);
    m_.bRaw = std::max(m_.belowTitleRaw + m_.belowTNRaw + mainX.paddingSpaceBelow(), mainX.minimumSpaceBelow()) +
              turned_.below;
    if (canvas_) {
        m_.b = canvas_->modifySpaceBelow(m_.b, size);
        m_.bRaw = canvas_->modifySpaceBelow(m_.bRaw, size);
    }
    // Left.
    m_.l = std::max(m_.leftTitle + m_.leftTN, mainX.minimumSpaceOnLeft()) + turned_.left;
    if (canvas_) m_.l = canvas_->modifySpaceOnLeft(m_.l, size);
    // Right.
    m_.k = 1.3 * nfs + turned_.right;
    // What the commands keep right of the plot leaves it a quarter of the
    // width at least: a legend with long texts narrows to the rest, it does
    // not squeeze the plot away.
    m_.extra = std::min(graph_.spaceToTheRight(), std::max(0.0, 0.75 * W_ - m_.l - m_.k));
    // With a width of 400, a left margin of 50 and k at 20, extra is at most 300 - 70 = 230, which
    // leaves 100 points for the plot before the canvas settings act.
    m_.r = canvas_ ? canvas_->modifySpaceOnRight(m_.k + m_.extra, size) : m_.k + m_.extra;
    // Above.
    const double t =
        L_.mirrorXTicks && (f_.xLabels || xAxis(0).shouldDrawLabels()) ? 1.1 * style_->tickMarkSpaceY() : 0;
    double a = std::max({m_.plotTitle + t, t, roundAway(0.8 * nfs)});
    if (f_.yLabels) a = std::max(a, 0.5 * style_->titleFontSize());
    // The condition holds when the main y axis draws labels, or when the y axes are stacked and an
    // additional one does.
    if (!((L_.joinY || !f_.yLabels) && !f_.mainYLabels)) a = std::max(a, 0.5 * nfs);
    a += turned_.above;
    m_.a = canvas_ ? canvas_->modifySpaceAbove(a, size) : a;

    region_ = VQRect{m_.l, m_.b, W_ - (m_.l + m_.r), H_ - (m_.b + m_.a)};
    // The raw region differs only in its bottom margin at this point; the other three margins are
    // never snapped on their own.
    regionRaw_ = VQRect{m_.l, m_.bRaw, W_ - (m_.l + m_.r), H_ - (m_.bRaw + m_.a)};
    // The pixel width of the box line decides whole or half pixels.
    const double lw = style_->boxLineWidth();
    // A line thinner than a pixel counts as one pixel: at 2 pixels per point a width of 0.25
    // becomes 0.5 points, or 1 pixel, while a width of 1 is 2 pixels. This must be known before
    // the first paritySnap() below.
    const double u = px_.s * lw < 1 ? 1 / px_.s : lw;
    px_.lineWidthPixels = static_cast<int64_t>(roundAway(u * px_.s));
    if (!px_.independent) {
        // The edges are snapped and the size derived from them, so that the right and top edges
        // land on the pixel grid as well as the left and bottom ones.
        const double left = px_.paritySnap(region_.x), right = px_.paritySnap(region_.x + region_.width);
        const double bottom = px_.paritySnap(region_.y), top = px_.paritySnap(region_.y + region_.height);
        region_ = VQRect{left, bottom, right - left, top - bottom};
    }
    // A margin of exactly zero means the plot starts at the page edge, so an offset of half a
    // pixel from the snapping is taken back.
    if (m_.l == 0) region_.x = 0;
    if (m_.bRaw == 0) region_.y = 0;
}

void KRGraphLayoutBuilder::placeYAxesAcross() {
    const std::pair<double, double> size{W_, H_};
    const size_t n = static_cast<size_t>(nY_ + 1);
    // All y axes start out with their line at the left edge of the region; only those drawn on the
    // right are moved below.
    L_.xLocationsForGrid.assign(n, region_.x);
    xLocRaw_.assign(n, m_.l);
    L_.xSideOnRight.assign(n, 0);
    if (L_.joinY) {
        double sum = 0;
        // Joined y axes stand side by side to the right of the plot, so the room each one needs
        // adds up.
        for (int64_t j = 0; j <= nY_; ++j)
            sum += graph_.tickAndNumberSpaceOnRight(j) + graph_.tickSpaceOnLeftSideOfRightAxis(j) +
                   graph_.titleSpaceOnRight(j);
        // Room kept by commands is not shared with the axes: with k 16, extra 100, r 116 and a sum
        // of 40 the margin is 116 + 40 = 156. Without extra room the axes may use the plain
        // margin, so r 16 and a sum of 40 give 40.
        const double d = m_.extra != 0 ? (m_.k + m_.extra) + std::max(sum, m_.r - m_.extra - m_.k) : std::max(m_.r, sum);
        m_.r = canvas_ ? canvas_->modifySpaceOnRight(d, size) : d;
        double x = W_ - m_.r;
        // Walks outward from the plot: the ticks left of the line, the line itself, then its
        // numbers and title, after which the next axis begins.
        for (int64_t j = 1; j <= nY_; ++j) {
            x += graph_.tickSpaceOnLeftSideOfRightAxis(j);
            L_.xLocationsForGrid[static_cast<size_t>(j)] = px_.paritySnap(x);
            xLocRaw_[static_cast<size_t>(j)] = x;
            L_.xSideOnRight[static_cast<size_t>(j)] = 1;
            x += graph_.tickAndNumberSpaceOnRight(j) + graph_.titleSpaceOnRight(j);
        }
        // The plot ends at the first additional axis line. Entry 1 is read directly, so a joined
        // direction relies on having an additional axis.
        region_.width = L_.xLocationsForGrid[1] - region_.x;
        regionRaw_.width = xLocRaw_[1] - regionRaw_.x;
        m_.rightPart = sum;
        L_.maximumTickNumberSpaceOnRight = 0;
        return;
    }
    // Stacked axes stand above one another and share one column for numbers and one for titles, so
    // the widest of each counts: needs of 20 and 30 take 30.
    double c1 = 0, c2 = 0;
    for (int64_t j = 0; j <= nY_; ++j) {
        c1 = std::max(c1, graph_.tickAndNumberSpaceOnRight(j));
        c2 = std::max(c2, graph_.titleSpaceOnRight(j));
    }
    m_.r = canvas_ ? canvas_->modifySpaceOnRight(m_.r + c1 + c2, size) : m_.r + c1 + c2;
    const double xr = W_ - m_.r;  // not snapped, also for bitmaps
    for (int64_t j = 1; j <= nY_; ++j) {
        if (!yAxis(j).yAxisOnRightForStacked(true)) continue;
        L_.xLocationsForGrid[static_cast<size_t>(j)] = xLocRaw_[static_cast<size_t>(j)] = xr;
        L_.xSideOnRight[static_cast<size_t>(j)] = 1;
    }
    region_.width = xr - region_.x;
    regionRaw_.width = xr - regionRaw_.x;
    // Kept so that buildDrawingInfos() can find where the area beyond the axis texts begins.
    m_.rightPart = c1 + c2;
    L_.maximumTickNumberSpaceOnRight = c1;
}

void KRGraphLayoutBuilder::placeXAxesUp() {
    const std::pair<double, double> size{W_, H_};
    const size_t n = static_cast<size_t>(nX_ + 1);
    L_.yLocationsForGrid.assign(n, region_.y);
    yLocRaw_.assign(n, m_.bRaw);
    L_.ySideOnTop.assign(n, 0);
    tnAbove_.assign(n, 0);
    if (L_.joinX) {
        std::vector<double> ts(n, 0);
        double sumA = 0;
        for (int64_t i = 1; i <= nX_; ++i) {
            // This is where turned labels of joined axes get their room; measure() counted only
            // those below the plot.
            double tn = px_.snap(std::max(graph_.tickAndNumberSpaceAboveAxis(i), depthOfTurnedXLabels(i, true)));
            const double title = px_.snap(graph_.titleSpaceAbove(i));
            // A title on an axis without numbers still gets a gap from its line, 4.8 points at a
            // font size of 12.
            if (tn == 0 && title != 0) tn = 0.4 * numberFontSize();
            tnAbove_[static_cast<size_t>(i)] = tn;
            ts[static_cast<size_t>(i)] = title;
            sumA += title + tn;
        }
        // The additional axes' texts come on top of the margin that placeRegion() already set.
        const double a = m_.a + std::max(m_.aboveTN, sumA);
        m_.a = canvas_ ? canvas_->modifySpaceAbove(a, size) : a;
        double y = H_ - m_.a;
        const bool anyText = f_.xTitles || f_.xLabels;
        for (int64_t i = 1; i <= nX_; ++i) {
            const auto k = static_cast<size_t>(i);
            // With any text the lines are spread upward, each by its own numbers and title.
            // Without text y does not advance, so all additional lines fall on the same place.
            L_.yLocationsForGrid[k] = anyText ? px_.halfSnap(y) : px_.paritySnap(y);
            yLocRaw_[k] = y;
            L_.ySideOnTop[k] = 1;
            if (anyText) y += ts[k] + tnAbove_[k];
        }
        region_.height = L_.yLocationsForGrid[1] - region_.y;
        regionRaw_.height = yLocRaw_[1] - regionRaw_.y;
        L_.tickMarkAndNumberSpaceAbove = tnAbove_[static_cast<size_t>(nX_)];
        return;
    }
    const double a2 = canvas_ ? canvas_->modifySpaceAbove(m_.aboveTN + m_.a, size) : m_.aboveTN + m_.a;
    // The region already excludes the old margin, so only the difference is taken off: a margin
    // growing from 10 to 25 lowers the top by 15. The top is then snapped again.
    if (a2 != m_.a) {
        region_.height -= a2 - m_.a;
        regionRaw_.height -= a2 - m_.a;
        if (!px_.independent) {
            const double bottom = px_.paritySnap(region_.y), top = px_.paritySnap(region_.y + region_.height);
            region_ = VQRect{region_.x, bottom, region_.width, top - bottom};
        }
    }
    // Snapping may have moved the bottom of the region since the first assignment, and the axis
    // lines must lie on it.
    L_.yLocationsForGrid.assign(n, region_.y);
    L_.tickMarkAndNumberSpaceAbove = 0;
}

// The order is fixed: padBox() needs the flags from measure(), and the two placing steps for
// additional axes shrink the region that placeRegion() made. The region is therefore stored in the
// record only after them. Less than 3 points in either direction counts as no plot.
bool KRGraphLayoutBuilder::placeMargins() {
    measure();
    padBox();
    placeRegion();
    placeYAxesAcross();
    placeXAxesUp();
    L_.drawRect = VQRect{0, 0, W_, H_};
    L_.graphRegion = region_;
    L_.tickMarkAndNumberSpaceLeft = m_.leftTN;
    L_.tickMarkAndNumberSpaceBelow = m_.belowTN;
    L_.xTitleOnAdditionalAxis = f_.xTitles;
    L_.xLabelsOnAdditionalAxis = f_.xLabels;
    L_.yTitleOnAdditionalAxis = f_.yTitles;
    L_.yLabelsOnAdditionalAxis = f_.yLabels;
    return region_.width >= 3.0 && region_.height >= 3.0;
}

// ---- axis extents ----

namespace {
// References to the vectors of one direction, so that the helpers below fill the layout record and
// the raw members in place.
struct Extents {
    std::vector<double>& start;
    std::vector<double>& length;
    std::vector<double>& startRaw;
    std::vector<double>& lengthRaw;
};
}  // namespace

// Stacked axes of one direction sit one after the other, each with its share
// of the room; touching axes stay touching after snapping and the last one
// ends at the padding.
static bool stackAxes(const std::vector<KRLayoutAxis*>& axes, Extents e, double regionStart, double regionLength,
                      double rawStart, double rawLength, double padStart, double padEnd, const KRPixelSnapper& px,
                      bool rawUnderTwoIsZero, double& room) {
    const size_t n = axes.size();
    room = regionLength - padStart - padEnd;
    double roomRaw = rawLength - padStart - padEnd;
    // The gaps come off before the rest is shared out, the main axis counting as 1. A length of
    // 310 with one gap of 10 and an axis of relative length 0.5 leaves 300 / 1.5: the main axis
    // gets 200, the other starts at 210 and gets 100.
    double total = 1;
    for (size_t i = 1; i < n; ++i) {
        room -= axes[i]->spaceBeforeAxis();
        roomRaw -= axes[i]->spaceBeforeAxis();
        total += axes[i]->relativeToMain();
    }
    // Returns before the vectors are touched, so they keep their former content on failure.
    if (room <= 0) return false;
    e.start.assign(n, 0);
    e.length.assign(n, 0);
    e.startRaw.assign(n, 0);
    e.lengthRaw.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const double share = i == 0 ? 1 : axes[i]->relativeToMain();
        const double before = i == 0 ? padStart : axes[i]->spaceBeforeAxis();
        e.start[i] = i == 0 ? padStart : e.start[i - 1] + e.length[i - 1] + before;
        e.startRaw[i] = i == 0 ? padStart : e.startRaw[i - 1] + e.lengthRaw[i - 1] + before;
        e.length[i] = share * room / total;
        e.lengthRaw[i] = share * roomRaw / total;
    }
    // Up to here starts are relative to the region. The offset is added before snapping, because
    // the pixel grid belongs to the page and not to the region.
    for (size_t i = 0; i < n; ++i) {
        e.start[i] = px.snap(e.start[i] + regionStart);
        e.startRaw[i] += rawStart;
        e.length[i] = px.snap(e.length[i]);
        // An axis left with less than 2 points collapses to nothing; its raw length follows only
        // if the caller asks for it, as the y direction does.
        if (e.length[i] < 2.0) e.length[i] = 0;
        if (rawUnderTwoIsZero && e.lengthRaw[i] < 2.0) e.lengthRaw[i] = 0;
    }
    if (!px.independent) {
        for (size_t i = 0; i + 1 < n; ++i) {
            // Start and length are rounded separately, which can open a gap of a pixel. At 1 pixel
            // per point a start of 0.4 and a length of 100.4 give 0 and 100, while the next axis
            // starts at 100.8, snapped to 101; the length is therefore set to 101. Axes with a
            // real gap between them are skipped.
            if (std::fabs(e.startRaw[i] + e.lengthRaw[i] - e.startRaw[i + 1]) > 0.01) continue;
            e.length[i] = e.start[i + 1] - e.start[i];
            e.lengthRaw[i] = e.startRaw[i + 1] - e.startRaw[i];
        }
    }
    // The last axis takes whatever remains, so rounding errors never push it past the padding.
    // This also overrides a length collapsed to 0 above.
    e.length[n - 1] = regionStart + regionLength - e.start[n - 1] - padEnd;
    e.lengthRaw[n - 1] = rawStart + rawLength - e.startRaw[n - 1] - padEnd;
    return true;
}

// Joined axes share one plotting area; the longest relative length fills it.
static void joinAxes(const std::vector<KRLayoutAxis*>& axes, Extents e, double start, double startRaw, double room,
                     double roomRaw) {
    const size_t n = axes.size();
    // Starts at 1 for the main axis. In a room of 300, a relative length of 1.5 gives that axis
    // all 300 and the main axis 200; all of them begin at the same point.
    double m = 1;
    for (size_t i = 1; i < n; ++i) m = std::max(m, axes[i]->relativeToMain());
    e.start.assign(n, start);
    e.startRaw.assign(n, startRaw);
    e.length.assign(n, 0);
    e.lengthRaw.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const double share = i == 0 ? 1 : axes[i]->relativeToMain();
        e.length[i] = share * room / m;
        e.lengthRaw[i] = share * roomRaw / m;
    }
}

bool KRGraphLayoutBuilder::extentsX() {
    // The entries refer to the record and the raw members, so the helpers' results need no copying
    // back.
    Extents e{L_.xStart, L_.xWidth, xStartRaw_, xWidthRaw_};
    const double padL = L_.spaceToPadLeft, padR = L_.spaceToPadRight;
    if (L_.stackX)
        return stackAxes(xAxes_, e, region_.x, region_.width, regionRaw_.x, regionRaw_.width, padL, padR, px_, false,
                         roomX_);
    roomX_ = region_.width - padL - padR;
    joinAxes(xAxes_, e, region_.x + padL, regionRaw_.x + padL, roomX_, regionRaw_.width - padL - padR);
    return true;
}

bool KRGraphLayoutBuilder::extentsY() {
    Extents e{L_.yStart, L_.yHeight, yStartRaw_, yHeightRaw_};
    const double padB = L_.spaceToPadBelow, padA = L_.spaceToPadAbove;
    if (L_.stackY)
        return stackAxes(yAxes_, e, region_.y, region_.height, regionRaw_.y, regionRaw_.height, padB, padA, px_, true,
                         roomY_);
    roomY_ = region_.height - padB - padA;
    // The vectors are not filled in this case, and placeAxes() passes the failure on.
    if (roomY_ <= 0) return false;
    joinAxes(yAxes_, e, region_.y + padB, regionRaw_.y + padB, roomY_, regionRaw_.height - padB - padA);
    return true;
}

bool KRGraphLayoutBuilder::placeAxes() {
    if (!extentsX() || !extentsY()) return false;
    const size_t top = static_cast<size_t>(nY_);
    // Joined axes share one area, whose top counts even if the main axis is shorter; stacked axes
    // end with the last one.
    yTop_ = L_.joinY ? L_.yStart[0] + roomY_ : L_.yStart[top] + L_.yHeight[top];
    return true;
}

// ---- aspect ratio ----

void KRGraphLayoutBuilder::adjustAspect() {
    // A missing range is handed over as an empty span, so the main axis command sees one entry per
    // axis.
    auto spans = [](const std::vector<VQContainerRange::Ptr>& ranges) {
        std::vector<KRAxisSettings::Span> result;
        for (const auto& r : ranges)
            result.push_back({r ? r->minV() : 0, r ? r->maxV() : 0, !r || r->isEmpty()});
        return result;
    };
    std::vector<KRAxisSettings::Span> xs = spans(L_.xRanges), ys = spans(L_.yRanges);
    double width = L_.xWidth[0], height = L_.yHeight[0];
    if (main_->tweakWidthAndHeightBasedOnRanges(xs, width, ys, height)) {
        // The main axis keeps its aspect ratio: axis 0 and the region shrink.
        const double dw = L_.xWidth[0] - width, dh = L_.yHeight[0] - height;
        // The raw lengths shrink by the same amounts as the snapped ones, and the region is stored
        // in the record again because placeMargins() stored a copy of the larger one.
        L_.xWidth[0] = width;
        xWidthRaw_[0] -= dw;
        L_.yHeight[0] = height;
        yHeightRaw_[0] -= dh;
        region_.width -= dw;
        region_.height -= dh;
        L_.graphRegion = region_;
        const size_t top = static_cast<size_t>(nY_);
        yTop_ = L_.yStart[top] + L_.yHeight[top];
    }
    // Runs after the size change because it works with the final width and height. Only the main
    // axes' ranges are written back, and a range that cannot be created becomes an empty one.
    if (main_->tweakRangesForXRanges(xs, L_.xWidth[0], ys, L_.yHeight[0])) {
        L_.xRanges[0] = xs[0].empty ? VQContainerRange::createEmpty() : VQContainerRange::createWithMinMax(xs[0].min, xs[0].max);
        L_.yRanges[0] = ys[0].empty ? VQContainerRange::createEmpty() : VQContainerRange::createWithMinMax(ys[0].min, ys[0].max);
        if (!L_.xRanges[0]) L_.xRanges[0] = VQContainerRange::createEmpty();
        if (!L_.yRanges[0]) L_.yRanges[0] = VQContainerRange::createEmpty();
    }
    L_.yPositionOfTitle = yTop_;
}

// ---- ticks ----

void KRGraphLayoutBuilder::computeTicks() {
    // Cleared first, so computing again replaces the ticks. The ranges and lengths must be final
    // by now, and the two-line lists need an entry per axis, as they are read unchecked.
    L_.xTickMarks.clear();
    L_.yTickMarks.clear();
    for (int64_t i = 0; i <= nX_; ++i) {
        const auto k = static_cast<size_t>(i);
        L_.xTickMarks.push_back(xAxis(i).computeTicksForRange(boundingOf(L_.xRanges[k]), xTwoLines_[k], L_.xWidth[k]));
    }
    for (int64_t j = 0; j <= nY_; ++j) {
        const auto k = static_cast<size_t>(j);
        L_.yTickMarks.push_back(yAxis(j).computeTicksForRange(boundingOf(L_.yRanges[k]), yTwoLines_[k], L_.yHeight[k]));
    }
}

// ---- drawing informations ----

double KRGraphLayoutBuilder::yTitleStart(int64_t j) const {
    // Titles begin beyond the numbers. Stacked axes of one side use the common column width, which
    // lines their titles up; joined axes each use their own width.
    const double line = L_.xLocationsForGrid[static_cast<size_t>(j)];
    double x;
    if (j == 0)
        x = line - L_.tickMarkAndNumberSpaceLeft;
    else if (L_.stackY)
        x = yAxis(j).yAxisOnRightForStacked(true) ? line + L_.maximumTickNumberSpaceOnRight
                                                  : line - L_.tickMarkAndNumberSpaceLeft;
    else
        x = line + graph_.tickAndNumberSpaceOnRight(j);
    return px_.paritySnap(x);
}

double KRGraphLayoutBuilder::xTitleStart(int64_t i) const {
    const double line = L_.yLocationsForGrid[static_cast<size_t>(i)];
    // Below the line the title goes under the common number room; a joined additional axis has its
    // title above its own numbers.
    if (i == 0 || L_.stackX) return px_.paritySnap(line - L_.tickMarkAndNumberSpaceBelow);
    return px_.paritySnap(line + tnAbove_[static_cast<size_t>(i)]);
}

namespace {
// The mapping of one axis of a cell: none for an empty (single point) range.
struct AxisMapping {
    // The two kinds of axis use shift and scale differently: a linear value v lies at (v + shift)
    // * scale, a logarithmic one at shift + scale * ln(v).
    double min = 0, max = 0;
    bool mapped = false;
    double shift = 0, scale = 1;
};

AxisMapping mappingFor(const VQContainerRange::Ptr& range, bool widenSinglePoint, double start, double length,
                       bool linear, bool reversed) {
    AxisMapping m;
    const bool empty = !range || range->isEmpty();
    if (!empty) {
        m.min = range->minV();
        m.max = range->maxV();
    }
    // A single value is widened to have a length: 5 becomes 4 to 6. An empty range, with both ends
    // at 0, becomes -1 to 1 only when asked for and otherwise stays unmapped.
    if (m.min == m.max && (widenSinglePoint || !empty)) {
        m.min -= 1;
        m.max += 1;
    }
    if (m.min == m.max) return m;
    m.mapped = true;
    if (linear) {
        // For 0 to 10 on a start of 50 and a length of 200 the scale is 20 and the shift 2.5, so 0
        // lies at 50 and 10 at 250. Reversed they are -20 and -12.5, which puts 10 at 50 and 0 at
        // 250.
        m.scale = length / (m.max - m.min) * (reversed ? -1 : 1);
        m.shift = start / m.scale - (reversed ? m.max : m.min);
    } else {
        m.scale = length / (std::log(m.max) - std::log(m.min)) * (reversed ? -1 : 1);
        m.shift = start - m.scale * std::log(reversed ? m.max : m.min);
    }
    return m;
}
}  // namespace

// Fills a drawing information for the pair (i, j) and answers which directions got a usable
// mapping. It changes only info, which lets the label measuring call it on temporary objects
// between passes.
std::pair<bool, bool> KRGraphLayoutBuilder::fillDrawingInfo(VQ1DAdezDrawingInfo& info, int64_t i, int64_t j) const {
    std::pair<bool, bool> mapped{false, false};
    const auto xi = static_cast<size_t>(i), yj = static_cast<size_t>(j);
    info.setDestinationIsResolutionIndependentResolutionScale(L_.destinationIsResolutionIndependent,
                                                              L_.resolutionFactor);
    info.setDrawRegion(VQRect{0, 0, W_, H_});
    const VQRect cell{L_.xStart[xi], L_.yStart[yj], L_.xWidth[xi], L_.yHeight[yj]};
    info.setGraphRegion(cell);
    const double pad = L_.spaceToPadLeft;
    // The left pad widens the rectangle on all four sides, whatever the other pads are.
    info.setAxisRect(pad != 0 ? VQRect{cell.x - pad, cell.y - pad, cell.width + 2 * pad, cell.height + 2 * pad}
                              : cell);
    info.setAxisRegion(region_);
    const bool xEmpty = !L_.xRanges[xi] || L_.xRanges[xi]->isEmpty();
    const bool yEmpty = !L_.yRanges[yj] || L_.yRanges[yj]->isEmpty();
    // The cell is empty when either axis is; each axis then says which
    // (a command that spans one direction whole needs only the other).
    info.setIsEmpty(xEmpty || yEmpty);
    info.setXIsEmpty(xEmpty);
    info.setYIsEmpty(yEmpty);
    if (xEmpty && yEmpty) {
        info.setBoundingBox(CreateEmptyBox2D());
    } else {
        // The y range is widened even when empty; the x range only when it holds a value.
        const AxisMapping y = mappingFor(L_.yRanges[yj], true, cell.y, cell.height, yAxis(j).axisLinear(),
                                         yAxis(j).axisReversed());
        const AxisMapping x = mappingFor(L_.xRanges[xi], false, cell.x, cell.width, xAxis(i).axisLinear(),
                                         xAxis(i).axisReversed());
        if (!x.mapped)
            info.setXIsEmpty(true);
        else if (xAxis(i).axisLinear())
            info.setXLinearShiftScale(x.shift, x.scale);
        else
            info.setXLogarithmicShiftScale(x.shift, x.scale);
        if (!y.mapped)
            info.setYIsEmpty(true);
        else if (yAxis(j).axisLinear())
            info.setYLinearShiftScale(y.shift, y.scale);
        else
            info.setYLogarithmicShiftScale(y.shift, y.scale);
        info.setBoundingBox(CreateBox2D(x.min, x.max, y.min, y.max));
        // A linear axis collapsed to length 0 has scale 0, and dividing by it leaves no finite
        // shift; such an axis is reported as not mapped.
        mapped = {x.mapped && std::isfinite(x.shift), y.mapped && std::isfinite(y.shift)};
    }
    info.setYValueForOverallTitle(yTop_);
    info.setStartOfAreaToTheRight(areaRight_);
    info.setStartOfXTitles(xTitleStart(i));
    info.setStartOfYTitles(yTitleStart(j));
    info.setYCoordinateForXAxis(L_.yLocationsForGrid[xi]);
    info.setXCoordinateForYAxis(L_.xLocationsForGrid[yj]);
    info.setPrepareForScale(px_.s);
    info.setBitmapScale(L_.bitmapScale());
    return mapped;
}

void KRGraphLayoutBuilder::buildDrawingInfos(bool drawingToScreen, double finalScale) {
    L_.drawingInfos = KRDrawingInfoMatrix::createWithMN(nX_ + 1, nY_ + 1);
    L_.xInfos = KRDrawingInfoArray::arrayWithLength(static_cast<uint64_t>(nX_ + 1));
    L_.yInfos = KRDrawingInfoArray::arrayWithLength(static_cast<uint64_t>(nY_ + 1));
    // Must be set before the loop, because fillDrawingInfo() copies it into each information. At a
    // font size of 12 the area starts 8 points beyond the region and the axis texts to its right.
    areaRight_ = roundAway(0.7 * numberFontSize()) + region_.x + region_.width + m_.rightPart;
    for (int64_t j = 0; j <= nY_; ++j) {
        for (int64_t i = 0; i <= nX_; ++i) {
            auto info = std::make_shared<VQ1DAdezDrawingInfo>();
            info->setFinalScale(finalScale);
            const auto [xMapped, yMapped] = fillDrawingInfo(*info, i, j);
            info->setDrawingToScreen(drawingToScreen);
            L_.drawingInfos->setObjectIJ(info, i, j);
            // The first non-empty information of a column (row) represents its axis.
            const auto xi = static_cast<uint64_t>(i), yj = static_cast<uint64_t>(j);
            // An empty information may stand in for the axis at first and gives way to a later
            // one; a non-empty one stays. An axis that never maps keeps no entry, so readers must
            // expect null.
            if (xMapped) {
                auto current = L_.xInfos->objectAtIndex(xi);
                if (!current || current->isEmpty()) L_.xInfos->setObjectAtIndex(info, xi);
            }
            if (yMapped) {
                auto current = L_.yInfos->objectAtIndex(yj);
                if (!current || current->isEmpty()) L_.yInfos->setObjectAtIndex(info, yj);
            }
        }
    }
}
