// Value labels of the simple bars command: the formatted cell of each bar
// row's label column, at the base, the centre, inside the end or beyond the
// end (and its upward error) of the bar, upright or turned a quarter turn,
// moved off the bar edge by a gap and pulled back into the graph region
// when it would stick out.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Graphs/Commands/Shared/KRBarDrawingPieces.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsSingleController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLabelFormatterInstance.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"

// Places one text per finite value by working out where its bar starts and ends on the value axis,
// then choosing an anchor and an outward direction from the placement. Running totals are carried
// from one bar row to the next, so the rows must be handled in list order. It reads cachedValues_
// without a check, which its caller makes beforehand. Spacing supplies the place across the bars,
// and the shared label helpers choose the text alignment and keep the result in the region.
KRSimpleBarsCommand::Group KRSimpleBarsCommand::labelGroup(const VQ1DAdezDrawingInfo& info, double outlineWidth) {
    const std::vector<RowPtr> all = rows();
    const std::vector<KRSimpleBarsValues>& values = *cachedValues_;
    const int32_t type = barType();
    const bool alongX = type < 10;
    const KRSimpleBarsSpacing spacing = KRSimpleBarsSpacing::make(type, static_cast<int64_t>(values.size()),
                                                                  combineWidthValue(), positionOffsetValue(),
                                                                  betweenBarsValue());
    const bool running = spacing.family != KRSimpleBarsFamily::Standard;
    const bool positionLinear = alongX ? info.xLinear() : info.yLinear();
    const bool valueLinear = alongX ? info.yLinear() : info.xLinear();
    // Half the outline width is added because the stroke extends that far beyond the bar edge. A
    // font size of 12 with an outline of 1 gives 2.4 + 0.5 = 2.9.
    const double gap = 0.2 * labelFont_->fontSize() + outlineWidth / 2;
    const int32_t placement = labelPlacement_->whichTagSelected(), rotationTag = labelRotation_->whichTagSelected();
    const double angle = rotationTag == 2 ? std::numbers::pi / 2 : rotationTag == 3 ? -std::numbers::pi / 2 : 0;
    // Becomes -1 on a reversed value axis, where growing values move towards smaller screen
    // coordinates.
    const double scaleSign = (alongX ? info.scaleY() : info.scaleX()) >= 0 ? 1 : -1;
    const VQRect g = info.graphRegion();
    const double vMin = alongX ? g.y : g.x, vMax = alongX ? g.y + g.height : g.x + g.width;
    auto T = [&](double v) { return alongX ? info.transformY(v) : info.transformX(v); };
    auto position = [&](double t) {
        // Index 0 sits at 1 on both kinds of axis, but index 2 sits at 3 on a linear one and at
        // 100 on a logarithmic one. performHitTest undoes this mapping, so the two must change
        // together.
        const double p = positionLinear ? t + 1 : std::pow(10.0, t);
        return alongX ? info.transformX(p) : info.transformY(p);
    };
    const std::optional<VQColor> backgroundColor = labelBackground_->color();
    VQDrawingStyleCurve::Ptr background;
    if (backgroundColor && backgroundColor->alpha() > 0) background = VQDrawingStyleCurve::color(backgroundColor, true);
    auto font = labelFont_->drawingStyle();

    auto group = VQDrawingGroup::createWithCapacity(2);
    // The maximum with 0 matters because a negative count cast to size_t would ask for a huge
    // vector.
    std::vector<double> S(static_cast<size_t>(std::max(maxValueOverall_, 0)), 0.0);
    for (size_t i = 0; i < values.size() && i < all.size(); ++i) {
        const KRSimpleBarsValues& v = values[i];
        if (!v.numbers) continue;
        const std::vector<double>& N = *v.numbers;
        // The totals after this row, shared by every bar row in list order.
        std::vector<double> end(N.size(), 0.0);
        for (int64_t j = v.minIndex; j < v.maxIndex && j < static_cast<int64_t>(N.size()); ++j) {
            const size_t k = static_cast<size_t>(j);
            if (!std::isfinite(N[k])) continue;
            // Updates the shared total and stores it as this bar's end. Values 3 and 4 at the same
            // index give ends 3 and 7, so the second bar's base is 7 - 4 = 3. Values that are not
            // finite are skipped and leave the total as it was.
            if (running && k < S.size()) end[k] = S[k] += N[k];
            else end[k] = N[k];
        }
        KRSimpleBarsSingleController& row = *all[i];
        KRColumnLink* column = row.label().selectedColumn();
        auto formatter = row.labelFormatter().formatter();
        // Comes after the totals on purpose: a row without labels must still raise the bars that
        // follow it.
        if (!column || !formatter) continue;
        // Brings the column up to date before its entries are counted and formatted.
        column->makeSureThingsAreUpToDate();
        // A row number column is not limited by an entry count, so the range of the values alone
        // decides.
        const int64_t last = column->isRowNumberColumn() ? v.maxIndex : std::min(v.maxIndex, column->howManyEntries());
        VQMultiLineTextOptions options;
        options.useFormat = formatter->useFormat();
        options.background = background;
        options.blockAlignment = 0;
        options.rotation = angle;
        for (int64_t j = v.minIndex; j < last && j < static_cast<int64_t>(N.size()); ++j) {
            const size_t k = static_cast<size_t>(j);
            const double x = N[k];
            if (!std::isfinite(x)) continue;
            const std::string text = formatter->stringForColumnRow(*column, j);
            if (text.empty()) continue;
            const double top = end[k], base = top - x;
            const double sv = x >= 0 ? 1 : -1;
            // Screen direction in which the bar grows: a negative value on a reversed axis gives
            // +1 again. Zero counts as positive.
            int e = static_cast<int>(sv * scaleSign);
            double anchor = 0;
            switch (placement) {
                case 1: {
                    double b = T(base);
                    // Zero has no place on a logarithmic axis, so the edge of the graph region
                    // where the small values lie stands in for the base.
                    if (!valueLinear && base == 0) b = scaleSign >= 0 ? vMin : vMax;
                    anchor = b + e * gap;
                    break;
                }
                case 2: {
                    const double a = T(base), c = T(top);
                    // Centres on the visible part of the bar. In a region from 0 to 100, a bar
                    // from 40 to 160 is cut at 100 and gets its label at 70. Direction 0 tells the
                    // alignment that neither side is preferred.
                    anchor = (std::min(vMax, std::max(a, c)) + std::max(vMin, std::min(a, c))) / 2;
                    e = 0;
                    break;
                }
                // Turning the direction round moves the label from the end back into the bar.
                case 4: e = -e; anchor = T(top) + e * gap; break;
                default: {
                    double p = 0;
                    if (row.drawErrorBars())
                        if (const double up = KRSimpleBarsValues::sizeAt(v.posError, j); std::isfinite(up)) p = up;
                    anchor = T(top + p) + e * gap;
                    break;
                }
            }
            const double at = position(spacing.centre(static_cast<int64_t>(i), j));
            const _Point2D point = alongX ? _Point2D{at, anchor} : _Point2D{anchor, at};
            // Anchors more than 1 unit outside the region are dropped, not pulled back, since
            // their bar end is out of view. The finite test also catches values a logarithmic axis
            // cannot show.
            if (!std::isfinite(point.x) || !std::isfinite(point.y) || point.x < g.x - 1 || point.x > g.x + g.width + 1 ||
                point.y < g.y - 1 || point.y > g.y + g.height + 1)
                continue;
            // Has to follow the switch, which may reverse or clear e. The options object is
            // reused, so both alignments are set again for each label.
            std::tie(options.alignment, options.vAlignment) = KRBarLabelAlignment(alongX, rotationTag, e);
            VQDrawingBasic::Ptr node = VQDrawingExpressionText::multiLineString(text, point, font, options);
            if (!node) continue;
            // Pulled back once into the region inset by the gap.
            group->addObject(KRBarLabelKeptInside(node, text, point, font, options, alongX, rotationTag, vMin, vMax, gap));
        }
    }
    return group;
}
