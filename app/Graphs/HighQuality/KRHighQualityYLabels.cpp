/*
 * Draws a y axis inside the loupe: a line, tick marks and labels for the visible stretch, with
 * ticks from KRHighQualityYGrid::scaledAxis. scaleBy settles the position and the ends of the line
 * first, since marks and labels are measured from them. Date axes then get their texts and stop
 * there. For the others, commonExponent may take a power of ten out of the values; it is written
 * once near the lower end of the axis, and the labels are scaled by the matching factor.
 */
#include "app/Graphs/HighQuality/KRHighQualityYLabels.h"

#include <cmath>

#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Graphs/HighQuality/KRAxisLabelText.h"
#include "app/Graphs/HighQuality/KRHighQualityLoupeAxis.h"
#include "app/Graphs/HighQuality/KRHighQualityYGrid.h"
#include "app/Graphs/HighQuality/KRSegmentList.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// The exponent taken out of large or small visible values, lowered while a
// tick would read below 0.5; none when nothing is factored out.
std::optional<int> commonExponent(const VQAxis& ticks, double largest) {
    if (!(largest > 0) || !std::isfinite(largest)) return std::nullopt;
    const double l = std::log10(largest);
    // The limit 4.04 is about 10965, so 10000 is still written in full.
    if (!(largest < 0.02 || l >= 4.04)) return std::nullopt;
    // 50000 has a logarithm of about 4.7 and gives 4; 0.015 has about -1.8 and gives -2. An exact
    // power below one goes a step lower, so 0.001 gives -4.
    int e = static_cast<int>(l >= 0 ? std::floor(l) : std::ceil(l) - 1);
    if (ticks.majorTickMarks())
        for (double tick : *ticks.majorTickMarks())
            if (tick != 0 && std::fabs(tick * std::pow(10.0, -e)) < 0.5) --e;
    return e;
}
}  // namespace

KRHighQualityYLabels::KRHighQualityYLabels(VQAxis::Ptr axis, InfoPtr drawInfo, KRLoupeAxisSettings settings)
    : axis_(std::move(axis)), drawInfo_(std::move(drawInfo)), settings_(std::move(settings)) {
    // Unlike the y grid, this reports an axis without information even when it is empty.
    if (axis_ && !axis_->information()) VQMessageCenter::addMessage(std::nullopt);
}

KRHighQualityYLabels::Ptr KRHighQualityYLabels::createWithAxis(VQAxis::Ptr axis, InfoPtr drawInfo,
                                                               const KRStyleSettings& settings, int64_t yAxisNumber,
                                                               int64_t howManyXAxes, int64_t howManyYAxes, bool joinX,
                                                               bool joinY) {
    return std::make_shared<KRHighQualityYLabels>(
        std::move(axis), std::move(drawInfo),
        KRLoupeAxisSettings::fromStyle(settings, yAxisNumber, howManyXAxes, howManyYAxes, joinX, joinY));
}

VQDrawingBasic::Ptr KRHighQualityYLabels::scaleBy(double s, _Point2D a, _Point2D c, const VQRect& K) const {
    auto empty = VQDrawingGroup::createWithCapacity(0);
    const KRLoupeAxisSettings& st = settings_;
    // The tick spacing needs a font size even when there is no font; 12 then stands in, and only
    // the line and marks are drawn.
    const double f = st.mainFontType ? st.mainFontType->fontSize() : 12;
    auto ticks =
        axis_ && drawInfo_ ? KRHighQualityYGrid::scaledAxis(*axis_, *this, *drawInfo_, f, s, a, c, K) : nullptr;
    if (!ticks) return empty;
    const KRLoupeMapping map(*this, s, a, c);
    // scaledAxis has already returned ticks for this same region, which is why it is not checked
    // again.
    auto region = spaceCroppingFor(K, s, a, c);
    const double va = drawInfo_->inverseTransformY(region->box().ymin);
    const double vb = drawInfo_->inverseTransformY(region->box().ymax);
    const KRLoupeSquare square(K);
    const VQRect g = drawInfo_->graphRegion();
    const bool right = st.howManyY > 0 && st.joinY && st.thisNumber > 0;
    // Joined y axes after the main one stand 60 apart on the right. With howManyY = 3 the first is
    // held 120 further left than the last place, and axis 2 is then moved 60 to the right of it.
    const double xa = right ? square.cx + square.d - 60 * (st.howManyY - 1) : square.cx - square.d;
    double x = std::max(map.x(g.x), xa);
    if (x > K.x + K.width) return empty;
    const double y0 = std::max(map.y(g.y), square.cy - square.d);
    // Joined x axes are stacked 25 apart at the top, so the line stops 25 lower for each one after
    // the first, as KRHighQualityXLabels places them.
    const double topLimit =
        st.howManyX > 0 && st.joinX ? square.cy + square.d - 25 * (st.howManyX - 1) : square.cy + square.hw;
    const double y1 = std::min(map.y(g.y + g.height), topLimit);
    if (y0 >= y1) return empty;
    // The clamp to the graph's right edge comes before the stacking offset, so joined axes keep
    // their distance from one another.
    x = std::min(map.x(g.x + g.width), x);
    if (right) x += 60 * (st.thisNumber - 1);
    auto group = VQDrawingGroup::createWithCapacity(2);
    KRSegmentList line;
    line.add(x, y0, x, y1);
    if (auto node = line.pathNode(st.lineStyleFromSettings)) group->addObject(node);
    const double side = right ? 1 : -1;
    auto inRange = [&](double y) { return std::isfinite(y) && y >= y0 - 0.001 && y <= y1 + 0.001; };
    KRSegmentList marks;
    auto addMarks = [&](const std::optional<VQAxis::List>& list, double length) {
        if (!list) return;
        for (double v : *list) {
            const double y = map.y(drawInfo_->transformY(v));
            if (inRange(y)) marks.add(x + side * length, y, x, y);
        }
    };
    addMarks(ticks->majorTickMarks(), 5);
    addMarks(ticks->minorTickMarks(), 2.5);
    if (!marks.empty())
        if (auto node = marks.pathNode(st.lineStyleFromSettings)) group->addObject(node);
    if (!st.mainFontType) return group;
    // Text starts 10 from the axis, 5 beyond the end of a major tick mark.
    double lx = x + side * 10;
    if (auto lines = KRAxisLabelText::dateLines(*ticks)) {
        for (const auto& [time, text] : lines->first) {
            const double y = map.y(drawInfo_->transformY(time));
            if (!inRange(y)) continue;
            if (auto node = VQDrawingExpressionText::stringAtPoint(text, {lx, y}, st.mainFontType, 1, 1))
                group->addObject(node);
        }
        for (const auto& [time, text] : lines->second) {
            const double y = map.y(drawInfo_->transformY(time));
            if (!inRange(y)) continue;
            if (auto node =
                    VQDrawingExpressionText::stringAtPoint(text, {x - 10 - 4 * f, y}, st.mainFontType, 2, 1, M_PI / 2))
                group->addObject(node);
        }
        return group;
    }
    double factor = 1;
    // An exponent is taken out only on linear axes without label texts of their own, because
    // ready-made texts could not be rescaled to match. The larger absolute value of the two
    // visible ends decides.
    const auto e = drawInfo_->yLinear() && !ticks->labelValues()
                       ? commonExponent(*ticks, std::max(std::fabs(va), std::fabs(vb)))
                       : std::nullopt;
    if (e) {
        // With e = 4 the factor is 0.0001, so a tick at 20000 is labelled 2 beside a single
        // 10^{4}. The factor changes only the text; the positions below stay axis values.
        factor = std::pow(10.0, -*e);
        if (auto node = VQDrawingExpressionText::stringAtPoint("10^{" + std::to_string(*e) + "}",
                                                               {x - 4 - 3.1 * f, y0 - 0.4 * f}, st.mainFontType, 1, 2))
            group->addObject(node);
        lx = x - 10;
    }
    KRLoupeNumberLabels labels(*ticks, std::min(va, vb), std::max(va, vb), factor, st);
    const int64_t alignment = right ? 0 : 1;
    for (size_t i = 0; i < labels.count(); ++i) {
        const double v = labels.position(i);
        const double y = map.y(drawInfo_->transformY(v));
        if (!inRange(y)) continue;
        if (labels.powersOfTen()) {
            // The two points of a power of ten are set around the tick: at f = 12 the first is 4.8
            // below it and the second 0.2 above it and 2 further right.
            labels.addPowerOfTen(*group, v, {x - 20, y - 0.4 * f}, 1, 2,
                                 {x - 20 + 2 * f / 12, y - 0.4 * f + 5 * f / 12}, 0, 2);
        } else if (auto node = VQDrawingExpressionText::multiLineString(labels.text(i), {lx, y}, st.mainFontType,
                                                                        alignment, alignment, 1)) {
            group->addObject(node);
        }
    }
    return group;
}
