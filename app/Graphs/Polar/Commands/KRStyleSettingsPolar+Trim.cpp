// The polar grid (circles at the major r ticks, radial lines at the major
// theta ticks, dash patterns fitted to the tick spacing), the axis line
// along theta 0 and the r tick marks on it.
#include <cmath>

#include "app/Graphs/Polar/Commands/KRStyleSettingsPolar.h"
#include "app/Graphs/Polar/Commands/VQPolarDrawingInfo.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

namespace {
// The result refers into the optional passed in, or to the static empty vector when there is no
// list. The optional must therefore outlive the use of the reference, while a plain nullopt
// argument is harmless because nothing of it is returned.
const std::vector<double>& listOf(const std::optional<std::vector<double>>& list) {
    static const std::vector<double> none;
    return list ? *list : none;
}
}  // namespace

// Each half of the grid needs its own ticks; the other axis's ticks serve just to fit the dashes
// and may be null. The three groups may be one and the same object, since this method and its
// helpers do nothing but append to them.
void KRStyleSettingsPolar::computeAxisTrim(const VQAxis::Ptr& thetaTicks, const VQAxis::Ptr& rTicks,
                                           const VQPolarDrawingInfo& info, VQDrawingGroup& grid,
                                           VQDrawingGroup& axisLines, VQDrawingGroup& tickMarks) const {
    const bool hasGrid = gridStyle() != nullptr;
    if (hasGrid) {
        if (drawsCircles() && rTicks) addCircles(thetaTicks, *rTicks, info, grid);
        if (drawsRadialLines() && thetaTicks) addRadialLines(*thetaTicks, rTicks, info, grid);
    }
    const VQBoundingRange& r = info.rRange();
    // The axis line depends on the box style alone, so it is drawn even when there is no grid
    // style. It spans the shown r range, not the range of the ticks.
    if (auto box = lineStyleForBox()) {
        auto line = VQDrawingPath::singleLineFrom(info.transformThetaR(0, r.minR), info.transformThetaR(0, r.maxR));
        line->setStyle(box);
        axisLines.addObject(line);
    }
    // Without a grid there are no tick marks either.
    if (hasGrid && rTicks && tickPlacementSelector()->whichTagSelected() != 1) addTickMarks(*rTicks, info, tickMarks);
}

void KRStyleSettingsPolar::addCircles(const VQAxis::Ptr& thetaTicks, const VQAxis& rTicks,
                                      const VQPolarDrawingInfo& info, VQDrawingGroup& grid) const {
    const auto style = gridStyle();
    const std::vector<double>& theta = thetaTicks ? listOf(thetaTicks->majorTickMarks()) : listOf(std::nullopt);
    // The drawn angle of the second theta tick, or 0 when there is no pattern to fit. With a
    // period of 360 and ticks 0, 30, ... it is 2π / 360 * 30 = 0.524, so a circle of radius 100
    // gets its pattern fitted to an arc of 52.4 points. Each circle needs its own fitted style
    // because the arc grows with R.
    const double g = style->patternIsSet() && theta.size() >= 2 ? info.scaleTheta() * theta[1] : 0;
    for (double t : listOf(rTicks.majorTickMarks())) {
        const double R = info.transformR(t);
        // Drops the tick that falls on the centre, where the radius is 0, and circles of one point
        // or less. Negative radii fail the same test.
        if (!std::isfinite(R) || !(R > 1)) continue;
        auto circle = VQDrawingPathCircle::createWithCenter(_Point2D{info.xzero(), info.yzero()}, R);
        // The dashes repeat over the arc between two theta ticks.
        circle->setStyle(g != 0 ? style->adjustPatternToMatchStart(0, 0, R * g) : style);
        grid.addObject(circle);
    }
}

void KRStyleSettingsPolar::addRadialLines(const VQAxis& thetaTicks, const VQAxis::Ptr& rTicks,
                                          const VQPolarDrawingInfo& info, VQDrawingGroup& grid) const {
    auto style = gridStyle();
    const std::vector<double>& r = rTicks ? listOf(rTicks->majorTickMarks()) : listOf(std::nullopt);
    if (style->patternIsSet() && r.size() >= 2) {
        const bool up = info.scaleR() > 0;
        // Takes the two ticks nearest the inner end, so that the fitted stretch runs outwards.
        // Ticks 0, 1, 2 with scaleR 50 and shiftR 0 give radii 0 and 50; with scaleR -50 and
        // shiftR 100 the last two ticks are used and again give 0 and 50.
        const double first = up ? r[0] : r[r.size() - 1], second = up ? r[1] : r[r.size() - 2];
        style = style->adjustPatternToMatchStart(0, info.transformR(first), info.transformR(second));
    }
    const VQBoundingRange& range = info.rRange();
    for (double t : listOf(thetaTicks.majorTickMarks())) {
        const _Point2D p = info.transformThetaR(t, range.minR), q = info.transformThetaR(t, range.maxR);
        // A radius or angle that is not finite shows up in x, and the line is then left out.
        if (!std::isfinite(p.x) || !std::isfinite(q.x)) continue;
        auto line = VQDrawingPath::singleLineFrom(p, q);
        line->setStyle(style);
        grid.addObject(line);
    }
}

void KRStyleSettingsPolar::addTickMarks(const VQAxis& rTicks, const VQPolarDrawingInfo& info,
                                        VQDrawingGroup& tickMarks) const {
    const int32_t placement = tickPlacementSelector()->whichTagSelected();
    // Major and minor marks are gathered first so that they end up in a single path with one
    // style.
    std::vector<std::pair<double, double>> marks;  // (r, length)
    for (double t : listOf(rTicks.majorTickMarks())) marks.emplace_back(t, majorTickLength());
    const double minor = minorTickLength();
    if (drawMinorTickMarks() && minor != 0)
        for (double t : listOf(rTicks.minorTickMarks())) marks.emplace_back(t, minor);
    if (marks.empty()) return;
    auto segments = VQDoubleArrayContainer::createArrayOfSizeMN(4, marks.size());
    double* v = segments->mutableDoublePointer();
    for (size_t i = 0; i < marks.size(); ++i) {
        const _Point2D p = info.transformThetaR(0, marks[i].first);
        const double L = marks[i].second;
        // Tag 2 puts the mark below the axis line, 3 above it, and other tags centre it. For L = 6
        // the ends lie at y - 6 and y, at y + 6 and y, or at y - 3 and y + 3. Tag 1 does not get
        // here, as computeAxisTrim filters it out.
        const double lo = placement == 2 ? -L : placement == 3 ? L : -L / 2;
        const double hi = placement == 2 || placement == 3 ? 0 : L / 2;
        // Four numbers make one segment: x and y of its start, then x and y of its end.
        v[4 * i] = p.x;
        v[4 * i + 1] = p.y + lo;
        v[4 * i + 2] = p.x;
        v[4 * i + 3] = p.y + hi;
    }
    auto path = VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromArray(segments));
    if (!path) return;
    path->setStyle(lineStyleForBox());
    tickMarks.addObject(path);
}
