// The bars command in legends (its text with tokens, a rounded square of the
// fill with the outline, the custom legend's options) and its 32 x 32 icon in
// the command list.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Bars/KRBarsCommand.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "shared/Drawing/Support/VQDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQPolylinePath.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Gives the caller's fallback text when no column is selected. The fallback must not be null,
// since a std::string is built from it.
std::string tokenName(const KRColumnLink* c, const char* none) { return c ? c->displayNameForToken() : none; }

// With close false the last point is not joined to the first. updateIcon uses that to leave the
// foot of a bar open when the bottom line is not wanted.
VQDrawingPathBezier::Ptr polygon(const std::vector<_Point2D>& points, bool close) { return VQPolylinePath(points, close); }

}  // namespace

// The command needs both a Values column and some legend text; clearing the legend field takes it
// out of the legend.
bool KRBarsCommand::partOfLegend() { return value_->somethingSelected() && !legend_->fieldEmpty(); }

std::string KRBarsCommand::legendName() const { return legend_->stringValueWithConstants(nullptr); }

// The type and location do not matter here, as the command has one name for all of them. The
// responsible pointer may be null; otherwise it receives the legend field, the input that the name
// comes from.
std::string KRBarsCommand::nameForLegendTypeLocation(const std::string&, int64_t, KRInputController** responsible) {
    if (responsible) *responsible = legend_.get();
    return legendName();
}

std::vector<std::string> KRBarsCommand::labelsFor(const KRDependencyBase&) {
    return {"Values", "Values Group", "Locations", "Locations Group", "Values From", "Labels"};
}

// Resolves a token's label to the column chosen at this moment. A plain column label without a
// column gives "None", a group label without a group gives an empty text, and so does a label that
// matches no case.
platform::PropertyList KRBarsCommand::labelForTokenName(const std::string& label) {
    std::string text;
    // A missing column and a column without a parent group both end as an empty text, so a group
    // token can vanish without leaving "None" behind.
    auto group = [](KRColumnLink* c) {
        KRColumnLink* g = c ? c->parentGroupColumn() : nullptr;
        return g ? g->displayNameForToken() : std::string();
    };
    if (label == "Values") text = tokenName(value_->selectedColumn(), "None");
    else if (label == "Locations") text = tokenName(location_->selectedColumn(), "None");
    else if (label == "Values From") text = tokenName(valueFrom_->selectedColumn(), "None");
    else if (label == "Labels") text = tokenName(labels_->selectedColumn(), "None");
    else if (label == "Values Group") text = group(value_->selectedColumn());
    else if (label == "Locations Group") text = group(location_->selectedColumn());
    else if (label == "Mask") text = mask_->maskColumnName();
    return platform::PropertyList::string(text);
}

// Returns null when no line style is set or the input hands back none, so callers must test the
// result before drawing with it.
std::shared_ptr<VQDrawingStyleCurve> KRBarsCommand::outlineStyle() {
    if (!lineStyle_->lineStyleSpecified()) return nullptr;
    auto style = lineStyle_->lineStyle();
    return style ? style->changeLineJoin(0) : nullptr;
}

// Stacks the fill first and the outline last, so that the outline stays visible on top. A
// colour-scheme fill gets no drawing at all, and the caller then receives null instead of an empty
// group.
KRBarsCommand::Group KRBarsCommand::drawLegendInto(const VQRect& r, const VQDrawingInfo* info, double,
                                                   const platform::PropertyList&) {
    const int32_t tag = fillTag();
    if (tag == kFillColorScheme) return nullptr;
    // The square takes the height as its side and is centred across the width. A rectangle at x
    // 10, 40 wide and 20 high, gives a square of 20 starting at x 20. If the rectangle is narrower
    // than it is high, the square sticks out on both sides.
    const VQRect square{r.x + (r.width - r.height) / 2, r.y, r.height, r.height};
    auto group = VQDrawingGroup::createWithCapacity(3);
    if (tag > 1) {
        const std::optional<VQColor> color = fill_->fillColor().color();
        // A solid colour is drawn only when it exists and is not fully transparent.
        if (tag == 2 && color && color->alpha() > 0) {
            auto tile = VQDrawingPath::roundedRectangle(square, 0.2 * r.height);
            tile->setCurveStyle(VQDrawingStyleCurve::color(color, true));
            group->addObject(tile);
        }
        // The drawing info may be null, as it is when the call comes through the legend entry
        // method below; the fill is then asked for a graphic with this flag false.
        const bool independent = info && info->destinationIsResolutionIndependent();
        if (auto graphic = fill_->graphicForRectangle(r, square, barsAlongX(), false, independent)) {
            auto holder = VQDrawingGroup::createWithDrawingObject(graphic);
            // The graphic is made for a rectangle, so the crop gives it the same rounded corners
            // as the solid tile and the outline.
            holder->setCrop(VQDrawingPath::roundedRectangle(square, 0.2 * r.height));
            group->addObject(holder);
        } else if (tag > 2) {
            // A fill that is kept but not drawn here shows as its colour.
            auto tile = VQDrawingPath::roundedRectangle(square, 0.2 * r.height);
            tile->setCurveStyle(VQDrawingStyleCurve::color(color, true));
            group->addObject(tile);
        }
    }
    const double w = std::clamp(outlineWidth(), 0.0, 300.0);
    if (w > 0) {
        auto outline = VQDrawingPath::roundedRectangle(square, 0.2 * r.height);
        outline->setCurveStyle(lineStyle_->lineStyle());
        group->addObject(outline);
    }
    return group;
}

// imageForLegendTypeLocation compares its option with these exact texts, so changing one here
// needs the same change there.
const std::vector<std::string>& KRBarsCommand::customLegendOptions() const {
    static const std::vector<std::string> options{"Default", "Line Color", "Fill Color"};
    return options;
}

std::shared_ptr<VQDrawingBasic> KRBarsCommand::imageForLegendTypeLocation(const std::string& option, int64_t,
                                                                          const VQRect& r, double scale,
                                                                          const VQDrawingInfo* info,
                                                                          platform::PropertyList* information) {
    // The click target is registered before the option is looked at, so it is there even when the
    // method returns null.
    addLegendDoubleClickTarget(information, r, serialNumber());
    if (option == "Default") return drawLegendInto(r, info, scale, {});
    auto tile = VQDrawingPathRectangle::createWithRect(r);
    if (option == "Line Color") {
        tile->setCurveStyle(VQDrawingStyleCurve::color(lineStyle_->color(), true));
        return tile;
    }
    // An unknown option ends here as well as a fill that was never specified; both give null.
    if (option != "Fill Color" || !fill_->fillSpecified()) return nullptr;
    if (fill_->solidColor()) {
        tile->setCurveStyle(VQDrawingStyleCurve::color(fill_->fillColor().color(), true));
        return tile;
    }
    auto holder = VQDrawingGroup::create();
    // The graphic is asked for one unit beyond each side and then cropped to the rectangle, so its
    // own edge does not show at the border. A 10 x 10 rectangle at 0, 0 becomes 12 x 12 at -1, -1.
    const VQRect valid{r.x - 1, r.y - 1, r.width + 2, r.height + 2};
    if (auto graphic = fill_->graphicForRectangle(r, valid, true, false, true)) holder->addObject(graphic);
    holder->setCrop(tile);
    return holder;
}

// ---- the icon ----

KRBarsCommand::Group KRBarsCommand::updateIcon() {
    // The finished icon is reused until something sets iconChangedFlag_. Code that changes a
    // setting the icon shows must set that flag, or the old picture stays.
    if (icon_ && !iconChangedFlag_) return icon_;
    iconChangedFlag_ = false;
    // The last digit of the type tells bars (1 and 11) from stairs (2 and 12), while the tens
    // decide the direction.
    const bool alongX = barsAlongX(), stairs = barType() % 10 == 2, from = valueFrom_->somethingSelected();
    double spaced = spacedBarWidth_->number().value_or(std::nan(""));
    if (!std::isfinite(spaced)) spaced = 0.9;
    // Each of the four slots is 7 units wide. Stairs take the full 3.5 on each side so that
    // neighbouring steps meet; bars with a share of 0.9 take 3.15, which leaves a gap of 0.7
    // between them.
    const double half = stairs ? 3.5 : 3.5 * spaced;
    const double ends[4] = {20, 30, 23, 15};
    // With a From column chosen the first three sample bars start above the base line, which shows
    // in the icon that bars need not start at zero.
    const double starts[4] = {from ? 6.0 : 0.0, from ? 10.0 : 0.0, from ? 7.0 : 0.0, 0};
    double t = 0;
    if (lineStyle_->lineStyleSpecified()) {
        const double w = lineStyle_->lineWidth();
        // The width is capped at 3 so a thick outline cannot swamp the small icon. A width that is
        // not finite counts as 0.5, and t stays 0 when no line style is set.
        t = std::clamp(std::isfinite(w) ? w : 0.5, 0.0, 3.0);
    }
    // A line is centred on its path, so an odd width on whole coordinates would straddle pixels.
    // With t = 1 a stair edge at 1 moves to 1.5 and the line covers 1 to 2.
    const double nudge = (t > 0 && t <= 1) || t == 3 ? 0.5 : 0;
    // Shapes are described by location and value only; this is the single place where the two are
    // swapped for horizontal types.
    auto at = [&](double location, double value) {
        return alongX ? _Point2D{location + nudge, value - nudge} : _Point2D{value - nudge, location + nudge};
    };
    // The centres are 4.5, 11.5, 18.5 and 25.5. The points run up one side and down the other, so
    // the closing edge is the foot of the bar and an unclosed polygon lacks just that edge.
    auto bar = [&](int i, double lo, double hi) {
        const double c = 4.5 + 7 * i;
        return std::vector<_Point2D>{at(c - half, lo), at(c - half, hi), at(c + half, hi), at(c + half, lo)};
    };
    std::vector<_Point2D> stairShape;
    if (stairs) {
        // The shape holds one starting point on the base, eight points along the tops, then eight
        // back along the base from right to left. The outline code below takes the first nine
        // points by number, so this order must be kept.
        stairShape.push_back(at(4.5 - half, starts[0]));
        for (int i = 0; i < 4; ++i) {
            stairShape.push_back(at(4.5 + 7 * i - half, ends[i]));
            stairShape.push_back(at(4.5 + 7 * i + half, ends[i]));
        }
        for (int i = 3; i >= 0; --i) {
            stairShape.push_back(at(4.5 + 7 * i + half, starts[i]));
            stairShape.push_back(at(4.5 + 7 * i - half, starts[i]));
        }
    }

    auto fills = VQDrawingGroup::create();
    const int32_t tag = fillTag();
    auto solid = [&](const std::vector<_Point2D>& shape, const std::optional<VQColor>& color) {
        if (auto p = polygon(shape, true)) {
            p->setCurveStyle(VQDrawingStyleCurve::color(color, true));
            fills->addObject(p);
        }
    };
    if (tag == kFillColorScheme) {
        std::vector<VQColor> colors;
        if (auto* scheme = dynamic_cast<KRColorScheme*>(colorVariable())) colors = scheme->colors();
        else if (auto* ramp = dynamic_cast<KRColorRampVariable*>(colorVariable())) colors = ramp->representativeColors(4);
        else if (colorVariable()) VQMessageCenter::seriousErrorMessage("Unexpected type");
        // Colours repeat when there are fewer than four: two colours give 0, 1, 0, 1. With an
        // empty list the loop does not run, which also avoids a remainder by zero.
        for (int i = 0; i < 4 && !colors.empty(); ++i) solid(bar(i, starts[i], ends[i]), colors[size_t(i) % colors.size()]);
    } else if (tag == kFillNegPos) {
        // The sample base line is at 10: three bars rise from it in the positive colour and the
        // last one falls from 10 to 2 in the negative colour.
        const double ups[3] = {20, 30, 23};
        for (int i = 0; i < 3; ++i) solid(bar(i, i == 0 && from ? 13 : 10, ups[i]), posColor_->color());
        solid(bar(3, 10, 2), negColor_->color());
    } else if (tag > 1) {
        for (int i = 0; i < (stairs ? 1 : 4); ++i) {
            const std::vector<_Point2D> shape = stairs ? stairShape : bar(i, starts[i], ends[i]);
            if (tag == 2) {
                // Each shape crops a graphic made for the full 32 x 32 icon, so a gradient is laid
                // out over the icon as a whole and not anew for each bar.
                solid(shape, fill_->fillColor().color());
            } else if (auto graphic = fill_->graphicForRectangle(VQRect{0, 0, 32, 32}, VQRect{0, 0, 32, 32}, alongX,
                                                                 false, true)) {
                auto holder = VQDrawingGroup::createWithDrawingObject(graphic);
                holder->setCrop(polygon(shape, true));
                fills->addObject(holder);
            } else {
                solid(shape, fill_->fillColor().color());
            }
        }
    }

    auto outlines = VQDrawingGroup::create();
    if (auto style = t > 0 ? outlineStyle() : nullptr) {
        // The width is capped on a copy, so the limit stays within the icon.
        auto limited = style->copy();
        limited->setLineWidth(t);
        const bool bottom = includeBottom_->selected();
        std::vector<std::vector<_Point2D>> shapes;
        if (stairs) {
            // Nine points reach the top right corner. Without the bottom line, one more point at
            // 29 drops to the start of the last step and the polygon stays open; with it, the
            // complete closed shape is used.
            std::vector<_Point2D> line(stairShape.begin(), stairShape.begin() + 9);
            if (bottom) line = stairShape;
            else line.push_back(at(4.5 + 21 + half, starts[3]));
            shapes.push_back(line);
        } else {
            for (int i = 0; i < 4; ++i) shapes.push_back(bar(i, starts[i], ends[i]));
        }
        for (const auto& shape : shapes)
            if (auto p = polygon(shape, bottom)) {
                p->setCurveStyle(limited);
                outlines->addObject(p);
            }
    }
    auto icon = VQDrawingGroup::createWithCapacity(2);
    icon->addObject(fills);
    icon->addObject(outlines);
    // The fixed frame keeps the icon at 32 x 32 whatever its shapes cover.
    icon->setGroupFrame(VQRect{0, 0, 32, 32});
    icon_ = icon;
    return icon_;
}

std::shared_ptr<VQDrawingBasic> KRBarsCommand::imageForLegendTypeLocationRectScaleInformationEntry(
    const std::string& option, int64_t i, const VQRect& rect, double scale, platform::PropertyList* information,
    KRCustomLegendCommandEntry*) {
    // No drawing info is at hand here, so null is passed on.
    return imageForLegendTypeLocation(option, i, rect, scale, nullptr, information);
}
