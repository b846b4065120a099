// Drawing the bars command from its value cache: the fills (one colour, a
// colour per scheme colour or ramp value, or by sign), the outline, the
// error bars with their caps and the labels, with the magnifier's redraw
// object attached.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/Graphs/Commands/Bars/KRBarsCommand.h"
#include "app/Graphs/Commands/Shared/KRBarDrawingPieces.h"
#include "app/Graphs/Commands/Bars/KRBarsCommand_HighQuality.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLabelFormatterInstance.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"

namespace {

using Path = std::shared_ptr<VQContainerPath2D>;

// Covers both a missing path and one without points, so callers need a single test.
bool hasPoints(const Path& p) { return p && !p->isEmpty(); }

std::shared_ptr<VQDrawingPathFromObj> filled(const Path& path, const std::optional<VQColor>& color) {
    auto node = VQDrawingPathFromObj::createFromPath(path);
    if (!node) return nullptr;
    node->shouldFillCurve();
    node->setCurveStyle(VQDrawingStyleCurve::color(color, true));
    return node;
}

}  // namespace

// What the fills and the outline left for the magnifier.
struct KRBarsCommand::Prepared {
    // Both paths are already cut to the graph region and simplified. A path stays null when that
    // part was not drawn.
    Path linePath, fillPath;
    // A plain colour sets fillStyle and other fills set graphicForFill, so at most one of the two
    // is present.
    VQDrawingStyleCurve::Ptr lineStyle, fillStyle;
    VQDrawingGroup::Ptr graphicForFill;
};

// Cuts the plot to the graph region first and simplifies what is left, so no work goes into hidden
// points. Null means nothing is visible, and callers then skip the object.
Path KRBarsCommand::prepare(const PlotPtr& plot, const VQ1DAdezDrawingInfo& info, double tolerance) const {
    if (!plot || plot->isEmpty()) return nullptr;
    Path path = plot->pathVersion(info);
    if (path) path = path->simplifyOutside(VQContainerRegion2D::createWithRect(info.graphRegion()));
    if (path) path = path->simplifyAllowingError(tolerance);
    return hasPoints(path) ? path : nullptr;
}

// The width the labels use to keep clear of the outline. No line gives 0, and a width that is not
// finite counts as 0.5.
double KRBarsCommand::outlineWidth() {
    if (!lineStyle_->lineStyleSpecified()) return 0;
    const double w = lineStyle_->lineWidth();
    return std::isfinite(w) ? w : 0.5;
}

// Tells whether the bars are filled in several pieces, in which case computeDrawingObjectForScale
// attaches no redraw object. By sign this holds even when there are no plots; a scheme or ramp
// needs at least one stored plot.
bool KRBarsCommand::groupedFillsDrawn() const {
    if (fillTag() == kFillNegPos) return true;
    return fillTag() == kFillColorScheme && colorScheme_->somethingSelected() && colorBasedOn_->somethingSelected() &&
           (!closedPlotByColorNumber_.empty() || !closedPlotsForEachLocation_.empty());
}

KRBarsCommand::Group KRBarsCommand::computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch&) {
    // addFills sets this only for a plain fill, so without the reset a fill from an earlier
    // drawing could remain.
    filledGraphic_.reset();
    if (!info) return nullptr;
    // The cache has to match the axes of this drawing before cachedPlot_ is tested, since a
    // rebuild may create or remove that plot.
    updateCacheXLinearYLinear(info->xLinear(), info->yLinear());
    if (info->isEmpty() || !cachedPlot_) return nullptr;
    // For output without fixed pixels the allowed error shrinks with the scale: at a scale of 4 it
    // is 0.1 / 4 = 0.025. A scale of 0 or less would break the division and falls back to 0.1.
    const double tolerance = info->destinationIsResolutionIndependent() && info->resolutionScale() > 0
                                 ? 0.1 / info->resolutionScale()
                                 : 0.1;
    const VQRect g = info->graphRegion();
    Prepared prepared;
    auto inner = VQDrawingGroup::createWithCapacity(3);
    addFills(*inner, *info, tolerance, prepared);
    addOutline(*inner, *info, tolerance, prepared);
    addErrorBars(*inner, *info);
    // The crop applies to the bars and error bars alone. Labels go into the outer group, so text
    // near the edge is not cut off.
    inner->setCrop(VQDrawingPathRectangle::createWithRect(g));
    if (!info->destinationIsResolutionIndependent()) inner->setUseLayerHint(true);
    auto top = VQDrawingGroup::createWithCapacity(2);
    top->addObject(inner);
    // Formatted once here, for the label group and for the magnifier's settings alike.
    std::vector<std::string> texts = labelTexts();
    Group labels = labelGroup(*info, outlineWidth(), texts);
    if (labels) top->addObject(labels);
    auto result = VQDrawingGroup::createWithDrawingObject(top);
    result->setGroupFrame(g);
    // Prepared holds one fill path with one style, which cannot describe bars in several colours.
    if (!groupedFillsDrawn()) {
        KRBarsCommand_HighQuality::Settings s;
        s.linePath = prepared.linePath;
        s.fillPath = prepared.fillPath;
        s.lineStyle = prepared.lineStyle;
        s.fillStyle = prepared.fillStyle;
        s.graphicForFill = prepared.graphicForFill;
        if (labels) {
            s.labelTexts = std::move(texts);
            s.useFormat = labelsUseFormat();
            s.labelX = geometry_.labelX;
            s.labelY = geometry_.labelY;
            s.labelFont = fontStyle_->drawingStyle();
            // The same distance as in labelGroup, and the two must be changed together. A font
            // size of 10 and an outline of 1 give 2 + 0.6 = 2.6.
            s.labelOffset = 0.2 * fontStyle_->fontSize() + 0.6 * outlineWidth();
            std::tie(s.horizontal, s.vertical) =
                magnifiedAlignment(barsAlongX(), labelPlacement_->whichTagSelected(), labelRotation_->whichTagSelected());
        }
        // The callback gets its own copy, so it does not depend on the info object passed to this
        // call.
        s.info = std::static_pointer_cast<const VQ1DAdezDrawingInfo>(info->copy());
        result->setHigherQualityCallback(KRBarsCommand_HighQuality::create(std::move(s)));
    }
    return result;
}

void KRBarsCommand::addFills(VQDrawingGroup& into, const VQ1DAdezDrawingInfo& info, double tolerance,
                             Prepared& prepared) {
    int32_t tag = fillTag();
    if (tag == kFillColorScheme && colorScheme_->somethingSelected() && colorBasedOn_->somethingSelected()) {
        KRVariable* v = colorVariable();
        if (auto* scheme = dynamic_cast<KRColorScheme*>(v); scheme && !closedPlotByColorNumber_.empty()) {
            const std::vector<VQColor> colors = scheme->colors();
            // Plots and colours are paired by index, and the colours are read now while the plots
            // come from the cache. If the counts differ, the pairing has no meaning and no fill is
            // drawn.
            if (colors.size() != closedPlotByColorNumber_.size()) {
                VQMessageCenter::seriousErrorMessage("Colors not sync'd");
                return;
            }
            for (size_t i = 0; i < colors.size(); ++i)
                if (Path p = prepare(closedPlotByColorNumber_[i], info, tolerance))
                    if (auto node = filled(p, colors[i])) into.addObject(node);
        } else if (auto* ramp = dynamic_cast<KRColorRampVariable*>(v); ramp && !closedPlotsForEachLocation_.empty()) {
            for (const auto& [value, plot] : closedPlotsForEachLocation_) {
                if (!std::isfinite(value) || !plot) continue;
                if (Path p = prepare(plot, info, tolerance))
                    if (auto node = filled(p, ramp->colorForValueLabel(value, std::nullopt))) into.addObject(node);
            }
        }
        // Returns even when neither branch applied: a chosen scheme or ramp without plots does not
        // fall back to a plain fill.
        return;
    }
    if (tag == kFillNegPos) {
        // Index 0 holds the negative bars and index 1 the positive ones, in the order of the
        // colours below.
        if (closedPlotByColorNumber_.size() != 2) return;
        const std::optional<VQColor> colors[2] = {negColor_->color(), posColor_->color()};
        for (size_t i = 0; i < 2; ++i) {
            if (!colors[i] || colors[i]->alpha() <= 0) continue;
            if (Path p = prepare(closedPlotByColorNumber_[i], info, tolerance))
                if (auto node = filled(p, colors[i])) into.addObject(node);
        }
        return;
    }
    // Reached when the scheme or its column is not chosen. Tag 1 then ends at the next line, so
    // the bars stay unfilled.
    if (tag == kFillColorScheme) tag = 1;
    if (tag < 2) return;
    Path p = prepare(cachedClosedPlot_, info, tolerance);
    if (!p) return;
    auto e = VQDrawingPathFromObj::createFromPath(p);
    if (!e) return;
    e->shouldFillCurve();
    // Kept before the kind of fill is settled, so it is there for a plain colour and for a graphic
    // alike.
    filledGraphic_ = VQDrawingGroup::createWithDrawingObject(e);
    prepared.fillPath = p;
    const std::optional<VQColor> color = fill_->fillColor().color();
    VQDrawingBasic::Ptr graphic;
    if (tag > 2)
        graphic = fill_->graphicForRectangle(info.graphRegion(), p->boundingRectangle(), barsAlongX(), false,
                                             info.destinationIsResolutionIndependent());
    if (!graphic) {
        // Tag 2, and the fills that are kept but not drawn here: the fill colour.
        prepared.fillStyle = VQDrawingStyleCurve::color(color, true);
        e->setCurveStyle(prepared.fillStyle);
        into.addObject(e);
        return;
    }
    auto holder = VQDrawingGroup::createWithDrawingObject(graphic);
    // The graphic is made for a rectangle, and the bars' path cuts it to their shape.
    holder->setCrop(e);
    prepared.graphicForFill = holder;
    into.addObject(holder);
}

void KRBarsCommand::addOutline(VQDrawingGroup& into, const VQ1DAdezDrawingInfo& info, double tolerance,
                               Prepared& prepared) {
    if (!lineStyle_->lineStyleSpecified()) return;
    auto style = lineStyle_->lineStyle();
    if (!style) return;
    style = style->changeLineJoin(0);
    if (!style->color() || style->color()->alpha() <= 0) return;
    // Recorded before the path is prepared, so the style can be present while linePath is null.
    prepared.lineStyle = style;
    Path p = prepare(cachedPlot_, info, tolerance);
    if (!p) return;
    prepared.linePath = p;
    auto node = VQDrawingPathFromObj::createFromPath(p);
    if (!node) return;
    node->setCurveStyle(style);
    into.addObject(node);
}

// A missing, negative or non-finite entry counts as 0.5, and widths above 300 are cut to 300. A 0
// passes through and makes addErrorBars draw nothing.
double KRBarsCommand::errorLineWidth() {
    const std::optional<double> n = errorBarSize_->number();
    if (!n || !std::isfinite(*n) || *n < 0) return 0.5;
    return std::min(*n, 300.0);
}

// Half the length of a cap, growing with lines thicker than 2. Style 3 gives 6 at width 1 and 6 *
// 2.5 = 15 at width 5. At width 2 both branches give a multiplier of 1, so there is no jump.
// Styles 5 and 6 have no caps.
double KRBarsCommand::capHalfLength(int32_t errorStyle, double w) {
    double factor = 4;
    switch (errorStyle) {
        case 2: factor = 3; break;
        case 3: factor = 6; break;
        case 4: factor = 9; break;
        case 5: case 6: factor = 0; break;
        default: break;
    }
    return factor * (w > 2 ? w / 2 : 1);
}

// Turns each error bar into up to three segments, the line and two caps, and draws them all as one
// path in one style.
void KRBarsCommand::addErrorBars(VQDrawingGroup& into, const VQ1DAdezDrawingInfo& info) {
    const int32_t styleTag = errorStyle_->whichTagSelected();
    const DoubleArray& bars = geometry_.errorBars;
    if (styleTag == 1 || bars.IsEmpty()) return;
    const double w = errorLineWidth();
    if (!(w > 0)) return;
    const double c = capHalfLength(styleTag, w);
    const bool alongX = barsAlongX();
    const VQRect g = info.graphRegion();
    // The edges of the graph region in the direction of the values, where bars that are too long
    // stop.
    const double lower = alongX ? g.y : g.x, upper = alongX ? g.y + g.height : g.x + g.width;
    auto mapLocation = [&](double v) { return alongX ? info.transformX(v) : info.transformY(v); };
    auto mapValue = [&](double v) { return alongX ? info.transformY(v) : info.transformX(v); };
    std::vector<double> loops;
    // Takes location before value and swaps them for horizontal bars, so the loop below needs no
    // cases. Each segment adds six numbers: the pair 0, 2 and then its two end points.
    auto segment = [&](double l0, double v0, double l1, double v1) {
        const double a[4] = {alongX ? l0 : v0, alongX ? v0 : l0, alongX ? l1 : v1, alongX ? v1 : l1};
        loops.insert(loops.end(), {0, 2, a[0], a[1], a[2], a[3]});
    };
    const double* e = bars.Pointer();
    for (long k = 0; k < bars.n(); ++k) {
        // Bit 1 asks for the low end and bit 2 for the high end, so 3 draws both and 0 skips the
        // bar.
        const char f = geometry_.barTypes[static_cast<size_t>(k)];
        if (f == 0) continue;
        // Each bar has four numbers: location, value, low end and high end.
        const double L = mapLocation(e[4 * k]), V = mapValue(e[4 * k + 1]);
        if (!std::isfinite(L) || !std::isfinite(V)) continue;
        // An end beyond the region is drawn to its edge, without a cap there.
        const double lowEnd = mapValue(e[4 * k + 2]), highEnd = mapValue(e[4 * k + 3]);
        // Both ends start at the value, so a side that is not asked for adds no length.
        double a = V, b = V;
        if (f & 1) {
            const bool inside = std::isfinite(lowEnd) && lowEnd >= lower;
            // An end that cannot be mapped, such as a negative number on a logarithmic axis, is
            // treated like one beyond the edge. With the edge at 50, a low end at 30 gives a line
            // to 50 and no cap.
            a = inside ? lowEnd : lower;
            if (inside && c != 0) segment(L - c, a, L + c, a);
        }
        if (f & 2) {
            const bool inside = std::isfinite(highEnd) && highEnd <= upper;
            b = inside ? highEnd : upper;
            if (inside && c != 0) segment(L - c, b, L + c, b);
        }
        if (a != b) segment(L, a, L, b);
    }
    if (loops.empty()) return;
    // Two numbers make a column, so one segment takes three columns.
    MutableDoubleArray array(2, static_cast<long>(loops.size() / 2), 1);
    std::copy(loops.begin(), loops.end(), array.Pointer());
    auto node = VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromObject(Path2D(array)));
    if (!node) return;
    node->setCurveStyle(VQDrawingStyleCurve::createWithColor(errorColor_->color(), w));
    into.addObject(node);
}

// Gives one alignment, horizontal then vertical, for all labels, whereas labelGroup chooses per
// label by the direction of its bar. For unrotated labels on bars along x, placement 4 gives
// centred and top, so the text hangs below its point.
std::pair<int, int> KRBarsCommand::magnifiedAlignment(bool alongX, int32_t placement, int32_t rotationTag) {
    constexpr int left = 0, right = 1, centred = 2, top = 0, middle = 1, baseline = 2;
    const bool rotated = rotationTag == 2 || rotationTag == 3;
    if (alongX) {
        if (!rotated) return {centred, placement == 4 ? top : placement == 2 ? middle : baseline};
        if (placement == 4) return {rotationTag == 2 ? right : left, middle};
        if (placement == 2) return {centred, middle};
        return {rotationTag == 2 ? left : right, middle};
    }
    const int h = placement == 2 || rotated ? centred : right;
    return {h, rotated && placement != 2 ? baseline : middle};
}

bool KRBarsCommand::labelsUseFormat() {
    auto formatter = labelFormatter_->formatter();
    return !formatter || formatter->useFormat();
}

// Text i belongs to labelRow[i], labelX[i] and labelY[i]. Empty strings therefore stay in the list
// and are skipped only when drawing.
std::vector<std::string> KRBarsCommand::labelTexts() {
    KRColumnLink* column = labels_->selectedColumn();
    std::vector<std::string> texts;
    if (!column || geometry_.labelRow.empty()) return texts;
    // The strings are read straight from the column, so it has to be current first.
    column->makeSureThingsAreUpToDate();
    auto formatter = labelFormatter_->formatter();
    if (!formatter) return texts;
    texts.reserve(geometry_.labelRow.size());
    for (int32_t r : geometry_.labelRow) texts.push_back(formatter->stringForColumnRow(*column, r));
    return texts;
}

// Null means there is no label column or no labelled row. If every text is empty or every point
// falls outside, the result is a group without objects instead.
KRBarsCommand::Group KRBarsCommand::labelGroup(const VQ1DAdezDrawingInfo& info, double lineWidth,
                                               const std::vector<std::string>& texts) {
    const std::vector<int32_t>& rows = geometry_.labelRow;
    if (!labels_->selectedColumn() || rows.empty()) return nullptr;
    auto font = fontStyle_->drawingStyle();
    const double o = 0.2 * fontStyle_->fontSize() + 0.6 * lineWidth;
    size_t count = std::min(rows.size(), texts.size());
    KRBarsArray starts;
    const bool fromColumn = valueFrom_->somethingSelected();
    if (fromColumn) {
        KRColumnLink* from = valueFrom_->selectedColumn();
        if (!from->isRowNumberColumn()) count = std::min<size_t>(count, static_cast<size_t>(from->howManyEntries()));
        // A row-number column is read up to the last labelled row.
        starts = arrayOf(from, int64_t(*std::max_element(rows.begin(), rows.end())) + 1);
    }
    const std::optional<double> constant = fromValue_->number();
    const double startConstant = constant && std::isfinite(*constant) ? *constant : 0;
    const bool useFormat = labelsUseFormat();
    const bool alongX = barsAlongX();
    const int32_t placement = labelPlacement_->whichTagSelected(), rotationTag = labelRotation_->whichTagSelected();
    const double rotation = rotationTag == 2 ? std::numbers::pi / 2 : rotationTag == 3 ? -std::numbers::pi / 2 : 0;
    // Only the sign matters below: multiplied by the bar's length it tells which way the bar runs
    // in the drawing.
    const double scale = alongX ? info.scaleY() : info.scaleX();
    const VQRect g = info.graphRegion();
    // Widened by 0.01 on each side so that rounding does not drop a label exactly on the edge. A
    // region from 100 to 300 accepts 99.99 to 300.01.
    const VQRect R{g.x - 0.01, g.y - 0.01, g.width + 0.02, g.height + 0.02};

    auto group = VQDrawingGroup::create();
    for (size_t i = 0; i < count; ++i) {
        const int32_t r = rows[i];
        const std::string& text = texts[i];
        if (text.empty()) continue;
        const double location = alongX ? geometry_.labelX[i] : geometry_.labelY[i];
        const double e = alongX ? geometry_.labelY[i] : geometry_.labelX[i];
        const double s = fromColumn ? starts.at(r) : startConstant;
        // For a bar from 2 to 10, placement 1 anchors at 2, placement 2 at the middle, 6, and the
        // others at the end, 10.
        const double value = placement == 1 ? s : placement == 2 ? (e + s) / 2 : e;
        const double L = alongX ? info.transformX(location) : info.transformY(location);
        const double V = alongX ? info.transformY(value) : info.transformX(value);
        if (!std::isfinite(L) || !std::isfinite(V)) continue;
        const double d = (e - s) * scale;
        // A bar of no length has no direction, so the sign of the scale decides. With a scale of 0
        // it counts as forward, except for placement 4.
        const bool forward = d > 0 || (d == 0 && scale > 0) || (placement != 4 && d == 0 && scale == 0);
        double shift = 0;
        // Placement 1 moves the label out past the start and placement 4 moves it from the end
        // back into the bar; the rest go beyond the end. With an end at 100 and a distance of 2.6,
        // a forward bar gets 97.4 for placement 4 and 102.6 beyond the end.
        if (placement == 1 || placement == 4) shift = forward ? -o : o;
        else if (placement != 2) shift = forward ? o : -o;
        const _Point2D p = alongX ? _Point2D{L, V + shift} : _Point2D{V + shift, L};
        // Only the anchor point is tested, so text may reach past the region as long as its point
        // lies inside.
        if (!(p.x >= R.x && p.x <= R.x + R.width && p.y >= R.y && p.y <= R.y + R.height)) continue;
        // The sign of the shift tells on which side of its point the text belongs, and 0 centres
        // it.
        const auto [h, v] = KRBarLabelAlignment(alongX, rotationTag, placement == 2 ? 0 : (shift > 0 ? 1 : -1));
        VQMultiLineTextOptions options;
        options.useFormat = useFormat;
        options.alignment = h;
        options.blockAlignment = 0;
        options.vAlignment = v;
        options.rotation = rotation;
        if (auto label = VQDrawingExpressionText::multiLineString(text, p, font, options)) group->addObject(label);
    }
    return group;
}
