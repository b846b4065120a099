// How the simple bars command shows in legends: its bar rows stand in the
// automatic legend in its place, one colour square per row in a custom
// legend, and the sample of one row (a rounded square in the row's fill,
// outlined when the bars are).
#include <algorithm>

#include "app/DrawCenters/Graph/Commands/KRCustomLegendCommandEntry.h"
#include "app/DrawCenters/Graph/Commands/KRSimpleBarsCommand.h"
#include "app/DrawCenters/Graph/Commands/KRSimpleBarsSingleController.h"
#include "app/InputControllers/KRColorSelectorController.h"
#include "app/InputControllers/KRTokenInputController.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

constexpr const char* kFillColor = "Fill Color";

}  // namespace

std::optional<std::vector<std::shared_ptr<KRLegendItem>>> KRSimpleBarsCommand::legendControllers() {
    std::vector<std::shared_ptr<KRLegendItem>> listed;
    for (const RowPtr& row : rows())
        if (!row->legendName().empty()) listed.push_back(row);
    // Listed in the order the series appear across or up the graph.
    const int32_t t = barType();
    const bool acrossX = t == 1 || t == 12 || t == 13 || t == 14 || t == 15;
    const bool upY = t == 2 || t == 3 || t == 4 || t == 5 || t == 11;
    if ((acrossX && axisIsReversed(true)) || (upY && !axisIsReversed(false))) std::reverse(listed.begin(), listed.end());
    return listed;
}

const std::vector<std::string>& KRSimpleBarsCommand::customLegendOptions() const {
    static const std::vector<std::string> options{kFillColor};
    return options;
}

int64_t KRSimpleBarsCommand::howManyLegendEntriesFor(const std::string& option) const {
    if (option == kFillColor) return numberOfLines();
    VQMessageCenter::addMessage("");
    return 0;
}

std::string KRSimpleBarsCommand::nameForLegendTypeLocation(const std::string& option, int64_t k,
                                                           KRInputController** responsible) {
    if (option != kFillColor) {
        VQMessageCenter::addMessage("");
        return {};
    }
    const std::vector<RowPtr> all = rows();
    if (k < 0 || k >= static_cast<int64_t>(all.size())) return {};
    if (responsible) *responsible = &all[static_cast<size_t>(k)]->legend();
    return all[static_cast<size_t>(k)]->legendName();
}

std::shared_ptr<VQDrawingBasic> KRSimpleBarsCommand::imageForLegendTypeLocation(const std::string&, int64_t k,
                                                                                const VQRect& rect) {
    std::optional<VQColor> color;
    switch (styleTag()) {
        case 1: case 5: case 6: case 7: case kNoise: color = fillColorForNumber(k); break;
        case kGradient: color = colorForGradient(k); break;
        case kPattern: color = patternFillColorForNumber(k); break;
        default: return nullptr;
    }
    return KRCustomLegendCommandEntry::solidColorTile(rect, color);
}

KRSimpleBarsCommand::Group KRSimpleBarsCommand::drawLegendIntoForLine(const VQRect& r, const VQDrawingInfo*, double,
                                                                      const platform::PropertyList&,
                                                                      const KRSimpleBarsSingleController& row) {
    const int64_t i = indexOfListLine(&row);
    if (i < 0) return nullptr;
    auto group = VQDrawingGroup::createWithCapacity(2);
    const VQRect square{r.x + (r.width - r.height) / 2, r.y, r.height, r.height};
    const double radius = 0.2 * r.height;
    // Patterns, noise and gradients show as their main colour in the sample.
    std::optional<VQColor> fill;
    switch (styleTag()) {
        case kSolid: fill = fillColorForNumber(i); break;
        case 5: case 6: case 7: case kNoise: fill = fillColorForNumber(i); break;
        case kGradient: fill = colorForGradient(i % kGradientColors); break;
        case kPattern: fill = patternFillColorForNumber(i); break;
        default: break;
    }
    if (fill && fill->alpha() != 0) {
        auto shape = VQDrawingPath::roundedRectangle(square, radius);
        shape->setCurveStyle(VQDrawingStyleCurve::color(fill, true));
        group->addObject(shape);
    }
    const double width = std::clamp(outlineWidth(), 0.0, 300.0);
    if (width > 0) {
        auto outline = VQDrawingPath::roundedRectangle(square, radius);
        outline->setCurveStyle(VQDrawingStyleCurve::createWithColor(lineColor_->color(), width));
        group->addObject(outline);
    }
    return group;
}
