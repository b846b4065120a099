// The drawing of the straight-lines command: one path of all lines in the
// line style (at most 50,000 columns), or one node per line coloured by a
// scheme; the labels (at most 1,000); the legend sample; the lines under a
// point and the snapping of the pointer to the nearest line.
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Graphs/Commands/Lines/KRLinesCommand.h"
#include "app/Graphs/Commands/Shared/KRPlotCommand_HighQuality_Labels.h"
#include "app/Graphs/Commands/Shared/KRRowColouring.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLabelFormatterInstance.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorByIndex.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/Drawing/VQContainerPath2D+Drawing.h"
#include "shared/Variables/2D/Path2D/Path2D.h"

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();

// The first "%@" in the text gives way to the count in its localized form; a text without that
// mark comes back unchanged.
std::string replaceCount(std::string text, int64_t count) {
    const size_t at = text.find("%@");
    if (at != std::string::npos) text.replace(at, 2, VQNumberFormatter::convertToLocalizedCount(count));
    return text;
}
}  // namespace

// An exception derived from std::exception that is thrown while the drawing is built ends here: it
// is reported through the message center and the caller gets null, the same answer as for a
// missing info.
std::shared_ptr<VQDrawingGroup> KRLinesCommand::computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch&) {
    if (!info) return nullptr;
    try {
        return drawingFor(*info);
    } catch (const std::exception& e) {
        VQMessageCenter::addMessageForException("Drawing a Lines command", e);
        return nullptr;
    }
}

// Reads the lines that updateCacheXLinearYLinear left in the cached vectors and computes no values
// itself, so an empty positions_ means there is nothing to draw and no group is made.
std::shared_ptr<VQDrawingGroup> KRLinesCommand::drawingFor(const VQ1DAdezDrawingInfo& info) {
    if (positions_.empty()) return nullptr;
    auto group = VQDrawingGroup::create();
    // A scheme counts only when a colour column is selected as well; with just one of the two, the
    // lines are drawn in the plain line style.
    const bool coloured = lineColor_->selectedColumn() && lineColorMethod_->variable();
    // The lines are handled before the labels because constantColorLinesForScale sets the error
    // explanation anew. A message about too many labels, set by computeLabelGroup, would be lost
    // if the order were turned round.
    if (auto lines = coloured ? coloredPathForScale(info) : constantColorLinesForScale(info)) group->addObject(lines);
    if (auto labels = computeLabelGroup(info)) group->addObject(labels);
    group->setGroupFrame(info.graphRegion());
    return group;
}

// The line's position and its drawing span along the line, clipped to the
// graph region; none when it is not drawn. Labels take only lines that lie
// inside the region apart from infinite ends.
std::optional<KRLinesCommand::Span> KRLinesCommand::spanOf(size_t k, const VQ1DAdezDrawingInfo& info,
                                                           bool forLabel) const {
    const bool v = vertical();
    const VQRect& G = info.graphRegion();
    const VQRect& A = info.axisRegion();
    const double position = v ? info.transformX(positions_[k]) : info.transformY(positions_[k]);
    // Positions up to 2 units outside the region still pass. For a region that starts at 100 and
    // is 300 wide, a vertical line is kept from 98 to 402.
    const double pLow = (v ? G.x : G.y) - 2, pHigh = (v ? G.x + G.width : G.y + G.height) + 2;
    // Written as a negated test so that a NaN position, for which both comparisons are false, is
    // dropped too.
    if (!(position >= pLow && position <= pHigh)) return std::nullopt;
    const double lo = v ? G.y : G.x, hi = v ? G.y + G.height : G.x + G.width;
    const int32_t extent = extent_->whichTagSelected();
    if (extent != 3) {
        // Extent 2 runs over the axis region and the remaining choices over the whole graph
        // region. The cached ends play no part in either case.
        const VQRect& R = extent == 2 ? A : G;
        return Span{position, v ? R.y : R.x, v ? R.y + R.height : R.x + R.width};
    }
    const double scale = v ? info.scaleY() : info.scaleX();
    // Finite ends go through the axis transform. An infinite end stays infinite, but its sign
    // follows the drawing direction: with a negative scale, a start of minus infinity becomes plus
    // infinity, since small values then lie at large coordinates.
    auto along = [&](double value) {
        if (std::isfinite(value)) return v ? info.transformY(value) : info.transformX(value);
        return scale > 0 ? value : -value;
    };
    double start = along(cachedFrom_[k]), end = along(cachedTo_[k]);
    if (forLabel) {
        if (start > hi || end < lo) return std::nullopt;
        if (start < lo) {
            if (std::isfinite(start)) return std::nullopt;
            start = lo;
        }
        if (end > hi) {
            if (std::isfinite(end)) return std::nullopt;
            end = hi;
        }
        return Span{position, start, end};
    }
    // With a rising scale, a line that misses the region is dropped and the rest is cut to it. For
    // a region from 0 to 400, a start of minus infinity and an end of 250 give the span 0 to 250.
    if (scale > 0) {
        if (!(start <= hi && end >= lo)) return std::nullopt;
        start = std::max(start, lo), end = std::min(end, hi);
    } else {
        // The mirrored case, where the start lies at the larger coordinate. For the same region, a
        // start of plus infinity and an end of 120 give the span 400 to 120, so the start remains
        // the From end.
        if (!(start >= lo && end <= hi)) return std::nullopt;
        start = std::min(start, hi), end = std::max(end, lo);
    }
    // A line whose ends coincide after clipping, for instance one that merely touches the border,
    // has no length left to draw.
    if (start == end) return std::nullopt;
    return Span{position, start, end};
}

// Collects the visible lines as a flat list of column pairs and turns them into a single path
// node, so that thousands of lines share one style and one object. The result is null when nothing
// is visible or the path would be too long.
std::shared_ptr<VQDrawingBasic> KRLinesCommand::constantColorLinesForScale(const VQ1DAdezDrawingInfo& info) {
    auto style = lineStyle_->lineStyle();
    if (!style || !style->color() || style->color()->alpha() <= 0) return nullptr;
    style = style->changeLineJoin(2);
    const bool v = vertical();
    std::vector<double> columns;
    std::optional<Span> last;
    int64_t lines = 0;
    for (size_t k = 0; k < positions_.size(); ++k) {
        const std::optional<Span> s = spanOf(k, info, false);
        if (!s) continue;
        // Drops a line that repeats the one before it exactly. Only the last visible line is
        // remembered, so positions 5, 5, 7, 5 still give three lines.
        if (last && last->position == s->position && last->start == s->start && last->end == s->end) continue;
        last = s;
        ++lines;
        const _Point2D a = v ? _Point2D{s->position, s->start} : _Point2D{s->start, s->position};
        const _Point2D b = v ? _Point2D{s->position, s->end} : _Point2D{s->end, s->position};
        // Each line takes three columns: the header (0, 2), then its two end points. The limit of
        // 50,000 columns is therefore reached after 16,666 lines, which need 49,998.
        columns.insert(columns.end(), {0, 2, a.x, a.y, b.x, b.y});
    }
    // The limit is all or nothing: no shortened path is drawn, and the message gives the number of
    // lines left after repeated ones were merged.
    if (int64_t(columns.size() / 2) > kMaxPathColumns) {
        setErrorExplanation(replaceCount(kTooManyLines, lines));
        return nullptr;
    }
    // Replaces a message about too many lines from an earlier drawing, which may no longer hold
    // once the view shows fewer lines. A setting that cannot be read is reported again at this
    // point, or its message would vanish with the old one.
    setErrorExplanation(unreadableSetting());
    if (lines == 0) return nullptr;
    const long count = long(columns.size() / 2);
    MutableDoubleArray array(2, count, 1);
    // The list already holds x and y of one column side by side, which is the order of the two-row
    // array, so a plain copy fills it.
    std::copy(columns.begin(), columns.end(), array.Pointer());
    Path2D path(array);
    auto node = drawingObject(VQContainerPath2D::createPathFromObject(path));
    if (node) node->setCurveStyle(style);
    return node;
}

// Makes a node for each visible line, as a path has one style and the colours differ. Without a
// usable column, variable, row index, style or colouring it falls back to the single path. Lines
// in the same place are not merged here, since their rows may have different colours.
std::shared_ptr<VQDrawingBasic> KRLinesCommand::coloredPathForScale(const VQ1DAdezDrawingInfo& info) {
    KRColumnLink* column = lineColor_->selectedColumn();
    KRVariableLink* variable = lineColorMethod_->variable();
    auto style = lineStyle_->lineStyle();
    if (!column || !variable || cachedIndex_.empty() || !style) return constantColorLinesForScale(info);
    const std::shared_ptr<const KRColorByIndex> colouring = KRColouringForRows(variable, column, cachedIndex_);
    if (!colouring) return constantColorLinesForScale(info);
    style = style->changeLineJoin(2);
    const bool v = vertical();
    auto group = VQDrawingGroup::create();
    for (size_t k = 0; k < positions_.size(); ++k) {
        const std::optional<Span> s = spanOf(k, info, false);
        if (!s) continue;
        const _Point2D a = v ? _Point2D{s->position, s->start} : _Point2D{s->start, s->position};
        const _Point2D b = v ? _Point2D{s->position, s->end} : _Point2D{s->end, s->position};
        auto line = VQDrawingPath::singleLineFrom(a, b);
        if (!line) continue;
        // The colour belongs to the original row and not to the place in the cache. If the mask
        // removes rows 0 and 1, the line at k = 0 asks for the colour of row 2.
        line->setCurveStyle(style->overwriteColor(colouring->colorForIndex(cachedIndex_[k])));
        group->addObject(line);
    }
    return group;
}

// Places a text at one end of each line that spanOf accepts for labels, and records the anchors
// and texts so that a magnified view can lay them out again.
std::shared_ptr<VQDrawingGroup> KRLinesCommand::computeLabelGroup(const VQ1DAdezDrawingInfo& info) {
    KRColumnLink* column = label_->selectedColumn();
    // The single label applies only while no label column is selected. It stays empty otherwise,
    // which also makes a column without a formatter produce no labels further down.
    const std::string single = column ? std::string() : singleLabel_->stringValue();
    if (!column && single.empty()) return nullptr;
    // These values remain in force when the offset setting is missing, empty or not finite.
    double dx = 5, dy = 5;
    if (auto p = labelOffset_->point(); p && !p->isEmpty() && std::isfinite(p->point2d().x) && std::isfinite(p->point2d().y))
        dx = p->point2d().x, dy = p->point2d().y;
    const bool atStart = labelPosition_->whichTagSelected() == 1;
    const int64_t alignment = dx < 0 ? 1 : 0;
    // The sign of the vertical offset decides the alignment. At an offset of exactly zero the
    // chosen end decides: the From end gives 2 and the To end gives 0.
    const int32_t vAlignment = dy > 0 || (dy == 0 && labelPosition_->whichTagSelected() != 2) ? 2 : 0;
    // A label column may be shorter than the value column, and lines from rows past its end get no
    // label. A row number column has no such limit, which -1 marks.
    const int64_t rowLimit = column && !column->isRowNumberColumn() ? column->howManyEntries() : -1;
    auto style = fontStyle_->drawingStyle();
    // Formatted numbers and dates are typeset; a raw text is shown as it stands.
    VQMultiLineTextOptions options;
    const std::shared_ptr<KRLabelFormatterInstance> formatter = column ? labelFormatter_->formatter() : nullptr;
    if (formatter) options.useFormat = formatter->useFormat();
    options.alignment = options.blockAlignment = alignment;
    options.vAlignment = vAlignment;
    const bool v = vertical();
    auto group = VQDrawingGroup::create();
    size_t made = 0;
    std::vector<_Point2D> anchors;
    std::vector<std::string> texts;
    for (size_t k = 0; k < positions_.size(); ++k) {
        const std::optional<Span> s = spanOf(k, info, true);
        if (!s) continue;
        if (rowLimit >= 0 && cachedIndex_[k] >= rowLimit) continue;
        const std::string text = column && formatter ? formatter->stringForColumnRow(*column, cachedIndex_[k]) : single;
        if (text.empty()) continue;
        // Tested after the empty texts are skipped and before a label is made, so exactly 1,000
        // labels raise no message; the next text that is not empty does. The labels made so far
        // are kept.
        if (made == kMaxLabels) {
            setErrorExplanation(std::string(kTooManyLabels));
            break;
        }
        const double anchor = atStart ? s->start : s->end;
        const _Point2D at = v ? _Point2D{s->position + dx, anchor + dy} : _Point2D{anchor + dx, s->position + dy};
        if (auto node = VQDrawingExpressionText::multiLineString(text, at, style, options)) {
            group->addObject(node);
            ++made;
            // The anchor is stored without dx and dy, because the offset is handed over separately
            // and would otherwise be applied twice. Anchors and texts grow together, so equal
            // indices belong to the same label.
            anchors.push_back(v ? _Point2D{s->position, anchor} : _Point2D{anchor, s->position});
            texts.push_back(text);
        }
    }
    if (group->isEmpty()) return nullptr;
    // A magnified view places the labels again at the same offset from their
    // line ends, in the same font size.
    KRPlotCommand_HighQuality_Labels::Settings redraw;
    ArrayOf<_Point2D> points(int64_t(anchors.size()));
    std::copy(anchors.begin(), anchors.end(), points.Pointer());
    redraw.pts = VQContainerPointCollection2D::createWithObject(PointCollection2D(points));
    redraw.strings = std::move(texts);
    if (!column) redraw.constantLabel = single;
    redraw.formatter = labelFormatter_->formatter();
    redraw.offset = {dx, dy};
    redraw.fontType = style;
    redraw.hAlignment = alignment;
    redraw.vAlignment = vAlignment;
    group->setHigherQualityCallback(KRPlotCommand_HighQuality_Labels::createWithPoints(std::move(redraw)));
    return group;
}

std::shared_ptr<VQDrawingGroup> KRLinesCommand::drawLegendInto(const VQRect& r, const VQDrawingInfo*, double s,
                                                               const platform::PropertyList& information) {
    // A scale of zero or less is treated as 1, which keeps the division below valid.
    const double scale = s > 0 ? s : 1;
    // Moves the middle of the sample to the centre of a device pixel, so that a thin line stays
    // sharp. For y = 0, height 14 and scale 1, the middle 7 becomes 7.5; at scale 2 it becomes
    // 7.25.
    const double ym = (std::round((r.y + r.height / 2) * scale - 0.5) + 0.5) / scale;
    auto group = VQDrawingGroup::create();
    auto style = lineStyle_->lineStyle();
    if (style && style->color() && style->color()->alpha() > 0)
        if (auto line = VQDrawingPath::singleLineFrom({r.x, ym}, {r.x + r.width, ym})) {
            line->setCurveStyle(style->adjustPatternToCenterBasedOnLength(r.width)->changeLineJoin(2));
            group->addObject(line);
        }
    // The crop is set and the group returned even when the style is invisible, so a caller that
    // needs a visible sample has to look at the number of objects.
    group->setCrop(VQDrawingPathRectangle::createWithRect(r));
    return group;
}

// ---- the pointer ----

int64_t KRLinesCommand::hitsPoint(_Point2D point) const { return int64_t(linesAround(point, true).size()); }

// Returns indices into the cached vectors, not table rows. The search uses the info of the last
// drawing, so before the first drawing there are no hits.
std::vector<size_t> KRLinesCommand::linesAround(_Point2D point, bool insideRegionOnly) const {
    const InfoPtr& info = lastInfo();
    if (!info || positions_.empty()) return {};
    const VQRect& G = info->graphRegion();
    if (insideRegionOnly &&
        !(point.x >= G.x && point.x <= G.x + G.width && point.y >= G.y && point.y <= G.y + G.height))
        return {};
    // The pointer gets a tolerance of 4 drawing units on each side, converted to data coordinates
    // so that it can be compared with the cached values directly.
    const _Point2D a = info->fromScreenToCoordinates({point.x - 4, point.y - 4});
    const _Point2D b = info->fromScreenToCoordinates({point.x + 4, point.y + 4});
    // A bound that is not finite becomes the matching infinity, which leaves that side of the box
    // open; a NaN would make the comparisons below fail.
    auto bound = [](double v, double inf) { return std::isfinite(v) ? v : inf; };
    // The two corners are sorted because an axis may run backwards, in which case the lower screen
    // corner has the larger data value.
    const double x1 = bound(std::min(a.x, b.x), -kInf), x2 = bound(std::max(a.x, b.x), kInf);
    const double y1 = bound(std::min(a.y, b.y), -kInf), y2 = bound(std::max(a.y, b.y), kInf);
    const bool v = vertical();
    std::vector<size_t> hits;
    for (size_t k = 0; k < positions_.size(); ++k) {
        const double p = positions_[k], s = cachedFrom_[k], e = cachedTo_[k];
        const double lo = v ? x1 : y1, hi = v ? x2 : y2, along1 = v ? y1 : x1, along2 = v ? y2 : x2;
        if (!(lo < p && p < hi)) continue;
        // Both orders of the ends are tested, so a line whose From exceeds its To can be hit as
        // well. With From 8, To 3 and a box from 4 to 5, the first test fails and the second
        // succeeds.
        if ((s < along2 && along1 < e) || (e < along2 && along1 < s)) hits.push_back(k);
    }
    return hits;
}

// The point and snapTo are in data coordinates. Only the line positions matter here and not how
// far the lines reach; snapTo is left untouched when no line is near.
void KRLinesCommand::pointCloseBy(_Point2D point, const VQ1DAdezDrawingInfo& info, _Point2D& snapTo,
                                  const platform::PropertyList&) const {
    const double px = info.transformX(point.x), py = info.transformY(point.y);
    const _Point2D lower = info.fromScreenToCoordinates({px - 6, py - 6});
    const _Point2D upper = info.fromScreenToCoordinates({px + 6, py + 6});
    const bool v = vertical();
    const double lo = std::min(v ? lower.x : lower.y, v ? upper.x : upper.y);
    const double hi = std::max(v ? lower.x : lower.y, v ? upper.x : upper.y);
    std::optional<double> best;
    double bestDistance = kInf;
    for (double p : positions_) {
        if (!(p >= lo && p < hi)) continue;
        // The distance is measured in drawing units, so the nearest line is the one that looks
        // nearest, also on an axis that is not linear. Among equal distances the first line wins.
        const double d = std::fabs((v ? info.transformX(p) : info.transformY(p)) - (v ? px : py));
        if (d < bestDistance) bestDistance = d, best = p;
    }
    // Only the coordinate across the lines snaps; the pointer moves freely along them.
    if (best) snapTo = v ? _Point2D{*best, point.y} : _Point2D{point.x, *best};
}
