// Drawing the line plot for one scale: the fill and the line clipped to the
// visible x range, the error bars and the markers, nested in groups in that
// order. Plots of more than 20,000 points are drawn from a simplified copy
// made for the drawing's x scale.
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"

#include <atomic>
#include <cmath>
#include <functional>

#include "app/Graphs/Commands/LinePlot/KRPlotCommand_HighQuality_Plot.h"
#include "app/Graphs/Commands/LinePlot/KRPlotSlab.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "core/Support/QXParallelChunks.h"
#include "platform/Threads/ParallelParts.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Path2D/Path2DCrop.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"

namespace {

bool opaque(const std::optional<VQColor>& c) { return c && c->alpha() >= 1; }
bool visibleColor(const std::optional<VQColor>& c) { return c && c->alpha() > 0; }

VQBoundingRange visibleXRange(const VQ1DAdezDrawingInfo& info, KRRangeInputController& crop) {
    const Box2D& b = info.boundingBox();
    return VQBoundingRangeIntersection(VQBoundingRangeCreate(b.xmin, b.xmax), crop.range());
}

bool emptyRange(const VQBoundingRange& r) { return !r.couldBeFound || r.isEmpty; }

// Whether the visible range cuts into the plot's x extent.
bool cutsInto(const VQBoundingRange& visible, const VQBoundingRange& extent) {
    return extent.couldBeFound && (visible.minR > extent.minR || visible.maxR < extent.maxR);
}

VQRect grown(const VQRect& r, double by) { return VQRectMake(r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by); }

}  // namespace

// The x edges of the visible range in drawing units, within the axis rectangle.
std::optional<VQRect> KRPlotCommand::clipRectangle(const VQ1DAdezDrawingInfo& info,
                                                   const VQBoundingRange& visible) const {
    VQRect rect = info.axisRect();
    if (!cutsInto(visible, cachedPlot_->boundingRange())) return rect;
    if (!info.xLinear() && visible.maxR <= 0) return std::nullopt;
    auto edge = [&](double v, double fallback) {
        if (!std::isfinite(v) || (!info.xLinear() && v <= 0)) return fallback;
        return info.transformX(v);
    };
    const double a = edge(visible.minR, rect.x), b = edge(visible.maxR, rect.x + rect.width);
    rect.x = std::min(a, b);
    rect.width = std::fabs(b - a);
    return rect;
}

std::shared_ptr<VQDrawingGroup> KRPlotCommand::computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch&) {
    if (!info) return nullptr;
    try {
        return computeDrawingObjectForScale(1, *info);
    } catch (const std::exception& e) {
        VQMessageCenter::addMessageForException("Drawing a line plot", e);
        return nullptr;
    }
}

KRPlotCommand::GroupPtr KRPlotCommand::computeDrawingObjectForScale(double, const VQ1DAdezDrawingInfo& info) {
    if (info.isEmpty()) return nullptr;
    // What the pass mapped is kept only while it runs.
    struct Pass {
        KRPlotCommand& c;
        explicit Pass(KRPlotCommand& command) : c(command) { c.inDrawingPass_ = true; }
        ~Pass() {
            c.inDrawingPass_ = false;
            c.passFill_ = {};
        }
    } pass(*this);
    const bool screen = !info.destinationIsResolutionIndependent();
    if (screen) {
        lastFillPath_.reset();
        lastErrorBars_.reset();
        lastLabels_.reset();
    }
    updateCacheXLinearYLinear(info.xLinear(), info.yLinear());
    if (fillType_->fillSpecified()) updateFillBetweenXLinearYLinear(info.xLinear(), info.yLinear());
    GroupPtr plot, labels;
    const std::function<GroupPtr()> makeLabels = labels_->somethingSelected() ? labelMakerForScale(info) : nullptr;
    const auto drawPlot = [&] { plot = cachedSecondDerivatives_ ? splineForScale(info) : plotForScale(info); };
    // The labels read only the rows and what the maker took from the
    // command, so they are made while the plot is drawn: the plot's own
    // steps leave processors idle between them, even where there are only
    // two, and the labels' threads set up their fonts there, not while the
    // run is drawn. Not where the drawing is one of many made at once (a
    // movie's frames, each in one part). The labels' loops take a quarter
    // of the processors (at least one) and the plot's the rest: on two or
    // three, loops of both sides in parts on every processor wait at each
    // join for a part whose thread the other side's parts put off (about a
    // fifth of a 2-processor drawing), while either side on one processor
    // is about as long as the other. The labels are made on the calling
    // thread (the first part's), whose text shaper then knows their font
    // when the drawing is drawn here. Where the plot ends first (most warm
    // drawings on two processors), the labels' later loops take every
    // processor: the labels come out the same however their loops are split.
    if (makeLabels && platform::partsFor(2, 1) == 2) {
        const int processors = QXProcessorsAvailable();
        std::atomic<int> labelShare{std::max(1, processors / 4)};
        const int plotShare = std::max(1, processors - labelShare);
        QXRunChunks(2, 2, [&](int64_t, int64_t, int part) {
            if (part == 0) {
                const QXProcessorShare share(labelShare);
                labels = makeLabels();
                return;
            }
            {
                const QXProcessorShare share(plotShare);
                drawPlot();
            }
            labelShare = processors;
        });
    } else {
        drawPlot();
        if (makeLabels) labels = makeLabels();
    }
    if (plot && screen) plot->setUseLayerHint(true);

    if (labels_->somethingSelected()) {
        // Kept for hit tests on the screen, where no cropping outline answers them.
        if (screen && !computeCroppingPathForScale(info)) lastLabels_ = labels;
    }
    if (VQDrawingBasic::Ptr legend = legendTextAtEnd(info)) {
        if (!labels) labels = VQDrawingGroup::create();
        labels->addObject(legend);
    }
    GroupPtr result = plot;
    if (labels) {
        if (!plot || plot->isEmpty()) {
            result = VQDrawingGroup::createWithDrawingObject(labels);
        } else {
            result = VQDrawingGroup::create();
            plot->setDescriptionString("Plot");
            result->addObject(plot);
            result->addObject(labels);
        }
    }
    if (result) result->setGroupFrame(info.graphRegion());
    return result;
}

bool KRPlotCommand::Markers::drawn() const { return mapped && mapped->numberOfPoints() > 0; }

bool KRPlotCommand::Markers::cutLine(const std::optional<VQColor>& lineColor) const {
    return drawn() && (!fill || !opaque(fill->color()) || !opaque(lineColor));
}

KRPlotCommand::Markers KRPlotCommand::markersFor(const VQ1DAdezDrawingInfo& info, const VQBoundingRange& visible) {
    Markers m;
    m.type = pointStyle_->whichTagSelected();
    m.size = pointSizeValue();
    if (m.type >= 2) {
        m.mapped = KRPointsMarkers::mapPoints(currentPoints(), visible, &info);
        m.outline = VQDrawingStyleCurve::createWithColor(lineStyle_->color(), lineStyle_->lineWidth());
        if (auto c = pointColor_->color(); visibleColor(c)) m.fill = VQDrawingStyleCurve::color(c, true);
    }
    return m;
}

KRPlotCommand::GroupPtr KRPlotCommand::drawMarkers(const Markers& m, const VQ1DAdezDrawingInfo& info) {
    if (!m.drawn()) return nullptr;
    const bool screen = !info.destinationIsResolutionIndependent();
    return KRPointsMarkers::createPoints(m.mapped, m.type, m.size, nullptr, 1, true, screen, m.outline, m.fill,
                                         info.drawRegion(), info.bitmapScale(), this);
}

VQDrawingBasic::Ptr KRPlotCommand::cutUnderMarkers(const VQDrawingBasic::Ptr& node, const Markers& m,
                                                   const std::optional<VQColor>& lineColor,
                                                   const VQ1DAdezDrawingInfo& info) {
    if (!m.cutLine(lineColor)) return node;
    // The line must not show through markers that let it through.
    auto holder = VQDrawingGroup::createWithDrawingObject(node);
    holder->setCrop(KRPointsMarkers::createCropForFillPoints(m.mapped, m.type, m.size, nullptr, 1, info.drawRegion(),
                                                             info.prepareForScale(), this));
    return holder;
}

KRPlotCommand::GroupPtr KRPlotCommand::plotForScale(const VQ1DAdezDrawingInfo& info) {
    const bool noPlot = !cachedPlot_ || cachedPlot_->numberOfPoints() == 0;
    if (noPlot && (!cachedPoints_ || cachedPoints_->numberOfPoints() == 0)) return nullptr;
    const bool screen = !info.destinationIsResolutionIndependent();
    const VQBoundingRange visible = visibleXRange(info, *crop_);
    const Markers m = markersFor(info, visible);

    auto outer = VQDrawingGroup::create();
    const bool drawLine = lineStyle_->whichLineStyle() > 1 && visibleColor(lineStyle_->color());
    const bool drawFill = fillType_->fillSpecified();
    if ((drawLine || drawFill) && !noPlot) {
        PathPtr path = computePathForScale(info);
        if (!path) return nullptr;
        const std::optional<VQRect> clip = clipRectangle(info, visible);
        if (!clip) return nullptr;
        if (clip->width <= 0) return VQDrawingGroup::emptyGroup();
        lastCropWith_ = *clip;

        auto content = VQDrawingGroup::create();
        if (drawFill) addFill(*content, path, info);
        const Box2D& b = path->path2D().BoundingBox();
        constexpr double kFar = 1'000'000;
        if (!b.isEmpty && (b.xmin < -kFar || b.xmax > kFar || b.ymin < -kFar || b.ymax > kFar))
            path = VQContainerPath2D::createPathFromObject(Crop(path->path2D(), CreateBox2D(-kFar, kFar, -kFar, kFar)));
        if (drawLine) addLine(*content, path, info, m);
        if (!path->isEmpty() || drawFill) addHigherQuality(*content, info, m, *clip);
        if (!content->isEmpty()) {
            content->setCrop(VQDrawingPathRectangle::createWithRect(*clip));
            outer->addObject(content);
        }
    }
    if (errorBarsSelected()) {
        GroupPtr bars = computeErrorBarsCropWith(info, visible);
        if (screen) lastErrorBars_ = bars;
        if (bars) outer->addObject(bars);
    }
    if (GroupPtr markers = drawMarkers(m, info)) outer->addObject(markers);
    return outer->isEmpty() ? nullptr : outer;
}

void KRPlotCommand::addLine(VQDrawingGroup& content, const PathPtr& path, const VQ1DAdezDrawingInfo& info,
                            const Markers& m) {
    const VQDrawingStyleCurve::Ptr style = joinedLineStyle();
    if (!style || path->isEmpty()) return;

    const long loops = path->numberOfLoops();
    if (loops >= 2 && loops <= 19 && path->numberOfPoints() > 10000 && m.type < 2) {
        // One node per loop keeps very dense multi-part lines drawable.
        for (const PathPtr& loop : path->separateLoops())
            if (auto node = mappedPathNode(loop, info)) {
                node->setCurveStyle(style);
                content.addObject(node);
            }
        return;
    }
    auto node = mappedPathNode(path, info);
    if (!node) return;
    node->setCurveStyle(style);
    content.addObject(cutUnderMarkers(node, m, style->color(), info));
}

// The line's style with the join of "Line Join"; bevelled for a wide line drawn from a simplified copy.
VQDrawingStyleCurve::Ptr KRPlotCommand::joinedLineStyle() const {
    auto style = lineStyle_->lineStyle();
    if (!style) return nullptr;
    const int32_t join = lineJoin_->whichTagSelected();
    int cg = join == 2 ? 2 : join == 3 ? 1 : 0;
    if (style->lineWidth() > 1 && sparsifiedCachedPlot_) cg = 2;
    return style->changeLineJoin(cg);
}

// The magnifier redraws the line and the fill from the data, not from this drawing.
void KRPlotCommand::addHigherQuality(VQDrawingGroup& content, const VQ1DAdezDrawingInfo& info, const Markers& m,
                                     const VQRect& clip) {
    KRPlotCommand_HighQuality_Plot::Settings s;
    s.cachedPlot = cachedPlot_;
    s.fillPlot = cachedFilledPath_;
    s.mappedPoints = m.mapped;
    s.fillPointStyle = m.fill;
    s.whichPoint = m.type;
    s.pointSize = static_cast<float>(m.size);
    s.info = info.copy();
    if (lineStyle_->whichLineStyle() > 1 && visibleColor(lineStyle_->color())) s.lineStyle = joinedLineStyle();
    s.whichFillType = fillMethod_->whichTagSelected();
    if (fillType_->fillSpecified()) {
        if (fillType_->solidColor()) {
            s.fillStyle = VQDrawingStyleCurve::color(fillType_->fillColor().color(), true);
        } else if (auto graphic = fillType_->graphicForRectangle(info.graphRegion(), info.graphRegion(),
                                                                 s.whichFillType < 10, false,
                                                                 info.destinationIsResolutionIndependent())) {
            s.graphicForFill = VQDrawingGroup::createWithDrawingObject(graphic);
        }
    }
    s.fillFromValue = fillLevel(info);
    // Large plots are indexed for the loupe once for each state of the caches.
    auto indexed = [](const PlotPtr& plot, SlabIndex& index) -> std::shared_ptr<const KRPlotSlab> {
        if (!plot || plot->numberOfPoints() < KRPlotCommand_HighQuality_Plot::kThinFrom) return nullptr;
        if (index.plot != plot) index = {plot, std::make_shared<const KRPlotSlab>(plot->plot())};
        return index.slab;
    };
    s.lineSlab = indexed(cachedPlot_, lineSlab_);
    s.fillSlab = indexed(cachedFilledPath_, fillSlab_);
    auto redraw = KRPlotCommand_HighQuality_Plot::createWithCachedPlot(std::move(s));
    redraw->setClipRectangle(clip);
    content.setHigherQualityCallback(redraw);
}

KRPlotCommand::PathPtr KRPlotCommand::computePathForScale(const VQ1DAdezDrawingInfo& info) {
    if (!cachedPlot_) return nullptr;
    PlotPtr plot = cachedPlot_;
    const double width = lineStyle_->lineWidth();
    if (cachedPlot_->numberOfPoints() >= kSimplifyFrom) {
        const double xs = std::fabs(info.scaleX());
        const double s = width <= 1 ? 2 * xs : xs / width;
        const double used = scaleUsedToSparsify_;
        if (!sparsifiedCachedPlot_ || !(s > used / 2 && s < used * 2)) {
            auto simplify = [&](double at) {
                return info.xLinear() ? cachedPlot_->simplifyInXDirectionForScale(at)
                                      : cachedPlot_->simplifyInXDirectionForLogScale(at);
            };
            sparsifiedCachedPlot_ = simplify(s);
            if (sparsifiedCachedPlot_ && sparsifiedCachedPlot_->numberOfPoints() > 40000)
                sparsifiedCachedPlot_ = simplify(s * 0.125);
            scaleUsedToSparsify_ = s;
        }
        if (sparsifiedCachedPlot_) plot = sparsifiedCachedPlot_;
    }
    PathPtr path = plot->pathVersion(info);
    const VQBoundingRange visible = visibleXRange(info, *crop_);
    if (!path || emptyRange(visible)) return nullptr;

    VQRect crop = info.graphRegion();
    if (cutsInto(visible, cachedPlot_->boundingRange())) {
        const std::optional<VQRect> x = clipRectangle(info, visible);
        if (!x) return nullptr;
        crop.x = x->x;
        crop.width = x->width;
    } else {
        const Box2D& b = info.boundingBox();
        const VQBoundingRange y = cachedPlot_->valueRange();
        if (!y.couldBeFound || (y.minR >= std::min(b.ymin, b.ymax) && y.maxR <= std::max(b.ymin, b.ymax)))
            return path;
    }
    auto region = VQContainerRegion2D::createWithRect(grown(crop, width));
    return path->simplifyOutside(region, !fillType_->fillSpecified(), true);
}

KRPlotCommand::PointsPtr KRPlotCommand::convertToPointsCropWithWithMapping(const PlotPtr& plot,
                                                                           const VQ1DAdezDrawingInfo& info,
                                                                           const VQBoundingRange& xRange) {
    if (!plot) return nullptr;
    const Box2D& b = info.boundingBox();
    const VQBoundingRange xr = VQBoundingRangeIntersection(xRange, VQBoundingRangeCreate(b.xmin, b.xmax));
    const VQBoundingRange yr = VQBoundingRangeCreate(b.ymin, b.ymax);
    const Plot1D* p = plot->plotPointer();
    if (!p || emptyRange(xr)) return nullptr;
    const DoubleArray X = p->X(), F = p->F();
    auto map = [](double v, bool linear, double shift, double scale) {
        if (linear) return (v + shift) * scale;
        return v <= 0 ? -20 : std::log(v) * scale + shift;
    };
    std::vector<_Point2D> kept;
    for (long i = 0; i < X.Length(); ++i) {
        const double x = X(i), y = F(i);
        if (!(x >= xr.minR && x <= xr.maxR && y >= yr.minR && y <= yr.maxR)) continue;
        const _Point2D q{map(x, info.xLinear(), info.shiftX(), info.scaleX()),
                         map(y, info.yLinear(), info.shiftY(), info.scaleY())};
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
        if (!kept.empty() && kept.back().x == q.x && kept.back().y == q.y) continue;
        kept.push_back(q);
    }
    if (kept.empty()) return nullptr;
    ArrayOf<_Point2D> points(static_cast<long>(kept.size()));
    std::copy(kept.begin(), kept.end(), points.Pointer());
    return VQContainerPointCollection2D::createWithObject(PointCollection2D(points));
}

// The legend text written at the line's last point (when the plot is kept
// out of the graph's legend); its offset comes from "Labels Offset".
VQDrawingBasic::Ptr KRPlotCommand::legendTextAtEnd(const VQ1DAdezDrawingInfo& info) {
    if (legendPosition_->whichTagSelected() <= 1 || !cachedPlot_ || cachedPlot_->numberOfPoints() == 0) return nullptr;
    const DoubleArray& a = cachedPlot_->plotPointer()->data();
    const double lx = a(0, a.n() - 1), ly = a(1, a.n() - 1);
    if (!std::isfinite(lx) || !std::isfinite(ly)) return nullptr;
    _Point2D anchor{info.transformX(lx), info.transformY(ly)};
    if (auto numbers = labelsOffset_->numbers()) {
        const std::vector<double>& d = *numbers;
        auto finite = [](double v) { return std::isfinite(v) ? v : 0; };
        if (d.size() == 2) {
            anchor.x += finite(d[0]);
            anchor.y += finite(d[1]);
        } else if (d.size() == 1 && std::isfinite(d[0])) {
            anchor.y += d[0];
        }
    }
    const std::string text = legendName();
    if (text.empty()) return nullptr;
    const VQRect g = info.graphRegion();
    if (!(anchor.x >= g.x - 0.1 && anchor.x <= g.x + g.width + 0.1 && anchor.y >= g.y - 0.1 &&
          anchor.y <= g.y + g.height + 0.1))
        return nullptr;
    VQMultiLineTextOptions options;
    if (auto c = labelBackground_->color(); c && c->alpha() > 0) options.background = VQDrawingStyleCurve::color(c, true);
    options.alignment = 0;
    options.blockAlignment = 0;
    options.vAlignment = 2;
    auto style = labelFont_->drawingStyle();
    VQDrawingBasic::Ptr node = VQDrawingExpressionText::multiLineString(text, anchor, style, options);
    if (!node) return nullptr;
    const VQRect r = node->boundingRectangle();
    if (r.x + r.width > g.x + g.width) {
        anchor.x -= r.x + r.width - (g.x + g.width);
        node = VQDrawingExpressionText::multiLineString(text, anchor, style, options);
    }
    return node;
}
