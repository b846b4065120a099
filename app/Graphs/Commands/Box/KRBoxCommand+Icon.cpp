// The box command's 32 × 32 icon in the command list: the shared icon
// background, a pictogram of the display type (one group, or two once a
// location column is chosen), its closed shapes filled by "Fill" and the
// outline in the command's line style on top.
#include <algorithm>
#include <array>
#include <cmath>

#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Graphs/Commands/Box/KRBoxGlyphLoops.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Graphs/Commands/Shared/KRCommandIconView.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/PointCollection2D/PointCollection2D.h"

namespace {

// A number setting as a marker size: `fallback` when missing, not finite
// or not positive, at most `largest`.
double boxIconSize(KRNumberInputController& input, double fallback, double largest) {
    // A missing number becomes NaN, so one finite-and-positive test covers every unusable setting.
    // The cap is applied after the fallback, so a fallback of 5 with `largest` 4 still gives 4.
    const double v = input.number().value_or(NAN);
    return std::min(std::isfinite(v) && v > 0 ? v : fallback, largest);
}

// A two-bump profile between 0 and 1 along the value axis, for the violins and smooth shapes.
double boxIconProfile(double along) {
    // The main bump has its peak at 13 and the lower one at 22. At 13 the sum is just above 1 and
    // is cut to 1; at 22 it is about 0.04 + 0.55 = 0.59.
    const double a = (along - 13) / 5, b = (along - 22) / 3;
    return std::min(1.0, std::exp(-a * a) + 0.55 * std::exp(-b * b));
}

// The pictogram in (across, along) coordinates of the icon (along is the
// value axis), shifted by the pixel offset; swapped for "X or Y" 2.
struct BoxIconPictogram {
    // Handed to each KRGlyphLoops built here, so the drawing methods below work in (across, along)
    // without asking which way the icon lies.
    bool vertical;
    // Added to both coordinates in closed() and segment() and nowhere else, so callers pass plain
    // icon coordinates; adding it earlier would shift the drawing twice.
    double d;
    std::vector<KRGlyphLoops> shapes;  // each filled by "Fill"
    KRGlyphLoops lines{true};          // the outline
    KRGlyphLoops baseLines{true};      // the histograms' light grey base lines

    // The constructor's `v` replaces the `true` defaults of `lines` and `baseLines`, so the
    // outline and the base lines turn together with the shapes.
    BoxIconPictogram(bool v, double offset) : vertical(v), d(offset), lines(v), baseLines(v) {}
    // The reference points into the vector `shapes` and is valid only until the next shape is
    // added, so use it at once, as shape() does.
    KRGlyphLoops& newShape() { return shapes.emplace_back(vertical); }
    void closed(KRGlyphLoops& into, const std::vector<std::pair<double, double>>& points) {
        into.begin();
        for (auto [across, along] : points) into.append(across + d, along + d);
        into.closeLoop();
    }
    void segment(KRGlyphLoops& into, double a0, double v0, double a1, double v1) {
        into.add({{a0 + d, v0 + d}, {a1 + d, v1 + d}});
    }
    // A closed shape that is filled and outlined.
    void shape(const std::vector<std::pair<double, double>>& points) {
        // The points are stored twice: as an entry of their own in `shapes`, so that each group
        // can get its own fill, and in the common `lines`, so that one style draws the whole
        // outline.
        closed(newShape(), points);
        closed(lines, points);
    }

    void box(double left, double right, double q1, double median, double q3, double low, double high) {
        shape({{left, q1}, {right, q1}, {right, q3}, {left, q3}});
        segment(lines, left, median, right, median);
        // The whisker caps reach a quarter of the box width to either side of the middle. For a
        // box from 5 to 27 the middle is 16 and `cap` is 5.5, so the caps run from 10.5 to 21.5.
        const double c = (left + right) / 2, cap = (right - left) / 4;
        segment(lines, c, q3, c, high);
        segment(lines, c, q1, c, low);
        segment(lines, c - cap, high, c + cap, high);
        segment(lines, c - cap, low, c + cap, low);
    }
    // Five bins of heights 2, 5, 8, 10, 7 from a base line at `base`, the largest `height` across.
    void histogram(double base, double height, double from, double to) {
        static constexpr std::array<double, 5> heights{2, 5, 8, 10, 7};
        const double step = (to - from) / 5;
        // The outline starts on the base line, takes two points per bin to make the steps, and
        // returns to the base line at `to`, which gives 12 points for five bins.
        std::vector<std::pair<double, double>> outline{{base, from}};
        for (size_t i = 0; i < heights.size(); ++i) {
            // The tallest bin, 10, reaches exactly `height` from the base. With base 4 and height
            // 10, the bin of 2 ends at 6 and the bin of 10 at 14.
            const double h = base + height * heights[i] / 10;
            outline.push_back({h, from + double(i) * step});
            outline.push_back({h, from + double(i + 1) * step});
        }
        outline.push_back({base, to});
        shape(outline);
        // The base line runs one unit past the bars at both ends, so for bars from 3 to 29 it
        // spans 2 to 30. It goes into `baseLines` because it has its own colour and width.
        segment(baseLines, base, from - 1, base, to + 1);
    }
    // The profile around `centre` (mirrored) or from `base` by `factor` (one-sided).
    void density(double at, double size, bool mirrored) {
        // The points run up one side from 3 to 29. A mirrored shape comes back down the other
        // side, a one-sided one along the straight line at `at`; both orders keep the closed loop
        // from crossing itself.
        std::vector<std::pair<double, double>> outline;
        constexpr double from = 3, to = 29;
        // A negative `size` turns a one-sided profile towards smaller across values, which is how
        // the downward smooth shapes are made. The 1e-9 keeps the end point in the loop despite
        // rounding.
        for (double s = from; s <= to + 1e-9; s += 1) outline.push_back({at + size * boxIconProfile(s), s});
        if (mirrored) {
            for (double s = to; s >= from - 1e-9; s -= 1) outline.push_back({at - size * boxIconProfile(s), s});
        } else {
            outline.push_back({at, to});
            outline.push_back({at, from});
        }
        shape(outline);
    }
};

}  // namespace

void KRBoxCommand::makeIconView() {
    // Setting the flag makes the next updateIcon() build the drawing instead of handing back what
    // the view holds. It is left alone when the helper returns false.
    if (KRMakeCommandIconView(*this, iconView_, iconDelegate_)) iconNeedsRedraw_ = true;
}

std::shared_ptr<VQDrawingGroup> KRBoxCommand::updateIcon() {
    if (!iconView_) return nullptr;
    // Without a pending redraw the view's present graphic is returned, so code that changes a
    // setting shown in the icon has to set `iconNeedsRedraw_` to see the change.
    if (!iconNeedsRedraw_) return iconView_->graphic();
    iconNeedsRedraw_ = false;
    auto icon = VQDrawingGroup::create();
    if (VQDrawingBasic::Ptr background = iconBackground()) icon->addObject(background);

    // The outline: "Line Color" at the "Line Width" held to 0 … 2 (0.5 without one).
    const double typed = lineWidth_->number().value_or(NAN);
    // The finite test has to come before the clamp, because std::clamp passes NaN through. A typed
    // width of 5 becomes 2, and a negative one becomes 0, which means no outline.
    const double w = std::clamp(std::isfinite(typed) ? typed : 0.5, 0.0, 2.0);
    const std::optional<VQColor> lineColour = lineColor_->color();
    // Stays null for a zero width or a line colour that is not visible. The outline step at the
    // end tests for that, and addIconPoints() receives the same pointer.
    VQDrawingStyleCurve::Ptr outline;
    if (w > 0 && visible(lineColour)) {
        outline = VQDrawingStyleCurve::color(lineColour, false);
        outline->setLineWidth(w);
    }
    // Thin lines sit on pixel centres.
    const double m = iconView_->minimumLineWidth();
    // The shift is half of the thinnest line the view can show, and 0 for wider lines. With m =
    // 0.5 a width of 0.5 gives 0.25 and a width of 1 gives 0; with m = 1 a width of 1 gives 0.5.
    const double d = m == 0.5 ? (w <= 0.5 ? 0.25 : 0) : (w <= m ? 0.5 : 0);

    const int32_t T = boxType();
    const bool two = locations_->selectedColumn() != nullptr;
    // The points type is upright whatever the axis setting, and addIconPoints() accordingly takes
    // no direction.
    BoxIconPictogram p(T == kPoints || locationsAlongX(), d);
    switch (T) {
        case kBoxAndWhisker:
            if (two) {
                p.box(3, 14, 10, 15, 22, 4, 28);
                p.box(18, 29, 6, 12, 18, 2, 24);
            } else {
                p.box(5, 27, 9, 16, 23, 1, 31);
            }
            break;
        case kHistogram:
        case kProbabilityHistogram:
            if (two) {
                p.histogram(4, 10, 3, 29);
                p.histogram(18, 10, 3, 29);
            } else {
                p.histogram(16, 13, 3, 29);
            }
            break;
        case kViolin:
        case kViolinCounts:
            if (two) {
                p.density(8, 6, true);
                p.density(24, 6, true);
            } else {
                p.density(16, 12, true);
            }
            break;
        case kSmoothUp:
        case kSmoothUpCounts:
        case kSmoothDown:
        case kSmoothDownCounts: {
            // The sign turns the profile around its base line. With two groups the peak lies 0.7 *
            // 7 = 4.9 from the base, so the base at 6 peaks at 10.9 upwards or 1.1 downwards; a
            // single shape reaches 12.6 from 16.
            const double sign = T == kSmoothDown || T == kSmoothDownCounts ? -1 : 1;
            if (two) {
                p.density(6, sign * 0.7 * 7, false);
                p.density(26, sign * 0.7 * 7, false);
            } else {
                p.density(16, sign * 1.8 * 7, false);
            }
            break;
        }
        // Points and intervals leave the pictogram empty, so the fill and outline steps below add
        // nothing for them; their own methods do the drawing.
        default:
            break;
    }

    // The order in which objects join the group is the stacking order: base lines first, then
    // fills, then markers or intervals, and the outline last so that no fill covers it.
    if (!p.baseLines.empty()) {
        auto base = VQDrawingStyleCurve::color(VQColor::grey(0.8), false);
        base->setLineWidth(2);
        auto node = p.baseLines.node();
        node->setCurveStyle(base);
        icon->addObject(node);
    }
    addIconFills(p.shapes, two, p.vertical, *icon);
    if (T == kPoints) addIconPoints(two, d, outline, *icon);
    if (T == kInterval) addIconInterval(two, p.vertical, d, *icon);
    if (outline && !p.lines.empty()) {
        auto node = p.lines.node();
        node->setCurveStyle(outline);
        icon->addObject(node);
    }
    icon->setGroupFrame(kKRCommandIconFrame);
    iconView_->setGraphicRect(icon, kKRCommandIconFrame);
    return icon;
}

void KRBoxCommand::addIconFills(const std::vector<KRGlyphLoops>& shapes, bool two, bool vertical,
                                VQDrawingGroup& into) {
    const int32_t tag = fillType_->fillStyle().whichTagSelected();
    // Tag 1 leaves the shapes unfilled.
    if (tag == 1 || shapes.empty()) return;
    std::vector<std::optional<VQColor>> colours;
    if (tag == KRFillStyleInputController::kSolid) {
        // The colour may be absent; the entries are still made, one per shape, and the loop at the
        // end leaves out those that are not visible.
        colours.assign(shapes.size(), fillType_->fillColor().color());
    } else if (tag == kFillColorScheme) {
        // Only the two-group pictograms show the scheme's first two colours.
        if (!two) return;
        // Stays empty when the variable is null or neither a scheme nor a ramp, since dynamic_cast
        // then gives null. Each shape beyond the colours found gets an empty entry, which keeps
        // `colours` as long as `shapes`.
        std::vector<VQColor> representative;
        KRVariableLink* v = colorScheme_->variable();
        if (auto* scheme = dynamic_cast<KRColorScheme*>(v)) representative = scheme->representativeColors(2);
        else if (auto* ramp = dynamic_cast<KRColorRampVariable*>(v)) representative = ramp->representativeColors(2);
        for (size_t s = 0; s < shapes.size(); ++s)
            colours.push_back(s < representative.size() ? std::optional<VQColor>(representative[s]) : std::nullopt);
    } else {
        // Patterns, gradients and images: the fill's drawing of the square cropped to each shape.
        for (const KRGlyphLoops& shape : shapes) {
            // The drawing is requested for the whole icon square and not for the shape's bounds,
            // so two groups show different parts of the same square.
            auto graphic =
                fillType_->graphicForRectangle(kKRCommandIconFrame, kKRCommandIconFrame, vertical, false, true);
            if (!graphic) return;
            auto holder = VQDrawingGroup::createWithCapacity(1);
            holder->addObject(graphic);
            auto path = shape.node();
            path->shouldFillCurve();
            into.addObject(holder->cropWith(path));
        }
        // `colours` is still empty on this path, so going on to the loop below would read past its
        // end.
        return;
    }
    for (size_t s = 0; s < shapes.size(); ++s) {
        if (!visible(colours[s])) continue;
        auto path = shapes[s].node();
        path->setCurveStyle(VQDrawingStyleCurve::color(colours[s], true));
        into.addObject(path);
    }
}

void KRBoxCommand::addIconPoints(bool two, double d, const std::shared_ptr<VQDrawingStyleCurve>& outline,
                                 VQDrawingGroup& into) {
    const int64_t type = pointType_->whichTagSelected();
    if (type == 1) return;
    std::vector<_Point2D> points;
    // The points zigzag 2.5 to either side of the middle while climbing by 3.5. Without an offset
    // a single group starts at (13.5, 3.5) and ends at (18.5, 28). With two groups the first sits
    // around 7, and (4.5, 3.5) is reflected to (27.5, 28.5).
    for (int i = 0; i < 8; ++i) points.push_back({(two ? 7.0 : 16.0) + (i % 2 ? 2.5 : -2.5) + d, 3.5 + 3.5 * i + d});
    if (two)  // the reflections through the centre
        for (int i = 0; i < 8; ++i) points.push_back({32 - points[size_t(i)].x, 32 - points[size_t(i)].y});
    // Two groups get the smaller limit, so the fallback of 5 is drawn as 4 there.
    const double size = boxIconSize(*pointSize_, 5, two ? 4 : 5);
    ArrayOf<_Point2D> array(long(points.size()));
    std::copy(points.begin(), points.end(), array.Pointer());
    auto collection = VQContainerPointCollection2D::createWithObject(PointCollection2D(array));

    // Filled by scheme: the scheme's colours in turn, on the fills or, for a marker without one, the lines.
    std::vector<VQColor> rotation;
    // `rotation` is filled only when a column is chosen for the fill; if it stays empty, the
    // markers are drawn with the single fill colour further down. A ramp is asked for one colour
    // per point, 8 or 16.
    if (fillVariable_->selectedColumn()) {
        KRVariableLink* v = fillScheme_->variable();
        if (auto* scheme = dynamic_cast<KRColorScheme*>(v)) rotation = scheme->colors();
        else if (auto* ramp = dynamic_cast<KRColorRampVariable*>(v)) rotation = ramp->representativeColors(int64_t(points.size()));
    }
    const std::optional<VQColor> fill = pointFillColor_->color();
    auto fillStyle = visible(fill) ? VQDrawingStyleCurve::color(fill, true) : nullptr;
    VQDrawingGroup::Ptr markers;
    if (!rotation.empty()) {
        // The lambda holds its own copy of the colours, so it does not depend on this local
        // vector. The modulo needs at least one colour, which the test above ensures: with 3
        // colours, point 7 takes colour 1.
        KRColorForIndex colours = [rotation](int64_t i) -> std::optional<VQColor> {
            return rotation[size_t(i) % rotation.size()];
        };
        const bool hasFill = KRPointsMarkers::typeHasFill(type);
        markers = KRPointsMarkers::createPointsVarying(collection, outline, hasFill ? nullptr : colours, fillStyle,
                                                       hasFill ? colours : nullptr, size, nullptr, 0, false, type, {},
                                                       nullptr);
    } else {
        markers = KRPointsMarkers::createPoints(collection, type, size, nullptr, 1, true, false, outline, fillStyle,
                                                kKRCommandIconFrame, 1, nullptr);
    }
    if (markers) into.addObject(markers);
}

void KRBoxCommand::addIconInterval(bool two, bool vertical, double d, VQDrawingGroup& into) {
    struct Span {
        double at, from, to;
    };
    // `at` is the position across, `from` and `to` are the ends along the value axis. The two
    // spans are staggered, with their middles at 20 and 12.
    std::vector<Span> spans = two ? std::vector<Span>{{9, 10, 30}, {23, 2, 22}} : std::vector<Span>{{16, 2, 30}};
    if (intervalLine_->whichLineStyle() > 1) {
        KRGlyphLoops loops(vertical);
        constexpr double cap = 4;
        for (const Span& s : spans) {
            const double c = s.at + d, a = s.from + d, b = s.to + d;
            switch (intervalEndCap_->whichTagSelected()) {
                case 2:
                case 3: {
                    // Tags 2 and 3 draw both end caps to one side, as a single open line through
                    // four points. For a line at 16 the caps end at 12 for tag 2 and at 20 for tag
                    // 3; tag 4 draws them from 12 to 20.
                    const double k = intervalEndCap_->whichTagSelected() == 2 ? c - cap : c + cap;
                    loops.add({{k, a}, {c, a}, {c, b}, {k, b}});
                    break;
                }
                case 4:
                    loops.add({{c - cap, a}, {c + cap, a}});
                    loops.add({{c, a}, {c, b}});
                    loops.add({{c - cap, b}, {c + cap, b}});
                    break;
                default:
                    loops.add({{c, a}, {c, b}});
                    break;
            }
        }
        if (auto style = intervalLine_->lineStyle()) {
            auto node = loops.node();
            node->setCurveStyle(style->changeLineJoin(0));
            into.addObject(node);
        }
    }
    // Option 3 is mapped to marker type 1, which means no marker. This is settled after the line
    // is drawn, so an interval without a point still shows its line.
    const int64_t type = intervalPointOption_->whichTagSelected() == 3 ? 1 : intervalPoint_->whichTagSelected();
    if (type == 1) return;
    ArrayOf<_Point2D> middles(long(spans.size()));
    for (size_t i = 0; i < spans.size(); ++i) {
        const double c = spans[i].at + d, mid = (spans[i].from + spans[i].to) / 2 + d;
        // The markers do not go through KRGlyphLoops, so the swap for a horizontal icon is made by
        // hand here. A single span from 2 to 30 has its marker at 16, plus the offset.
        middles.Pointer()[i] = vertical ? _Point2D{c, mid} : _Point2D{mid, c};
    }
    const std::optional<VQColor> fill = pointFillColor_->color();
    auto fillStyle = visible(fill) ? VQDrawingStyleCurve::color(fill, true) : nullptr;
    if (auto marker = KRPointsMarkers::createPoints(VQContainerPointCollection2D::createWithObject(PointCollection2D(middles)),
                                                    type, boxIconSize(*pointSize_, 5, 400), nullptr, 1, true, false,
                                                    glyphOutlineStyle(10), fillStyle, kKRCommandIconFrame, 1, nullptr))
        into.addObject(marker);
}
