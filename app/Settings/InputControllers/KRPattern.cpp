/*
 * Turns a fill pattern, given as two optional colours, a line width, a type and a spacing, into a
 * drawing group for a rectangle. The type's last digit picks the line directions, and the spacing
 * becomes a lattice step that grows until the line count is bounded. Segments are then laid out on
 * that lattice, packed into one path and stroked over the filled background. A pattern is handed
 * out as a shared const object, so drawing it leaves it unchanged.
 */
#include "app/Settings/InputControllers/KRPattern.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

namespace {

// A missing colour counts as fully transparent, so callers need no separate test for it.
double alphaOf(const std::optional<VQColor>& color) { return color ? color->alpha() : 0; }

struct Segment {
    double px, py, qx, qy;
};

// The lattice step of the drawing: the spacing, or for the diagonals the
// spacing times the square root of 2, rounded (unrounded when that gives 0).
double latticeStep(double spacing, int64_t d) {
    // The step is measured along an axis, so diagonals at step t lie t / sqrt(2) apart: spacing 7
    // gives 9.9, rounded to 10, and lines about 7.07 apart. Spacing 0.3 would round to 0, so 0.42
    // is kept.
    if (d > 3) return spacing;
    double t = std::round(spacing * std::sqrt(2.0));
    return t > 0 ? t : spacing * std::sqrt(2.0);
}

// The lines counted before they are made, so that a tiny spacing or a huge
// rectangle cannot ask for an unbounded number: the step is doubled until
// both families of the densest direction fit.
double boundedStep(double t, double w, double h) {
    // The step must be above 0 on entry, as doubling 0 would never end the loop. For w = 100, h =
    // 50 and step 7 the count is 2 * (15 + 8 + 8) = 62. The negated comparison also keeps doubling
    // while the count is infinite.
    auto count = [&](double step) { return 2 * (std::ceil(w / step) + std::ceil(h / step) + 8); };
    while (!(count(t) <= static_cast<double>(KRPattern::kMaximumLines))) t *= 2;
    return t;
}

std::vector<Segment> latticeLines(const VQRect& r, double t, int64_t d) {
    // The origin is a multiple of the step, not the rectangle's corner, so rectangles drawn with
    // the same step have lines that meet. With x = 10, width = 20 and t = 7, x0 is 0, E is 3 and
    // x1 is 42, which overshoots both sides.
    const double x0 = (std::floor(r.x / t) - 1) * t;
    const double y0 = (std::floor(r.y / t) - 1) * t;
    const auto E = static_cast<int64_t>(std::max(0.0, std::ceil(r.width / t)));
    const auto N = static_cast<int64_t>(std::max(0.0, std::ceil(r.height / t)));
    const double x1 = x0 + static_cast<double>(E + 3) * t;
    const double y1 = y0 + static_cast<double>(N + 3) * t;
    const double W = x1 - x0, H = y1 - y0;
    auto at = [t](int64_t i) { return static_cast<double>(i) * t; };
    std::vector<Segment> lines;
    lines.reserve(static_cast<size_t>(2 * (E + N + 8)));
    // Type 3 runs both diagonal blocks. Here x falls as y grows: lines start on the y0 edge, then
    // on the x1 edge, and L stops each at the lattice bounds. The first loop ends at E + 2 because
    // the second one starts at the shared corner.
    if (d == 1 || d == 3) {
        for (int64_t i = 1; i <= E + 2; ++i) {
            double L = std::min(H, at(i));
            lines.push_back({x0 + at(i), y0, x0 + at(i) - L, y0 + L});
        }
        for (int64_t i = 0; i <= N + 2; ++i) {
            double L = std::min(at(N + 3 - i), W);
            lines.push_back({x1, y0 + at(i), x1 - L, y0 + at(i) + L});
        }
    }
    if (d == 2 || d == 3) {
        for (int64_t i = 0; i <= E + 3; ++i) {
            double L = std::min(H, W - at(i));
            lines.push_back({x0 + at(i), y0, x0 + at(i) + L, y0 + L});
        }
        // Starts at 1, since the line from the corner (x0, y0) was already made above.
        for (int64_t i = 1; i <= N + 2; ++i) {
            double L = std::min(at(N + 3 - i), W);
            lines.push_back({x0, y0 + at(i), x0 + L, y0 + at(i) + L});
        }
    }
    // The half-point offset puts thin straight lines on pixel centres.
    if (d == 4 || d == 6)
        for (int64_t i = 0; i <= N + 3; ++i) lines.push_back({x0, y0 + 0.5 + at(i), x1, y0 + 0.5 + at(i)});
    if (d == 5 || d == 6)
        for (int64_t i = 0; i <= E + 3; ++i) lines.push_back({x0 + 0.5 + at(i), y0, x0 + 0.5 + at(i), y1});
    return lines;
}

// One path in loop form: a header column (0, 2) and the two end points per segment.
VQDrawingPathFromObj::Ptr pathOfLines(const std::vector<Segment>& lines) {
    MutableDoubleArray array(2, static_cast<long>(3 * lines.size()), 1);
    long c = 0;
    for (const Segment& s : lines) {
        array(0, c) = 0;
        array(1, c++) = 2;
        array(0, c) = s.px;
        // The column index moves on only with the second row's write, so each segment fills three
        // columns.
        array(1, c++) = s.py;
        array(0, c) = s.qx;
        array(1, c++) = s.qy;
    }
    return VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromObject(Path2D(array)));
}

}  // namespace

double KRPattern::spacingForTag(int64_t tag) {
    if (tag >= 10 && tag <= 19) return 4;
    if (tag >= 20 && tag <= 29) return 2;
    return 7;
}

// Tag 13 becomes type 3 with spacing 4, tag 23 type 3 with spacing 2, and tag 3 type 3 with
// spacing 7.
KRPattern::KRPattern(std::optional<VQColor> background, std::optional<VQColor> foreground, double lineWidth,
                     int64_t tag)
    : KRPattern(std::move(background), std::move(foreground), lineWidth, tag % 10, spacingForTag(tag)) {}

KRPattern::KRPattern(std::optional<VQColor> background, std::optional<VQColor> foreground, double lineWidth,
                     int64_t type, double spacing)
    : foreground_(std::move(foreground)),
      background_(std::move(background)),
      lineWidth_(lineWidth),
      patternSpacing_(spacing),
      patternType_(type) {}

KRPattern::Ptr KRPattern::createPattern(std::optional<VQColor> background, std::optional<VQColor> foreground,
                                        double lineWidth, int64_t tag) {
    return std::make_shared<const KRPattern>(std::move(background), std::move(foreground), lineWidth, tag);
}

KRPattern::Ptr KRPattern::createPatternWithSpacing(std::optional<VQColor> background,
                                                   std::optional<VQColor> foreground, double lineWidth, int64_t type,
                                                   double spacing) {
    return std::make_shared<const KRPattern>(std::move(background), std::move(foreground), lineWidth, type, spacing);
}

// Returns null when neither colour is visible or the rectangle is not finite. An unknown type or
// unusable spacing still returns the group, with the background if that is visible. Lines can run
// past the rectangle and are not clipped here.
VQDrawingGroup::Ptr KRPattern::patternGraphicForRect(const VQRect& rect) const {
    if (alphaOf(foreground_) <= 0 && alphaOf(background_) <= 0) return nullptr;
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) ||
        !std::isfinite(rect.height))
        return nullptr;
    auto group = VQDrawingGroup::createWithCapacity(1);
    // Added before the lines so that they are painted over it.
    if (alphaOf(background_) > 0)
        if (auto area = VQDrawingPathRectangle::createWithRect(rect)) {
            area->setCurveStyle(VQDrawingStyleCurve::color(background_, true));
            group->addObject(area);
        }
    const int64_t d = patternType_ % 10;
    if (alphaOf(foreground_) <= 0 || d < 1 || d > 6) return group;
    if (!std::isfinite(patternSpacing_) || patternSpacing_ <= 0) return group;
    const double t = boundedStep(latticeStep(patternSpacing_, d), std::abs(rect.width), std::abs(rect.height));
    auto path = pathOfLines(latticeLines(rect, t, d));
    if (!path) return group;
    auto style = VQDrawingStyleCurve::color(foreground_, false);
    style->setLineJoin(2);
    // Tested before std::min, which would pass a NaN width through.
    const bool usable = std::isfinite(lineWidth_) && lineWidth_ > 0;
    style->setLineWidth(usable ? std::min(lineWidth_, kMaximumLineWidth) : 0.5);
    path->setCurveStyle(style);
    group->addObject(path);
    return group;
}
