// Axis labels: the tick numbers or texts of an axis, or its one or two lines
// of date labels. Large or small numbers of a linear axis share one power of
// ten written once per label; labels too close to the one drawn before are
// skipped; x labels at the ends of an axis keep inside it and inside the
// drawing. Named x ticks (categories) are all drawn: where the names do not
// fit side by side they are turned, then made smaller.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Graphs/HighQuality/KRAxisLabelText.h"
#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"

namespace {
using Text = VQDrawingExpressionText;

// A font without a colour counts as visible; only an alpha of exactly 0 hides the labels.
bool invisible(const VQDrawingStyleFont::Ptr& font) { return font->color() && font->color()->alpha() == 0; }

VQDrawingStyleCurve::Ptr backgroundStyle(const std::optional<VQColor>& color) {
    return color ? VQDrawingStyleCurve::color(color, true) : nullptr;
}

// As used below, alignment 0 starts the text at the point, 1 ends it there and 2 centres it. A
// vAlignment of 0 hangs the text from the point, 1 centres it and 2 stands it on the point. The
// rotation is in radians, so callers multiply degrees by kDegrees.
VQDrawingBasic::Ptr labelNode(const std::string& text, _Point2D at, const VQDrawingStyleFont::Ptr& font,
                              const VQDrawingStyleCurve::Ptr& background, int64_t alignment, int32_t vAlignment,
                              double rotation = 0) {
    VQMultiLineTextOptions options;
    options.background = background;
    options.alignment = alignment;
    options.blockAlignment = alignment;
    options.vAlignment = vAlignment;
    options.rotation = rotation;
    return Text::multiLineString(text, at, font, options);
}

constexpr double kDegrees = M_PI / 180;

// The labels drawn of an x axis's labels: those shown, none within 3 points
// of the one before, and of these every k-th, k the smallest step at which
// no two labels come closer than `gap` (numbers too long for their room
// are thinned evenly rather than drawn over each other).
std::vector<size_t> labelsDrawn(const KRAxisLabelText& labels, const VQ1DAdezDrawingInfo& info,
                                const std::function<double(size_t)>& widthOf, double gap) {
    std::vector<size_t> kept;
    std::vector<double> at;
    for (size_t i = 0; i < labels.count(); ++i) {
        if (!labels.shown(i)) continue;
        const double q = info.transformX(labels.position(i));
        // The distance is taken from the last label kept, not the last one seen: of positions 100,
        // 102 and 104 the second is dropped, but the third is 4 away from 100 and stays. After a
        // non-finite position the test is skipped.
        if (!at.empty() && std::isfinite(at.back()) && std::fabs(q - at.back()) < 3) continue;
        kept.push_back(i);
        at.push_back(q);
    }
    // Without a width function there is no thinning by width; named ticks rely on this.
    if (!widthOf || kept.size() < 2) return kept;
    std::vector<double> widths;
    for (size_t i : kept) widths.push_back(widthOf(i));
    auto apart = [&](size_t k) {
        // Labels are taken as centred on their ticks, so half of each width counts. Widths of 30
        // and 34 with a gap of 4 need 36 between the centres.
        for (size_t j = 0; j + k < kept.size(); j += k)
            if (std::fabs(at[j + k] - at[j]) < (widths[j] + widths[j + k]) / 2 + gap) return false;
        return true;
    };
    size_t k = 1;
    while (k < kept.size() && !apart(k)) ++k;
    if (k == 1) return kept;
    std::vector<size_t> every;
    // Counting starts at the first kept label, so that one always survives, while the last may go:
    // 8 labels with a step of 2 leave indices 0, 2, 4 and 6.
    for (size_t j = 0; j < kept.size(); j += k) every.push_back(kept[j]);
    return every;
}

// How named x labels are drawn so that none runs into its neighbour: the
// angle (the user's when set, else level, else the least of 45 to 90
// degrees that fits) and the factor their font is made smaller by where no
// angle leaves them room enough; then the angle that keeps them largest.
// Turned, they reach no deeper than `depthLimit` (when above 0).
struct XLabelFit {
    double rotation = 0;
    double scale = 1;
};

// The room a label of width w takes along the axis in a font of size f:
// its width when level; turned, that of its line height across the slant,
// or of its slanted box when less.
double roomAlongAxis(double w, double f, double degrees) {
    if (degrees == 0) return w;
    const double sine = std::fabs(std::sin(degrees * kDegrees)), cosine = std::fabs(std::cos(degrees * kDegrees));
    // With w 60, f 10 and 45 degrees, the slanted line takes 14.1 and the box 49.5, so 14.1 is
    // used. For a very short label of width 2 the box takes only 8.5 and wins.
    return std::min(f / sine, w * cosine + f * sine);
}

XLabelFit fitOfNamedXLabels(const std::vector<double>& at, const std::vector<double>& widths, double f,
                            double userRotation, double depthLimit) {
    // The factor by which the labels must shrink at the angle (1 when they fit).
    auto squeeze = [&](double degrees) {
        // Level labels follow each other like words and get a wider gap than turned ones, which
        // lie side by side like lines.
        const double gap = (degrees == 0 ? 0.4 : 0.25) * f;
        double scale = 1;
        for (size_t j = 0; j + 1 < at.size(); ++j) {
            const double need = (roomAlongAxis(widths[j], f, degrees) + roomAlongAxis(widths[j + 1], f, degrees)) / 2 + gap;
            // Two labels 60 wide in a 10 point font whose ticks are 40 apart need 64 when level,
            // which gives 0.625. At 45 degrees they need 16.6 and the factor stays 1, since it
            // starts there and can only fall.
            if (need > 0) scale = std::min(scale, std::fabs(at[j + 1] - at[j]) / need);
        }
        const double sine = std::fabs(std::sin(degrees * kDegrees)), cosine = std::fabs(std::cos(degrees * kDegrees));
        for (double w : widths) {
            // The same label of width 60 reaches 49.5 deep at 45 degrees, so a limit of 40 lowers
            // the factor to 0.81.
            const double depth = w * sine + f * cosine;
            if (depthLimit > 0 && depth > depthLimit) scale = std::min(scale, depthLimit / depth);
        }
        return scale;
    };
    // An angle set by the user is the only candidate, so labels that do not fit at it can only
    // shrink. The others are tried in rising order, which makes the first one that fits the
    // flattest.
    std::vector<double> angles;
    if (userRotation != 0)
        angles.push_back(userRotation);
    else
        for (double a : {0.0, 45.0, 50.0, 55.0, 60.0, 65.0, 70.0, 75.0, 80.0, 85.0, 90.0}) angles.push_back(a);
    // The factor starts at 0 so that the first angle with any room replaces it.
    XLabelFit best{angles.front(), 0};
    for (double a : angles) {
        const double scale = squeeze(a);
        if (scale >= 1) return {a, 1};
        // The small margin keeps rounding noise from changing the angle: on a tie the flatter one
        // tried earlier stays.
        if (scale > best.scale + 1e-9) best = {a, scale};
    }
    // Smaller, never left out; a tenth of the size at the least.
    best.scale = std::max(0.1, best.scale);
    return best;
}

// The labels drawn of an x axis, at which angle and in which font.
struct XLabelPlan {
    // Indices into the KRAxisLabelText, not running numbers: after thinning by 2 the second entry
    // may be label 2.
    std::vector<size_t> drawn;
    double rotation = 0;
    VQDrawingStyleFont::Ptr font;
};

// Both calculateXAxis and angleOfXLabels come through here, so the angle reported is the angle
// drawn. Numbers keep their size and angle and are thinned; names keep their place and are turned
// or shrunk.
XLabelPlan planOfXLabels(const KRAxisLabelText& labels, const VQ1DAdezDrawingInfo& info, const KRAxisLabelRequest& r,
                         const VQDrawingStyleFont::Ptr& font) {
    const double f = font->fontSize();
    const auto levelWidth = [&](size_t i) {
        // Widths are measured on a real level label with its prefix and suffix; the turning is
        // worked out later by roomAlongAxis. A label that gives no node counts as 0 wide.
        auto node = labelNode(labels.fullText(i, r.prefix, r.suffix), {0, 0}, font, nullptr, 2, 0);
        return node ? node->boundingRectangle().width : 0.0;
    };
    XLabelPlan plan{{}, r.rotation, font};
    if (!labels.namesItsTicks()) {
        const std::function<double(size_t)> roomOf = [&](size_t i) { return roomAlongAxis(levelWidth(i), f, r.rotation); };
        plan.drawn = labelsDrawn(labels, info, roomOf, 0.4 * f);
        return plan;
    }
    // Names pass without a width function, so they are left out only when not shown or within 3
    // points of the one before.
    plan.drawn = labelsDrawn(labels, info, nullptr, 0);
    std::vector<double> at, widths;
    for (size_t i : plan.drawn) {
        at.push_back(info.transformX(labels.position(i)));
        widths.push_back(levelWidth(i));
    }
    // Long names turned steeply would leave the plot no room: they take a
    // third of the drawing's height at most.
    const XLabelFit fit = fitOfNamedXLabels(at, widths, f, r.rotation, info.drawRegion().height / 3);
    plan.rotation = fit.rotation;
    if (fit.scale < 1) plan.font = font->withFontSize(f * fit.scale);
    return plan;
}
}  // namespace

// How far ticks push the labels away. For a major length of 5, ticks outside give 5, ticks across
// the axis 2.5, and any other placement or no ticks at all 1.
double KRStyleSettingsGraph::tickLengthForLabels(bool drawTicks) const {
    const double L = majorTickLength();
    if (!drawTicks) return 0.2 * L;
    switch (tickPlacementSelector()->whichTagSelected()) {
        case kTicksAcross:
            return 0.5 * L;
        case kTicksOutside:
            return L;
        default:
            return 0.2 * L;
    }
}

// Finds the room turned labels need beside the axis by laying each one out at the origin and
// taking the farthest reach. It returns 0 for level labels, date lines, a hidden or missing font
// and an axis with no label shown. The anchors and distances here must change together with those
// in calculateXAxis, or the room reserved will not match what is drawn.
double KRStyleSettingsGraph::depthOfTurnedXLabels(const VQAxis& axis, bool linear, const VQBoundingRange& range,
                                                  double rotation, const std::string& prefix,
                                                  const std::string& suffix, bool drawTicks, bool above) const {
    const VQDrawingStyleFont::Ptr font = axisFontStyle();
    if (rotation == 0 || !font || invisible(font) || KRAxisLabelText::dateLines(axis)) return 0;
    KRAxisLabelText labels(axis, linear, range, decimalSeparator(), thousandsSeparator());
    // Anchored as calculateXAxis anchors them: below the axis a label hangs
    // from its line, above it stands on it.
    const bool right = (!above && rotation > 0) || (above && rotation < 0);
    const int32_t v = std::fabs(rotation) == 90 ? 1 : (above ? 2 : 0);
    double farthest = 0;
    for (size_t i = 0; i < labels.count(); ++i) {
        if (!labels.shown(i)) continue;
        const auto node = labelNode(labels.fullText(i, prefix, suffix), {0, 0}, font, nullptr, right ? 1 : 0, v,
                                    rotation * kDegrees);
        if (!node) continue;
        const VQRect box = node->boundingRectangle();
        // The label was placed at the origin, so the box edge is itself the distance from the
        // label line: its top when above, its bottom with the sign turned when below.
        farthest = std::max(farthest, above ? box.y + box.height : -box.y);
    }
    if (farthest == 0) return 0;
    // The label line's distance from the axis, as calculateXAxis sets it.
    const double c = font->capHeight();
    const bool clear = drawTicks && !ticksAreInside();
    // With cap height 7, outside ticks of 5 and a reach of 40, this gives 1.4 + 5 + 40 = 46.4
    // above. Below it is 2.1 + 5 + 40 = 47.1, or 4.2 + 40 = 44.2 without ticks to clear.
    if (above) return 0.2 * c + (clear ? tickLengthForLabels(true) : 0) + farthest;
    return (clear ? 0.3 * c + tickLengthForLabels(true) : 0.6 * c) + farthest;
}

// Runs the same plan as the drawing and keeps only the angle, in degrees. A result of 0 can mean
// level labels as well as date lines, no axis or no visible font.
double KRStyleSettingsGraph::angleOfXLabels(const VQAxis::Ptr& axis, const VQ1DAdezDrawingInfo& info,
                                            const KRAxisLabelRequest& r) const {
    const VQDrawingStyleFont::Ptr font = r.fontStyle ? r.fontStyle : axisFontStyle();
    if (!axis || !font || invisible(font) || KRAxisLabelText::dateLines(*axis)) return 0;
    KRAxisLabelText labels(*axis, info.xLinear(), r.range, decimalSeparator(), thousandsSeparator());
    return planOfXLabels(labels, info, r, font).rotation;
}

// The target handed to the hit areas that change the space beside an axis; null when these
// settings are not inside a drawing.
DataDrawingCommand* KRStyleSettingsGraph::canvasDelegate() const {
    DataDocumentDrawing* graph = insideDrawing();
    return graph ? graph->canvasSettingsCommand() : nullptr;
}

// Gives the y coordinate of the label line for an x axis. alignmentOut is left as it was for
// ordinary labels above the axis, so the caller has to set it beforehand.
double KRStyleSettingsGraph::positionOfLabelsForXAlignmentAxis(const VQAxis::Ptr& axis, const KRAxisInfoPtr& info,
                                                               const VQDrawingStyleFont::Ptr& fontStyle,
                                                               bool ticksAbove, bool drawTicks, bool spaceForTicks,
                                                               double yValue, int32_t& alignmentOut) const {
    const VQDrawingStyleFont::Ptr font = fontStyle ? fontStyle : axisFontStyle();
    const double c = font->capHeight();
    const double space = drawTicks ? tickMarkSpaceX() : 0;
    double line;
    if (axis && KRAxisLabelText::dateLines(*axis)) {
        // Date text stands on its line on both sides, so below the axis the line drops by a full
        // cap height plus a gap of 0.2. With cap height 7 that is 8.4, leaving 1.4 above the
        // capitals.
        line = ticksAbove ? yValue + 0.2 * c + space : yValue - space - 1.2 * c;
        alignmentOut = 2;
    } else if (ticksAbove) {
        line = yValue + 0.2 * c + (drawTicks && spaceForTicks ? space : 0);
    } else {
        line = drawTicks && spaceForTicks ? yValue - 0.3 * c - space : yValue - 0.6 * c;
        alignmentOut = 0;
    }
    const double s = info ? info->prepareForScale() : 0;
    // Rounds to whole steps of the scale, always upwards above and downwards below. At a scale of
    // 2, 100.3 becomes 100.5 above and 100 below.
    if (s > 0 && std::isfinite(line)) line = ticksAbove ? std::ceil(line * s) / s : std::floor(line * s) / s;
    return line;
}

// Places the label line first, then draws either date lines or the labels chosen by planOfXLabels.
// A null result means no info or a hidden font; a missing axis still gives an empty group and the
// hit area for the space.
VQDrawingGroup::Ptr KRStyleSettingsGraph::calculateXAxis(const VQAxis::Ptr& axis, const KRAxisInfoPtr& info,
                                                         const KRAxisLabelRequest& r, const KRHitRectSink& hitRects) {
    if (!info) return nullptr;
    const VQDrawingStyleFont::Ptr font = r.fontStyle ? r.fontStyle : axisFontStyle();
    if (invisible(font)) return nullptr;
    const VQRect g = info->graphRegion();
    const bool above = r.labelsAboveOrRight;
    if (hitRects) {
        // Below the axis the area runs from 0 up to the graph region, above it is as high as the
        // space for numbers.
        hitRects(above ? VQRect{g.x, g.y + g.height, g.width, r.spaceForNumbers} : VQRect{g.x, 0, g.width, g.y},
                 "Change X Space", canvasDelegate());
    }
    const double c = font->capHeight(), f = font->fontSize();
    const double t = tickLengthForLabels(r.drawTicks);
    const bool clear = r.drawTicks && r.spaceForTicks;
    // For an axis at 50, cap height 7 and a tick length of 5 the line lies at 56.4 above and 42.9
    // below, or at 45.8 below when no ticks have to be cleared.
    const double line = above ? r.axisPosition + 0.2 * c + (clear ? t : 0)
                              : (clear ? r.axisPosition - 0.3 * c - t : r.axisPosition - 0.6 * c);
    const int32_t vAnchor = above ? 2 : 0;
    auto group = VQDrawingGroup::create();
    auto addWithRegion = [&](const VQDrawingBasic::Ptr& node) {
        if (!node) return;
        group->addObject(node);
        if (hitRects) hitRects(node->boundingRectangle(), "Change Number Font", this);
    };
    // Date lines take the place of ordinary labels altogether, so they get no thinning, turning or
    // shifting at the ends.
    if (auto lines = axis ? KRAxisLabelText::dateLines(*axis) : std::nullopt) {
        for (const auto& [time, text] : lines->first)
            addWithRegion(labelNode(text, {info->transformX(time), line}, font, nullptr, 2, vAnchor));
        // The second date line lies 1.2 font sizes farther from the axis than the first, on
        // whichever side the labels are.
        const double second = above ? line + 1.2 * f : line - 1.2 * f;
        for (const auto& [time, text] : lines->second)
            addWithRegion(labelNode(text, {info->transformX(time), second}, font, nullptr, 2, vAnchor));
    } else if (axis) {
        KRAxisLabelText labels(*axis, info->xLinear(), r.range, decimalSeparator(), thousandsSeparator());
        const auto background = backgroundStyle(r.backgroundColor);
        const size_t n = labels.count();
        const XLabelPlan plan = planOfXLabels(labels, *info, r, font);
        const double rotation = plan.rotation;
        const VQDrawingStyleFont::Ptr& labelFont = plan.font;
        const std::vector<size_t>& drawn = plan.drawn;
        for (size_t i : drawn) {
            const double q = info->transformX(labels.position(i));
            std::string text = labels.fullText(i, r.prefix, r.suffix);
            // This is the last label of the axis, which need not be the last one drawn after
            // thinning; the extra text belongs to it alone.
            const bool lastIndex = i + 1 == n;
            if (rotation != 0) {
                if (lastIndex) text += r.addToLastLabel;
                const bool right = (!above && rotation > 0) || (above && rotation < 0);
                // A label standing upright is centred across its tick; at other angles it hangs
                // from the line or stands on it.
                const int32_t v = std::fabs(rotation) == 90 ? 1 : vAnchor;
                if (auto node = labelNode(text, {q, line}, labelFont, background, right ? 1 : 0, v, rotation * kDegrees))
                    group->addObject(node);
                // Turned labels end here: they are not shifted at the ends and register no hit
                // area.
                continue;
            }
            // Labels at the ends keep inside the axis and clear of their neighbour.
            double x = q;
            int64_t anchor = 2;
            std::optional<size_t> neighbour;
            // A label within one font size of the start is anchored by its beginning instead of
            // its centre. With f 10 and the edge at 50, a tick at 50 puts the text at 52, while
            // one at 53 leaves it at 53.
            if (!r.spaceBeforeStart && std::fabs(q - r.startEdge) < f) {
                x = std::max(q, r.startEdge + 0.2 * f);
                anchor = 0;
                // A neighbour is looked up only with more than 3 labels, so a short axis never
                // loses an end label to the test below.
                if (n > 3 && !lastIndex) neighbour = i + 1;
            } else if (!r.spaceAfterEnd && std::fabs(q - r.endEdge) < f) {
                x = std::min(q, r.endEdge - 0.2 * f);
                anchor = 1;
                if (n > 3 && i > 0) neighbour = i - 1;
            }
            if (neighbour && !labels.namesItsTicks()) {
                const double nq = info->transformX(labels.position(*neighbour));
                const double wn = Text::sizeOfString(labels.bareText(*neighbour), font).x;
                const double w = Text::sizeOfString(text, font).x;
                // The end label reaches towards its neighbour with its full width, the centred
                // neighbour with half of its own. With f 10 and widths of 24 and 20 they need 4 +
                // 10 + 24 = 38, else the end label is left out.
                if (std::fabs(nq - x) < 0.4 * f + 0.5 * wn + w) continue;
            }
            auto node = labelNode(text, {x, line}, font, background, anchor, vAnchor);
            if (!node) continue;
            const VQRect box = node->boundingRectangle();
            const VQRect d = info->drawRegion();
            // The first layout shows where the text really ends, and a label that overshoots is
            // laid out again, moved by the excess. A box ending at 408 in a drawing that ends at
            // 400 moves 8 to the left.
            if (box.x + box.width > d.x + d.width)
                node =
                    labelNode(text, {x - (box.x + box.width - d.x - d.width), line}, font, background, anchor, vAnchor);
            else if (box.x < d.x)
                node = labelNode(text, {x + (d.x - box.x), line}, font, background, anchor, vAnchor);
            addWithRegion(node);
            // The addition is a label of its own, set at the right end of the placed one, so that
            // it does not shift the number off its tick. The node is tested again because a second
            // layout may have replaced it.
            if (lastIndex && !r.addToLastLabel.empty() && node) {
                const VQRect placed = node->boundingRectangle();
                addWithRegion(labelNode(r.addToLastLabel, {placed.x + placed.width, line}, font, nullptr, 0, 2));
            }
        }
    }
    group->setHigherQualityCallback(VQDrawHighQuality2D::createEmpty());
    return group;
}

// Sets all labels in one column beside the axis. Unlike x labels they are not thinned by size or
// shrunk; a label is only skipped when it nearly coincides with the one before.
VQDrawingGroup::Ptr KRStyleSettingsGraph::calculateYAxis(const VQAxis::Ptr& axis, const KRAxisInfoPtr& info,
                                                         const KRAxisLabelRequest& r, const KRHitRectSink& hitRects) {
    if (!info) return nullptr;
    const VQDrawingStyleFont::Ptr font = r.fontStyle ? r.fontStyle : axisFontStyle();
    if (invisible(font)) return nullptr;
    const VQRect g = info->graphRegion();
    const bool right = r.labelsAboveOrRight;
    // With no space reserved for numbers the strip would have no width, so no hit area is
    // registered.
    if (r.spaceForNumbers != 0 && hitRects) {
        hitRects(right ? VQRect{g.x + g.width, g.y, r.spaceForNumbers, g.height}
                       : VQRect{g.x - r.spaceForNumbers, g.y, r.spaceForNumbers, g.height},
                 "Change Y Space", canvasDelegate());
    }
    const double f = font->fontSize();
    const double t = tickLengthForLabels(r.drawTicks);
    // For an axis at 60, a tick length of 5 and f 10, labels on the left end at 53 and those on
    // the right start at 67.
    const double column = right ? r.axisPosition + t + 0.2 * f : r.axisPosition - t - 0.2 * f;
    int64_t hAnchor = right ? 0 : 1;
    int32_t vAnchor = 1;
    // Only exactly 90 or -90 changes the anchors: the text then runs along the axis, so it is
    // centred on its tick and the side facing the axis touches the column. Other angles keep the
    // end of the text at the column.
    if (r.rotation == 90) {
        hAnchor = 2;
        vAnchor = right ? 0 : 2;
    } else if (r.rotation == -90) {
        hAnchor = 2;
        vAnchor = right ? 2 : 0;
    }
    const double angle = r.rotation * kDegrees;
    auto group = VQDrawingGroup::create();
    group->setDescriptionString("Y Labels");
    auto addWithRegion = [&](const VQDrawingBasic::Ptr& node) {
        if (!node) return;
        group->addObject(node);
        if (hitRects) hitRects(node->boundingRectangle(), "Change Number Font", this);
    };
    if (auto lines = axis ? KRAxisLabelText::dateLines(*axis) : std::nullopt) {
        for (const auto& [time, text] : lines->first)
            addWithRegion(labelNode(text, {column, info->transformY(time)}, font, nullptr, hAnchor, vAnchor, angle));
        // The second date line runs upright in a column 4 font sizes farther out, whatever the
        // rotation asked for, and registers no hit areas.
        const double second = right ? column + 4 * f : column - 4 * f;
        for (const auto& [time, text] : lines->second)
            if (auto node = labelNode(text, {second, info->transformY(time)}, font, nullptr, 2, 1, M_PI / 2))
                group->addObject(node);
    } else if (axis) {
        KRAxisLabelText labels(*axis, info->yLinear(), r.range, decimalSeparator(), thousandsSeparator());
        const auto background = backgroundStyle(r.backgroundColor);
        const size_t n = labels.count();
        // NaN marks that no label has been placed yet, so the first one shown is never compared.
        double last = std::numeric_limits<double>::quiet_NaN();
        for (size_t i = 0; i < n; ++i) {
            if (!labels.shown(i)) continue;
            const double q = info->transformY(labels.position(i));
            // With f 10, labels less than 2 apart count as coinciding. The comparison is with the
            // last label that passed, so a run of close ticks cannot drop out as a whole.
            if (std::isfinite(last) && std::fabs(q - last) < 0.2 * f) continue;
            last = q;
            std::string text = labels.fullText(i, r.prefix, r.suffix);
            // Here the extra text becomes part of the label itself, whereas level x labels get it
            // as a separate one.
            if (i + 1 == n) text += r.addToLastLabel;
            double y = q;
            int32_t v = vAnchor;
            if (r.rotation == 0) {
                // Near the ends a level label is anchored by its edge to stay within the axis.
                // With f 10 and the start at 40, a label at 41 moves to 42 and stands on that
                // point; at the far end it hangs from its point instead.
                if (!r.spaceBeforeStart && std::fabs(q - r.startEdge) < 0.5 * f) {
                    y = std::max(q, r.startEdge + 0.2 * f);
                    v = 2;
                } else if (!r.spaceAfterEnd && std::fabs(q - r.endEdge) < 0.5 * f) {
                    y = std::min(q, r.endEdge - 0.2 * f);
                    v = 0;
                }
            }
            addWithRegion(labelNode(text, {column, y}, font, background, hAnchor, v, angle));
        }
    }
    group->setHigherQualityCallback(VQDrawHighQuality2D::createEmpty());
    return group;
}
