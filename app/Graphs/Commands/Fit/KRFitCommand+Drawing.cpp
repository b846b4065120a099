// What the fit command adds to the graph's ranges and its drawing: the guess
// curve of the expression model, the confidence band, and the fitted curve
// with its fill down to y = 0 in one group that the magnifier redraws. A
// zoomed view resamples the curve over the visible interval (kept with the
// interval it was made for). The fill region also crops other commands.
#include <algorithm>
#include <cmath>

#include "app/Foundation/Calculations/CalculateLOESS.h"
#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Graphs/Commands/Fit/KRFitCommand_HighQuality.h"
#include "app/Graphs/Commands/Fit/KRFitCommand_HighQualityLOESS.h"
#include "app/Graphs/Commands/Shared/KRFunctionSampling.h"
#include "app/Graphs/Commands/Shared/KRFunctionCommand_HighQuality.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"

namespace {

// Grows on each side, so a width of 100 grown by 2 becomes 104.
VQRect grown(const VQRect& r, double by) { return VQRect{r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

VQRect unionOf(const VQRect& a, const VQRect& b) {
    const double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const double x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return VQRect{x0, y0, x1 - x0, y1 - y0};
}

// A width that isn't finite counts as 0; otherwise it would spoil the crop rectangles computed
// from it.
double halfWidth(KRLineStyleInputController& style) {
    const double w = style.lineWidth();
    return std::isfinite(w) ? w / 2 : 0;
}

}  // namespace

// The graph region, the crop rectangles of the two curves, the visible x
// interval and the domain of the curve.
struct KRFitCommand::Visible {
    VQRect region, guessCrop, lineCrop;
    double x0 = 0, x1 = 0;
    VQBoundingRange domain = VQBoundingRangeCreateInvalid();
    // Intervals that merely touch count as overlapping. An unknown domain never overlaps, so this
    // is tested before zoomed(), which compares the ends without that check.
    bool overlaps() const { return domain.couldBeFound && x1 >= domain.minR && domain.maxR >= x0; }
    // True as soon as one end of the domain lies out of view. For a domain of 0 to 10, a view of 2
    // to 20 is zoomed and one of -1 to 11 is not.
    bool zoomed() const { return x0 > domain.minR || x1 < domain.maxR; }
};

// ---- ranges ----

VQBoundingRange KRFitCommand::domainRangeXLinearYLinear(bool xLinear, bool) const {
    // Only the x scale matters: a logarithmic x axis has a sampled domain of its own.
    return xLinear ? sampledDomainRange_ : sampledDomainRangeLog_;
}

bool KRFitCommand::guessIsDrawn() const {
    const int32_t tag = drawGuess_->whichTagSelected();
    const bool curve = functionSampled_ && !functionSampled_->isEmpty();
    // Tag 1 never draws the guess and tag 3 always does. Any other tag draws it only while there
    // is no fitted curve to show.
    return (tag != 1 && !curve) || (tag == 3 && functionSampled_);
}

VQBoundingRange KRFitCommand::valueRangeXLinearYLinear(bool, bool yLinear) const {
    VQBoundingRange range = yLinear ? sampledValueRange_ : sampledValueRangeLog_;
    if (functionRange_.couldBeFound) {
        // With sampled values from 1 to 10 and a curve from -2 to 50, a linear axis gets -2 to 50
        // and a logarithmic one 1 to 50.
        if (yLinear || functionRange_.minR > 0) {
            range = VQBoundingRangeUnion(range, functionRange_);
        } else if (range.couldBeFound && !range.isEmpty && functionRange_.maxR > range.maxR) {
            // A curve that reaches 0 or below only raises the top of a logarithmic axis.
            range.maxR = functionRange_.maxR;
        }
    }
    // The guess widens the axis only when it is drawn, so a hidden guess with far-off values
    // doesn't squeeze the plot.
    if (model() == kArbitrary && guessStyle_->lineStyleSpecified() && guessIsDrawn() && guessRange_.couldBeFound)
        range = VQBoundingRangeUnion(range, guessRange_);
    return range;
}

// ---- drawing ----

double KRFitCommand::fillBaseline(const VQ1DAdezDrawingInfo& info) const {
    const VQRect& g = info.graphRegion();
    // A logarithmic axis has no position for 0, so the fill goes to the region's edge at g.y. On a
    // linear axis the position of 0 is clamped to the region: with g.y = 50 and height 200, -30
    // becomes 50 and 400 becomes 250.
    double y = info.yLinear() ? info.transformY(0) : g.y;
    if (!std::isfinite(y) || y < g.y) y = g.y;
    return std::min(y, g.y + g.height);
}

void KRFitCommand::addGuess(VQDrawingGroup& drawing, const KRFitResult& fit, const VQ1DAdezDrawingInfo& info,
                            const Visible& v) {
    // The result in force may lack a guess expression of its own; the first fit's is used then.
    // The caller has already made sure that fitResult_ exists.
    const VQExpression::Ptr& guess = fit.guessExpression ? fit.guessExpression : fitResult_->guessExpression;
    if (model() != kArbitrary || !guess || !v.overlaps() || !guessStyle_->lineStyleSpecified() ||
        guessStyle_->colorHasZeroAlpha() || !guessIsDrawn())
        return;
    PlotPtr curve = guessSampled_;
    if (v.zoomed()) {
        // Resampled only when either end of the visible interval has changed, so redrawing the
        // same view uses the kept curve.
        if (!guessSubSampled_ || minXGuess_ != v.x0 || maxXGuess_ != v.x1) {
            guessSubSampled_ = KRFunctionSampling::computeFunction(guess, v.x0, v.x1, kSamples, info.xLinear());
            minXGuess_ = v.x0, maxXGuess_ = v.x1;
        }
        curve = guessSubSampled_;
    }
    std::shared_ptr<VQContainerPath2D> path = curve ? curve->pathVersion(info) : nullptr;
    // The crop reaches half a line width plus 1 beyond the region, so the cut ends of the stroke
    // fall outside what is seen.
    if (path) path = path->cropWith2D(VQContainerRegion2D::createWithRect(v.guessCrop));
    auto node = path ? mappedPathNode(path, info) : nullptr;
    if (!node) return;
    node->setCurveStyle(guessStyle_->lineStyle());
    auto group = VQDrawingGroup::createWithDrawingObject(node);
    KRFunctionCommand_HighQuality::Settings redraw;
    redraw.function = guess;
    // The redraw gets the whole domain, not the visible interval, and a copy of the drawing info,
    // because the callback is kept with the group after this call returns.
    redraw.range = v.domain;
    redraw.ymin = -HUGE_VAL, redraw.ymax = HUGE_VAL;
    redraw.lineStyle = guessStyle_->lineStyle();
    redraw.info = std::static_pointer_cast<const VQ1DAdezDrawingInfo>(info.copy());
    group->setHigherQualityCallback(KRFunctionCommand_HighQuality::create(std::move(redraw)));
    drawing.addObject(group);
}

// A zoomed local-regression curve over [lo, hi]: each segment that overlaps
// it with points of about the same spacing, or `samples` over the interval.
KRFitCommand::PlotPtr KRFitCommand::loessWindow(const KRFitResult& fit, double lo, double hi, bool xLinear,
                                                int samples) {
    const double radius = fit.radius.value_or(0);
    const bool second = loessSecondOrder();
    Plot1DArrayBuilder curve(static_cast<size_t>(samples) + 8);
    // Evaluates one stretch and appends it as a piece of its own. If the regression returns a
    // different number of values, nothing is added and the answer is false.
    const auto piece = [&](const ArrayPtr& points, double a, double b, int count) {
        const ArrayPtr x = samplePositions(a, b, count, xLinear);
        const DoubleArray values = CalculateLOESS(points->doubleArray(), x->doubleArray(), radius, second);
        if (values.Length() != x->length()) return false;
        for (int64_t i = 0; i < x->length(); ++i) curve.add(x->constDoublePointer()[i], values(i));
        curve.close();
        return true;
    };
    if (fit.segments) {
        // Spacing is measured as it appears on the axis, so on a logarithmic axis the steps are
        // equal in log x.
        const auto t = [&](double value) { return xLinear ? value : std::log(value); };
        // Five samples over 0 to 8 give a step of 2. A segment covering 2 to 5 then gets ceil(3 /
        // 2) = 2 points.
        const double step = (t(hi) - t(lo)) / (samples - 1);
        for (const KRLOESSSegment& s : *fit.segments) {
            const VQBoundingRange& r = s.evaluateRange;
            if (!s.sortedXY || !r.couldBeFound || r.maxR < lo || r.minR > hi) continue;
            const double a = std::max(lo, r.minR), b = std::min(hi, r.maxR);
            const double count = std::ceil((t(b) - t(a)) / step);
            // Drops a segment that only touches the window, where the count is 0. The negated test
            // also rejects NaN before the cast to int.
            if (!(count > 1)) continue;
            // The answer is ignored here: a segment that fails leaves a gap, while a failure of
            // the unsegmented curve below makes the whole window fail.
            piece(s.sortedXY, a, b, static_cast<int>(std::min<double>(count, samples)));
        }
    } else if (!fit.sortedXY || !piece(fit.sortedXY, lo, hi, samples)) {
        return nullptr;
    }
    // An empty plot means that no segment gave points in the window. It differs from nullptr,
    // which the caller takes as a failure.
    return curve.columns() > 0
               ? VQContainerPlot1D::createWithArray(VQDoubleArrayContainer::createArrayWithConstObject(curve.array()))
               : VQContainerPlot1D::createEmpty();
}

KRFitCommand::PlotPtr KRFitCommand::curveToDraw(const KRFitResult& fit, const VQ1DAdezDrawingInfo& info,
                                                const Visible& v, bool& failed) {
    const bool loess = model() == kLOESS;
    const VQBoundingRange& D = v.domain;
    if (!v.zoomed()) {
        // With the full domain in view the expression is evaluated at 1000 points spaced for the
        // current x scale. A local regression, or a fit without an expression, uses the curve
        // sampled earlier.
        if (!loess && fit.expression) return evaluateExpressionFromMinXMaxXHowManyXLinear(fit, D.minR, D.maxR, 1000,
                                                                                        info.xLinear());
        return functionSampled_;
    }
    double lo = std::max(D.minR, v.x0), hi = std::min(D.maxR, v.x1);
    // The regression is evaluated only where the fit allows it, which can be narrower than the
    // domain.
    if (loess && fit.evaluateRange && fit.evaluateRange->couldBeFound)
        lo = std::max(lo, fit.evaluateRange->minR), hi = std::min(hi, fit.evaluateRange->maxR);
    // Testing the pointer as well as the interval means that a failed attempt, which leaves it
    // null, is tried again at the next drawing.
    if (functionSubSampled_ && minX_ == lo && maxX_ == hi) return functionSubSampled_;
    minX_ = lo, maxX_ = hi;
    // Nothing of the curve lies in view. The empty plot is kept like any other curve, so this
    // isn't taken for a failure.
    if (hi <= lo) {
        functionSubSampled_ = VQContainerPlot1D::createEmpty();
    } else if (loess) {
        functionSubSampled_ = loessWindow(fit, lo, hi, info.xLinear(), kLOESSWindowSamples);
        if (!functionSubSampled_) failed = true;
    } else {
        functionSubSampled_ = evaluateExpressionFromMinXMaxXHowManyXLinear(fit, lo, hi, kSamples, info.xLinear());
    }
    return functionSubSampled_;
}

std::shared_ptr<VQDrawingGroup> KRFitCommand::computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch&) {
    if (!info || info->isEmpty() || model() == kNoFit || !fitResult_) return nullptr;
    const KRFitResult& fit = fitResult_->inForce();
    // A shared pointer, because the redraw callback created below needs the result beyond this
    // call.
    const ResultPtr inForce = fitResult_->afterOutlierRemoval ? fitResult_->afterOutlierRemoval : fitResult_;
    Visible v;
    v.region = info->graphRegion();
    v.guessCrop = grown(v.region, halfWidth(*guessStyle_) + 1);
    v.lineCrop = grown(v.region, halfWidth(*lineStyle_) + 1);
    // Taken from the grown rectangles, so the curve is sampled slightly past the region's edges
    // and doesn't stop short of them.
    const Box2D box = info->boundingBoxForRect(unionOf(v.guessCrop, v.lineCrop));
    // Sorted because an axis may run backwards, which would give xmin above xmax.
    v.x0 = std::min(box.xmin, box.xmax), v.x1 = std::max(box.xmin, box.xmax);
    // A domain of -5 to 10 can't be shown on a logarithmic x axis, so the separately sampled
    // domain for that scale takes its place.
    v.domain = info->xLinear() || !(sampledDomainRange_.minR <= 0) ? sampledDomainRange_ : sampledDomainRangeLog_;

    const std::optional<double> p = confidencePercentage_->number();
    const int32_t m = model();
    // The percentage is a fraction strictly between 0 and 1: 0.95 gives a band, 95 gives none.
    const bool band = (m == kLinear || m == kExponential || m == kPower) && confidenceOption_->whichTagSelected() != 1 &&
                      p && *p > 0 && *p < 1;

    auto drawing = VQDrawingGroup::createWithCapacity(3);
    // Objects are added from back to front: the guess, then the band, then the fill and the line
    // on top.
    addGuess(*drawing, fit, *info, v);
    // A fit without a curve (failed, or its evaluation failed) draws at most the guess.
    if (!functionSampled_ || functionSampled_->isEmpty()) return drawing;
    const bool lineShows = lineStyle_->lineStyleSpecified() && !lineStyle_->colorHasZeroAlpha();
    if (v.overlaps() && (lineShows || fillType_->fillSpecified())) {
        bool failed = false;
        const PlotPtr curve = curveToDraw(fit, *info, v, failed);
        // A failed evaluation gives up the entire drawing, including the guess already added.
        if (failed) return nullptr;
        std::shared_ptr<VQContainerPath2D> P = curve ? curve->pathVersion(*info) : nullptr;
        // An empty path instead of none lets the steps below run without further null checks.
        if (!P) P = VQContainerPath2D::createEmpty();
        if (band)
            if (auto group = addConfidenceIntervalsInfo(fit, *info)) drawing->addObject(group);

        auto content = VQDrawingGroup::createWithCapacity(2);
        VQDrawingStyleCurve::Ptr fillStyle;
        VQDrawingGroup::Ptr fillGraphic;
        const double y0 = fillBaseline(*info);
        // The band and the fill exclude each other; when a band applies, the fill isn't drawn.
        if (!band && fillType_->fillSpecified()) {
            std::shared_ptr<VQContainerPath2D> F = P->separateAndCloseX(y0, 1);
            if (F && fillType_->solidColor()) {
                fillStyle = VQDrawingStyleCurve::color(fillType_->fillColor().color(), true);
                // The fill is limited to the plain region, not the grown one, since it has no
                // stroke whose width needs a margin.
                F = F->simplifyOutside(VQContainerRegion2D::createWithRect(v.region));
                if (auto node = F ? mappedPathNode(F, *info) : nullptr) {
                    node->shouldFillCurve();
                    node->setCurveStyle(fillStyle);
                    auto filled = VQDrawingGroup::createWithDrawingObject(node);
                    filled->setCrop(VQDrawingPathRectangle::createWithRect(v.region));
                    content->addObject(filled);
                }
            } else if (F && !F->isEmpty()) {
                auto outline = mappedPathNode(F, *info);
                // The graphic covers the outline's bounding box with a margin of 1, so that the
                // outline used as a crop doesn't reach its edge.
                if (auto graphic = fillType_->graphicForRectangle(grown(F->boundingRectangle(), 1), v.region, true, false,
                                                                  info->destinationIsResolutionIndependent());
                    graphic && outline) {
                    outline->shouldFillCurve();
                    // Two groups share the graphic. This one is cropped to the region alone and
                    // goes to the magnifier, which redraws the outline itself; the holder below is
                    // cropped to the present outline and is what gets drawn now.
                    fillGraphic = VQDrawingGroup::createWithDrawingObject(graphic);
                    fillGraphic->setCrop(VQDrawingPathRectangle::createWithRect(v.region));
                    auto holder = VQDrawingGroup::createWithDrawingObject(graphic);
                    holder->setCrop(outline);
                    content->addObject(holder);
                }
            }
        }
        const VQDrawingStyleCurve::Ptr lineStyle = lineStyle_->lineStyleSpecified() ? lineStyle_->lineStyle() : nullptr;
        if (lineShows && lineStyle) {
            // Cut from the open curve P and not from the closed fill path, so the sides and the
            // baseline of the fill are not stroked.
            if (auto line = P->cropWith2D(VQContainerRegion2D::createWithRect(v.lineCrop)); line && !line->isEmpty())
                if (auto node = mappedPathNode(line, *info)) {
                    node->setCurveStyle(lineStyle);
                    content->addObject(node);
                }
        }
        const auto redrawInfo = std::static_pointer_cast<const VQ1DAdezDrawingInfo>(info->copy());
        if (m == kLOESS) {
            // The values are given by position, so their order must follow the fields of Settings.
            // The baseline is y0 only when there is a fill.
            KRFitCommand_HighQualityLOESS::Settings redraw{fit.radius.value_or(0), loessSecondOrder(), v.domain,
                                                           lineStyle, fillType_->fillSpecified() ? y0 : 0,
                                                           fillStyle, fillGraphic, redrawInfo};
            if (fit.segments)
                content->setHigherQualityCallback(KRFitCommand_HighQualityLOESS::createWithXYList(*fit.segments, redraw));
            else
                content->setHigherQualityCallback(KRFitCommand_HighQualityLOESS::createWithXYData(fit.sortedXY, redraw));
        } else {
            KRFunctionCommand_HighQuality::Settings redraw;
            redraw.range = v.domain;
            redraw.ymin = -HUGE_VAL, redraw.ymax = HUGE_VAL;
            // A fully transparent line is passed on as no line, so the magnifier leaves it out as
            // well.
            redraw.lineStyle = lineShows ? lineStyle : nullptr;
            redraw.fillStyle = fillStyle;
            // The constant 0 is the function that bounds the fill on its other side, in line with
            // the baseline at y = 0.
            redraw.lFunction = VQExpression::createFromString("0");
            redraw.graphicForFill = fillGraphic;
            redraw.info = redrawInfo;
            content->setHigherQualityCallback(KRFitCommand_HighQuality::createWithResult(inForce, std::move(redraw)));
        }
        drawing->addObject(content);
    }
    drawing->setGroupFrame(v.region);
    // Trims the guess, the band and the content to the region, taking off the margins that the
    // grown crops left.
    drawing->setCrop(VQDrawingPathRectangle::createWithRect(v.region));
    return drawing;
}

std::shared_ptr<VQDrawingPath> KRFitCommand::computeCroppingPathForScale(const InfoPtr& info) {
    // Independent of the fill and line settings: other commands can be cropped by this region even
    // when the curve itself isn't drawn.
    if (!info || model() == kNoFit || !functionSampled_ || !fitResult_) return nullptr;
    const KRFitResult& fit = fitResult_->inForce();
    const VQBoundingRange& D = sampledDomainRange_;
    const Box2D& box = info->boundingBox();
    const double b0 = std::min(box.xmin, box.xmax), b1 = std::max(box.xmin, box.xmax);
    if (!D.couldBeFound || b1 < D.minR || D.maxR < b0) return nullptr;
    PlotPtr curve = functionSampled_;
    // Sampled over the whole domain regardless of zoom, with points spaced for this x scale. A
    // local regression uses its stored curve.
    if (model() != kLOESS && fit.expression)
        curve = KRFunctionSampling::computeFunction(fit.expression, D.minR, D.maxR, 1000, info->xLinear());
    std::shared_ptr<VQContainerPath2D> path = curve ? curve->pathVersion(*info) : nullptr;
    // Uses the same baseline and closing as the drawing, so the cropped area matches the visible
    // fill.
    if (path) path = path->separateAndCloseX(fillBaseline(*info), 1);
    if (path) path = path->simplifyOutside(VQContainerRegion2D::createWithRect(info->graphRegion()));
    auto node = path ? mappedPathNode(path, *info) : nullptr;
    if (node) node->shouldFillCurve();
    return node;
}
