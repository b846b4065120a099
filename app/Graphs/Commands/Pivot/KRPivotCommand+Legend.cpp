// How the pivot command shows in legends: one entry per value number in the
// automatic legend, listed in the order the series appear across or up the
// graph; a swatch that repeats the bars' fill in a rounded square; colour
// tiles of the value numbers in a custom legend.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Shared/KRLegendTiles.h"
#include "app/Graphs/Commands/Pivot/KRPivotCommand.h"
#include "app/Graphs/Commands/Pivot/KRPivotCommandLegendEntry.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Quartz/VQDrawingGradient.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingTwoColorNoise.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"

namespace {
constexpr const char* kFillColor = "Fill Color";
}  // namespace

std::shared_ptr<KRPivotCommandLegendEntry> KRPivotCommandLegendEntry::createForCommandNameNumber(KRPivotCommand* command,
                                                                                                 const std::string& name,
                                                                                                 int64_t number) {
    return std::make_shared<KRPivotCommandLegendEntry>(command, name, number);
}

// The entry keeps just the command and its series number and draws nothing itself: the command
// paints the swatch for that number. An entry without a command yields a null group.
std::shared_ptr<VQDrawingGroup> KRPivotCommandLegendEntry::drawLegendInto(const VQRect& rect, const VQDrawingInfo* info,
                                                                          double scale,
                                                                          const platform::PropertyList& information) {
    return command_ ? command_->drawLegendIntoForLineNumber(rect, info, scale, information, number_) : nullptr;
}

// A missing setting counts as switched off, the same reading howManyLegendEntriesFor uses.
bool KRPivotCommand::partOfLegend() {
    auto* include = dynamic_cast<KRButtonInputController*>(setting("Include in legend"));
    return include && include->selected();
}

// A side without a column reads "everything". With rows by Sex, no column on the other side and
// Age as values, the name is "Age grouped by Sex and everything"; without values it is "Grouped by
// Sex and everything". Values alone, with neither side chosen, still give "Not set up".
std::string KRPivotCommand::legendName() const {
    const KRColumnLink* rows = rows_->selectedColumn();
    const KRColumnLink* columns = columns_->selectedColumn();
    if (!rows && !columns) return "Not set up";
    const std::string r = rows ? rows->name() : "everything", c = columns ? columns->name() : "everything";
    if (const KRColumnLink* values = values_->selectedColumn()) return values->name() + " grouped by " + r + " and " + c;
    return "Grouped by " + r + " and " + c;
}

std::string KRPivotCommand::rowTitle() const {
    return titleOfKind("Pivot", {{"of", {values_.get()}}, {"by", {rows_.get(), columns_.get()}}});
}

// Each entry takes its series number before the list may be turned round, so a reversed legend
// still draws every name with its own fill. Without value names the result is an empty list, not
// an absent one.
std::optional<std::vector<std::shared_ptr<KRLegendItem>>> KRPivotCommand::legendControllers() {
    std::vector<std::shared_ptr<KRLegendItem>> entries;
    const std::vector<std::string> names = valueNames().value_or(std::vector<std::string>{});
    // The names are the data's own texts: the legend, which typesets, draws them as typed.
    for (size_t i = 0; i < names.size(); ++i)
        entries.push_back(KRPivotCommandLegendEntry::createForCommandNameNumber(
            this, VQDrawingExpressionText::escapeMarkup(names[i]), static_cast<int64_t>(i)));
    // Listed in the reading order of the series of one category.
    const int32_t t = barType_->whichTagSelected();
    // The bar type decides which axis the series of one category follow; the two flags exclude
    // each other, and other types keep the data's order. Legend entries read downwards while y
    // grows upwards, so upY turns the list on a normal y axis and leaves it on a reversed one.
    // Series A, B, C of type 2 are listed C, B, A when y is not reversed.
    const bool acrossX = t == 1 || t == 12 || t == 13;
    const bool upY = t == 2 || t == 3 || t == 11;
    if ((acrossX && axisIsReversed(true)) || (upY && !axisIsReversed(false))) std::reverse(entries.begin(), entries.end());
    return entries;
}

// Draws the fill first and the outline over it. A style that finds no colour, gradient or pattern
// leaves its fill out, and the outline is still drawn.
KRPivotCommand::Group KRPivotCommand::drawLegendIntoForLineNumber(const VQRect& r, const VQDrawingInfo*, double,
                                                                  const platform::PropertyList&, int64_t n) {
    auto group = VQDrawingGroup::createWithCapacity(2);
    // The swatch is as wide as the rectangle is high and centred across it: a rectangle 30 wide
    // and 10 high from x = 0 gives a square from 10 to 20.
    const VQRect square{r.x + (r.width - r.height) / 2, r.y, r.height, r.height};
    const double radius = 0.2 * r.height;
    int32_t tag = styleTag();
    // Styles 5 to 7 share the noise swatch; imageForLegendTypeLocationRectScaleInformationEntry
    // likewise groups them with noise, under the plain fill colour.
    if (tag >= 5 && tag <= 7) tag = kNoise;
    // Noise, gradients and patterns fill a plain rectangle, so their rounded corners come from
    // cropping a group that holds them. Null content, or a crop that returns nothing, adds
    // nothing.
    const auto cropped = [&](const VQDrawingBasic::Ptr& content) {
        if (!content) return;
        auto holder = VQDrawingGroup::createWithCapacity(1);
        holder->addObject(content);
        if (Group c = holder->cropWith(VQDrawingPath::roundedRectangle(square, radius))) group->addObject(c);
    };
    if (tag == kSolid || tag == kScheme) {
        const std::optional<VQColor> color = tag == kSolid ? fillColorForNumber(n) : schemeColorForNumber(n);
        if (color) {
            auto fill = VQDrawingPath::roundedRectangle(square, radius);
            fill->setCurveStyle(VQDrawingStyleCurve::fillWithColor(color));
            group->addObject(fill);
        }
    } else if (tag == kNoise) {
        auto* size = dynamic_cast<KRMenuInputController*>(setting("Noise Size"));
        const int32_t s = size ? size->whichTagSelected() : 1;
        // Tag 2 gives weight 0.6 and grain 5, tag 3 gives 1.0 and 20; any other tag, or a missing
        // setting, falls to 0.3 and 2.
        const double weight = s == 2 ? 0.6 : s == 3 ? 1.0 : 0.3, grain = s == 2 ? 5 : s == 3 ? 20 : 2;
        // The noise starts on whole coordinates and is enlarged so that it still covers the
        // rectangle. With x = 10.7 and width 5 the right edge is 15.7; from 10, a width of 5 would
        // stop at 15, and the extra 1 carries it to 16.
        const double x = std::floor(r.x), y = std::floor(r.y);
        cropped(VQDrawingTwoColorNoise::createInsideRectangle(VQRect{x, y, std::ceil(r.width) + 1, std::ceil(r.height) + 1},
                                                              fillColorForNumber(n).value_or(VQColor::grey(0)),
                                                              VQColor::grey(0), weight, grain, 1.0, _Point2D{x, y}));
    } else if (tag == kGradient) {
        KRColorGradient::Ptr gradient = gradientForNumber(n);
        // The gradient runs the way the bars grow: along the height for types up to 9, which are
        // the vertical bars, and along the width for the others.
        const _Point2D end = barType_->whichTagSelected() <= 9 ? _Point2D{r.x, r.y + r.height} : _Point2D{r.x + r.width, r.y};
        if (gradient && gradient->gradientArray())
            cropped(VQDrawingGradient::createWithColors(gradient->gradientArray()->doubleArray(), gradient->colorSpaceName(),
                                                        _Point2D{r.x, r.y}, end, r));
    } else if (tag == kPattern) {
        auto* line = dynamic_cast<KRColorSelectorController*>(setting("Pattern Line Color"));
        if (KRPattern::Ptr p = patternForNumber(n, line ? line->color() : std::nullopt)) cropped(p->patternGraphicForRect(r));
    }
    // A width of zero means no outline. The outline follows the same square and radius as the
    // fill, so the two shapes must be changed together.
    if (const double b = outlineWidth(); b > 0) {
        auto* lineColor = dynamic_cast<KRColorSelectorController*>(setting("Line Color"));
        auto outline = VQDrawingPath::roundedRectangle(square, radius);
        outline->setCurveStyle(VQDrawingStyleCurve::createWithColor(lineColor ? lineColor->color() : std::nullopt, b));
        group->addObject(outline);
    }
    return group;
}

// The list is static because callers receive a reference, which must stay valid after the call.
const std::vector<std::string>& KRPivotCommand::customLegendOptions() const {
    static const std::vector<std::string> options{kFillColor};
    return options;
}

// Counts the same value names that nameForLegendTypeLocation indexes, so valid positions run from
// 0 to this count minus 1.
int64_t KRPivotCommand::howManyLegendEntriesFor(const std::string&) const {
    auto* include = dynamic_cast<KRButtonInputController*>(setting("Include in legend"));
    if (!include || !include->selected()) return 0;
    return static_cast<int64_t>(valueNames().value_or(std::vector<std::string>{}).size());
}

// Returns the name as it stands in the data, without the markup escaping done in
// legendControllers. A position outside the list gives an empty string, and the controller
// argument is left untouched.
std::string KRPivotCommand::nameForLegendTypeLocation(const std::string&, int64_t i, KRInputController**) {
    const std::vector<std::string> names = valueNames().value_or(std::vector<std::string>{});
    return i >= 0 && i < static_cast<int64_t>(names.size()) ? names[static_cast<size_t>(i)] : std::string();
}

// Reduces each style to one colour for a flat tile. A scheme without a colour for this number, or
// an unknown style, gives no tile; the other styles pass even an absent colour on to
// solidColorTile.
std::shared_ptr<VQDrawingBasic> KRPivotCommand::imageForLegendTypeLocationRectScaleInformationEntry(
    const std::string&, int64_t n, const VQRect& rect, double, platform::PropertyList*, KRCustomLegendCommandEntry*) {
    std::optional<VQColor> color;
    switch (styleTag()) {
        case kSolid: case 5: case 6: case 7: case kNoise: color = fillColorForNumber(n); break;
        // Gradients past the 12 end colours show their common start colour.
        case kGradient: {
            color = colorForGradient(n);
            if (!color) {
                auto* start = dynamic_cast<KRColorSelectorController*>(setting("Start Gradient Color"));
                color = start ? start->color() : std::nullopt;
            }
            break;
        }
        case kPattern: color = patternFillColorForNumber(n); break;
        case kScheme:
            color = schemeColorForNumber(n);
            if (!color) return nullptr;
            break;
        default: return nullptr;
    }
    return KRLegendTiles::solidColorTile(rect, color);
}
