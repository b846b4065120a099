// Drawing the simple bars command from its geometry: per bar row its fill
// (solid, hatch pattern, two-colour noise or gradient) and, for overlapping
// standard bars, its own outline; the outline of all rows; the error bars;
// then the labels on top, everything cropped to the axis rectangle.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Shared/KRBarDrawingPieces.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsSingleController.h"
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
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"

namespace {

using Path = std::shared_ptr<VQContainerPath2D>;

}  // namespace

// Turns the cached series values into a drawing in two stages: geometry in data coordinates is
// built into geometry_ and reused, then mapped to the screen with the settings of the current
// draw, gathered in this record. computeDrawingObjectForScale fills the record, walks the rows
// with addFill and addOutline, and then adds the common outline and the error bars, while
// labelGroup supplies the text. The order of these calls is the stacking order. The record keeps a
// reference to info, so it must not outlive the draw call that made it.
struct KRSimpleBarsCommand::Frame {
    const VQ1DAdezDrawingInfo& info;
    double tolerance;
    bool alongX;
    double outlineWidth;
    VQDrawingStyleCurve::Ptr outlineStyle;
    // True when graph region and axis region start within 0.1 of each other in the value
    // direction. Outlines then use the open shapes, otherwise the closed ones.
    bool edge;

    // The screen path reduced to the graph region and the tolerance, as a node.
    std::shared_ptr<VQDrawingPathFromObj> node(const DoubleArray& a, bool simplify = true) const {
        Path path = KRReducedBarOutline(a, info, tolerance, simplify);
        // A reduction without a result becomes an empty path, so mappedPathNode gets a path object
        // either way.
        if (!path) path = VQContainerPath2D::createEmpty();
        return KRDrawingCommand::mappedPathNode(path, info);
    }
    void addOutline(VQDrawingGroup& into, const DoubleArray& open, const DoubleArray& closed) const {
        // Zero is how outlineWidth reports that no line is wanted, so no node is built at all.
        if (outlineWidth == 0) return;
        auto n = node(edge ? open : closed);
        if (!n) return;
        n->setCurveStyle(outlineStyle);
        into.addObject(n);
    }
};

// Returns 0 when no line style is set, whatever the width field holds. An empty or non-finite
// field counts as 0.5, and other values are held between 0 and 300, so -2 becomes 0 and also means
// no outline.
double KRSimpleBarsCommand::outlineWidth() {
    if (!lineStyle_->lineStyleSpecified()) return 0;
    const double v = lineWidth_->number().value_or(0.5);
    return std::clamp(std::isfinite(v) ? v : 0.5, 0.0, 300.0);
}

// Unlike the outline width, this cannot switch the line off: -3 becomes 3, while 0, empty and
// non-finite input become 0.5, and 80 is cut to 50.
double KRSimpleBarsCommand::errorLineWidth() {
    const std::optional<double> n = errorWidth_->number();
    double w = n && std::isfinite(*n) ? std::fabs(*n) : 0.5;
    if (w == 0) w = 0.5;
    return std::min(w, 50.0);
}

KRSimpleBarsCommand::Group KRSimpleBarsCommand::computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch&) {
    if (!info || info->isEmpty() || !cachedValues_) return nullptr;
    const double W = combineWidthValue();
    if (W == 0) return nullptr;
    const int32_t type = barType();
    const bool alongX = type < 10;
    // Built only while geometry_ is empty. A change to any input gathered below, including whether
    // the position axis is linear, shows up only after geometry_ has been reset.
    if (!geometry_) {
        KRSimpleBarsGeometryInput in;
        in.barType = type;
        in.errorStyle = errorStyle_->whichTagSelected();
        in.W = W, in.P = positionOffsetValue(), in.B = betweenBarsValue();
        in.rawB = betweenBars_->number().value_or(0);
        in.rawW = combinedWidth_->number().value_or(0.9);
        in.positionLinear = alongX ? info->xLinear() : info->yLinear();
        in.minValueOverall = minValueOverall_, in.maxValueOverall = maxValueOverall_;
        in.values = &*cachedValues_;
        // One flag per row in the order of rows(), so that it lines up with the entries of the
        // cached values.
        for (const RowPtr& row : rows()) in.drawErrorBars.push_back(row->drawErrorBars());
        geometry_ = KRSimpleBarsBuildShapes(in);
        ++geometryBuilds_;
    }
    const VQRect g = info->graphRegion(), a = info->axisRegion();
    const double width = outlineWidth();
    auto style = VQDrawingStyleCurve::color(lineColor_->color(), false)->changeLineCap(2)->changeLineWidth(width);
    // The tolerance shrinks as the resolution scale grows: a scale of 4 on a resolution
    // independent destination gives 0.025 instead of 0.1. The scale is checked first, which keeps
    // the division away from zero.
    const Frame frame{*info,
                      info->destinationIsResolutionIndependent() && info->resolutionScale() > 0 ? 0.1 / info->resolutionScale()
                                                                                               : 0.1,
                      alongX,
                      width,
                      style,
                      alongX ? std::fabs(g.y - a.y) <= 0.1 : std::fabs(g.x - a.x) <= 0.1};

    auto main = VQDrawingGroup::createWithCapacity(4);
    for (size_t i = 0; i < geometry_->areas.size(); ++i) {
        addFill(*main, frame, i);
        // A row's own outline goes in right after its fill, so the fill of a later overlapping bar
        // can cover it. The common outline below waits until all the fills are in.
        if (geometry_->outlines && i < geometry_->outlines->size())
            frame.addOutline(*main, (*geometry_->outlines)[i], (*geometry_->outlinesClosed)[i]);
    }
    if (geometry_->outline) frame.addOutline(*main, *geometry_->outline, *geometry_->outlineClosed);
    addErrors(*main, frame);

    return KRBarsWithLabels(main, labelGroup(*info, width), *info);
}

void KRSimpleBarsCommand::addFill(VQDrawingGroup& into, const Frame& frame, size_t i) {
    const DoubleArray& shape = geometry_->areas[i];
    const int64_t n = static_cast<int64_t>(i);
    int32_t tag = styleTag();
    // Style tags 5 to 7 are drawn as noise too; the icon and the legend sample apply the same
    // mapping, and the three must stay in step.
    if (tag >= 5 && tag <= 7) tag = kNoise;
    const VQRect g = frame.info.graphRegion();
    if (tag == kSolid) {
        const std::optional<VQColor> c = fillColorForNumber(n);
        // Written as a negated comparison so that an alpha that is not a number is rejected along
        // with zero.
        if (!c || !(c->alpha() > 0) || shape.IsEmpty()) return;
        auto node = frame.node(shape);
        if (!node) return;
        node->setCurveStyle(VQDrawingStyleCurve::color(c, true));
        into.addObject(node);
        return;
    }
    if (tag != kPattern && tag != kNoise && tag != kGradient) return;
    auto crop = frame.node(shape);
    // The remaining styles paint a larger surface and use the bar shape as a crop, so without a
    // usable crop path nothing may be drawn.
    if (!crop || !crop->path() || crop->path()->isEmpty()) return;
    if (tag == kPattern) {
        KRPattern::Ptr p = patternForNumber(n, patternLineColor_->color());
        if (!p) return;
        auto holder = VQDrawingGroup::createWithCapacity(2);
        if (auto graphic = p->patternGraphicForRect(g)) holder->addObject(graphic);
        // The callback is set even when no pattern graphic was made for the region, and the holder
        // is cropped afterwards so that it stays within the bars.
        holder->setHigherQualityCallback(KRPatternHighQuality::createWithPattern(p));
        if (Group cropped = holder->cropWith(crop)) into.addObject(cropped);
        return;
    }
    if (tag == kNoise) {
        addNoise(into, frame, i, crop);
        return;
    }
    KRColorGradient::Ptr gradient = gradientForNumber(n);
    if (!gradient || !gradient->gradientArray()) return;
    const _Point2D start{g.x, g.y};
    // The gradient runs in the value direction over the whole graph region, not over one bar. A
    // short bar therefore shows just the first part of the colour range, and equal values have
    // equal colours across a row.
    const _Point2D end = frame.alongX ? _Point2D{g.x, g.y + g.height} : _Point2D{g.x + g.width, g.y};
    auto leaf = VQDrawingGradient::createWithColors(gradient->gradientArray()->doubleArray(), gradient->colorSpaceName(),
                                                   start, end, g);
    if (!leaf) return;
    auto holder = VQDrawingGroup::createWithCapacity(1);
    holder->setCrop(crop);
    holder->addObject(leaf);
    into.addObject(holder);
}

void KRSimpleBarsCommand::addNoise(VQDrawingGroup& into, const Frame& frame, size_t i,
                                   const std::shared_ptr<VQDrawingPathFromObj>& crop) {
    const KRBarNoise noise = KRBarNoise::forSizeTag(noiseSize_->whichTagSelected());
    into.addObject(noise.fillFor(geometry_->areas[i], areaType(barType()), crop, frame.info,
                                 fillColorForNumber(static_cast<int64_t>(i))));
}

void KRSimpleBarsCommand::addErrors(VQDrawingGroup& into, const Frame& frame) {
    if (geometry_->errors.IsEmpty()) return;
    // Passes false for simplify, unlike the fills and outlines, which use the default of true.
    auto node = frame.node(geometry_->errors, false);
    if (!node) return;
    node->setCurveStyle(
        VQDrawingStyleCurve::color(errorColor_->color(), false)->changeLineCap(2)->changeLineWidth(errorLineWidth()));
    into.addObject(node);
}
