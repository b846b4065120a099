// The pivot command's bars: the geometry cache, built from the data to draw
// once per change of data or layout settings (and again when the category
// axis turns logarithmic or linear), then every draw maps it into the graph
// with the fill of each value number, the outlines, the error bars and the
// labels, cropped to the axis rectangle.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Shared/KRBarDrawingPieces.h"
#include "app/Graphs/Commands/Pivot/KRPivotCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPatternHighQuality.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGradient.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"

namespace {

using Path = std::shared_ptr<VQContainerPath2D>;

// Bars drawn into pixels go to the rasteriser in runs of at most this many
// rectangles or outlines per path: its cost grows much faster than the number
// of edges a scan line crosses, and tens of thousands of thin bars put that
// many edges on every line of the lower part of the graph. Bars of one colour
// do not overlap, and an opaque outline drawn over another looks the same in
// one path or in several, so the picture is unchanged.
constexpr long kBarsPerPath = 256;

// The plot array cut into arrays of at most `most` segments each (the array itself when it is short).
std::vector<DoubleArray> runsOf(const DoubleArray& a, long most) {
    // A run holds whole segments, so each piece is a valid plot array by itself. With a limit of
    // 256, 600 segments become runs of 256, 256 and 88.
    if (a.IsEmpty()) return {};
    std::vector<DoubleArray> runs;
    const double* p = a.Pointer();
    long start = 0, count = 0;
    // Copies the columns from start up to, but not including, end; a column is two doubles. Moving
    // start afterwards makes the next run begin where this one stopped, so nothing is lost or
    // copied twice.
    const auto cut = [&](long end) {
        MutableDoubleArray run(2, end - start, 1);
        std::copy(p + 2 * start, p + 2 * end, run.Pointer());
        runs.push_back(run);
        start = end;
    };
    // The cut is made when a segment arrives that no longer fits, at that segment's header. The
    // header therefore goes along with its points into the next run, and the rest left after the
    // loop always holds at least one segment.
    ForEachPlot1DSegment(a, [&](const Plot1DSegment& s) {
        if (count == most) cut(s.header), count = 0;
        ++count;
    });
    // No cut means the array is within the limit and is returned itself, without copying its
    // points.
    if (runs.empty()) return {a};
    cut(a.n());
    return runs;
}

// What every shape of one draw shares.
struct Frame {
    // Held by reference, so a frame must not outlive the draw it was made for.
    const VQ1DAdezDrawingInfo& info;
    double tolerance;
    bool vertical;
    double width;
    VQDrawingStyleCurve::Ptr lineStyle;
    // True when the graph region starts where the axis region does, within 0.1, in the direction
    // the bars grow. The outlines are then drawn in their open form instead of the closed one.
    bool flush;
    // Drawing into pixels: long runs of bars are split (kBarsPerPath).
    bool inRuns;

    // Reduces the plot array to a path at the frame's tolerance and maps it into the graph. Null
    // when no path remains, so callers have to test the result before styling it.
    std::shared_ptr<VQDrawingPathFromObj> node(const DoubleArray& a, bool simplify = true) const {
        Path path = KRReducedBarOutline(a, info, tolerance, simplify);
        if (!path || path->isEmpty()) return nullptr;
        return KRDrawingCommand::mappedPathNode(path, info);
    }
    // The shape as one node, or one node per run of bars.
    std::vector<std::shared_ptr<VQDrawingPathFromObj>> nodes(const DoubleArray& a) const {
        std::vector<std::shared_ptr<VQDrawingPathFromObj>> out;
        for (const DoubleArray& run : inRuns ? runsOf(a, kBarsPerPath) : std::vector<DoubleArray>{a})
            if (auto n = run.IsEmpty() ? nullptr : node(run)) out.push_back(n);
        return out;
    }
    // An outline width of 0 means no outline at all, so nothing is added rather than a line of
    // zero width.
    void addLine(VQDrawingGroup& into, const DoubleArray& open, const DoubleArray& closed,
                 const VQDrawingStyleCurve::Ptr& style) const {
        if (width == 0) return;
        for (auto& n : nodes(flush ? open : closed)) {
            n->setCurveStyle(style);
            into.addObject(n);
        }
    }
};

}  // namespace

// A line style that is not specified gives 0, which switches the outlines off in Frame::addLine().
// Otherwise a missing or unreadable width counts as 0.5 and the rest is held between 0 and 300, so
// -3 also ends as 0.
double KRPivotCommand::outlineWidth() const {
    auto* style = dynamic_cast<KRLineStyleInputController*>(setting("Line Style"));
    if (style && !style->lineStyleSpecified()) return 0;
    auto* width = dynamic_cast<KRNumberInputController*>(setting("Line Width"));
    const double v = width ? width->number().value_or(0.5) : 0.5;
    return std::clamp(std::isfinite(v) ? v : 0.5, 0.0, 300.0);
}

// Unlike the outline, error bars cannot be hidden through their width: 0 turns into 0.5, -2 into 2
// and 80 into 50.
double KRPivotCommand::errorLineWidth() const {
    auto* size = dynamic_cast<KRNumberInputController*>(setting("Error Bar Size"));
    const std::optional<double> n = size ? size->number() : std::nullopt;
    double w = n && std::isfinite(*n) ? std::fabs(*n) : 0.5;
    if (w == 0) w = 0.5;
    return std::min(w, 50.0);
}

// Bars stand at their numeric values only if the data has an interval width and label values and
// the category side is not shown as categories. The factor is then the interval width; in all
// other cases no positions are passed and the factor stays 1.
KRPivotLayout KRPivotCommand::layoutFor(bool logarithmic) const {
    const int32_t type = barType_->whichTagSelected();
    const int64_t entries = dataToDraw_ ? static_cast<int64_t>(dataToDraw_->entries.size()) : 0;
    std::optional<std::vector<double>> positions;
    double factor = 1;
    if (dataToDraw_ && dataToDraw_->width && dataToDraw_->labelValues && !categorySideAreCategories()) {
        const auto& values = *dataToDraw_->labelValues;
        positions.emplace();
        for (int64_t i = 0; i < values.length(); ++i) positions->push_back(values.valueAtIndex(static_cast<uint64_t>(i)));
        factor = *dataToDraw_->width;
    }
    return KRPivotLayout::make(type, entries, combineWidthValue(), betweenBarsValue(), std::move(positions), factor,
                               logarithmic);
}

KRPivotCommand::Group KRPivotCommand::computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch&) {
    if (!info || info->isEmpty()) return nullptr;
    // The caches must be brought up to date before dataToDraw_ is tested, because the update
    // depends on whether the axes are linear.
    updateCacheXLinearYLinear(info->xLinear(), info->yLinear());
    if (!dataToDraw_) return nullptr;
    return computeBarGraphObjectForScale(info);
}

KRPivotCommand::Group KRPivotCommand::computeBarGraphObjectForScale(const InfoPtr& info) {
    if (!valueCache_ || !dataToDraw_ || combineWidthValue() == 0 || !info) return nullptr;
    const int32_t type = barType_->whichTagSelected();
    const bool vertical = type <= 9;
    // Only the scale of the category axis matters for the layout; the value axis is dealt with
    // when the shapes are mapped.
    const bool logarithmic = !(vertical ? info->xLinear() : info->yLinear());
    if (geometry_ && geometry_->outline && cachedOutlineDomainLog_ != logarithmic) geometry_.reset();
    // The shapes do not depend on the size of the graph, so later draws skip this block and only
    // map them anew.
    if (!geometry_) {
        KRPivotGeometryInput in;
        in.barType = type;
        in.errorStyle = errorStyle_->whichTagSelected();
        in.hasSecondValues = secondValueCache_ != nullptr;
        in.seriesPerRow = columnsOrRows_->whichTagSelected() == 1;
        in.R = rowLists_.count();
        in.K = columnLists_.count();
        in.layout = layoutFor(logarithmic);
        // The builder gets a borrowed pointer, so dataToDraw_ must stay in place until
        // KRPivotBuildShapes() returns.
        in.data = &*dataToDraw_;
        geometry_ = KRPivotBuildShapes(in);
        // Remembered together with the shapes, so that the next draw can tell whether the category
        // axis has changed its scale since they were built.
        cachedOutlineDomainLog_ = logarithmic;
        ++cacheNumberForRectangles_;
        // An explanation is always passed on as the setting error, and also as the drawing error
        // when the builder marks it as one.
        if (geometry_->explanation) {
            if (geometry_->graphicError) errorWhenCreatingGraphic_ = geometry_->explanation;
            setErrorExplanation(geometry_->explanation);
        }
    }

    const VQRect g = info->graphRegion(), a = info->axisRegion();
    const double width = outlineWidth();
    auto* lineColor = dynamic_cast<KRColorSelectorController*>(setting("Line Color"));
    auto style = VQDrawingStyleCurve::color(lineColor ? lineColor->color() : std::nullopt, false)
                     ->changeLineCap(2)
                     ->changeLineWidth(width);
    // Output without fixed pixels may be enlarged later, so its tolerance shrinks with the
    // resolution scale: 0.1 at scale 1, 0.025 at scale 4. Its bars are not split into runs either,
    // which keeps one path per shape.
    const bool independent = info->destinationIsResolutionIndependent();
    const Frame frame{*info,
                      independent && info->resolutionScale() > 0 ? 0.1 / info->resolutionScale() : 0.1,
                      vertical,
                      width,
                      style,
                      vertical ? std::fabs(g.y - a.y) <= 0.1 : std::fabs(g.x - a.x) <= 0.1,
                      !independent};

    auto bars = VQDrawingGroup::createWithCapacity(4);
    int32_t tag = styleTag();
    // Tags 5 to 7 all take the noise branch below; which noise is drawn comes from "Noise Size".
    if (tag >= 5 && tag <= 7) tag = kNoise;
    auto* patternLine = dynamic_cast<KRColorSelectorController*>(setting("Pattern Line Color"));
    const std::optional<VQColor> patternLineColor = patternLine ? patternLine->color() : std::nullopt;
    // The position in areas is also the number the fill colour, pattern or gradient is looked up
    // with, so the order of the areas decides which bars get which fill.
    for (size_t i = 0; i < geometry_->areas.size(); ++i) {
        const DoubleArray& shape = geometry_->areas[i];
        const int64_t n = static_cast<int64_t>(i);
        // Plain colours can be painted run by run. The other fills need the whole shape as one
        // crop path, so they are handled separately below.
        if (tag == kSolid || tag == kScheme) {
            const std::optional<VQColor> c = tag == kSolid ? fillColorForNumber(n) : schemeColorForNumber(n);
            // A missing or fully transparent colour adds no fill, but the outline further down is
            // still drawn.
            if (c && c->alpha() > 0) {
                const auto fill = tag == kSolid ? VQDrawingStyleCurve::color(c, true) : VQDrawingStyleCurve::fillWithColor(c);
                for (auto& run : frame.nodes(shape)) {
                    run->setCurveStyle(fill);
                    bars->addObject(run);
                }
            }
        }
        auto crop = shape.IsEmpty() || tag == kSolid || tag == kScheme ? nullptr : frame.node(shape);
        if (crop) {
            if (tag == kPattern) {
                // The pattern is made for the whole graph region and then cropped to the bars, so
                // it runs on unbroken from one bar to the next.
                if (KRPattern::Ptr p = patternForNumber(n, patternLineColor)) {
                    auto holder = VQDrawingGroup::createWithCapacity(2);
                    if (auto graphic = p->patternGraphicForRect(g)) holder->addObject(graphic);
                    holder->setHigherQualityCallback(KRPatternHighQuality::createWithPattern(p));
                    if (Group cropped = holder->cropWith(crop)) bars->addObject(cropped);
                }
            } else if (tag == kGradient) {
                KRColorGradient::Ptr gradient = gradientForNumber(n);
                // The gradient spans the graph region in the direction the bars grow, not each bar
                // separately. A short and a tall bar thus have the same colour at the same level,
                // and the short one shows only the first part of the colours.
                const _Point2D start{g.x, g.y};
                const _Point2D end = vertical ? _Point2D{g.x, g.y + g.height} : _Point2D{g.x + g.width, g.y};
                if (gradient && gradient->gradientArray())
                    if (auto leaf = VQDrawingGradient::createWithColors(gradient->gradientArray()->doubleArray(),
                                                                        gradient->colorSpaceName(), start, end, g)) {
                        auto holder = VQDrawingGroup::createWithCapacity(1);
                        holder->setCrop(crop);
                        holder->addObject(leaf);
                        bars->addObject(holder);
                    }
            } else if (tag == kNoise) {
                // Noise takes both the plot array and the crop path, and is told whether the type
                // draws areas instead of separate bars.
                auto* noiseSize = dynamic_cast<KRMenuInputController*>(setting("Noise Size"));
                const KRBarNoise noise = KRBarNoise::forSizeTag(noiseSize ? noiseSize->whichTagSelected() : 0);
                bars->addObject(noise.fillFor(shape, KRPivotLayout::kindFor(type) == KRPivotBarKind::Areas, crop,
                                              *info, fillColorForNumber(n)));
            }
        }
        // Overlapping bars: each entry's outline right after its fill, so later entries cover it.
        if (geometry_->outlines && i < geometry_->outlines->size()) {
            // Under a pattern fill the outline takes the pattern's line colour in place of "Line
            // Color", with the same width.
            auto own = tag == kPattern ? VQDrawingStyleCurve::color(patternLineColor, false)->changeLineWidth(width) : style;
            frame.addLine(*bars, (*geometry_->outlines)[i], (*geometry_->outlinesClosed)[i], own);
        }
    }
    // The common outline comes after all the fills, so no fill can cover part of it.
    if (geometry_->outline) frame.addLine(*bars, *geometry_->outline, *geometry_->outlineClosed, style);
    // Error bars are added last so that they lie on top of fills and outlines. They are passed
    // without simplification and stay one node, even when drawing into pixels.
    if (!geometry_->errors.IsEmpty())
        if (auto node = frame.node(geometry_->errors, false)) {
            auto* errorColor = dynamic_cast<KRColorSelectorController*>(setting("Error Color"));
            node->setCurveStyle(VQDrawingStyleCurve::color(errorColor ? errorColor->color() : std::nullopt, false)
                                    ->changeLineCap(2)
                                    ->changeLineWidth(errorLineWidth()));
            bars->addObject(node);
        }

    // The labels are made apart from the bars and joined to them only here, after the bar group is
    // complete; they are given the outline width as well.
    return KRBarsWithLabels(bars, labelGroup(*info, width), *info);
}
