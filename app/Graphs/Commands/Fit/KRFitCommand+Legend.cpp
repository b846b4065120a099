// The fit command in legends: its text is the "Legend" setting with the
// fit's texts and published values as tokens, its sample a short stroke in
// the line style on the middle of a device pixel row; a custom legend may
// ask for the line or the fill colour instead.
#include <cmath>
#include <cstdio>

#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Graphs/Commands/Shared/KRLegendTiles.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRTokenList.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Errors/VQMessageCenter.h"

bool KRFitCommand::partOfLegend() {
    if (!xColumn_->selectedColumn() || !yColumn_->selectedColumn()) return false;
    return !legend_->fieldEmpty();
}

// The drawing pass brings the fit up to date before the legend asks; the
// legend text shows the result in force as it is. Its labels are handed in
// as constants, so that rendering asks the command for nothing.
std::string KRFitCommand::legendName() const {
    platform::PropertyList constants = platform::PropertyList::dictionary();
    for (const auto& [name, text] : parameterTextsInForce()) constants.set(name, platform::PropertyList::string(text));
    for (const platform::PropertyList& token : legend_->tokensToReturn()) {
        const platform::PropertyList* label = token.isDictionary() ? token.get(KRTokenKey::kLabel) : nullptr;
        if (!label || !label->isString() || token.contains(KRTokenKey::kCommandNumber)) continue;
        platform::PropertyList value = labelInForce(label->asString());
        if (!value.isNone()) constants.set(label->asString(), std::move(value));
    }
    return KRTokenInputController::computeStringWithTokens(legend_->tokensToReturn(), &constants, nullptr, nullptr,
                                                           legend_.get(), legend_->document());
}

std::optional<std::string> KRFitCommand::legendNameWithStructure() {
    KRColumnLink* x = xColumn_->selectedColumn();
    KRColumnLink* y = yColumn_->selectedColumn();
    if (!x || !y) return std::nullopt;
    char head[160];
    std::snprintf(head, sizeof head, "(%lld,%lld) : (%lld,%lld) : ", static_cast<long long>(whichXAxis()),
                  static_cast<long long>(whichYAxis()), static_cast<long long>(x->columnSerialNumber()),
                  static_cast<long long>(y->columnSerialNumber()));
    return std::string(head) + maskController_->structureString() + " : " + legendName();
}

const std::vector<std::string>& KRFitCommand::customLegendOptions() const {
    static const std::vector<std::string> options{"Default", "Line Color", "Fill Color"};
    return options;
}

std::shared_ptr<VQDrawingGroup> KRFitCommand::drawLegendInto(const VQRect& rect, const VQDrawingInfo*, double,
                                                             const platform::PropertyList&) {
    return drawLegendSample(rect, nullptr);
}

std::shared_ptr<VQDrawingGroup> KRFitCommand::drawLegendSample(const VQRect& r, platform::PropertyList* information) {
    addLegendDoubleClickTarget(information, r, serialNumber());
    auto group = VQDrawingGroup::create();
    const std::optional<VQColor> color = lineStyle_->color();
    VQDrawingStyleCurve::Ptr style = lineStyle_->lineStyle();
    if (!style || !color || color->alpha() <= 0) return group;
    // On the middle of a device pixel row (halves round away from zero).
    const double ym = std::round(r.y + r.height / 2 - 0.5) + 0.5;
    VQBezierPath b;
    b.path.moveTo(r.x, ym);
    b.path.lineTo(r.x + r.width, ym);
    if (auto segment = VQDrawingPathBezier::withPath(b)) {
        segment->setStyle(style->changeLineJoin(2)->adjustPatternToCenterBasedOnLength(r.width));
        group->addObject(segment);
    }
    group->setCrop(VQDrawingPathRectangle::createWithRect(r));
    return group;
}

std::shared_ptr<VQDrawingGroup> KRFitCommand::imageForLegendType(const std::string& type, const VQRect& r, double,
                                                                 platform::PropertyList* information) {
    if (type == "Default") return drawLegendSample(r, information);
    addLegendDoubleClickTarget(information, r, serialNumber());
    if (type == "Line Color") return KRLegendTiles::colorRectangle(r, lineStyle_->color());
    if (type != "Fill Color") {
        VQMessageCenter::addMessage("Unknown legend appearance " + type);
        return nullptr;
    }
    return KRLegendTiles::fillRectangle(r, *fillType_);
}

bool KRFitCommand::propertyIsAText(const std::string& label) {
    return label == "Function" || label == "Display" || label == "X Label" || label == "Y Label";
}

bool KRFitCommand::xUsesDateAxis() const {
    KRColumnLink* c = xColumn_->selectedColumn();
    return c && c->isDateColumn();
}

bool KRFitCommand::yUsesDateAxis() const {
    KRColumnLink* c = yColumn_->selectedColumn();
    return c && c->isDateColumn();
}

// ---- in a custom legend ----

std::string KRFitCommand::nameForLegendTypeLocation(const std::string&, int64_t, KRInputController** responsible) {
    if (responsible) *responsible = legend_.get();
    return legendName();
}

std::shared_ptr<VQDrawingBasic> KRFitCommand::imageForLegendTypeLocationRectScaleInformationEntry(
    const std::string& option, int64_t, const VQRect& rect, double scale, platform::PropertyList* information,
    KRCustomLegendCommandEntry*) {
    return imageForLegendType(option, rect, scale, information);
}
