// The box plot's histogram, points and interval glyphs. Each works in
// drawing coordinates along the location axis (T-loc) and the value axis
// (T-val) and swaps the two for horizontal glyphs.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Graphs/Commands/Box/KRBoxGlyphLoops.h"
#include "app/Graphs/Commands/Box/KRBoxPointSpread.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/PointCollection2D/PointCollection2D.h"

namespace {

// The two axes of a glyph: locations along x for vertical glyphs.
struct GlyphAxes {
    // Held by reference, so a GlyphAxes must not outlive the info it was made from. The routines
    // below make one as a local variable for a single call.
    const VQ1DAdezDrawingInfo& info;
    bool vertical;
    double loc(double v) const { return vertical ? info.transformX(v) : info.transformY(v); }
    double val(double v) const { return vertical ? info.transformY(v) : info.transformX(v); }
    bool locLinear() const { return vertical ? info.xLinear() : info.yLinear(); }
    double locScale() const { return vertical ? info.scaleX() : info.scaleY(); }
    // The data range of the bounding box along the location axis.
    std::pair<double, double> locRange() const {
        // These are data values, to be compared with a location before it is transformed, not with
        // the results of loc.
        const Box2D& b = info.boundingBox();
        return vertical ? std::pair{b.xmin, b.xmax} : std::pair{b.ymin, b.ymax};
    }
};

// A size that is missing, zero, negative or not finite becomes 5, and large ones stop at 400: -1
// gives 5 and 600 gives 400.
double markerSize(KRNumberInputController& input) {
    const double s = input.number().value_or(NAN);
    return std::isfinite(s) && s > 0 ? std::fmin(s, 400) : 5;
}

}  // namespace

// Gives a function from row number to colour. It is empty when no column or no scheme is chosen,
// or when the scheme yields no colouring, so the caller has to test it before use.
KRColorForIndex KRBoxCommand::rowColouring(const std::vector<int32_t>& rows) const {
    KRColumnLink* column = fillVariable_->heldColumn();
    KRVariableLink* variable = fillScheme_->variable();
    if (!column || !variable) return {};
    auto list = VQIntArrayContainer::createArrayOfLength(rows.size());
    std::copy(rows.begin(), rows.end(), list->mutableIntPointer());
    std::shared_ptr<const KRColorByIndex> colouring;
    if (auto* scheme = dynamic_cast<KRColorScheme*>(variable)) colouring = scheme->coloringBasedOnWhichRows(column, list.get());
    else if (auto* ramp = dynamic_cast<KRColorRampVariable*>(variable)) colouring = ramp->coloringBasedOnWhichRows(column, list.get());
    if (!colouring) return {};
    // The capture is a shared pointer, so the colouring lives as long as the returned function.
    return [colouring](int64_t row) { return colouring->colorForIndex(row); };
}

// Null means that the line colour is not visible, and callers have to expect it: the box and
// points routines then draw nothing, while the histogram only loses its outline.
std::shared_ptr<VQDrawingStyleCurve> KRBoxCommand::glyphOutlineStyle(double maxWidth) const {
    const std::optional<VQColor> color = lineColor_->color();
    if (!visible(color)) return nullptr;
    const double typed = lineWidth_->number().value_or(NAN);
    auto style = VQDrawingStyleCurve::color(color, false);
    // The width ends up between 0 and maxWidth, and a typed one that is not finite becomes 0.5.
    // With maxWidth 10, typing 25 gives 10 and typing -3 gives 0.
    style->setLineWidth(std::fmin(std::fmax(std::isfinite(typed) ? typed : 0.5, 0), maxWidth));
    return style;
}

// Builds the histogram as a single closed outline that stands on the location and grows to one
// side, toward L + w, unlike the box, which is centred on its location. Returns null without bins
// or without a finite width.
std::shared_ptr<VQDrawingGroup> KRBoxCommand::histogramStartStrideBinsMaximumBinCountEntryLocationIsProbabilityInfo(
    double start, double stride, const std::vector<int64_t>* bins, int64_t maximumBinCount,
    const KRBoxGroupEntry& entry, double L, bool isProbability, const VQ1DAdezDrawingInfo& info) {
    const double w = width_->number().value_or(NAN);
    if (!bins || !std::isfinite(w)) return nullptr;
    const GlyphAxes axes{info, locationsAlongX()};
    const auto [lo, hi] = axes.locRange();
    if (L + w < lo || L > hi) return nullptr;
    auto style = glyphOutlineStyle();
    // A line width of 0 drops the outline but keeps the fill.
    if (style && style->lineWidth() == 0) style = nullptr;
    const double base = axes.loc(L);
    const double typedMax = propMax_->number().value_or(NAN);
    // Only a positive finite maximum is used, and at most 10; anything else becomes 1. It divides
    // the scale below, so 0 must not get through.
    const double pm = std::isfinite(typedMax) && typedMax > 0 ? std::fmin(typedMax, 10) : 1;
    // Measured between two transformed positions, so it holds on a log axis too and carries the
    // sign of the direction in which the bars grow.
    const double reach = axes.loc(L + w) - base;
    double k = 1;
    if (isProbability) {
        // A bin that holds the maximum count ends exactly at L + w. A reach of 40 and a maximum of
        // 8 give k = 5, so a bin of 3 stretches 15. A maximum of 0 leaves k at 1 and avoids the
        // division.
        if (maximumBinCount != 0) k = reach / double(maximumBinCount);
    } else {
        // The length is the density of the bin relative to pm, counted against the values of all
        // groups. With reach 40, pm 0.5, 100 values and stride 2, k is 0.4. A bin of 20 values
        // then has density 0.1 and stretches 8, a fifth of the reach.
        k = reach / (pm * double(groups_.howManyValues) * stride);
    }
    KRGlyphLoops loops(axes.vertical);
    loops.begin();
    // start is the centre of the first bin, so the outline begins half a stride before it. With
    // start 10 and stride 2 the first bin covers 9 to 11 and the second 11 to 13.
    loops.append(base, axes.val(start - stride / 2));
    const size_t n = bins->size();
    for (size_t i = 0; i < n; ++i) {
        // Each bin adds two corners at the same distance from the base. The end of one bin and the
        // start of the next share a value position, which makes the step between them.
        const double across = base + double((*bins)[i]) * k;
        loops.append(across, axes.val(start + (double(i) - 0.5) * stride));
        loops.append(across, axes.val(start + (double(i) + 0.5) * stride));
    }
    // Returns to the base line at the far side of the last bin; without bins this is the starting
    // point again.
    loops.append(base, axes.val(start + (double(n) - 0.5) * stride));
    loops.closeLoop();

    auto group = VQDrawingGroup::createWithCapacity(2);
    if (fillType_->fillStyle().whichTagSelected() > 1)
        addFillPath(loops.node(), entry, *group, info.graphRegion(), info.destinationIsResolutionIndependent());
    if (style) {
        auto outline = loops.node();
        outline->setDescriptionString("Outline");
        outline->setCurveStyle(style);
        group->addObject(outline);
    }
    char label[64];
    std::snprintf(label, sizeof label, "Histogram at %g", L);
    group->setDescriptionString(label);
    return group;
}

// Draws the values of a group as markers, moved sideways by the offsets from KRBoxPointOffsets. p,
// offsets and placed keep the order of the values, and that shared index is what ties a marker to
// its row.
std::shared_ptr<VQDrawingGroup> KRBoxCommand::pointsWithValuesIndicesLocationInfo(const DoubleArray* values,
                                                                                 const std::vector<int32_t>* indices,
                                                                                 double L,
                                                                                 const VQ1DAdezDrawingInfo& info) {
    if (!values) return nullptr;
    const GlyphAxes axes{info, locationsAlongX()};
    const auto [lo, hi] = axes.locRange();
    // Only the location itself is tested, not the width of the spread, so a group just outside the
    // axis range is left out even if its points could reach into view.
    if (L < lo || L > hi) return nullptr;
    auto style = glyphOutlineStyle();
    // Without a visible line colour no markers appear, even when a fill colour is set.
    if (!style) return nullptr;
    const double c = axes.loc(L);
    const double s = markerSize(*pointSize_);
    const double w = width_->number().value_or(NAN);
    if (!std::isfinite(w) || w < 0) return nullptr;

    const long n = values->Length();
    std::vector<double> p(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) p[size_t(i)] = axes.val((*values)(i));
    // Rows are used only when there is exactly one for each value. Otherwise the offsets are
    // computed from an empty list, the index stands in for the row number, no marker is coloured
    // by row and points outside the region stay in.
    const bool withRows = indices && indices->size() == size_t(n);
    // The positions in p are drawing coordinates, so the width is multiplied by the location scale
    // to be in the same units.
    const std::vector<double> offsets = KRBoxPointOffsets(p, withRows ? *indices : std::vector<int32_t>{}, s,
                                                          w * axes.locScale(), axes.locLinear());
    std::vector<double> placed(static_cast<size_t>(n));
    for (size_t i = 0; i < placed.size(); ++i) placed[i] = c + offsets[i];

    std::vector<_Point2D> points;
    std::vector<int32_t> numbers;
    points.reserve(size_t(n));
    const VQRect region = info.graphRegion();
    // The margin of 0.001 on each side keeps points on the border from being lost to rounding.
    const VQRect grown = VQRectMake(region.x - 0.001, region.y - 0.001, region.width + 0.002, region.height + 0.002);
    if (!withRows) VQMessageCenter::addMessage(std::nullopt);
    for (long i = 0; i < n; ++i) {
        const _Point2D q = axes.vertical ? _Point2D{placed[size_t(i)], p[size_t(i)]} : _Point2D{p[size_t(i)], placed[size_t(i)]};
        // Written as a negated test so that a point with a coordinate that is not a number is
        // dropped as well.
        if (withRows && !(q.x >= grown.x && q.x <= grown.x + grown.width && q.y >= grown.y && q.y <= grown.y + grown.height))
            continue;
        // Both lists grow together, so after some points are dropped each remaining marker still
        // has its own row number.
        points.push_back(q);
        numbers.push_back(withRows ? (*indices)[size_t(i)] : int32_t(i));
    }
    ArrayOf<_Point2D> array(long(points.size()));
    MutableIntArray rowNumbers(long(numbers.size()), 1, 1);
    std::copy(points.begin(), points.end(), array.Pointer());
    std::copy(numbers.begin(), numbers.end(), rowNumbers.Pointer());
    auto collection = VQContainerPointCollection2D::createWithObject(PointCollection2D(array, rowNumbers));
    const std::optional<VQColor> fill = pointFillColor_->color();
    auto fillStyle = visible(fill) ? VQDrawingStyleCurve::color(fill, true) : nullptr;
    // A chosen column colours the markers by row: their fills when the marker has one, else their lines.
    const int64_t type = pointType_->whichTagSelected();
    KRColorForIndex lineColours, fillColours;
    if (withRows)
        if (KRColorForIndex colours = rowColouring(*indices)) {
            if (KRPointsMarkers::typeHasFill(type)) fillColours = colours;
            else lineColours = colours;
        }
    auto group = VQDrawingGroup::createWithCapacity(2);
    if (auto markers = KRPointsMarkers::createPointsVarying(collection, style, lineColours, fillStyle, fillColours, s,
                                                            nullptr, 0, false, type, {}, nullptr))
        group->addObject(markers);
    return group;
}

// Adds the interval bar and then the middle marker. Each can be switched off by its own setting,
// so the returned group may be empty.
std::shared_ptr<VQDrawingGroup> KRBoxCommand::intervalStartEndMiddleLocationInfo(double start, double end,
                                                                                double middle, double L,
                                                                                const VQ1DAdezDrawingInfo& info) {
    const GlyphAxes axes{info, locationsAlongX()};
    const double c = axes.loc(L);
    auto group = VQDrawingGroup::createWithCapacity(2);
    if (intervalLine_->whichLineStyle() > 1) {
        const double w = width_->number().value_or(NAN);
        // An unreadable width ends the whole glyph, the middle marker included, even for the plain
        // bar that does not use it.
        if (!std::isfinite(w)) return nullptr;
        const double s0 = axes.val(start), s1 = axes.val(end);
        const bool linear = axes.locLinear();
        KRGlyphLoops loops(axes.vertical);
        // An interval of no length gets no bar or caps, but its middle marker can still be drawn
        // below.
        if (s0 != s1) {
            switch (intervalEndCap_->whichTagSelected()) {
                case 1:
                    loops.add({{c, s0}, {c, s1}});
                    break;
                case 2:
                case 3: {
                    const bool smaller = intervalEndCap_->whichTagSelected() == 2;
                    // These caps point to one side, tag 2 toward smaller locations and tag 3
                    // toward larger ones. On a log axis w is a factor and not a distance: L = 10
                    // and w = 2 put the end of the cap at 8 or 12 on a linear axis, and at 5 or 20
                    // on a log axis.
                    const double k = axes.loc(linear ? (smaller ? L - w : L + w) : (smaller ? L / w : L * w));
                    if (std::isfinite(k)) loops.add({{k, s0}, {c, s0}, {c, s1}, {k, s1}});
                    break;
                }
                case 4: {
                    // These caps reach to both sides. On a log axis the square root on each side
                    // sets the ends a factor of w apart: L = 10 and w = 4 give 5 and 20.
                    const double lo = axes.loc(linear ? L - w / 2 : L / std::sqrt(w));
                    const double hi = axes.loc(linear ? L + w / 2 : L * std::sqrt(w));
                    // If either end is not finite, the sum is not finite either, so one test
                    // covers both.
                    if (std::isfinite(lo + hi)) {
                        loops.add({{lo, s0}, {hi, s0}});
                        loops.add({{c, s0}, {c, s1}});
                        loops.add({{lo, s1}, {hi, s1}});
                    }
                    break;
                }
                default:
                    break;
            }
        }
        if (!loops.empty()) {
            auto line = loops.node();
            if (auto lineStyle = intervalLine_->lineStyle()) line->setCurveStyle(lineStyle->changeLineJoin(0));
            group->addObject(line);
        }
    }
    // Type 1 stands for no marker, and option 3 forces it whatever point type is chosen.
    const int64_t type = intervalPointOption_->whichTagSelected() == 3 ? 1 : intervalPoint_->whichTagSelected();
    if (type != 1) {
        const _Point2D at = axes.vertical ? _Point2D{c, axes.val(middle)} : _Point2D{axes.val(middle), c};
        // A middle without a position, such as 0 on a log value axis, gets no marker while the bar
        // stays.
        if (std::isfinite(at.x) && std::isfinite(at.y)) {
            ArrayOf<_Point2D> one(1);
            one.Pointer()[0] = at;
            auto point = VQContainerPointCollection2D::createWithObject(PointCollection2D(one));
            const std::optional<VQColor> fill = pointFillColor_->color();
            auto fillStyle = visible(fill) ? VQDrawingStyleCurve::color(fill, true) : nullptr;
            if (auto marker = KRPointsMarkers::createPoints(point, type, markerSize(*pointSize_), nullptr, 1, true,
                                                            !info.destinationIsResolutionIndependent(),
                                                            glyphOutlineStyle(10), fillStyle, info.graphRegion(),
                                                            info.prepareForScale(), nullptr))
                group->addObject(marker);
        }
    }
    return group;
}
