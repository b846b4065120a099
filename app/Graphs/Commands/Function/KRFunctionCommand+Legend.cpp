// The function command in legends (its name is the legend text with the
// function standing for its token; the sample is a strip of the fill below a
// stretch of the line, the line on a device pixel centre) and its 32 x 32
// icon in the command list.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Graphs/Commands/Function/KRFunctionCommand.h"
#include "app/Graphs/Commands/Shared/KRFilledShape.h"
#include "app/Graphs/Commands/Shared/KRLegendTiles.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Drawing/Support/VQDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {

// Joins the points in the order given. Left open, two points make the plain line segment of the
// legend sample.
VQDrawingPathBezier::Ptr polygon(std::initializer_list<_Point2D> points, bool close) {
    VQBezierPath b;
    bool first = true;
    for (const _Point2D& p : points) {
        if (first) b.path.moveTo(p.x, p.y);
        else b.path.lineTo(p.x, p.y);
        first = false;
    }
    if (close) b.path.closeSubpath();
    return VQDrawingPathBezier::withPath(b);
}

}  // namespace

// A command without a valid function or with an empty legend field takes no place in the legend.
bool KRFunctionCommand::partOfLegend() { return cachedFunction_ && !legend_->fieldEmpty(); }

// The function goes in as the text typed in its field, not as the parsed expression, so the legend
// keeps the user's spelling.
std::string KRFunctionCommand::legendName() const {
    platform::PropertyList constants = platform::PropertyList::dictionary();
    constants.set("Function", platform::PropertyList::string(function_->stringInField()));
    return legend_->stringValueWithConstants(&constants);
}

// imageForLegendType compares against these exact strings, so an option has to be changed in both
// places.
const std::vector<std::string>& KRFunctionCommand::customLegendOptions() const {
    static const std::vector<std::string> options{"Default", "Line Color", "Fill Color"};
    return options;
}

std::shared_ptr<VQDrawingGroup> KRFunctionCommand::drawLegendInto(const VQRect& rect, const VQDrawingInfo* info,
                                                                  double scale, const platform::PropertyList&) {
    return drawLegendSample(rect, info, scale, nullptr);
}

std::shared_ptr<VQDrawingGroup> KRFunctionCommand::drawLegendSample(const VQRect& r, const VQDrawingInfo* info,
                                                                    double s, platform::PropertyList* information) {
    addLegendDoubleClickTarget(information, r, serialNumber());
    auto group = VQDrawingGroup::createWithCapacity(2);
    // Moves the middle of the rectangle to the centre of a device pixel, so that a thin line
    // covers one row of pixels instead of half of two. For a height of 14 from y = 0, scale 1
    // gives round(6.5) + 0.5 = 7.5, and scale 2 gives (round(13.5) + 0.5) / 2 = 7.25. The scale
    // must not be zero.
    const double ym = (std::round((r.y + r.height / 2) * s - 0.5) + 0.5) / s;
    if (fill_->fillSpecified()) {
        // The strip ends at ym, the height the line is drawn at, so fill and line meet without a
        // gap.
        auto strip = polygon({{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, ym}, {r.x, ym}}, true);
        // Without an info, as when imageForLegendType calls, the destination counts as resolution
        // dependent.
        const bool independent = info && info->destinationIsResolutionIndependent();
        if (auto filled = KRFilledShape(*fill_, strip, r, r, true, independent)) group->addObject(filled);
    }
    const std::optional<VQColor> color = lineStyle_->color();
    auto style = lineStyle_->lineStyleSpecified() ? lineStyle_->lineStyle() : nullptr;
    // With no line style, no colour or a fully transparent one, the sample is the fill strip
    // alone, or an empty group.
    if (!style || !color || color->alpha() <= 0) return group;
    if (auto segment = polygon({{r.x, ym}, {r.x + r.width, ym}}, false)) {
        // The dash pattern is fitted to the length of the segment, so a dashed line looks balanced
        // in a short sample.
        segment->setStyle(style->changeLineJoin(2)->adjustPatternToCenterBasedOnLength(r.width));
        group->addObject(segment);
    }
    // Keeps a line thicker than the rectangle from spilling over its neighbours in the legend.
    group->setCrop(VQDrawingPathRectangle::createWithRect(r));
    return group;
}

// An unknown type gives null, while "Fill Color" without a fill gives an empty group, so the
// caller can tell an unsupported option from one with nothing to show.
std::shared_ptr<VQDrawingGroup> KRFunctionCommand::imageForLegendType(const std::string& type, const VQRect& r,
                                                                      double scale,
                                                                      platform::PropertyList* information) {
    addLegendDoubleClickTarget(information, r, serialNumber());
    if (type == "Default") return drawLegendSample(r, nullptr, scale, information);
    if (type == "Line Color") return KRLegendTiles::colorRectangle(r, lineStyle_->color());
    if (type != "Fill Color") return nullptr;
    if (!fill_->fillSpecified()) return VQDrawingGroup::create();
    return KRLegendTiles::fillRectangle(r, *fill_);
}

// ---- the icon ----

std::shared_ptr<VQDrawingGroup> KRFunctionCommand::updateIcon() {
    // The icon is kept until iconChangedFlag_ is set, so a setting that affects its look has to
    // set the flag.
    if (icon_ && !iconChangedFlag_) return icon_;
    auto icon = VQDrawingGroup::createWithCapacity(2);
    // One curve serves as the upper edge of the fill and as the line, so the two coincide in the
    // icon.
    auto curve = [](VQBezierPath& b) {
        b.path.moveTo(2.2, 1.1);
        b.path.curveTo(8.4, 13.1, 18.2, 28.9, 30.9, 21.3);
    };
    if (fill_->fillSpecified()) {
        VQBezierPath b;
        curve(b);
        const std::string lower = fillFromFunction_->stringInField();
        // Without a usable lower function, or with exactly "0", the fill goes straight down to the
        // bottom edge. The test is on the text, so "0.0" gets the curved lower edge instead.
        if (lower.empty() || lower == "0" || !fillFromFunction_->expression()) {
            b.path.lineTo(30.9, 0);
            b.path.lineTo(2.2, 0);
        } else {
            // The upper curve ended at the right, so the lower edge runs back from right to left
            // before the path is closed.
            b.path.lineTo(30.9, 5.9);
            b.path.curveTo(23.8, 14.3, 11.6, 6.3, 2.2, 0);
        }
        b.path.closeSubpath();
        const VQRect frame{0, 0, 32, 32};
        if (auto filled = KRFilledShape(*fill_, VQDrawingPathBezier::withPath(b), frame, frame, true, true))
            icon->addObject(filled);
    }
    if (auto style = lineStyle_->lineStyleSpecified() ? lineStyle_->lineStyle() : nullptr) {
        VQBezierPath b;
        curve(b);
        if (auto line = VQDrawingPathBezier::withPath(b)) {
            // The width is limited on a copy, which leaves the command's own line style alone: a
            // width of 12 is drawn as 5, and a width of 2 stays 2.
            auto limited = style->copy();
            limited->setLineWidth(std::min(style->lineWidth(), 5.0));
            line->setStyle(limited);
            icon->addObject(line);
        }
    }
    icon->setGroupFrame(VQRect{0, 0, 32, 32});
    icon_ = icon;
    iconChangedFlag_ = false;
    return icon_;
}

// ---- in a custom legend ----

std::string KRFunctionCommand::nameForLegendTypeLocation(const std::string&, int64_t, KRInputController** responsible) {
    // Names the legend field as the input behind this text, since that is where the name is set.
    if (responsible) *responsible = legend_.get();
    return legendName();
}

std::shared_ptr<VQDrawingBasic> KRFunctionCommand::imageForLegendTypeLocationRectScaleInformationEntry(
    const std::string& option, int64_t, const VQRect& rect, double scale, platform::PropertyList* information,
    KRCustomLegendCommandEntry*) {
    return imageForLegendType(option, rect, scale, information);
}
