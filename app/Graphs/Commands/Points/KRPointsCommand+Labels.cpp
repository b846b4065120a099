// Text labels of the points: their text (a label column through the label
// formatter, or one constant text), position, alignment, rotation,
// background, outline and arrow, and the thinning of dense labels.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLabelFormatterInstance.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "core/Support/QXCheckedConversion.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

namespace {

// A cell of the thinning grid takes at most this many labels.
constexpr int kLabelsPerCell = 6;

// The side of its point that the offset points to.
enum class Side { Right, Up, Down, Left };
// Splits the plane along its diagonals: (10, 3) is Right, (3, 10) is Up. The diagonals bordering
// Right and Left belong to those two, so (5, 5) is Right. A zero offset would come out as Down,
// which is why automaticAlignment handles it first.
Side sideOf(double ox, double oy) {
    if (ox > 0 && -ox <= oy && oy <= ox) return Side::Right;
    if (ox < 0 && ox <= oy && oy <= -ox) return Side::Left;
    return oy > 0 ? Side::Up : Side::Down;
}

// Picks the alignment pair from the side the label is moved to, so that the text extends away from
// its point. The first number becomes the horizontal and block alignment, the second the vertical
// one. Rotated text needs its own tables: at a quarter turn (tag 2) moving up gives {0, 1}, which
// is what moving right gives unrotated.
std::pair<int, int> automaticAlignment(double ox, double oy, int32_t rotationTag) {
    if (ox == 0 && oy == 0) return {0, 1};
    const Side side = sideOf(ox, oy);
    if (rotationTag == 1) {
        switch (side) {
            case Side::Right: return {0, 1};
            case Side::Up: return {2, 2};
            case Side::Down: return {2, 0};
            case Side::Left: return {1, 1};
        }
    }
    if (rotationTag == 2 || rotationTag == 4) {
        switch (side) {
            case Side::Up: return {0, 1};
            case Side::Right: return {2, 0};
            case Side::Down: return {1, 1};
            case Side::Left: return {2, 2};
        }
    }
    // Reached for the remaining rotation tags, among them 3 and 5, the two negative angles.
    switch (side) {
        case Side::Up: return {1, 1};
        case Side::Right: return {2, 2};
        case Side::Down: return {0, 1};
        case Side::Left: return {2, 0};
    }
    return {0, 1};
}

// An arrow from a to b: a thin line with a small open head at b.
VQDrawingBasic::Ptr arrowFromTo(_Point2D a, _Point2D b, const std::optional<VQColor>& color) {
    // The head strokes are 4 long and open 0.45 radians to each side of the line. For an arrow
    // from (0, 0) to (10, 0) they end near (6.4, 1.74) and (6.4, -1.74).
    const double angle = std::atan2(b.y - a.y, b.x - a.x), head = 2 * 2, spread = 0.45;
    VQBezierPath path;
    path.path.moveTo(a.x, a.y);
    path.path.lineTo(b.x, b.y);
    path.path.moveTo(b.x - head * std::cos(angle - spread), b.y - head * std::sin(angle - spread));
    path.path.lineTo(b.x, b.y);
    path.path.lineTo(b.x - head * std::cos(angle + spread), b.y - head * std::sin(angle + spread));
    auto arrow = VQDrawingPathBezier::withPath(path);
    arrow->setCurveStyle(VQDrawingStyleCurve::createWithColor(color.value_or(VQColor()), 0.5));
    return arrow;
}

}  // namespace

// Angles are in radians; tag 1 and unknown tags mean no rotation.
double KRPointsCommand::rotationAngle(int32_t tag) {
    switch (tag) {
        case 2: return std::numbers::pi / 2;
        case 3: return -std::numbers::pi / 2;
        case 4: return std::numbers::pi / 4;
        case 5: return -std::numbers::pi / 4;
        default: return 0;
    }
}

// Tags 1 and 13 choose by the offset, and 13 also makes labelsForScale draw arrows. Tags 4 to 12
// are fixed pairs, and an unknown tag gets {0, 1}.
std::pair<int, int> KRPointsCommand::labelAlignment(int32_t tag, double ox, double oy, int32_t rotationTag) {
    const double t = rotationAngle(rotationTag);
    switch (tag) {
        case 1: case 13: return automaticAlignment(ox, oy, rotationTag);
        // Projects the offset on the direction of the text, so the choice follows the rotated
        // label. With a quarter turn and offset (0, -5) the projection is -5, which gives 1.
        case 2: return {ox * std::cos(t) + oy * std::sin(t) < 0 ? 1 : 0, 1};
        // The same idea across the text: unrotated, an offset of (0, -5) gives 0, while a zero or
        // upward offset gives 2.
        case 3: return {2, -ox * std::sin(t) + oy * std::cos(t) >= 0 ? 2 : 0};
        case 4: return {1, 2};
        case 5: return {1, 1};
        case 6: return {1, 0};
        case 7: return {2, 2};
        case 8: return {2, 1};
        case 9: return {2, 0};
        case 10: return {0, 2};
        case 11: return {0, 1};
        case 12: return {0, 0};
        default: return {0, 1};
    }
}

// Draws the labels of all visible points into one group. Rows pass the cheap tests first (mask,
// validity, range), then the grid, and only then is their text formatted. The result is null if
// there are no rows, and an empty group if no label survives the tests.
KRPointsCommand::Group KRPointsCommand::labelsForScale(const VQ1DAdezDrawingInfo& info) {
    KRColumnLink* labelColumn = columnOf(*labels_);
    const std::string constantText = labelColumn ? std::string() : constantLabel_->stringValue();
    KRColumnLink *xc = columnOf(*x_), *yc = columnOf(*y_);
    // Two constants give a single label. If neither position column has a length, the label column
    // supplies it; otherwise the shorter position column does. The large start value is always
    // replaced, because this branch needs at least one column that counts.
    int64_t n;
    if (!xc && !yc) n = 1;
    else if (!counts(xc) && !counts(yc)) n = counts(labelColumn) ? labelColumn->howManyEntries() : 0;
    else {
        n = std::numeric_limits<int64_t>::max();
        for (KRColumnLink* c : {xc, yc})
            if (counts(c)) n = std::min(n, c->howManyEntries());
    }
    // Keeps j within the mask bytes, which the loop reads without a further bounds check.
    if (cachedMask_) n = std::min<int64_t>(n, cachedMask_->length());
    if (n <= 0) return nullptr;
    const KRPointsAxisValues X = axisValues(*x_, defaultX_.get(), n), Y = axisValues(*y_, defaultY_.get(), n);

    auto font = labelFont_->drawingStyle();
    double outline = 0;
    std::optional<VQColor> outlineColor;
    std::shared_ptr<VQDrawingStyleCurve> background;
    switch (labelBackgroundType_->whichTagSelected()) {
        case 2: {
            const double w = labelBorderWidth_->number().value_or(0);
            // Negative, infinite and NaN widths mean no outline, and 1000 is the upper limit. A
            // fully transparent color also switches it off, which saves drawing a second copy of
            // each label.
            outline = std::isfinite(w) && w > 0 ? std::min(w, 1000.0) : 0;
            outlineColor = labelBorderColor_->color();
            if (!outlineColor || outlineColor->alpha() == 0) outline = 0;
            break;
        }
        case 3: {
            const std::optional<VQColor> c = labelBackground_->color();
            if (c && c->alpha() > 0) background = VQDrawingStyleCurve::fillWithColor(c);
            break;
        }
        default: break;
    }
    double ox = 0, oy = 0;
    // An offset that is missing or not finite counts as (0, 0).
    if (auto p = labelsOffset_->point(); p && std::isfinite(p->x()) && std::isfinite(p->y())) ox = p->x(), oy = p->y();
    const int32_t rotationTag = labelsRotation_->whichTagSelected();
    const double theta = rotationAngle(rotationTag);
    const int32_t alignmentTag = labelAlignment_->whichTagSelected();
    const auto [h, v] = labelAlignment(alignmentTag, ox, oy, rotationTag);
    // Arrows need tag 13 and enough room: with size 4 the offset must be at least 7 long, so (6,
    // 8) gets an arrow and (3, 4) does not.
    const bool arrows = alignmentTag == 13 && std::hypot(ox, oy) >= pointSizeValue() + 3;

    const VQRect G = info.graphRegion();
    // Two limits are prepared. The one in graph coordinates, 10.1 units wider than the region,
    // rejects far rows before any transform; the one in drawing coordinates, with a margin of 0.1,
    // makes the exact decision.
    const double sx0 = G.x - 0.1, sx1 = G.x + G.width + 0.1, sy0 = G.y - 0.1, sy1 = G.y + G.height + 0.1;
    const double ax = info.inverseTransformX(G.x - 10.1), bx = info.inverseTransformX(G.x + G.width + 10.1);
    const double ay = info.inverseTransformY(G.y - 10.1), by = info.inverseTransformY(G.y + G.height + 10.1);
    const double dx0 = std::min(ax, bx), dx1 = std::max(ax, bx), dy0 = std::min(ay, by), dy1 = std::max(ay, by);

    const bool loupeOnly = onlyDrawInLoupeTool();
    const bool thin = n > 1000 && !loupeOnly;
    // A 5-point grid for thinning, limited before the cast: a region of any size (or none) gets a grid.
    const int columns = std::clamp(QXClampToInt32(std::ceil((G.width + 20) / 5)), 10, 300);
    const int rowsOfGrid = std::clamp(QXClampToInt32(std::ceil((G.height + 20) / 5)), 10, 200);
    // The grid covers the region plus 10 on each side. A width of 400 gives 84 columns of 5; a
    // width of 2000 would need 404, is held to 300, and its cells widen to about 6.7.
    const double cellW = (G.width + 20) / columns, cellH = (G.height + 20) / rowsOfGrid;
    std::vector<int> cells(thin ? size_t(columns) * size_t(rowsOfGrid) : 0, 0);

    if (labelColumn) labelColumn->makeSureThingsAreUpToDate();
    auto formatter = labelFormatter_->formatter();
    const bool useFormat = !formatter || formatter->useFormat();
    // The distance from the center to the marker's outer edge, where arrows begin; with style tag
    // 1 they begin at the center.
    const double r = pointStyle_->whichTagSelected() != 1 ? (pointSizeValue() + theLineWidth()) / 2 : 0;
    const char* maskBytes = cachedMask_ ? cachedMask_->constCharPointer() : nullptr;

    auto group = VQDrawingGroup::create();
    for (int64_t j = 0; j < n; ++j) {
        if (maskBytes && maskBytes[j] == 0) continue;
        if (!X.valid(j) || !Y.valid(j)) continue;
        const double x = X.at(j), y = Y.at(j);
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        if (x < dx0 || x > dx1 || y < dy0 || y > dy1) continue;
        // On an axis that is not linear, zero and negative values are dropped before the transform
        // is asked for them.
        if ((!xIsLinear_ && x <= 0) || (!yIsLinear_ && y <= 0)) continue;
        if (labelColumn && labelColumn->stringVersionIsEmptyForRow(j)) continue;
        const double sx = info.transformX(x), sy = info.transformY(y);
        if (!(sx >= sx0 && sx <= sx1 && sy >= sy0 && sy <= sy1)) continue;
        if (loupeOnly) continue;
        int* cell = nullptr;
        if (thin) {
            // The 10 matches the border of the grid, and the clamp keeps the index inside the
            // vector.
            const int cx = std::clamp(int((sx - G.x + 10) / cellW), 0, columns - 1);
            const int cy = std::clamp(int((sy - G.y + 10) / cellH), 0, rowsOfGrid - 1);
            cell = &cells[size_t(cy) * size_t(columns) + size_t(cx)];
            // Earlier rows win: once a cell holds its six labels, later ones are skipped before
            // their text is even formatted.
            if (*cell >= kLabelsPerCell) continue;
            ++*cell;
        }
        const std::string text =
            labelColumn ? (formatter ? formatter->stringForColumnRow(*labelColumn, j) : std::string()) : constantText;
        if (text.empty()) {
            // A blank text draws nothing, so it hands its place in the cell back to a later row.
            if (cell) --*cell;
            continue;
        }
        const _Point2D p{sx + ox, sy + oy};
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        VQMultiLineTextOptions options;
        options.useFormat = useFormat;
        options.alignment = h;
        options.blockAlignment = h;
        options.vAlignment = v;
        options.rotation = theta;
        // The outlined copy goes into the group first, so that the plain label added after it lies
        // on top and stays readable. A background takes precedence over the outline.
        if (!background && outline != 0) {
            VQMultiLineTextOptions outlined = options;
            outlined.outlineWidth = 2 * outline;
            outlined.outlineColor = outlineColor;
            if (auto copy = VQDrawingExpressionText::multiLineString(text, p, font, outlined)) group->addObject(copy);
        }
        options.background = background;
        if (auto label = VQDrawingExpressionText::multiLineString(text, p, font, options)) group->addObject(label);
        if (arrows) {
            const double phi = std::atan2(oy, ox);
            // Starts at the marker's edge in the direction of the offset: for r = 2.5 and offset
            // (6, 8) that is (1.5, 2) from the point. It ends at the label's anchor.
            group->addObject(arrowFromTo({sx + r * std::cos(phi), sy + r * std::sin(phi)}, p, labelFont_->color()));
        }
    }
    return group;
}
