// The text labels of the polar plot: one per valid row of the label column,
// placed at a fixed offset from its point or, with one offset number, that
// far along the outward direction of the curve at the point, aligned to
// that direction.
#include <cmath>
#include <optional>

#include "app/Graphs/Commands/Shared/KRPlotCommand_HighQuality_Labels.h"
#include "app/Graphs/Polar/Commands/KRPlotCommandPolar.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLabelFormatterInstance.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {
struct Alignment {
    // h is passed twice for each label and vert once, see the multiLineString call.
    int h, vert;
};

// The alignment of a label whose offset points along (u, v).
Alignment alignmentFor(double u, double v) {
    // The plane is cut into four sectors along the diagonals, and the diagonals belong to the left
    // and right ones. (3, 1) gives {0, 1}, (-3, 1) gives {1, 1}, (1, 3) gives {2, 2} and (-1, -3)
    // gives {2, 0}.
    if (u == 0 && v == 0) return {0, 1};
    if (u == 0) return v > 0 ? Alignment{2, 2} : Alignment{2, 0};
    if (u > 0) return v < -u ? Alignment{2, 0} : v <= u ? Alignment{0, 1} : Alignment{2, 2};
    return v < u ? Alignment{2, 0} : v <= -u ? Alignment{1, 1} : Alignment{2, 2};
}

std::optional<_Point2D> unit(_Point2D d) {
    const double L = std::hypot(d.x, d.y);
    // Written as a negation so that a NaN length is refused as well as zero.
    if (!(L > 0) || !std::isfinite(L)) return std::nullopt;
    return _Point2D{d.x / L, d.y / L};
}
}  // namespace

std::shared_ptr<VQDrawingGroup> KRPlotCommandPolar::labelsForScale(const VQPolarDrawingInfo& info) {
    const KRColumnLink* theta = thetaColumn_->selectedColumn();
    const KRColumnLink* r = rColumn_->selectedColumn();
    const KRColumnLink* labelColumn = labels_->selectedColumn();
    if (!theta || !r || !labelColumn) return nullptr;
    int64_t n = rowCount(theta, r).value_or(0);
    if (!labelColumn->isRowNumberColumn()) n = std::min(n, labelColumn->howManyEntries());
    // Keeps mask[i] in range in the loop below, which does not test the mask length.
    if (cachedMask_) n = std::min<int64_t>(n, static_cast<int64_t>(cachedMask_->length()));
    if (n <= 0) return nullptr;
    const KRColumnNumbers tv = theta->numbersView(n), rv = r->numbersView(n);
    const KRColumnFlags ti = theta->includedView(n), ri = r->includedView(n);
    // usable() reads both views up to n without a check of its own.
    if (tv.size() < n || rv.size() < n) return nullptr;
    auto usable = [&](int64_t i) {
        // The neighbours i - 1 and i + 1 are asked for too, so the first and last rows reach
        // outside the range.
        if (i < 0 || i >= n) return false;
        if ((ti && ti.size() > i && !ti[i]) || (ri && ri.size() > i && !ri[i])) return false;
        return std::isfinite(tv[i]) && std::isfinite(rv[i]) && (rIsLinear_ || rv[i] > 0);
    };

    // One number: the normal mode with that length; two: a fixed offset; else none.
    const std::vector<double> offsets = labelsOffset_->numbers().value_or(std::vector<double>{});
    bool normal = false;
    double L = 0;
    _Point2D fixed{0, 0};
    if (offsets.size() == 2) {
        fixed = {std::isfinite(offsets[0]) ? offsets[0] : 0, std::isfinite(offsets[1]) ? offsets[1] : 0};
    } else if (offsets.size() == 1) {
        // A single number that is not finite switches the normal mode off, and the labels sit on
        // their points.
        normal = std::isfinite(offsets[0]);
        L = normal ? offsets[0] : 0;
    }
    const Alignment fixedAlignment = alignmentFor(fixed.x, fixed.y);
    const auto font = labelFont_->drawingStyle();
    const char* mask = cachedMask_ ? cachedMask_->constCharPointer() : nullptr;
    auto group = VQDrawingGroup::createWithCapacity(static_cast<size_t>(n));
    // What the magnifier needs to place the labels again: the points with their rows, the texts, the directions.
    std::vector<_Point2D> points;
    std::vector<int32_t> rows;
    std::vector<std::string> strings;
    std::vector<double> directions;
    Alignment last = fixedAlignment;
    const std::shared_ptr<KRLabelFormatterInstance> formatter = labelFormatter_->formatter();
    // Without a formatter the loop does not run, and the group comes back without labels.
    for (int64_t i = 0; formatter && i < n; ++i) {
        if (!usable(i) || (mask && mask[i] == 0)) continue;
        const std::string text = formatter->stringForColumnRow(*labelColumn, i);
        // Rows without text leave before the lists grow, so that points, rows and strings keep
        // matching entries.
        if (text.empty()) continue;
        const _Point2D P = info.transformThetaR(tv[i], rv[i]);
        points.push_back(P);
        rows.push_back(static_cast<int32_t>(i));
        strings.push_back(text);
        _Point2D at{P.x + fixed.x, P.y + fixed.y};
        Alignment a = fixedAlignment;
        if (normal) {
            // Directions are worked out from mapped points, so they follow the curve as drawn and
            // not the raw theta and r.
            std::optional<_Point2D> Q, N;
            if (usable(i - 1)) Q = info.transformThetaR(tv[i - 1], rv[i - 1]);
            if (usable(i + 1)) N = info.transformThetaR(tv[i + 1], rv[i + 1]);
            std::optional<_Point2D> d;
            if (!Q && !N) {
                d = _Point2D{0, 1};
            } else if (!N) {
                // At the end of a curve the label moves away from its only neighbour.
                d = unit({P.x - Q->x, P.y - Q->y});
            } else if (!Q) {
                d = unit({P.x - N->x, P.y - N->y});
            } else if (P.y >= Q->y && P.y >= N->y) {
                d = _Point2D{0, 1};
            } else if (P.y <= Q->y && P.y <= N->y) {
                d = _Point2D{0, -1};
            } else {
                // Perpendicular to the chord from Q to N, turned to the side where P lies. For Q
                // (0, 0), P (1, 2), N (4, 4) it is (4, -4); the product with P - Q is -4, so it
                // flips to (-4, 4), and a length of 10 moves the label by about (-7.07, 7.07).
                _Point2D perp{N->y - Q->y, Q->x - N->x};
                if (perp.x * (P.x - Q->x) + perp.y * (P.y - Q->y) < 0) perp = {-perp.x, -perp.y};
                d = unit(perp);
            }
            // No direction is left when, say, the only neighbour coincides with the point. The
            // label then goes along (0, 1), and {2, 2} is what alignmentFor gives for that
            // direction.
            a = d ? alignmentFor(d->x, d->y) : Alignment{2, 2};
            const _Point2D dir = d.value_or(_Point2D{0, 1});
            // One pair per entry of points, added before the position test below so that the lists
            // stay aligned.
            directions.push_back(dir.x);
            directions.push_back(dir.y);
            at = {P.x + L * dir.x, P.y + L * dir.y};
        }
        // A label whose position is not finite is not drawn but keeps its place in the lists.
        if (!std::isfinite(at.x) || !std::isfinite(at.y)) continue;
        // In normal mode each label has its own alignment, and the settings below receive that of
        // the last label with a finite position.
        last = a;
        if (auto node = VQDrawingExpressionText::multiLineString(text, at, font, a.h, a.h, a.vert))
            group->addObject(node);
    }
    KRPlotCommand_HighQuality_Labels::Settings hq;
    ArrayOf<_Point2D> kept(static_cast<long>(points.size()));
    std::copy(points.begin(), points.end(), kept.Pointer());
    MutableIntArray numbers(static_cast<long>(rows.size()), 1, 1);
    std::copy(rows.begin(), rows.end(), numbers.Pointer());
    hq.pts = VQContainerPointCollection2D::createWithObject(PointCollection2D(kept, numbers));
    hq.strings = std::move(strings);
    hq.formatter = labelFormatter_->formatter();
    hq.offset = fixed;
    // Stays unset with a fixed offset or none, where no directions were collected.
    if (!directions.empty()) {
        hq.offsetDirections = VQDoubleArrayContainer::createArrayOfSizeMN(2, directions.size() / 2);
        std::copy(directions.begin(), directions.end(), hq.offsetDirections->mutableDoublePointer());
    }
    // Is 0 outside the normal mode, just as hq.offset is (0, 0) inside it.
    hq.offsetLength = L;
    hq.fontType = font;
    hq.hAlignment = last.h;
    hq.vAlignment = last.vert;
    group->setHigherQualityCallback(KRPlotCommand_HighQuality_Labels::createWithPoints(std::move(hq)));
    return group;
}
