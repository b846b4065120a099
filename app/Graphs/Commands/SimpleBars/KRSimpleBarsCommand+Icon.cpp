// The 32 x 32 icon of the simple bars command: up to six bars (or areas) in
// the shape of the command's bar type, filled by its "Style" with the
// colours, noise, gradients or patterns of its first bar rows, with their
// outlines on top when a line is drawn. Redrawn when marked changed.
#include <algorithm>
#include <array>
#include <cmath>

#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

namespace {

// Builds a small preview by laying out sample bars in a 32 unit square, independent of the data
// values, and then painting them with the same fill helpers as the legend. iconShapes chooses the
// layout from bar type, row count and line width, IconShapes collects the points, and updateIcon
// turns them into nodes. Entry j of the shapes stands for bar row j and takes its colours. The
// finished group is kept in icon_ and returned again until iconChangedFlag_ is set.
constexpr double kSide = 32;

// The fill (closed) and outline (open) paths of the icon's bars, in icon
// coordinates given for bars along x and swapped for bars along y.
class IconShapes {
public:
    explicit IconShapes(bool swap) : swap_(swap) {}
    size_t size() const { return fills_.size(); }
    DoubleArray fill(size_t j) { return fills_[j].array(); }
    DoubleArray outline(size_t j) { return outlines_[j].array(); }
    // Must be called before bar or area, because both write to the last entry and have none to
    // write to in an empty list.
    void newBar() { fills_.emplace_back(), outlines_.emplace_back(); }
    // A bar from x0 to x1 standing on y0: the outline goes up its left side,
    // across its top and down its right side; the fill may reach higher.
    void bar(double x0, double x1, double y0, double outlineTop, double fillTop) {
        Plot1DArrayBuilder& f = fills_.back();
        for (auto [x, y] : {std::pair{x0, y0}, {x0, fillTop}, {x1, fillTop}, {x1, y0}, {x0, y0}}) add(f, x, y);
        f.close();
        Plot1DArrayBuilder& o = outlines_.back();
        for (auto [x, y] : {std::pair{x0, y0}, {x0, outlineTop}, {x1, outlineTop}, {x1, y0}}) add(o, x, y);
        o.close();
    }
    // A band from x = 2 to x = 30 that spans b0 to b1 at the left and a0 to a1 at the right. Its
    // outline is just the upper edge, so stacked bands do not draw their shared border twice.
    void area(double b0, double b1, double a0, double a1) {
        Plot1DArrayBuilder& f = fills_.back();
        for (auto [x, y] : {std::pair{2.0, b0}, {2.0, b1}, {30.0, a1}, {30.0, a0}, {2.0, b0}}) add(f, x, y);
        f.close();
        add(outlines_.back(), 2, b1);
        add(outlines_.back(), 30, a1);
        outlines_.back().close();
    }

private:
    void add(Plot1DArrayBuilder& b, double x, double y) { swap_ ? b.add(y, x) : b.add(x, y); }
    bool swap_;
    std::vector<Plot1DArrayBuilder> fills_, outlines_;
};

IconShapes iconShapes(int32_t type, int64_t rows, double V) {
    IconShapes s(type > 10);
    const int64_t m = std::min<int64_t>(rows, 6);
    if (KRSimpleBarsCommand::areaType(type)) {
        // At least 1 is used as divisor, so zero rows give an empty result and no division by
        // zero. With three rows the step is 10, and band 2 runs from 5 to 10 at the left and from
        // 10 to 20 at the right.
        const double step = 30.0 / static_cast<double>(std::max<int64_t>(m, 1));
        for (int64_t j = 1; j <= m; ++j) {
            s.newBar();
            const double d = static_cast<double>(j);
            s.area((d - 1) * step / 2, d * step / 2, (d - 1) * step, d * step);
        }
        return s;
    }
    const double o = (V > 0 && V <= 1) || V == 3 ? 0.5 : 0;
    // One row, or none, is shown as two bars of different height in a single entry, so both take
    // the fill of row 0.
    if (m <= 1) {
        s.newBar();
        s.bar(4 - o, 14 + o, 0, 15 - o, 15 - o);
        s.bar(18 - o, 28 + o, 0, 30 - o, 30);
        return s;
    }
    if (KRSimpleBarsCommand::stackedFamily(type)) {
        // Indexed by the number of rows, with row j filling the space between bounds j and j + 1.
        // For three rows and no shift the second bar goes from 10 to 20. The first two lists are
        // empty because counts below 2 have returned above.
        static const std::array<std::vector<double>, 7> bounds = {
            std::vector<double>{}, {}, {0, 15, 30}, {0, 10, 20, 30}, {0, 8, 16, 24, 30}, {0, 7, 14, 21, 25, 31},
            {0, 5, 10, 15, 20, 25, 30}};
        const std::vector<double>& b = bounds[static_cast<size_t>(m)];
        for (int64_t j = 0; j < m; ++j) {
            s.newBar();
            const size_t k = static_cast<size_t>(j);
            s.bar(2 + o, 30 - o, b[k] + o, b[k + 1] + o, b[k + 1] + o);
        }
        return s;
    }
    static const std::array<double, 6> heights = {15, 23, 30, 20, 28, 15};
    // Left margin and bar width by number of rows, while heights goes by bar. Three rows start at
    // 1 with width 10, giving bars at 1 to 11, 11 to 21 and 21 to 31 before the shift.
    static const std::array<double, 7> starts = {0, 0, 2, 1, 2, 1, 1}, widths = {0, 0, 14, 10, 7, 6, 5};
    const double start = starts[static_cast<size_t>(m)], width = widths[static_cast<size_t>(m)];
    for (int64_t j = 0; j < m; ++j) {
        s.newBar();
        const double x0 = start + static_cast<double>(j) * width + o, h = heights[static_cast<size_t>(j)] - o;
        s.bar(x0, x0 + width, 0, h, h);
    }
    return s;
}

// Returns null for empty input or when no plot or path can be made, so callers have to test the
// result.
std::shared_ptr<VQDrawingPathFromObj> nodeOf(const DoubleArray& a, const VQ1DAdezDrawingInfo& info) {
    if (a.IsEmpty()) return nullptr;
    auto plot = VQContainerPlot1D::createFromObject(Plot1D(a, true));
    auto path = plot ? plot->pathVersion(info) : nullptr;
    return path ? VQDrawingPathFromObj::createFromPath(path) : nullptr;
}

// The noise rectangles of a fill: the rectangle of the first and third
// point of each five-point piece (a piece of another size ends them).
std::vector<VQRect> pieceRectangles(const DoubleArray& fill) {
    std::vector<VQRect> out;
    const double* p = fill.Pointer();
    bool stop = false;
    ForEachPlot1DSegment(fill, [&](const Plot1DSegment& s) {
        // After a piece of the wrong size the remaining ones are skipped, which limits the report
        // to one message. Rectangles found before it are still returned.
        if (stop) return;
        if (s.count != 5) {
            VQMessageCenter::addMessage(std::nullopt);
            stop = true;
            return;
        }
        // Points are stored as x, y pairs, so point k begins at index 2k. A bar with corners (4,
        // 0) and (14, 15) gives a rectangle at (4, 0) of size 10 by 15; the minimum and absolute
        // value make this hold for swapped axes as well.
        const double x0 = p[2 * s.first()], y0 = p[2 * s.first() + 1];
        const double x1 = p[2 * (s.first() + 2)], y1 = p[2 * (s.first() + 2) + 1];
        out.push_back({std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)});
    });
    return out;
}

}  // namespace

KRSimpleBarsCommand::Group KRSimpleBarsCommand::updateIcon() {
    if (icon_ && !iconChangedFlag_) return icon_;
    iconChangedFlag_ = false;
    const int32_t type = barType();
    // Wide lines are capped at 3 so that they do not swamp the small bars; the layout and both
    // outline tests use this capped value.
    const double V = std::clamp(outlineWidth(), 0.0, 3.0);
    IconShapes shapes = iconShapes(type, numberOfLines(), V);
    VQ1DAdezDrawingInfo info;
    // Shift 0 and scale 1 on both axes map icon coordinates to the drawing unchanged.
    info.setXLinearShiftScale(0, 1);
    info.setYLinearShiftScale(0, 1);
    const VQRect whole{0, 0, kSide, kSide};
    info.setGraphRegion(whole);
    auto fills = VQDrawingGroup::createWithCapacity(shapes.size());
    // Outlines are collected in their own group, so a later bar's fill cannot cover an earlier
    // bar's outline.
    auto outlines = VQDrawingGroup::createWithCapacity(shapes.size());
    const auto outlineStyle = VQDrawingStyleCurve::color(lineColor_->color(), false)->changeLineCap(2)->changeLineWidth(V);
    int32_t style = styleTag();
    if (style >= 5 && style <= 7) style = kNoise;
    for (size_t j = 0; j < shapes.size(); ++j) {
        const int64_t n = static_cast<int64_t>(j);
        const DoubleArray fill = shapes.fill(j);
        auto outline = nodeOf(shapes.outline(j), info);
        if (style == kSolid) {
            const std::optional<VQColor> c = fillColorForNumber(n);
            // A missing or fully transparent colour leaves out the fill, but the outline further
            // down is still added.
            if (auto node = c && c->alpha() > 0 ? nodeOf(fill, info) : nullptr) {
                node->shouldFillCurve();
                node->setCurveStyle(VQDrawingStyleCurve::color(c, true));
                fills->addObject(node);
            }
        } else if (style == kNoise || style == kGradient || style == kPattern) {
            auto clip = nodeOf(fill, info);
            if (!clip || !clip->path() || clip->path()->isEmpty()) continue;
            std::vector<VQRect> rectangles;
            if (style == kNoise)
                rectangles = type == 3 || type == 13 ? std::vector<VQRect>{clip->path()->boundingRectangle()}
                                                     : pieceRectangles(fill);
            for (VQRect& r : rectangles) r = VQRectIntersection(r, whole);
            if (Group g = clippedFill(style, n, clip, whole, rectangles, true)) fills->addObject(g);
            if (style == kPattern && outline && V != 0) {
                // Patterned bars are outlined in the colour of the pattern lines, and the continue
                // keeps the normal outline from being added as well.
                outline->setCurveStyle(VQDrawingStyleCurve::color(patternLineColor_->color(), false));
                outlines->addObject(outline);
                continue;
            }
        } else {
            continue;
        }
        if (outline && V != 0) {
            outline->setCurveStyle(outlineStyle);
            outlines->addObject(outline);
        }
    }
    icon_ = VQDrawingGroup::createWithCapacity(2);
    icon_->addObject(fills);
    icon_->addObject(outlines);
    icon_->setGroupFrame(whole);
    return icon_;
}
