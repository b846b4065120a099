// The pie's drawing: the centre by its anchor, the start angle and turning
// direction, each slice's radii, pull-out and closed outline (a wedge or a
// ring sector), its colour, its label pointing away from the pie, and the
// axis ranges a pie at a graph coordinate asks for.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/Graphs/Commands/Pie/KRPieCommand.h"
#include "app/Graphs/Commands/Shared/KRRowColouring.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLabelFormatterInstance.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorByIndex.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The point of a point input, or none when it gives no point.
std::optional<_Point2D> pointOf(KRPointInputController& input) {
    const std::shared_ptr<VQContainerPoint2D> p = input.point();
    if (!p) return std::nullopt;
    return p->point2d();
}

// A per-row number of a column (valid and finite or negative infinity), or none.
struct RowNumbers {
    KRColumnNumbers numbers;
    KRColumnFlags flags;
    // Answers none for a row past the end of the column, a row flagged as left out, NaN and
    // positive infinity. Without flags every row within the column counts. Negative infinity
    // passes through, and sliceGeometry() then clamps it to 0 instead of using the default.
    std::optional<double> at(size_t i) const {
        const int64_t j = static_cast<int64_t>(i);
        if (!numbers || j >= numbers.size()) return std::nullopt;
        if (flags && (j >= flags.size() || !flags[j])) return std::nullopt;
        const double v = numbers[j];
        if (std::isfinite(v) || v == -std::numeric_limits<double>::infinity()) return v;
        return std::nullopt;
    }
};

RowNumbers rowNumbers(KRColumnSelectorController& selector) {
    KRColumnLink* column = selector.selectedColumn();
    // With no column selected both views stay empty, so at() answers none for every row and the
    // defaults apply.
    if (!column) return {};
    const int64_t n = column->howManyEntries();
    return {column->numbersView(n), column->includedView(n)};
}

}  // namespace

// Radians. fmod keeps the sign, so 450 degrees becomes 90 and -450 becomes -90; a value that is
// not finite gives 0.
double KRPieCommand::initialAngle() const {
    double angle = 0;
    switch (startAtDegreeOption_->whichTagSelected()) {
        case 10: angle = startAtDegreeValue_->number().value_or(0) * std::numbers::pi / 180; break;
        case 2: angle = std::numbers::pi / 2; break;
        default: break;
    }
    return std::isfinite(angle) ? std::fmod(angle, kTwoPi) : 0;
}

// The result can be non-finite, for instance when the axis transform gives such a value, so
// computeDrawingObjectForScale() tests it before use.
_Point2D KRPieCommand::centerOfPie(const VQ1DAdezDrawingInfo* info) const {
    const int32_t option = anchorOption_->whichTagSelected();
    if (option == 3) {
        const std::optional<_Point2D> p = pointOf(*anchorCoordinate_);
        if (!p || !info) return {0, 0};
        return {info->transformX(p->x), info->transformY(p->y)};
    }
    if (option != 1 && option != 2) return {0, 0};
    _Point2D o = pointOf(*anchorOffsetCoordinate_).value_or(_Point2D{0, 0});
    // Each coordinate is repaired by itself, so one bad number does not discard the other.
    if (!std::isfinite(o.x)) o.x = 0;
    if (!std::isfinite(o.y)) o.y = 0;
    const VQRect r = info ? (option == 1 ? info->graphRegion() : info->drawRegion()) : VQRect{};
    // From a corner, a positive offset moves the centre into the region, which is why the sign
    // changes with the side. With a region at (10, 20) of 200 by 100 and an offset of (5, 5), case
    // 3 gives (205, 115) and case 4 gives (15, 25). From the middle, the offset is simply added.
    switch (anchorOffsetFrom_->whichTagSelected()) {
        case 1: return {r.x + r.width / 2 + o.x, r.y + r.height / 2 + o.y};
        case 2: return {r.x + o.x, r.y + r.height - o.y};
        case 3: return {r.x + r.width - o.x, r.y + r.height - o.y};
        case 4: return {r.x + o.x, r.y + o.y};
        case 5: return {r.x + r.width - o.x, r.y + o.y};
        default: return {0, 0};
    }
}

std::optional<VQColor> KRPieCommand::fillColorForNumber(int64_t n) const {
    if (fillOption_->whichTagSelected() == 2) return constantColor_->color();
    // The colours repeat after kSolidColors slices. The remainder of a negative n is zero or
    // negative in C++, and a negative one would index outside the array, hence the test below.
    const int64_t k = n % kSolidColors;
    if (k < 0) return VQColor::grey(0);
    return solidColors_[static_cast<size_t>(k)]->color();
}

// c is the sum of the values before slice i, so the caller must add up every earlier slice, drawn
// or not. The cache must be filled and its sum must not be 0, because the angles are divided by
// it.
KRPieCommand::SliceGeometry KRPieCommand::sliceGeometry(size_t i, double c, _Point2D centre) const {
    double f = defaultFrom_->number().value_or(0);
    // Written as a negated condition so that NaN also falls back to the default.
    if (!(std::isfinite(f) && f >= 0)) f = 0;
    double w = defaultWidth_->number().value_or(100);
    if (!(std::isfinite(w) && w > 0)) w = 100;
    const Cache& cache = *cache_;
    const double S = cache.sum, s = clockwise_->selected() ? -1 : 1;
    SliceGeometry g;
    g.r = f;
    if (const std::optional<double> p = rowNumbers(*fromColumn_).at(i)) g.r = std::max(0.0, *p);
    g.R = g.r + w;
    // The column gives a width on top of the inner radius, not an outer radius: r = 50 with 30
    // gives R = 80. A negative width can make R smaller than r, and the result is held at 0 or
    // above.
    if (const std::optional<double> q = rowNumbers(*widthColumn_).at(i)) g.R = std::max(0.0, *q + g.r);
    // For the values 1, 1, 2 and a start angle of 0, the third slice has c = 2 and S = 4, so it
    // runs from pi to 2 pi, or from -pi to -2 pi when clockwise.
    g.a = s * c / S * kTwoPi + initialAngle();
    g.b = g.a + s * cache.values[i] / S * kTwoPi;
    g.centre = centre;
    if (const std::optional<double> d = rowNumbers(*offsetColumn_).at(i)) {
        // The pull-out moves the slice's own centre along its bisector, so its radii and angles
        // stay the same.
        const double e = std::max(0.0, *d), m = (g.a + g.b) / 2;
        if (e != 0) g.centre = {centre.x + e * std::cos(m), centre.y + e * std::sin(m)};
    }
    return g;
}

namespace {

// The last argument of addArc is the clockwise flag, so b <= a makes the arc follow the pie's
// turning direction. With a == b no arc is added, as equal angles would leave the sweep ambiguous.
platform::GraphicsPath sliceOutline(double r, double R, double a, double b, _Point2D c) {
    platform::GraphicsPath path;
    if (r == 0) {
        path.moveTo(c.x, c.y);
        if (a != b) path.addArc(c.x, c.y, R, a, b, b <= a);
    } else {
        path.moveTo(c.x + r * std::cos(a), c.y + r * std::sin(a));
        if (a != b) {
            path.addArc(c.x, c.y, R, a, b, b <= a);
            // The inner edge runs back from b to a with the flag flipped, so the outline goes once
            // round the ring sector.
            path.addArc(c.x, c.y, r, b, a, !(b <= a));
        }
    }
    path.closeSubpath();
    return path;
}

}  // namespace

// D is the tag of the display option. Tags without a case give an empty text, which the drawing
// loop takes as no label. The row is that of the source columns, not the slice's number.
std::string KRPieCommand::labelText(int64_t row, int32_t D, const std::vector<double>& percentages,
                                    const SliceLabelFormatters& formatters) {
    auto join = [](std::string first, const std::string& second) {
        // An empty first part brings no comma: a missing name with 12% gives "12%", while "Rent"
        // gives "Rent, 12%".
        if (!first.empty()) first += ", ";
        return first + second;
    };
    KRColumnLink* names = nameColumn_->selectedColumn();
    // The slices' names and literal labels are the user's texts: drawn as typed.
    const std::string name =
        names ? VQDrawingExpressionText::escapeMarkup(names->stringVersionForRow(row).value_or("")) : "";
    std::string label, value, percent;
    if (KRColumnLink* labels = labelColumn_->selectedColumn(); labels && formatters.label) {
        label = formatters.label->stringForColumnRow(*labels, row);
        // Only unformatted labels are escaped; text made by a format is passed on with its markup
        // intact.
        if (!formatters.label->useFormat()) label = VQDrawingExpressionText::escapeMarkup(label);
    }
    if (KRColumnLink* values = valueColumn_->selectedColumn(); values && formatters.value)
        value = formatters.value->stringForColumnRow(*values, row);
    if (D == 4 || D == 8 || D == 9) {
        // The menu offers a few digits; a stored tag far outside it is held to what a double carries.
        const int64_t digits = std::clamp<int64_t>(percentageResolution_->whichTagSelected() - 1, 0, 15);
        const auto formatter = VQNumberFormatter::createWithFixedDigitsAfterDecimal(digits);
        // The cast turns a negative row into a huge number, so this one test rejects both ends and
        // leaves the percentage empty.
        if (static_cast<size_t>(row) < percentages.size())
            percent = formatter->convertNumber(percentages[static_cast<size_t>(row)]) + "%";
    }
    switch (D) {
        case 2: return name;
        case 3: return join(name, value);
        case 4: return join(name, percent);
        case 5: return value;
        case 6: return label;
        case 7: return join(label, value);
        case 8: return join(label, percent);
        case 9: return percent;
        default: return {};
    }
}

std::shared_ptr<VQDrawingGroup> KRPieCommand::computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch&) {
    const Cache* cache = updateCache();
    // A sum of 0 has to stop here, since sliceGeometry() divides by it.
    if (!cache || cache->sum == 0) return nullptr;
    const size_t n = cache->values.size();
    const VQDrawingStyleFont::Ptr font = fontStyle_->drawingStyle();
    // Past the limit a message in the middle of the graph region replaces the whole pie.
    if (static_cast<int64_t>(n) > kMostSlices) {
        const VQRect G = info ? info->graphRegion() : VQRect{};
        const _Point2D middle = info ? _Point2D{G.x + G.width / 2, G.y + G.height / 2} : _Point2D{0, 0};
        auto message = VQDrawingGroup::create();
        if (auto text = VQDrawingExpressionText::multiLineString(kTooManySlices, middle, font, 2, 2, 1))
            message->addObject(text);
        return message;
    }
    const _Point2D centre = centerOfPie(info.get());
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) return nullptr;
    double L = labelOffset_->number().value_or(0);
    if (!std::isfinite(L)) L = 0;
    VQDrawingStyleCurve::Ptr outline = lineStyle_->lineStyle();
    if (outline) outline = outline->changeLineJoin(0);
    const int32_t D = displayOption_->whichTagSelected();
    const std::vector<double> percentages = (D == 4 || D == 8 || D == 9) ? computePercentages() : std::vector<double>{};
    const bool atCoordinate = anchorOption_->whichTagSelected() == 3;
    // The formatters' settings as they are now, made once for every slice.
    SliceLabelFormatters formatters;
    if (D >= 2) formatters = {labelFormatter_->formatter(), valueFormatter_->formatter()};
    const VQRect G = info ? info->graphRegion() : VQRect{};

    // With fill option 3 the scheme colours the fill column's values in the slices' rows.
    std::shared_ptr<const KRColorByIndex> colouring;
    if (fillOption_->whichTagSelected() == 3)
        colouring = KRColouringForRows(fillScheme_->variable(), fillVariable_->selectedColumn(),
                                       std::vector<int64_t>(cache->indices.begin(), cache->indices.end()));

    // Fills, outlines and labels are kept in separate groups and added in that order, so no
    // slice's fill covers a neighbour's outline or label.
    auto result = VQDrawingGroup::createWithCapacity(3);
    auto fills = VQDrawingGroup::createWithCapacity(n), outlines = VQDrawingGroup::createWithCapacity(n),
         labels = VQDrawingGroup::createWithCapacity(n);
    double c = 0;
    for (size_t i = 0; i < n; ++i) {
        const double v = cache->values[i];
        if (!cache->include[i]) {
            // A slice that is left out still uses up its angle: it leaves a gap, and the later
            // slices keep their places.
            c += v;
            continue;
        }
        const SliceGeometry g = sliceGeometry(i, c, centre);
        // Comes before the other tests that skip a slice, so none of them shifts the slices after
        // it.
        c += v;
        if (atCoordinate) {
            // Tests the square around the slice's whole circle, which may keep a slice that is out
            // of sight but never drops a visible part of its fill. Both radii count, as R can be
            // smaller than r. With a right edge at 400 and a centre at 450, h = 40 is skipped and
            // h = 60 is kept.
            const double h = std::max(std::fabs(g.r), std::fabs(g.R));
            if (g.centre.x - h > G.x + G.width || g.centre.x + h < G.x || g.centre.y - h > G.y + G.height ||
                g.centre.y + h < G.y)
                continue;
        }
        const platform::GraphicsPath path = sliceOutline(g.r, g.R, g.a, g.b, g.centre);
        const int64_t k = static_cast<int64_t>(i);
        // Without a colouring, the constant or the repeating solid colours are used; a colour of
        // none leaves the slice unfilled but still outlined and labelled.
        if (const std::optional<VQColor> color = colouring ? colouring->colorForIndex(k) : fillColorForNumber(k)) {
            auto fill = VQDrawingPathFromCGPath::createWithCGPath(path);
            fill->setCurveStyle(VQDrawingStyleCurve::color(color, true));
            fills->addObject(fill);
        }
        if (outline) {
            auto stroke = VQDrawingPathFromCGPath::createWithCGPath(path);
            stroke->setCurveStyle(outline);
            outlines->addObject(stroke);
        }
        if (D < 2) continue;
        // A slice too thin for a line of text at its label's distance keeps no
        // label: it would only write over its neighbours'.
        if (font && (g.R + L) * std::fabs(g.b - g.a) < font->fontSize()) continue;
        const std::string text = labelText(cache->indices[i], D, percentages, formatters);
        if (text.empty()) continue;
        const double m = (g.a + g.b) / 2;
        const double x = g.centre.x + (g.R + L) * std::cos(m), y = g.centre.y + (g.R + L) * std::sin(m);
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        // The alignment depends on the bisector's direction. Below 0.4 the cosine means within
        // about 24 degrees of the vertical, where the label is centred across. At 60 degrees the
        // cosine is 0.5 and the sine about 0.87, so h is 0 and vAlign is 2.
        const int64_t h = std::fabs(std::cos(m)) < 0.4 ? 2 : (x < g.centre.x ? 1 : 0);
        const int32_t vAlign = std::fabs(std::sin(m)) < 0.4 ? 1 : (y >= g.centre.y ? 2 : 0);
        if (auto placed = VQDrawingExpressionText::multiLineString(text, {x, y}, font, h, h, vAlign)) labels->addObject(placed);
    }
    result->addObject(fills);
    if (outline) result->addObject(outlines);
    if (D != 1) result->addObject(labels);
    // Slices that only partly overlap the region pass the test in the loop, so the group is cut to
    // it.
    if (atCoordinate) result->setCrop(VQDrawingPathRectangle::createWithRect(G));
    return result;
}

// Answers an empty list unless the fill option uses a scheme, a fill column is selected and the
// variable is one of the two kinds below. updateIcon() then falls back to fillColorForNumber().
std::vector<VQColor> KRPieCommand::schemeColors(int64_t count) const {
    if (fillOption_->whichTagSelected() != 3 || !fillVariable_->selectedColumn()) return {};
    KRVariableLink* variable = fillScheme_->variable();
    if (auto* scheme = dynamic_cast<KRColorScheme*>(variable)) return scheme->representativeColors(count);
    if (auto* ramp = dynamic_cast<KRColorRampVariable*>(variable)) return ramp->representativeColors(count);
    return {};
}

std::optional<_Point2D> KRPieCommand::anchorPointForRanges() const {
    if (anchorOption_->whichTagSelected() != 3) return std::nullopt;
    // During a drag the point from its start is used, so the ranges asked for do not follow the
    // pie as it moves.
    if (currentlyDragging() && ptAtStartOfDrag_) return ptAtStartOfDrag_;
    return pointOf(*anchorCoordinate_);
}

// Asks for a range of zero length at the anchor alone; the radii add nothing to it. A logarithmic
// axis has no place for 0 or less, so such an anchor asks for nothing, and
// valueRangeXLinearYLinear() does the same for y.
VQBoundingRange KRPieCommand::domainRangeXLinearYLinear(bool xLinear, bool) const {
    const std::optional<_Point2D> p = anchorPointForRanges();
    if (!p || !std::isfinite(p->x) || !(xLinear || p->x > 0)) return VQBoundingRangeCreateInvalid();
    return VQBoundingRangeCreate(p->x, p->x);
}

VQBoundingRange KRPieCommand::valueRangeXLinearYLinear(bool, bool yLinear) const {
    const std::optional<_Point2D> p = anchorPointForRanges();
    if (!p || !std::isfinite(p->y) || !(yLinear || p->y > 0)) return VQBoundingRangeCreateInvalid();
    return VQBoundingRangeCreate(p->y, p->y);
}

std::shared_ptr<VQDrawingGroup> KRPieCommand::updateIcon() {
    // The kept icon is reused until iconChangedFlag_ is set, so a change to any input read below
    // must set it.
    if (icon_ && !iconChangedFlag_) return icon_;
    iconChangedFlag_ = false;
    double from = defaultFrom_->number().value_or(0), width = defaultWidth_->number().value_or(100);
    if (!(std::isfinite(from) && from >= 0)) from = 0;
    if (!(std::isfinite(width) && width > 0)) width = 100;
    // Scales the default radii so that the outer one becomes 14: from = 50 and width = 50 give an
    // inner radius of 7, and from = 0 gives full wedges.
    const double outer = 14, inner = outer * from / (width + from);
    VQDrawingStyleCurve::Ptr outline = lineStyle_->lineStyle();
    if (outline && outline->lineWidth() > 4) outline = outline->changeLineWidth(4);
    const double a0 = initialAngle(), s = clockwise_->selected() ? -1 : 1;
    // The fractions add up to 1, so the three slices close the circle and no division by a sum is
    // needed.
    const double fractions[3] = {13.0 / 34, 12.0 / 34, 9.0 / 34};
    const std::vector<VQColor> representative = schemeColors(3);
    icon_ = VQDrawingGroup::createWithCapacity(6);
    double c = 0;
    for (int k = 0; k < 3; ++k) {
        const double a = s * c * kTwoPi + a0, b = s * fractions[k] * kTwoPi + a;
        c += fractions[k];
        const platform::GraphicsPath path = sliceOutline(inner, outer, a, b, {16, 16});
        const std::optional<VQColor> color =
            representative.size() == 3 ? std::optional<VQColor>(representative[size_t(k)]) : fillColorForNumber(k);
        if (color && color->alpha() > 0) {
            auto fill = VQDrawingPathFromCGPath::createWithCGPath(path);
            fill->setCurveStyle(VQDrawingStyleCurve::color(color, true));
            icon_->addObject(fill);
        }
        if (outline) {
            auto stroke = VQDrawingPathFromCGPath::createWithCGPath(path);
            stroke->setCurveStyle(outline);
            icon_->addObject(stroke);
        }
    }
    // With the centre at 16 and a radius of 14, 2 units remain on each side, which is half of the
    // widest outline allowed above.
    icon_->setGroupFrame(VQRect{0, 0, 32, 32});
    return icon_;
}
