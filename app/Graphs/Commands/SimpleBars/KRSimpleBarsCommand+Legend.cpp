// How the simple bars command shows in legends: its bar rows stand in the
// automatic legend in its place, one colour square per row in a custom
// legend, and the sample of one row (a rounded square in the row's solid
// colour, noise, gradient or pattern, outlined when the bars are).
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Shared/KRBarDrawingPieces.h"
#include "app/Graphs/Commands/Shared/KRLegendTiles.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsSingleController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRPatternHighQuality.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGradient.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingTwoColorNoise.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

namespace {

// Supplies legend entries, names and samples for the bar rows, and maps a point on the drawing
// back to a bar. The custom legend methods are keyed by this option name and a row number, while
// the automatic legend works with the row controllers themselves. Samples draw on the same fill
// methods as the bars, and clippedFill is shared with the icon. Hit testing relies on the geometry
// and info left by the last draw, so it finds nothing before the command has been drawn.
constexpr const char* kFillColor = "Fill Color";

}  // namespace

std::optional<std::vector<std::shared_ptr<KRLegendItem>>> KRSimpleBarsCommand::legendControllers() {
    std::vector<std::shared_ptr<KRLegendItem>> listed;
    // Refreshes the cached values first, because the test for rows without values below reads
    // them.
    updateCache();
    const std::vector<RowPtr> all = rows();
    for (size_t i = 0; i < all.size(); ++i) {
        // A series whose column has no value to draw has no bars, and no entry either.
        KRColumnLink* c = all[i]->column().selectedColumn();
        // A row is left out just when its cached entry is known to have no smallest value. Rows
        // without a chosen column, with a row number column or without a cached entry stay in if
        // they have a name.
        const bool leftOut = c && !c->isRowNumberColumn() && cachedValues_ && i < cachedValues_->size() &&
                             !(*cachedValues_)[i].rawMinValue;
        if (!all[i]->legendName().empty() && !leftOut) listed.push_back(all[i]);
    }
    // Listed in the order the series appear across or up the graph.
    const int32_t t = barType();
    const bool acrossX = t == 1 || t == 12 || t == 13 || t == 14 || t == 15;
    const bool upY = t == 2 || t == 3 || t == 4 || t == 5 || t == 11;
    // The two directions have opposite conditions because a legend reads from the top down while
    // an unreversed y axis runs up. Rows A, B, C of type 2 are then listed as C, B, A, so the
    // topmost series comes first. Types in neither group keep the list order.
    if ((acrossX && axisIsReversed(true)) || (upY && !axisIsReversed(false))) std::reverse(listed.begin(), listed.end());
    return listed;
}

const std::vector<std::string>& KRSimpleBarsCommand::customLegendOptions() const {
    static const std::vector<std::string> options{kFillColor};
    return options;
}

// Counts all bar rows, including those that legendControllers would leave out, so numbers here
// match list positions.
int64_t KRSimpleBarsCommand::howManyLegendEntriesFor(const std::string& option) const {
    if (option == kFillColor) return numberOfLines();
    VQMessageCenter::addMessage("");
    return 0;
}

// The optional responsible pointer receives the input that holds the name, so that the caller can
// trace the text to its source. It is left untouched when the option is unknown or k is out of
// range, and the name is then empty.
std::string KRSimpleBarsCommand::nameForLegendTypeLocation(const std::string& option, int64_t k,
                                                           KRInputController** responsible) {
    if (option != kFillColor) {
        VQMessageCenter::addMessage("");
        return {};
    }
    const std::vector<RowPtr> all = rows();
    if (k < 0 || k >= static_cast<int64_t>(all.size())) return {};
    if (responsible) *responsible = &all[static_cast<size_t>(k)]->legend();
    return all[static_cast<size_t>(k)]->legendName();
}

std::shared_ptr<VQDrawingBasic> KRSimpleBarsCommand::imageForLegendTypeLocation(const std::string&, int64_t k,
                                                                                const VQRect& rect) {
    std::optional<VQColor> color;
    // A plain tile stands for the whole fill: noise is shown by its foreground colour, a gradient
    // by the row's own colour without the common start colour, and a pattern by its background.
    // Other styles have no image.
    switch (styleTag()) {
        case 1: case 5: case 6: case 7: case kNoise: color = fillColorForNumber(k); break;
        case kGradient: color = colorForGradient(k); break;
        case kPattern: color = patternFillColorForNumber(k); break;
        default: return nullptr;
    }
    return KRLegendTiles::solidColorTile(rect, color);
}

// Builds a fill for one bar row that is cropped to the given path, for use by the icon and the
// legend sample. The rectangles matter just for noise, while gradient and pattern cover the frame.
// Returns null for the solid style, which callers draw themselves, and also when nothing was
// created, so a result has at least one child.
KRSimpleBarsCommand::Group KRSimpleBarsCommand::clippedFill(int32_t style, int64_t n, const std::shared_ptr<VQDrawingPath>& clip,
                                                            const VQRect& frame, const std::vector<VQRect>& noiseRectangles,
                                                            bool highQuality) {
    auto holder = VQDrawingGroup::createWithCapacity(std::max<size_t>(1, noiseRectangles.size()));
    holder->setCrop(clip);
    if (style == kNoise) {
        const int32_t size = noiseSize_->whichTagSelected();
        // An unexpected size tag is reported, but drawing goes on with whatever forSizeTag returns
        // for it.
        if (size < 1 || size > 3) VQMessageCenter::addMessage(std::nullopt);
        const KRBarNoise noise = KRBarNoise::forSizeTag(size);
        const VQColor foreground = fillColorForNumber(n).value_or(VQColor::grey(0));
        for (const VQRect& r : noiseRectangles) {
            if (VQRectIsEmpty(r)) continue;
            const double x = std::floor(r.x), y = std::floor(r.y);
            // The origin is rounded down and the size up, with 1 added to make up for the shifted
            // origin. A rectangle from 4.5 with width 10 becomes 4 to 15 and so still covers its
            // right edge at 14.5; the crop removes the excess.
            if (auto leaf = VQDrawingTwoColorNoise::createInsideRectangle(
                    {x, y, std::ceil(r.width) + 1, std::ceil(r.height) + 1}, foreground, VQColor::grey(0), noise.weight,
                    noise.grain, 1.0, _Point2D{x, y}))
                holder->addObject(leaf);
        }
    } else if (style == kGradient) {
        KRColorGradient::Ptr gradient = gradientForNumber(n);
        if (!gradient || !gradient->gradientArray()) return nullptr;
        const _Point2D start{frame.x, frame.y};
        // Follows the value direction of the bars, as in the main drawing, but over the given
        // frame instead of the graph region.
        const _Point2D end = barsAlongX() ? _Point2D{frame.x, frame.y + frame.height} : _Point2D{frame.x + frame.width, frame.y};
        auto leaf = VQDrawingGradient::createWithColors(gradient->gradientArray()->doubleArray(),
                                                       gradient->colorSpaceName(), start, end, frame);
        if (!leaf) return nullptr;
        holder->addObject(leaf);
    } else if (style == kPattern) {
        KRPattern::Ptr pattern = patternForNumber(n, patternLineColor_->color());
        if (!pattern) return nullptr;
        if (auto graphic = pattern->patternGraphicForRect(frame)) holder->addObject(graphic);
        // The icon asks for the high quality callback; the legend sample does not.
        if (highQuality) holder->setHigherQualityCallback(KRPatternHighQuality::createWithPattern(pattern));
    } else {
        return nullptr;
    }
    return holder->children().empty() ? nullptr : holder;
}

KRSimpleBarsCommand::Group KRSimpleBarsCommand::drawLegendIntoForLine(const VQRect& r, const VQDrawingInfo*, double,
                                                                      const platform::PropertyList&,
                                                                      const KRSimpleBarsSingleController& row) {
    const int64_t i = indexOfListLine(&row);
    // A negative index means the row is not in this command's list, so there is no bar number to
    // take a fill from.
    if (i < 0) return nullptr;
    auto group = VQDrawingGroup::createWithCapacity(2);
    // A square as high as the rectangle, centred across it: a rectangle 40 by 10 starting at x = 0
    // puts it at 15 to 25, with a corner radius of 2.
    const VQRect square{r.x + (r.width - r.height) / 2, r.y, r.height, r.height};
    const double radius = 0.2 * r.height;
    int32_t style = styleTag();
    if (style >= 5 && style <= 7) style = kNoise;
    if (style == kSolid) {
        const std::optional<VQColor> fill = fillColorForNumber(i);
        if (fill && fill->alpha() != 0) {
            auto shape = VQDrawingPath::roundedRectangle(square, radius);
            shape->setCurveStyle(VQDrawingStyleCurve::color(fill, true));
            group->addObject(shape);
        }
    } else if (Group fill = clippedFill(style, i, VQDrawingPath::roundedRectangle(square, radius), r, {r}, false)) {
        group->addObject(fill);
    }
    const double width = outlineWidth();
    // Checked separately from the fill, so a row with a transparent colour still shows its
    // outline.
    if (width > 0) {
        auto outline = VQDrawingPath::roundedRectangle(square, radius);
        outline->setCurveStyle(VQDrawingStyleCurve::color(lineColor_->color(), false)->changeLineWidth(width));
        group->addObject(outline);
    }
    return group;
}

// Finds the bar under a screen point and reports its data index as the row and its bar row as the
// column, both counted from 0. Returns nothing if the point is in no bar or nothing has been drawn
// yet.
std::optional<platform::PropertyList> KRSimpleBarsCommand::performHitTest(_Point2D point) {
    const InfoPtr& info = lastInfo();
    if (!info || !cachedValues_ || !geometry_ || geometry_->areas.empty()) return std::nullopt;
    std::optional<int64_t> column;
    // Ends at the first area that contains the point, so the lowest bar row wins where bars
    // overlap. Empty areas are skipped but still counted, which keeps c equal to the bar row
    // number.
    for (size_t c = 0; c < geometry_->areas.size() && !column; ++c) {
        if (geometry_->areas[c].IsEmpty()) continue;
        auto area = VQContainerPlot1D::createFromObject(Plot1D(geometry_->areas[c]));
        auto path = area ? area->pathVersion(*info) : nullptr;
        if (path && path->pointLiesInside(point)) column = static_cast<int64_t>(c);
    }
    if (!column) return std::nullopt;
    const bool alongY = barType() > 10;
    const double v = alongY ? info->inverseTransformY(point.y) : info->inverseTransformX(point.x);
    const bool linear = alongY ? yIsLinear_ : xIsLinear_;
    // Reverses the position mapping of the labels: 3.2 on a linear axis rounds to 3 and gives
    // index 2, and 100 on a logarithmic axis gives 2. Rounding lets a bar placed beside its whole
    // position still find its index, provided the point lies less than half a step away.
    const int64_t row = linear ? static_cast<int64_t>(std::round(v)) - 1 : static_cast<int64_t>(std::round(std::log10(v)));
    platform::PropertyList hit = platform::PropertyList::dictionary();
    hit.set("Simple Bars Row", platform::PropertyList::integer(row));
    hit.set("Simple Bars Column", platform::PropertyList::integer(*column));
    return hit;
}

// The tile depends on neither scale nor entry, so these are ignored, and information is left as
// the caller passed it.
std::shared_ptr<VQDrawingBasic> KRSimpleBarsCommand::imageForLegendTypeLocationRectScaleInformationEntry(
    const std::string& option, int64_t i, const VQRect& rect, double scale, platform::PropertyList* information,
    KRCustomLegendCommandEntry*) {
    return imageForLegendTypeLocation(option, i, rect);
}
