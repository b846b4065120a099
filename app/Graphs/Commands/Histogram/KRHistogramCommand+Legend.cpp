// The histogram in legends (its name is the legend text with the data
// column's name for its token; its glyph a small picture of the bar type,
// snapped to the pixel grid) and its 32 x 32 icon in the command list.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Histogram/KRHistogramCommand.h"
#include "app/Graphs/Commands/Shared/KRLegendTiles.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Drawing/Support/VQDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"

namespace {

using Segment = std::vector<_Point2D>;
// The heights of the four bins of a glyph, as fractions of its height.
using Heights = std::array<double, 4>;
// The three sets differ only in shape: the cumulative one rises from left to right, and the
// complementary one is the same four numbers in reverse.
constexpr Heights kPlainHeights{0.6, 0.3, 0.8, 0.1};
constexpr Heights kCumulativeHeights{0.25, 0.5, 0.75, 0.95};
constexpr Heights kComplementaryHeights{0.95, 0.75, 0.5, 0.25};

// The unit smooth glyph: the sum of four bumps at the bin heights, closed
// along the baseline; made once.
const Segment& unitSmoothGlyph() {
    static const Segment glyph = [] {
        Segment points{{0, 0}};
        double largest = 0;
        // Seventy samples make 69 equal steps, so u runs from exactly 0 to exactly 1 and both ends
        // of the curve lie on the glyph's edges.
        for (int k = 0; k < 70; ++k) {
            const double u = k / 69.0;
            double v = 0;
            for (int i = 0; i < 4; ++i) {
                // The bumps are centred at 0.2, 0.4, 0.6 and 0.8, which are also the middles of
                // the full-width bars in glyphFractions.
                const double d = 0.2 * (i + 1) - u;
                // Each bump falls to 1/e of its height at a distance of 0.12, so neighbours 0.2
                // apart overlap into one curve.
                v += kPlainHeights[static_cast<size_t>(i)] * std::exp(-d * d / 0.0144);
            }
            largest = std::max(largest, v);
            points.push_back({u, v});
        }
        // Scaling has to wait until the largest sum is known. It puts the peak at 1/1.1, about
        // 0.91 of the height, so the curve stays below the top edge.
        for (_Point2D& p : points) p.y /= 1.1 * largest;
        points.push_back({1, 0});
        return points;
    }();
    return glyph;
}

// The glyph's segments in fractions: a along the bins, b up the values.
std::vector<Segment> glyphFractions(int32_t barType, const Heights& l) {
    // The polyline starts and ends on the baseline and takes just the first three heights; the
    // fourth is not used for this type.
    if (barType == KRHistogramCommand::kLine) return {{{0.1, 0}, {0.3, l[0]}, {0.5, l[1]}, {0.7, l[2]}, {0.9, 0}}};
    if (barType == KRHistogramCommand::kSteps) {
        Segment s{{0.1, 0}};
        // Each bin adds two points at its own height. Bin 0 spans 0.1 to 0.3 and bin 1 spans 0.3
        // to 0.5, so the shared edge becomes the vertical riser between them.
        for (size_t i = 0; i < 4; ++i) {
            s.push_back({(static_cast<double>(i) + 0.5) * 0.2, l[i]});
            s.push_back({(static_cast<double>(i) + 1.5) * 0.2, l[i]});
        }
        s.push_back({0.9, 0});
        return {s};
    }
    // The bar's left and right edges, in bin widths of 0.2. With 0.5 and 1.5, bar 0 covers 0.1 to
    // 0.3 and touches bar 1; the spaced type narrows that to 0.12 to 0.28. The two half types are
    // each half a bin wide and overlap slightly around the bin's middle.
    double a = 0.5, b = 1.5;
    if (barType == KRHistogramCommand::kSpaced) a = 0.6, b = 1.4;
    if (barType == KRHistogramCommand::kLeftHalf) a = 0.6, b = 1.1;
    if (barType == KRHistogramCommand::kRightHalf) a = 0.9, b = 1.4;
    std::vector<Segment> bars;
    for (size_t i = 0; i < 4; ++i) {
        const double left = (a + static_cast<double>(i)) * 0.2, right = (static_cast<double>(i) + b) * 0.2;
        bars.push_back({{left, 0}, {left, l[i]}, {right, l[i]}, {right, 0}});
    }
    return bars;
}

// The glyph's points in the rectangle, snapped to the pixel grid (a line
// on pixel centres with its baseline on a whole number), except the smooth one.
std::vector<Segment> glyphPoints(const VQRect& r, int32_t barType, bool transpose, bool withLine, const Heights& l) {
    // The smooth curve ignores both the heights and the line flag. It is shifted half a pixel
    // along the value direction but not rounded, because rounding would turn the curve into steps.
    if (barType == KRHistogramCommand::kSmooth) {
        Segment s;
        for (const _Point2D& p : unitSmoothGlyph())
            s.push_back(transpose ? _Point2D{r.x + p.y * r.width + 0.5, r.y + p.x * r.height}
                                  : _Point2D{r.x + p.x * r.width, r.y + p.y * r.height + 0.5});
        return {s};
    }
    std::vector<Segment> segments = glyphFractions(barType, l);
    for (Segment& s : segments) {
        for (_Point2D& p : s) {
            // Transposing swaps the roles of the axes: values then grow along x and bins follow
            // each other along y.
            const _Point2D q = transpose ? _Point2D{r.x + p.y * r.width, r.y + p.x * r.height}
                                         : _Point2D{r.x + p.x * r.width, r.y + p.y * r.height};
            // With a line, 7.2 becomes 7.5, a pixel centre; without one it becomes 7, a pixel
            // edge, so that a plain fill ends on whole pixels.
            p = withLine ? _Point2D{std::round(q.x - 0.5) + 0.5, std::round(q.y - 0.5) + 0.5}
                         : _Point2D{std::round(q.x), std::round(q.y)};
        }
        // Only the first and last points of a segment lie on the baseline, so only they move back
        // by half a pixel. With r.y at 10, a baseline point is rounded to 10.5 and ends at 10,
        // while the tops stay on pixel centres.
        if (withLine && !s.empty()) {
            double& first = transpose ? s.front().x : s.front().y;
            double& last = transpose ? s.back().x : s.back().y;
            first -= 0.5;
            last -= 0.5;
        }
    }
    return segments;
}

// Builds one path from all segments and uses it for both the fill and the line. A null line style
// means no line, and it also switches the snapping to whole pixels.
std::shared_ptr<VQDrawingGroup> glyph(const VQRect& r, int32_t barType, bool transpose,
                                      const std::shared_ptr<VQDrawingStyleCurve>& lineStyle,
                                      const std::optional<VQColor>& fillColor, KRFillStyleInputController* fill,
                                      bool resolutionIndependent, const Heights& heights) {
    VQBezierPath b;
    // The bounds start inverted at infinity, so the first point sets all four sides. They are
    // needed for a fill that is drawn as a graphic.
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (const Segment& s : glyphPoints(r, barType, transpose, lineStyle != nullptr, heights))
        for (size_t i = 0; i < s.size(); ++i) {
            // Each segment begins with a move, which keeps separate bars from being joined by a
            // stroke.
            if (i == 0)
                b.path.moveTo(s[i].x, s[i].y);
            else
                b.path.lineTo(s[i].x, s[i].y);
            x0 = std::min(x0, s[i].x), x1 = std::max(x1, s[i].x), y0 = std::min(y0, s[i].y), y1 = std::max(y1, s[i].y);
        }
    auto group = VQDrawingGroup::createWithCapacity(4);
    const VQRect bounds{x0, y0, x1 - x0, y1 - y0};
    std::optional<VQColor> color = fillColor;
    // A colour given by the caller wins over the fill setting, whose own colour is used only if it
    // is solid.
    if (!color && fill && fill->solidColor()) color = fill->fillColor().color();
    if (color) {
        // A fully transparent colour adds no area, and it does not fall through to the graphic
        // fill below either.
        if (color->alpha() > 0)
            if (auto area = VQDrawingPathBezier::withPath(b)) {
                area->setStyle(VQDrawingStyleCurve::color(color, true));
                group->addObject(area);
            }
    } else if (fill && fill->fillSpecified()) {
        // The graphic is made for the rectangle and then cropped to the glyph's path, so a pattern
        // or gradient shows only inside the bars.
        if (auto graphic = fill->graphicForRectangle(r, bounds, !transpose, false, resolutionIndependent))
            group->addObject(graphic->cropWith(VQDrawingPathBezier::withPath(b)));
    }
    if (lineStyle)
        if (auto line = VQDrawingPathBezier::withPath(b)) {
            line->setStyle(lineStyle);
            group->addObject(line);
        }
    return group;
}

}  // namespace

// A legend entry needs all three: a bar type that draws something, a chosen data column and a
// legend text that is not empty.
bool KRHistogramCommand::partOfLegend() {
    return barType_->whichTagSelected() != kNoBars && data_->selectedColumn() && !legend_->fieldEmpty();
}

std::string KRHistogramCommand::legendName() const {
    const KRColumnLink* column = data_->selectedColumn();
    platform::PropertyList constants = platform::PropertyList::dictionary();
    // The constant is set before the paths part, so the column token is replaced in both of them.
    constants.set("Column Name", platform::PropertyList::string(column ? column->displayNameForToken() : "None"));
    if (column) return legend_->stringValueWithConstants(&constants);
    // Without data the command has no values to answer, and the column is "None".
    return KRTokenInputController::computeStringWithTokens(legend_->tokensToReturn(), &constants, nullptr, nullptr,
                                                           legend_.get(), legend_->document());
}

const std::vector<std::string>& KRHistogramCommand::customLegendOptions() const {
    // imageForLegendType compares against these exact strings, so a renamed option has to change
    // there too.
    static const std::vector<std::string> options{"Default", "Line Color", "Fill Color"};
    return options;
}

std::shared_ptr<VQDrawingGroup> KRHistogramCommand::drawLegendIntoBarType(
    const VQRect& rect, int32_t barType, bool transposeBars, const std::shared_ptr<VQDrawingStyleCurve>& lineStyle,
    const std::optional<VQColor>& fillColor, KRFillStyleInputController* fillType, const VQDrawingInfo* info) {
    // Legend samples always use the plain heights, even for a cumulative histogram; only the icon
    // picks another set. Without drawing info the destination counts as resolution dependent.
    return glyph(rect, barType, transposeBars, lineStyle, fillColor, fillType,
                 info && info->destinationIsResolutionIndependent(), kPlainHeights);
}

std::shared_ptr<VQDrawingGroup> KRHistogramCommand::drawLegendInto(const VQRect& rect, const VQDrawingInfo* info,
                                                                   double, const platform::PropertyList&) {
    return drawLegendSample(rect, info, nullptr);
}

std::shared_ptr<VQDrawingGroup> KRHistogramCommand::drawLegendSample(const VQRect& rect, const VQDrawingInfo* info,
                                                                     platform::PropertyList* information) {
    addLegendDoubleClickTarget(information, rect, serialNumber());
    // Orientation tag 2 is the transposed one. No explicit colour is passed, so the fill setting
    // decides how the bars are filled.
    return drawLegendIntoBarType(rect, barType_->whichTagSelected(), orientation_->whichTagSelected() == 2,
                                 drawnLineStyle(), std::nullopt, fill_.get(), info);
}

std::shared_ptr<VQDrawingGroup> KRHistogramCommand::imageForLegendType(const std::string& type, const VQRect& r,
                                                                       double, platform::PropertyList* information) {
    // The default type returns here because drawLegendSample adds the double-click target itself;
    // going on would add it twice.
    if (type == "Default") return drawLegendSample(r, nullptr, information);
    addLegendDoubleClickTarget(information, r, serialNumber());
    if (type == "Line Color") return KRLegendTiles::colorRectangle(r, lineStyle_->color());
    auto tile = VQDrawingPathRectangle::createWithRect(r);
    if (!tile) return nullptr;
    // An unknown type, or a fill that is not specified, gives no image, though the double-click
    // target has already been added.
    if (type != "Fill Color" || !fill_->fillSpecified()) return nullptr;
    if (fill_->solidColor()) {
        tile->setStyle(VQDrawingStyleCurve::color(fill_->fillColor().color(), true));
        return VQDrawingGroup::createWithDrawingObject(tile);
    }
    // The area is one unit larger than the tile on each side, for example 22 x 22 for a 20 x 20
    // tile, and the crop then cuts the graphic back to the tile.
    const VQRect valid{r.x - 1, r.y - 1, r.width + 2, r.height + 2};
    auto graphic = fill_->graphicForRectangle(r, valid, true, false, true);
    return graphic ? graphic->cropWith(tile) : nullptr;
}

// ---- the icon ----

std::shared_ptr<VQDrawingGroup> KRHistogramCommand::updateIcon() {
    // The icon is kept until iconChangedFlag_ is set, so a change that affects the glyph must set
    // the flag or the old picture stays.
    if (icon_ && !iconChangedFlag_) return icon_;
    const int32_t bar = barType_->whichTagSelected();
    const int32_t c = cdf_->whichTagSelected();
    const Heights& heights = c == 2 ? kCumulativeHeights : c == 3 ? kComplementaryHeights : kPlainHeights;
    std::shared_ptr<VQDrawingStyleCurve> style = lineStyle_->lineStyleSpecified() ? lineStyle_->lineStyle() : nullptr;
    if (style && bar >= kLine && bar <= kSpaced) {
        // The width is capped on a copy, so the style handed out by the line setting keeps its
        // own. A width of 5 becomes 1 for spaced bars and 2 for the other types in this range; 0.5
        // stays. The range test depends on the numeric order of the tags.
        style = style->copy();
        style->setLineWidth(std::min(style->lineWidth(), bar == kSpaced ? 1.0 : 2.0));
    }
    // A tag with no glyph gets an empty group instead of null, so the frame below can still be set
    // and the caller gets an icon.
    const bool known = (bar >= kLine && bar <= kRightHalf) || bar == kSmooth;
    icon_ = known ? glyph(VQRect{0, 0, 32, 32}, bar, orientation_->whichTagSelected() == 2, style, std::nullopt,
                          fill_.get(), true, heights)
                  : VQDrawingGroup::create();
    // The frame is fixed, so the icon's size does not follow the extent of the bars.
    icon_->setGroupFrame(VQRect{0, 0, 32, 32});
    iconChangedFlag_ = false;
    return icon_;
}

// ---- in a custom legend ----

std::string KRHistogramCommand::nameForLegendTypeLocation(const std::string&, int64_t, KRInputController** responsible) {
    if (responsible) *responsible = legend_.get();
    return legendName();
}

std::shared_ptr<VQDrawingBasic> KRHistogramCommand::imageForLegendTypeLocationRectScaleInformationEntry(
    const std::string& option, int64_t, const VQRect& rect, double scale, platform::PropertyList* information,
    KRCustomLegendCommandEntry*) {
    return imageForLegendType(option, rect, scale, information);
}
