/*
 * Draws an x axis inside the loupe: a line, tick marks and labels for the visible stretch. The
 * ticks come from KRHighQualityXGrid::scaledAxis, so labels and grid lines follow the same
 * computation. scaleBy first fixes the height and the ends of the line, then draws the marks, then
 * either date texts or number labels, all placed by the same mapping. Style and axis counts are
 * gathered once in KRLoupeAxisSettings when the object is made.
 */
#include "app/Graphs/HighQuality/KRHighQualityXLabels.h"

#include <cmath>

#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Graphs/HighQuality/KRAxisLabelText.h"
#include "app/Graphs/HighQuality/KRHighQualityLoupeAxis.h"
#include "app/Graphs/HighQuality/KRHighQualityXGrid.h"
#include "app/Graphs/HighQuality/KRSegmentList.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"

// Reads what the loupe axes need from the style sheet at creation; the settings object itself is
// not kept. The Y labels use the same function, with thisNumber then counting y axes.
KRLoupeAxisSettings KRLoupeAxisSettings::fromStyle(const KRStyleSettings& settings, int64_t thisNumber,
                                                   int64_t howManyX, int64_t howManyY, bool joinX, bool joinY) {
    KRLoupeAxisSettings s;
    s.lineStyleFromSettings = settings.lineStyleForBox();
    s.mainFontType = settings.axisFontStyle();
    s.decimalSeparator = settings.decimalSeparator();
    s.thousandsSeparator = settings.thousandsSeparator();
    s.thisNumber = thisNumber;
    s.howManyX = howManyX;
    s.howManyY = howManyY;
    s.joinX = joinX;
    s.joinY = joinY;
    return s;
}

KRHighQualityXLabels::KRHighQualityXLabels(VQAxis::Ptr axis, InfoPtr drawInfo, KRLoupeAxisSettings settings,
                                           double rotation)
    : axis_(std::move(axis)),
      drawInfo_(std::move(drawInfo)),
      settings_(std::move(settings)),
      labelRotation_(rotation) {}

KRHighQualityXLabels::Ptr KRHighQualityXLabels::createWithAxis(VQAxis::Ptr axis, InfoPtr drawInfo,
                                                               const KRStyleSettings& settings, double rotation,
                                                               int64_t xAxisNumber, int64_t howManyXAxes,
                                                               int64_t howManyYAxes, bool joinX, bool joinY) {
    return std::make_shared<KRHighQualityXLabels>(
        std::move(axis), std::move(drawInfo),
        KRLoupeAxisSettings::fromStyle(settings, xAxisNumber, howManyXAxes, howManyYAxes, joinX, joinY), rotation);
}

VQDrawingBasic::Ptr KRHighQualityXLabels::scaleBy(double s, _Point2D a, _Point2D c, const VQRect& K) const {
    auto empty = VQDrawingGroup::createWithCapacity(0);
    auto ticks = axis_ && drawInfo_ ? KRHighQualityXGrid::scaledAxis(*axis_, *this, *drawInfo_, s, a, c, K) : nullptr;
    if (!ticks) return empty;
    const KRLoupeMapping map(*this, s, a, c);
    // The region is used without a check because scaledAxis has already asked for it with the same
    // arguments and would have given no ticks without it. Keep the two calls alike.
    auto region = spaceCroppingFor(K, s, a, c);
    const double va = drawInfo_->inverseTransformX(region->box().xmin);
    const double vb = drawInfo_->inverseTransformX(region->box().xmax);
    const KRLoupeSquare square(K);
    const KRLoupeAxisSettings& st = settings_;
    const VQRect g = drawInfo_->graphRegion();
    const bool above = st.howManyX > 0 && st.joinX && st.thisNumber > 0;
    // Joined axes after the main one are stacked 25 apart. With howManyX = 3 the stack starts 50
    // lower, axis 1 sits there and axis 2 is 25 higher.
    const double ya = above ? square.cy + square.d - 25 * (st.howManyX - 1) : square.cy - square.d;
    const double x0 = std::max(map.x(g.x), square.cx - square.d);
    // Joined y axes take 60 each after the first, so with howManyY = 2 the line ends 60 short.
    // KRHighQualityYLabels places its axes with the same 60, so the two must change together.
    const double rightLimit =
        st.howManyY > 0 && st.joinY ? square.cx + square.d - 60 * (st.howManyY - 1) : K.x + K.width;
    const double x1 = std::min(map.x(g.x + g.width), rightLimit);
    if (x0 > K.x + K.width || x0 >= x1) return empty;
    // The axis stays at the graph's lower edge while that is above ya, is otherwise held at ya,
    // and never passes the graph's upper edge. With edges at -200 and 300 and ya = -70 it is drawn
    // at -70. The stacking offset comes after this clamp, so joined axes keep their distance even
    // when the clamp takes effect.
    double y = std::min(map.y(g.y + g.height), std::max(map.y(g.y), ya));
    if (above) y += 25 * (st.thisNumber - 1);
    auto group = VQDrawingGroup::createWithCapacity(2);
    KRSegmentList line;
    line.add(x0, y, x1, y);
    if (auto node = line.pathNode(st.lineStyleFromSettings)) group->addObject(node);
    // Marks point away from the graph: down below the axis, up above it.
    const double side = above ? 1 : -1;
    KRSegmentList marks;
    auto addMarks = [&](const std::optional<VQAxis::List>& list, double length) {
        if (!list) return;
        for (double v : *list) {
            const double x = map.x(drawInfo_->transformX(v));
            // The 0.001 margin keeps a tick that rounding has pushed just past an end of the line.
            if (std::isfinite(x) && x >= x0 - 0.001 && x <= x1 + 0.001) marks.add(x, y + side * length, x, y);
        }
    };
    addMarks(ticks->majorTickMarks(), 5);
    addMarks(ticks->minorTickMarks(), 2.5);
    if (!marks.empty())
        if (auto node = marks.pathNode(st.lineStyleFromSettings)) group->addObject(node);
    // Without a font there is nothing to write labels with, so the line and marks are the whole
    // result.
    if (!st.mainFontType) return group;
    const double f = st.mainFontType->fontSize();
    auto inRange = [&](double x) { return std::isfinite(x) && x >= x0 - 0.001 && x <= x1 + 0.001; };
    if (auto lines = KRAxisLabelText::dateLines(*ticks)) {
        const int32_t v = above ? 2 : 0;
        for (const auto& [time, text] : lines->first) {
            const double x = map.x(drawInfo_->transformX(time));
            if (!std::isfinite(x) || x < x0 - 0.001) continue;
            // The 5 clears the major tick marks. At a font size of 12 this line of text is 7 away
            // from the axis and the second line below is 23.8 away.
            if (auto node = VQDrawingExpressionText::stringAtPoint(text, {x, y + side * (2 * f / 12 + 5)},
                                                                   st.mainFontType, 2, v))
                group->addObject(node);
        }
        for (const auto& [time, text] : lines->second) {
            const double x = map.x(drawInfo_->transformX(time));
            if (!inRange(x)) continue;
            if (auto node = VQDrawingExpressionText::stringAtPoint(text, {x, y + side * (47 * f / 30 + 5)},
                                                                   st.mainFontType, 2, v))
                group->addObject(node);
        }
        // Date axes are finished here; the number labels below are for the other kinds.
        return group;
    }
    // The visible ends are sorted because the inverse transform may return them in descending
    // order. The factor 1 leaves the values unscaled, since no common exponent is taken out on x
    // axes.
    KRLoupeNumberLabels labels(*ticks, std::min(va, vb), std::max(va, vb), 1, st);
    // The rotation is stored in degrees. Its sign alone selects the alignment code: 45 gives 1,
    // -45 gives 0, and an unrotated label gets 2, as the date texts do.
    const double angle = labelRotation_ * M_PI / 180;
    const int64_t code = angle < 0 ? 0 : angle > 0 ? 1 : 2;
    for (size_t i = 0; i < labels.count(); ++i) {
        const double v = labels.position(i);
        const double x = map.x(drawInfo_->transformX(v));
        if (!inRange(x)) continue;
        if (labels.powersOfTen()) {
            const double base = y + side * (0.2 * f + 5);
            // A power of ten needs two points, the second 1 to the right and 5 * f / 12 higher: at
            // f = 12 they are x + 3.6 and x + 4.6, with a rise of 5.
            labels.addPowerOfTen(*group, v, {x + 0.3 * f, base}, 1, 0, {x + 0.3 * f + 1, base + 5 * f / 12}, 0, 0);
        } else if (auto node =
                       VQDrawingExpressionText::multiLineString(labels.text(i), {x, y + side * (2 * f / 12 + 5)},
                                                                st.mainFontType, code, code, above ? 2 : 0, angle)) {
            group->addObject(node);
        }
    }
    return group;
}
