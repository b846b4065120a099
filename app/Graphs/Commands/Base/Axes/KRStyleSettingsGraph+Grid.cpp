// Grid lines of an axis pair: one path of segments per kind (major, minor)
// across the graph region, the dash patterns fitted so that the dashes of
// one direction meet the lines of the other.
#include <cmath>

#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/HighQuality/KRHighQualityXGrid.h"
#include "app/Graphs/HighQuality/KRHighQualityYGrid.h"
#include "app/Graphs/HighQuality/KRSegmentList.h"

namespace {
// A dense axis gets at most a few hundred major lines.
size_t majorStride(size_t count) { return count <= 200 ? 1 : count / 200; }

// A tick within 0.3 of an edge is left out unless that edge is included.
bool keepsLine(double d, double low, double high, bool includeLow, bool includeHigh) {
    // NaN and infinity must be caught first: both would pass the two distance tests below and end
    // up in the path.
    if (!std::isfinite(d)) return false;
    // With low at 50, a tick at 50.2 is dropped and one at 50.4 kept. This measures distance only,
    // not on which side of the edge the tick lies.
    if (!includeLow && std::fabs(d - low) < 0.3) return false;
    if (!includeHigh && std::fabs(d - high) < 0.3) return false;
    return true;
}

// The first two ticks of the other direction, or its last two when that
// axis runs backwards; none with fewer than two.
std::optional<std::pair<double, double>> fittingMarks(const std::optional<VQAxis::List>& ticks, bool reversed) {
    if (!ticks || ticks->size() < 2) return std::nullopt;
    const size_t n = ticks->size();
    // For ticks 0, 10, 20, 30 this gives (0, 10), or (30, 20) when reversed. Either way the first
    // mark is the one nearest the start of the region, where the dashes begin.
    return reversed ? std::make_pair((*ticks)[n - 1], (*ticks)[n - 2]) : std::make_pair((*ticks)[0], (*ticks)[1]);
}

// A style whose dashes line up with the lines of the other direction.
VQDrawingStyleCurve::Ptr fittedStyle(const VQDrawingStyleCurve::Ptr& style, double start,
                                     const std::optional<std::pair<double, double>>& marks,
                                     const std::function<double(double)>& transform) {
    // Null means that there is nothing to fit, as with a solid line, and the callers then keep the
    // style they had.
    if (!style || !style->patternIsSet() || !marks) return nullptr;
    // The marks are axis values and need the transform; start is a drawing coordinate already.
    return style->adjustPatternToMatchStart(start, transform(marks->first), transform(marks->second));
}

// Null stands for a missing axis as well as for an axis without such a list, so callers need one
// test for both.
const VQAxis::List* ticksOf(const VQAxis::Ptr& axis, bool major) {
    if (!axis) return nullptr;
    const auto& list = major ? axis->majorTickMarks() : axis->minorTickMarks();
    return list ? &*list : nullptr;
}
}  // namespace

// Builds the major path, then the minor one, into a single group. The result is null without a
// style or info, when a path cannot be made, or when no line is left to draw.
VQDrawingGroup::Ptr KRStyleSettingsGraph::xGridLines(const VQAxis::Ptr& xAxis, const VQAxis::Ptr& yAxis,
                                                     const VQDrawingStyleCurve::Ptr& majorLines,
                                                     const VQDrawingStyleCurve::Ptr& minorLines, bool includeLeft,
                                                     bool includeRight, const KRAxisInfoPtr& info) const {
    if (!majorLines && !minorLines) return nullptr;
    if (!info) return nullptr;
    const VQRect g = info->graphRegion();
    auto group = VQDrawingGroup::create();
    // On a backwards axis the highest value lies at the lowest coordinate, which is why the sign
    // of the scale decides which end of the ticks is used for fitting.
    const bool reversed = info->scaleY() <= 0;
    auto transformY = [&](double v) { return info->transformY(v); };
    auto addLines = [&](const VQAxis::List& ticks, size_t stride, const VQDrawingStyleCurve::Ptr& style,
                        const std::string& label) {
        KRSegmentList segments(ticks.size());
        // Majors arrive with the stride of majorStride. Its integer division keeps all 399 lines
        // of 399 ticks, while 400 ticks give a stride of 2 and 200 lines.
        for (size_t i = 0; i < ticks.size(); i += stride) {
            const double x = info->transformX(ticks[i]);
            if (keepsLine(x, g.x, g.x + g.width, includeLeft, includeRight)) segments.add(x, g.y, x, g.y + g.height);
        }
        // Having no segments counts as success, so the other kind of line still gets its turn.
        // False is kept for a path that could not be made, which gives up the whole grid.
        if (segments.empty()) return true;
        auto node = segments.pathNode(style, label);
        if (node) group->addObject(node);
        return node != nullptr;
    };
    const VQAxis::List* major = majorLines ? ticksOf(xAxis, true) : nullptr;
    if (major && !major->empty()) {
        VQDrawingStyleCurve::Ptr style = majorLines;
        // Dashes are fitted to the horizontal lines only if those are drawn; otherwise there is
        // nothing to meet and the pattern is aligned to pixels instead. Where fitting gives null,
        // the plain major style stays.
        if (drawYGridLines()) {
            if (auto fitted =
                    fittedStyle(majorLines, g.y, fittingMarks(yAxis ? yAxis->majorTickMarks() : std::nullopt, reversed),
                                transformY))
                style = fitted;
        } else {
            style = majorLines->adjustPatternForPixelAlignment();
        }
        if (!addLines(*major, majorStride(major->size()), style, "X Grid")) return nullptr;
    }
    const VQAxis::List* minor = minorLines ? ticksOf(xAxis, false) : nullptr;
    if (minor && !minor->empty()) {
        VQDrawingStyleCurve::Ptr style = minorLines;
        // Minor dashes are fitted to the minor ticks of the y axis, without asking whether its
        // grid lines are drawn.
        if (auto fitted = fittedStyle(
                minorLines, g.y, fittingMarks(yAxis ? yAxis->minorTickMarks() : std::nullopt, reversed), transformY))
            style = fitted;
        if (!addLines(*minor, 1, style, "X Minor Grid")) return nullptr;
    }
    if (group->isEmpty()) return nullptr;
    // The callback gets the major style as passed in, not the fitted one, together with the axis
    // and info.
    group->setHigherQualityCallback(
        KRHighQualityXGrid::createWithAxis(xAxis, includeLeft, includeRight, info, majorLines));
    return group;
}

// Mirrors xGridLines with the axes swapped, but draws every tick without a stride, labels both
// paths "Y Grid", and returns the group even when it holds no lines.
VQDrawingGroup::Ptr KRStyleSettingsGraph::yGridLines(const VQAxis::Ptr& yAxis, const VQAxis::Ptr& xAxis,
                                                     const VQDrawingStyleCurve::Ptr& majorLines,
                                                     const VQDrawingStyleCurve::Ptr& minorLines, bool includeBelow,
                                                     bool includeAbove, const KRAxisInfoPtr& info) const {
    if (!majorLines && !minorLines) return nullptr;
    if (!info) return nullptr;
    const VQRect g = info->graphRegion();
    auto group = VQDrawingGroup::create();
    // Horizontal lines run along x, so the direction of the x axis decides from which end their
    // dashes are fitted.
    const bool reversed = info->scaleX() <= 0;
    auto transformX = [&](double v) { return info->transformX(v); };
    auto addLines = [&](const VQAxis::List* ticks, const VQDrawingStyleCurve::Ptr& style) {
        // A null tick list gives an empty segment list, which the test below treats as success.
        KRSegmentList segments(ticks ? ticks->size() : 0);
        if (ticks)
            for (double v : *ticks) {
                const double y = info->transformY(v);
                if (keepsLine(y, g.y, g.y + g.height, includeBelow, includeAbove))
                    segments.add(g.x, y, g.x + g.width, y);
            }
        if (segments.empty()) return true;
        auto node = segments.pathNode(style, "Y Grid");
        if (node) group->addObject(node);
        return node != nullptr;
    };
    if (majorLines) {
        VQDrawingStyleCurve::Ptr style = majorLines;
        // Here the vertical lines decide: if they are drawn the dashes are matched to the major x
        // ticks, else to pixels.
        if (drawXGridLines()) {
            if (auto fitted =
                    fittedStyle(majorLines, g.x, fittingMarks(xAxis ? xAxis->majorTickMarks() : std::nullopt, reversed),
                                transformX))
                style = fitted;
        } else {
            style = majorLines->adjustPatternForPixelAlignment();
        }
        if (!addLines(ticksOf(yAxis, true), style)) return nullptr;
    }
    if (minorLines) {
        VQDrawingStyleCurve::Ptr style = minorLines;
        if (auto fitted = fittedStyle(
                minorLines, g.x, fittingMarks(xAxis ? xAxis->minorTickMarks() : std::nullopt, reversed), transformX))
            style = fitted;
        if (!addLines(ticksOf(yAxis, false), style)) return nullptr;
    }
    group->setHigherQualityCallback(KRHighQualityYGrid::createWithAxis(yAxis, info, numberFontSize(), majorLines));
    return group;
}
