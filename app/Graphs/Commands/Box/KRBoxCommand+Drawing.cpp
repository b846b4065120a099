// Drawing the box plot from the groups the data step left: one glyph per
// group at its location (plus the offset), the whole cropped to the axis
// rectangle when a glyph reaches outside the graph region. The box and
// whisker glyph is one outline path of loops (box, whiskers, cross marks,
// median line) over the box fill, with the outliers as markers on top.
#include <cmath>

#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Graphs/Commands/Box/KRBoxGlyphLoops.h"
#include "app/Foundation/Calculations/MBStatisticsFunctions.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Graphs/Commands/Shared/KRNumberMenuFormatter.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatterInstance.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/Path2D/Path2D.h"
#include "shared/Variables/2D/PointCollection2D/PointCollection2D.h"

namespace {

// Turns the cached groups into one drawing group, and also writes the text that lists the rows
// behind a value. computeDrawingObjectForScale walks the entries of groups_, works out where each
// one stands and asks glyphFor for its glyph, which picks a routine by box type. boxAndWhiskerInfo
// builds its glyph in drawing coordinates from the statistics stored in the entry and colours the
// box through addFillPath. The groups are only read here, so the cache step must have run before;
// while cacheIsNotEmpty_ is false nothing is drawn. The two rectangle helpers serve the clipping
// of the fill and the decision to crop.
VQRect rectIntersection(const VQRect& a, const VQRect& b) {
    const double x0 = std::fmax(a.x, b.x), y0 = std::fmax(a.y, b.y);
    const double x1 = std::fmin(a.x + a.width, b.x + b.width), y1 = std::fmin(a.y + a.height, b.y + b.height);
    return x1 > x0 && y1 > y0 ? VQRectMake(x0, y0, x1 - x0, y1 - y0) : VQRect{};
}

// Shared edges count as inside, so a glyph that ends exactly on the border of the region causes no
// crop.
bool rectInside(const VQRect& inner, const VQRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

std::shared_ptr<VQDrawingGroup> KRBoxCommand::computeDrawingObjectForScale(const InfoPtr& info, KRDrawingScratch&) {
    // A null info passes this test. The loop then makes no glyph, and the result is an empty group
    // with an empty frame.
    if ((info && info->isEmpty()) || !cacheIsNotEmpty_) return nullptr;
    const VQRect region = info ? info->graphRegion() : VQRect{};
    const VQRect axisRect = info ? info->axisRect() : VQRect{};
    const int32_t T = boxType();
    const double offset = offsetForBins_->number().value_or(0);
    // An offset that is missing or not finite counts as 0, and the typed starting location below
    // is treated the same way.
    const double o = std::isfinite(offset) ? offset : 0;
    auto group = VQDrawingGroup::createWithCapacity(groups_.entries.size());
    const double start = location_->number().value_or(0);
    double r = std::isfinite(start) ? start : 0;
    for (const KRBoxGroupEntry& entry : groups_.entries) {
        // An entry without a location of its own takes over the last one seen, beginning with the
        // typed location. With 2 typed, an offset of 0.5 and a single group without location, the
        // glyph stands at 2.5.
        if (entry.location) r = *entry.location;
        const double at = r + o;
        // The default branch of glyphFor treats whatever it does not list as a kernel glyph, so
        // types outside the known range have to be stopped here.
        if (T < kBoxAndWhisker || T > kInterval) {
            VQMessageCenter::addMessage(std::nullopt);
            break;
        }
        if (!info) continue;
        if (auto glyph = glyphFor(entry, at, info)) group->addObject(glyph);
    }
    std::shared_ptr<VQDrawingGroup> result = group;
    // Cropping happens only when something sticks out of the graph region, and it cuts to the axis
    // rectangle. The points type is exempt: when its row numbers match the values, its routine has
    // already dropped the points outside the region.
    if (T != kPoints && !group->isEmpty() && !rectInside(group->boundingRectangle(), region))
        result = group->cropWith(VQDrawingPathRectangle::createWithRect(axisRect));
    // Set after the crop, because the group that cropWith returns is the one handed out and needs
    // the frame.
    result->setGroupFrame(region);
    return result;
}

// Returns null when the entry lacks the numbers for the chosen type, and the caller then leaves
// that group out. Histogram, kernel and interval are filled by updateCacheXLinearYLinear for the
// type that was chosen when it ran.
std::shared_ptr<VQDrawingGroup> KRBoxCommand::glyphFor(const KRBoxGroupEntry& entry, double at,
                                                       const InfoPtr& infoPtr) {
    const VQ1DAdezDrawingInfo& info = *infoPtr;
    const int32_t T = boxType();
    const KRBoxGroupStatistics& st = entry.computed;
    switch (T) {
        case kBoxAndWhisker:
            return boxAndWhiskerInfo(entry, at, info);
        case kHistogram:
        case kProbabilityHistogram: {
            if (!entry.histogram) return nullptr;
            const KRBoxHistogram& h = *entry.histogram;
            // The flag near the end chooses the scaling. It is true for kHistogram, where the
            // maximum bin count sets the length of the bars, and false for kProbabilityHistogram,
            // where the share of all values does.
            return histogramStartStrideBinsMaximumBinCountEntryLocationIsProbabilityInfo(
                h.start, h.stride, &h.bins, h.maximumBinValue, entry, at, T == kHistogram, info);
        }
        case kPoints:
            return pointsWithValuesIndicesLocationInfo(&st.values, &st.rows, at, info);
        case kInterval:
            if (!entry.interval) return nullptr;
            return intervalStartEndMiddleLocationInfo(entry.interval->start, entry.interval->end,
                                                      entry.interval->middle, at, info);
        default: {
            if (!entry.kernel) return nullptr;
            const VQBoundingRange fallback{st.firstQuartile, st.thirdQuartile, false, true};
            // Types up to kViolinCounts are drawn as violins and the later ones as smooth curves,
            // so the order of the type constants matters.
            return T <= kViolinCounts ? violinWithDataLocationFallbackEntryInfo(*entry.kernel, at, fallback, entry, infoPtr)
                                      : smoothWithDataLocationFallbackEntryInfo(*entry.kernel, at, fallback, entry, infoPtr);
        }
    }
}

// Adds the filled shape to the given group, or nothing when there is no path or no visible colour.
// The box and histogram routines call it before they add their outline, so that the outline lies
// on top.
void KRBoxCommand::addFillPath(const std::shared_ptr<VQDrawingPathFromObj>& path, const KRBoxGroupEntry& entry,
                               VQDrawingGroup& into, const VQRect& region, bool resolutionIndependent) {
    if (!path) return;
    const int32_t tag = fillType_->fillStyle().whichTagSelected();
    std::optional<VQColor> color;
    if (tag == KRFillStyleInputController::kSolid) {
        color = fillType_->fillColor().color();
    } else if (tag == kFillColorScheme) {
        KRVariableLink* v = colorScheme_->variable();
        // The scheme is given both the location and the category of the group, so number and text
        // locations can each decide the colour. If the variable is neither a scheme nor a ramp,
        // color stays empty.
        const std::optional<double> value = entry.location;
        if (auto* scheme = dynamic_cast<KRColorScheme*>(v)) color = scheme->colorForValueLabel(value, entry.category);
        else if (auto* ramp = dynamic_cast<KRColorRampVariable*>(v)) color = ramp->colorForValueLabel(value, entry.category);
    } else {
        const VQRect bounds = path->boundingRectangle();
        // The remaining fill styles supply a graphic that the path then crops to its own shape.
        // This rectangle is the path's bounds grown by 1 on each side: bounds that start at 10
        // with width 20 give 9 with width 22.
        const VQRect validInside = VQRectMake(bounds.x - 1, bounds.y - 1, bounds.width + 2, bounds.height + 2);
        if (auto graphic = fillType_->graphicForRectangle(region, validInside, locationsAlongX(), false, resolutionIndependent)) {
            auto holder = VQDrawingGroup::createWithCapacity(1);
            holder->addObject(graphic);
            // In this branch the path serves only to crop the graphic and is not added itself,
            // hence the return before the plain colour is applied.
            path->shouldFillCurve();
            into.addObject(holder->cropWith(path));
        }
        return;
    }
    if (!visible(color)) return;
    path->setCurveStyle(VQDrawingStyleCurve::color(color, true));
    into.addObject(path);
}

std::shared_ptr<KRLabelFormatterInstance> KRBoxCommand::numberFormatter() const {
    return KRNumberMenuFormatter(numberFormat_->whichTagSelected(),
                                 insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr, "");
}

// Adds its parts from back to front: fill, median number, outline, outliers. Positions are worked
// out as location and value, and KRGlyphLoops swaps the two for horizontal boxes, so the geometry
// is written only once.
std::shared_ptr<VQDrawingGroup> KRBoxCommand::boxAndWhiskerInfo(const KRBoxGroupEntry& entry, double L,
                                                               const VQ1DAdezDrawingInfo& info) {
    const KRBoxGroupStatistics& st = entry.computed;
    if (st.count == 0) {
        VQMessageCenter::addMessage(std::string("Whisker info insufficient."));
        return nullptr;
    }
    const double w = width_->number().value_or(NAN);
    if (!std::isfinite(w)) return nullptr;
    const bool vertical = locationsAlongX();
    const bool locLinear = vertical ? info.xLinear() : info.yLinear();
    const Box2D& box = info.boundingBox();
    const double lo = vertical ? box.xmin : box.ymin, hi = vertical ? box.xmax : box.ymax;
    // The box spans L - w/2 to L + w/2 and is skipped when it misses the axis range; L = 3 and w =
    // 1 need some part of 2.5 to 3.5 in view. A negative location is refused on a log axis, and
    // the negated test also refuses one that is not a number.
    if (!((locLinear || L >= 0) && L + w / 2 >= lo && L - w / 2 <= hi)) return nullptr;
    auto style = glyphOutlineStyle();
    // Without a visible line colour the whole glyph is left out, its fill and outliers included.
    if (!style) return nullptr;
    const double clampedWidth = style->lineWidth();
    // The median as a number beside the box, in the "Font Style" style.
    std::shared_ptr<KRLabelFormatterInstance> formatter;
    VQDrawingStyleFont::Ptr textStyle;
    double labelOffset = 0;
    if (numberFormat_->whichTagSelected() >= 2) {
        textStyle = fontStyle_->drawingStyle();
        formatter = numberFormatter();
        // Half the line width plus half the capital height sets the distance of the number from
        // the edge of the box.
        labelOffset = clampedWidth / 2 + fontStyle_->capHeight() / 2;
    }

    auto tLoc = [&](double v) { return vertical ? info.transformX(v) : info.transformY(v); };
    auto tVal = [&](double v) { return vertical ? info.transformY(v) : info.transformX(v); };
    const double scale = vertical ? info.scaleX() : info.scaleY();
    // On a log axis the upper half is measured and doubled. This keeps the box centred on c and
    // avoids log(L - w/2), which need not exist. For L = 10 and w = 10 it is 2 times ln(15/10),
    // about 0.81, times the scale.
    const double W = locLinear ? std::fabs(w * scale) : std::fabs(2 * (std::log(L + w / 2) - std::log(L)) * scale);
    const double c = tLoc(L);
    // A location of 0 on a log axis has no finite position and ends here.
    if (!std::isfinite(c) || std::isinf(W)) return nullptr;
    const VQRect region = info.graphRegion();
    const double valueScale = vertical ? info.scaleY() : info.scaleX();
    // The edge of the region at the low end of the value axis, which depends on the sign of the
    // scale. It stands in for values without a finite position, such as 0 on a log axis.
    const double e = vertical ? (valueScale > 0 ? region.y : region.y + region.height)
                              : (valueScale > 0 ? region.x : region.x + region.width);

    auto glyph = VQDrawingGroup::createWithCapacity(2);
    KRGlyphLoops loops(vertical);
    double y1 = tVal(st.firstQuartile);
    const double y3 = tVal(st.thirdQuartile);
    const double left = c - W / 2, right = c + W / 2;
    // Quartiles at different positions make a closed box, and equal ones collapse to a single
    // line.
    if (std::isfinite(y1) && std::isfinite(y3) && y1 != y3) {
        loops.add({{left, y1}, {right, y1}, {right, y3}, {left, y3}, {left, y1}});
    } else if (std::isfinite(y1) && y1 == y3) {
        loops.add({{left, y1}, {right, y1}});
    } else if (!std::isfinite(y1) && std::isfinite(y3)) {
        // The first quartile has no position on the axis, so the box is left open at the edge. y1
        // takes over that edge so that the fill below covers the same area.
        y1 = e;
        loops.add({{right, e}, {right, y3}, {left, y3}, {left, e}});
    }
    if (fillType_->fillStyle().whichTagSelected() > 1 && std::isfinite(y1) && std::isfinite(y3) && y1 != y3) {
        const VQRect across = vertical ? VQRectMake(left, std::fmin(y1, y3), W, std::fabs(y3 - y1))
                                       : VQRectMake(std::fmin(y1, y3), left, std::fabs(y3 - y1), W);
        const VQRect clipped = rectIntersection(across, region);
        if (!VQRectIsEmpty(clipped)) {
            // The corners are already in x and y order here, so these loops are made with true
            // even for a horizontal box; passing vertical would swap them a second time.
            KRGlyphLoops rect(true);
            rect.add({{clipped.x, clipped.y},
                      {clipped.x + clipped.width, clipped.y},
                      {clipped.x + clipped.width, clipped.y + clipped.height},
                      {clipped.x, clipped.y + clipped.height},
                      {clipped.x, clipped.y}});
            addFillPath(rect.node(), entry, *glyph, region, info.destinationIsResolutionIndependent());
        }
    }

    const int32_t whiskers = whiskerChoice_->whichTagSelected();
    // Choice 1 ends the whiskers at the outermost values that are not outliers, while the other
    // choices run to the minimum and maximum.
    const double lower = whiskers == 1 ? st.smallestNonOutlier : st.minimum;
    const double upper = whiskers == 1 ? st.largestNonOutlier : st.maximum;
    // A whisker is drawn only when it leaves the box, so a limit equal to the quartile gives none.
    if (std::isfinite(st.thirdQuartile) && upper > st.thirdQuartile && std::isfinite(upper)) {
        const double u = tVal(upper);
        double q = tVal(st.thirdQuartile);
        if (std::isfinite(u) && !std::isfinite(q)) q = e;
        if (std::isfinite(u) && std::isfinite(q)) loops.add({{c, u}, {c, q}});
    }
    if (std::isfinite(st.firstQuartile) && lower < st.firstQuartile && std::isfinite(lower)) {
        double d = tVal(lower);
        const double q = tVal(st.firstQuartile);
        // A lower end of 0 or less has no place on a log axis, so the whisker runs to the edge of
        // the region instead.
        if (!std::isfinite(d) && std::isfinite(q) && lower <= 0) d = e;
        if (std::isfinite(d) && std::isfinite(q)) loops.add({{c, d}, {c, q}});
    }
    // Cross marks are gathered as data values and turned into positions in one loop below, where
    // those without a finite position drop out. Choices 1 and 2 mark only ends that lie beyond the
    // quartiles.
    std::vector<double> marks;
    if (whiskers == 1) {
        if (std::isfinite(st.thirdQuartile) && st.largestNonOutlier > st.thirdQuartile && std::isfinite(st.largestNonOutlier))
            marks.push_back(st.largestNonOutlier);
        if (std::isfinite(st.firstQuartile) && st.smallestNonOutlier < st.firstQuartile &&
            std::isfinite(st.smallestNonOutlier))
            marks.push_back(st.smallestNonOutlier);
    } else if (whiskers == 2) {
        if (st.maximum > st.thirdQuartile) marks.push_back(st.maximum);
        if (st.minimum < st.firstQuartile) marks.push_back(st.minimum);
    } else if (whiskers == 3) {
        // Typed percentiles are marked wherever they fall, even within the box, and the whisker
        // lines still reach to the minimum and maximum.
        for (double p : whiskerLocations()) marks.push_back(MBComputePercentile(st.values, p, 7));
    }
    for (double v : marks) {
        const double y = tVal(v);
        // A mark is 0.6 of the box width: with W = 50 it runs from c - 15 to c + 15.
        if (std::isfinite(y)) loops.add({{c - 0.3 * W, y}, {c + 0.3 * W, y}});
    }
    if (const double y = tVal(st.median); std::isfinite(y)) {
        loops.add({{left, y}, {right, y}});
        // The style and formatter are prepared only for number formats from tag 2 on, so for lower
        // tags the median line has no number.
        if (textStyle && formatter && drawMedian_->selected()) {
            const double across = right + labelOffset;
            const _Point2D at = vertical ? _Point2D{across, y} : _Point2D{y, across};
            if (auto text = VQDrawingExpressionText::multiLineString(formatter->stringForNumber(st.median), at, textStyle, 0,
                                                                     0, 1, vertical ? 0 : 1.5707963267948966))
                glyph->addObject(text);
        }
    }
    if (!loops.empty())
        if (auto outline = loops.node()) {
            outline->setCurveStyle(style);
            glyph->addObject(outline);
        }

    // Outliers belong to choice 1 alone, since the other whiskers run to the extremes and leave no
    // value beyond them.
    if (whiskers == 1 && drawOutliers_->selected()) {
        const double typedSize = pointSize_->number().value_or(NAN);
        const double s = std::isfinite(typedSize) && typedSize > 0 ? std::fmin(typedSize, 400) : 5;
        auto markers = [&](const std::vector<double>& values, int64_t type, const VQDrawingStyleCurve::Ptr& fill) {
            if (values.empty()) return;
            ArrayOf<_Point2D> points(long(values.size()));
            // Outliers sit on the centre line without any sideways spread, so equal values cover
            // each other.
            for (size_t i = 0; i < values.size(); ++i)
                points.Pointer()[i] = vertical ? _Point2D{c, tVal(values[i])} : _Point2D{tVal(values[i]), c};
            auto collection = VQContainerPointCollection2D::createWithObject(PointCollection2D(points));
            if (auto drawn = KRPointsMarkers::createPoints(collection, type, s, nullptr, 1, true,
                                                           !info.destinationIsResolutionIndependent(), style, fill,
                                                           region, info.prepareForScale(), nullptr))
                glyph->addObject(drawn);
        };
        // The two kinds are told apart by marker type and fill: extreme outliers get no fill,
        // normal ones a fill made from the outline style.
        markers(st.extremeOutliers, 2, nullptr);
        markers(st.normalOutliers, 3, style->overwriteFill(true));
    }
    return glyph;
}

// Lists the rows whose value equals v exactly, so v has to be a stored value and not one worked
// back from a position. With values 4, 7, 4 in rows 0, 3, 5 and v = 4 the text reads row # 1, 6,
// because rows are shown counted from 1.
std::string KRBoxCommand::addRowInformationFor(double v, const KRBoxGroupStatistics& stats) const {
    KRColumnLink* names = hoverNames_->heldColumn();
    std::string text = names ? "" : "row # ";
    bool first = true;
    for (int64_t i = 0; i < stats.count; ++i) {
        if (!(stats.values(long(i)) == v)) continue;
        // values and rows run in parallel, so index i must mean the same data row in both.
        const int64_t row = stats.rows[size_t(i)];
        if (!names) {
            text += (first ? "" : ", ") + std::to_string(row + 1);
        } else {
            const std::optional<std::string> name = names->stringVersionForRow(row);
            // Names take one line each, and a row without a name is still listed by its number, so
            // no match is lost.
            text += name && !name->empty() ? *name + "\n" : "Row " + std::to_string(row + 1) + " (no name)\n";
        }
        first = false;
    }
    if (!names) text += "\n";
    return text;
}
