// The parts of every axis: titles from the axis commands, numbers and tick
// marks from the style sheet, click areas and label information kept by
// the axis commands, and the labels that redraw when magnified.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/KRLayoutAxis.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRGraphLayout.h"
#include "app/Graphs/Graph/KRGraphPassParts.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Graphs/HighQuality/KRHighQualityXLabels.h"
#include "app/Graphs/HighQuality/KRHighQualityYLabels.h"
#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"

namespace {

template <class T>
T at(const std::vector<T>& list, long k) {
    return k >= 0 && static_cast<size_t>(k) < list.size() ? list[static_cast<size_t>(k)] : T{};
}

VQBoundingRange rangeOf(const std::vector<VQContainerRange::Ptr>& ranges, long k) {
    auto range = at(ranges, k);
    return range ? range->boundingRange() : VQBoundingRangeCreateInvalid();
}

}  // namespace

VQDrawingBasic::Ptr KRGraphPassParts::title(bool xAxis, long k, _Point2D center, bool otherSide) {
    if (!style_) return nullptr;
    DataDrawingCommand* command = xAxis ? graph_.xAxisController(k) : graph_.yAxisController(k);
    std::string text;
    if (auto* main = dynamic_cast<KRAxisSettings*>(command)) text = xAxis ? main->xLabel() : main->yLabel();
    if (auto* split = dynamic_cast<KRSingleAxisCommand*>(command)) text = split->xLabel();
    if (text.empty()) return nullptr;
    KRFontInputController* titleFont = style_->titleFont();
    auto font = titleFont ? titleFont->drawingStyle() : nullptr;
    if (!font) return nullptr;
    // A transparent title is not drawn, and so cannot be clicked either.
    if (font->color() && font->color()->alpha() == 0) return nullptr;
    // The title's room starts at the given line: its text keeps the font's
    // space off the numbers, so a title never runs into the tick labels.
    if (xAxis) {
        const double lines = static_cast<double>(std::max<int64_t>(VQDrawingExpressionText::howManyLines(text), 1));
        // Below the axis the baseline of the last line sits under the first
        // line's cap height; above it the last line rests on the space below.
        center.y = otherSide ? center.y + font->spaceBelow()
                             : center.y - font->spaceAbove() - (lines - 1) * font->lineHeight() - font->capHeight();
        // Kept on the pixel grid, so the title's text stays sharp.
        const double scale = layout_.pixelScale() > 0 ? layout_.pixelScale() : 1;
        center = {std::round(center.x * scale) / scale, std::round(center.y * scale) / scale};
    } else {
        // On the left the baseline faces the numbers; on the right the text
        // reads the same way up, so there its capitals face them.
        center.x += otherSide ? font->spaceAbove() : -font->spaceBelow();
    }
    // The title reads away from its numbers: below (left of) them, or above
    // (right of) them for an axis on the other side.
    const int32_t vAlignment = otherSide ? 0 : 2;
    VQDrawingBasic::Ptr drawn =
        xAxis ? VQDrawingExpressionText::multiLineString(text, center, font, 2, 2, 2, 0)
              : VQDrawingExpressionText::multiLineString(text, center, font, 2, 2, vAlignment, std::numbers::pi / 2);
    // A main axis title can be clicked: its font, and a double click edits it.
    if (auto* main = dynamic_cast<KRAxisSettings*>(command); main && drawn)
        main->addTitleHitRects(graph_.informationAboutDrawingElements().regions, drawn->boundingRectangle(), xAxis);
    // Redrawn enlarged in the loupe instead of scaling its picture.
    return drawn ? VQDrawHighQuality2D::graphicThatMagnifies(drawn) : nullptr;
}

void KRGraphPassParts::addHitRects(bool xAxis, long k, bool otherSide, double position) {
    DataDrawingCommand* command = xAxis ? graph_.xAxisController(k) : graph_.yAxisController(k);
    auto info = xAxis ? layout_.xInfos->objectAtIndex(static_cast<uint64_t>(k))
                      : layout_.yInfos->objectAtIndex(static_cast<uint64_t>(k));
    if (auto* main = dynamic_cast<KRAxisSettings*>(command)) {
        auto& regions = graph_.informationAboutDrawingElements().regions;
        if (xAxis) {
            KRLayoutAxis* axis = graph_.layoutXAxis(k);
            const double height = axis ? axis->spaceForXNumbers(false) : 0;
            main->addHitRectsTicksAbove(regions, otherSide, height, position, main, info.get());
        } else {
            main->addHitRectsTicksRight(regions, otherSide, position, main, info.get());
        }
        return;
    }
    auto* split = dynamic_cast<KRSingleAxisCommand*>(command);
    if (!split) return;
    auto area = xAxis ? split->hitAreaTicksAbove(otherSide, position, info.get())
                      : split->hitAreaTicksRight(otherSide, position, info.get());
    auto& elements = graph_.informationAboutDrawingElements();
    elements.regions.hitRects.push_back({area.rect, area.type, split});
    elements.regions.doubleClick.push_back({area.rect, "", split});
}

VQDrawingBasic::Ptr KRGraphPassParts::numbers(bool xAxis, long k, const KRAxisNumbersRequest& r) {
    if (!style_) return nullptr;
    KRLayoutAxis* axis = xAxis ? graph_.layoutXAxis(k) : graph_.layoutYAxis(k);
    DataDrawingCommand* command = xAxis ? graph_.xAxisController(k) : graph_.yAxisController(k);
    KRAxisLabelRequest q;
    q.labelsAboveOrRight = r.otherSide;
    q.spaceForNumbers = axis ? (xAxis ? axis->spaceForXNumbers(axis->isDateAxis()) : axis->spaceForYNumbers()) : 0;
    q.drawTicks = r.drawTicks;
    q.spaceForTicks = !style_->ticksAreInside();
    if (auto* main = dynamic_cast<KRAxisSettings*>(command)) {
        q.rotation = xAxis ? main->xLabelRotation() : main->yLabelRotation();
        q.prefix = xAxis ? main->xPrefixString() : main->yPrefixString();
        q.suffix = xAxis ? main->xSuffixString() : main->ySuffixString();
    } else if (auto* split = dynamic_cast<KRSingleAxisCommand*>(command)) {
        q.rotation = split->xLabelRotation();
        q.prefix = split->xPrefixString();
        q.suffix = split->xSuffixString();
    }
    q.range = rangeOf(xAxis ? layout_.xRanges : layout_.yRanges, k);
    q.axisPosition = r.position;
    q.startEdge = r.start;
    q.endEdge = r.end;
    q.spaceBeforeStart = r.spaceBefore;
    q.spaceAfterEnd = r.spaceAfter;
    auto& elements = graph_.informationAboutDrawingElements();
    KRHitRectSink sink = [&elements](const VQRect& rect, const std::string& type, DataDrawingCommand* delegate) {
        elements.regions.hitRects.push_back({rect, type, delegate});
    };
    if (xAxis) return style_->calculateXAxis(at(layout_.xTickMarks, k), layout_.xInfos->objectAtIndex(k), q, sink);
    return style_->calculateYAxis(at(layout_.yTickMarks, k), layout_.yInfos->objectAtIndex(k), q, sink);
}

VQDrawingBasic::Ptr KRGraphPassParts::tickMarks(bool xAxis, long k, bool otherSide, double position, bool mirrored) {
    if (!style_) return nullptr;
    auto& elements = graph_.informationAboutDrawingElements();
    KRHitRectSink sink = [&elements](const VQRect& rect, const std::string& type, DataDrawingCommand* delegate) {
        elements.regions.hitRects.push_back({rect, type, delegate});
    };
    if (xAxis) {
        auto ticks = at(layout_.xTickMarks, k);
        auto info = layout_.xInfos->objectAtIndex(static_cast<uint64_t>(k));
        auto range = rangeOf(layout_.xRanges, k);
        return mirrored ? style_->calculateXTickMarksTicksAbove(ticks, info, nullptr, otherSide, range, position, sink)
                        : style_->calculateXTickMarksLabelsAbove(ticks, info, nullptr, otherSide, range, position, sink);
    }
    auto ticks = at(layout_.yTickMarks, k);
    auto info = layout_.yInfos->objectAtIndex(static_cast<uint64_t>(k));
    auto range = rangeOf(layout_.yRanges, k);
    return mirrored ? style_->calculateYTickMarksTicksRight(ticks, info, nullptr, otherSide, range, position, sink)
                    : style_->calculateYTickMarksLabelsOnRight(ticks, info, nullptr, otherSide, range, position, sink);
}

void KRGraphPassParts::addLabelInfo(bool xAxis, long k, bool otherSide, double position) {
    DataDrawingCommand* command = xAxis ? graph_.xAxisController(k) : graph_.yAxisController(k);
    if (auto* main = dynamic_cast<KRAxisSettings*>(command)) {
        if (xAxis)
            main->addLabelInfoTicksAbove(layout_.xInfos->objectAtIndex(k), otherSide, rangeOf(layout_.xRanges, k), position);
        else
            main->addLabelInfoTicksRight(layout_.yInfos->objectAtIndex(k), otherSide, rangeOf(layout_.yRanges, k), position);
        return;
    }
    auto* split = dynamic_cast<KRSingleAxisCommand*>(command);
    if (!split) return;
    if (xAxis)
        split->addLabelInfoTicksAbove(layout_.xInfos->objectAtIndex(k), otherSide, rangeOf(layout_.xRanges, k), position);
    else
        split->addLabelInfoTicksRight(layout_.yInfos->objectAtIndex(k), otherSide, rangeOf(layout_.yRanges, k), position);
}

std::shared_ptr<VQDrawingHighQualityCallback> KRGraphPassParts::highQualityLabels(bool xAxis, long k, long other) {
    if (!style_) return nullptr;
    const int64_t nX = layout_.numberOfXAxes() - 1, nY = layout_.numberOfYAxes() - 1;
    if (xAxis) {
        auto ticks = at(layout_.xTickMarks, k);
        if (!ticks) return nullptr;
        double rotation = 0;
        if (auto* main = dynamic_cast<KRAxisSettings*>(graph_.xAxisController(k))) rotation = main->xLabelRotation();
        if (auto* split = dynamic_cast<KRSingleAxisCommand*>(graph_.xAxisController(k))) rotation = split->xLabelRotation();
        return KRHighQualityXLabels::createWithAxis(ticks, layout_.drawingInfo(k, other), *style_, rotation, k, nX, nY,
                                                    layout_.joinX, layout_.joinY);
    }
    auto ticks = at(layout_.yTickMarks, k);
    if (!ticks) return nullptr;
    return KRHighQualityYLabels::createWithAxis(ticks, layout_.drawingInfo(other, k), *style_, k, nX, nY, layout_.joinX,
                                                layout_.joinY);
}
