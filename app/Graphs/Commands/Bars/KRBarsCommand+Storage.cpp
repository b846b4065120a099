// The stored form of the bars command (older grouped bar types, "Direction",
// the old fill and line keys and error columns converted when read), and
// what a change of one of its settings drops of what it computed.
#include <cmath>
#include <map>

#include "app/Graphs/Commands/Shared/KRGraphicFillTakeOver.h"
#include "app/Graphs/Commands/Bars/KRBarsCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using PL = platform::PropertyList;

// The older grouped bar types: the share of the slot and the shift of each group member.
const std::map<int64_t, std::pair<const char*, const char*>>& groupedTypes() {
    static const std::map<int64_t, std::pair<const char*, const char*>> table{
        {20, {"0.9/2", "-width/2"}},       {21, {"0.9/2", "width/2"}},  {30, {"0.9/3", "-width"}},
        {31, {"0.9/3", "0"}},              {32, {"0.9/3", "width"}},    {41, {"0.9/4", "-width/2-width"}},
        {42, {"0.9/4", "-width/2"}},       {43, {"0.9/4", "width/2"}},  {44, {"0.9/4", "width/2+width"}},
        {51, {"0.9/5", "-2width"}},        {52, {"0.9/5", "-width"}},   {53, {"0.9/5", "0"}},
        {54, {"0.9/5", "width"}},          {55, {"0.9/5", "2width"}}};
    return table;
}

// A finite number, else none.
std::optional<double> finiteNumber(const PL* value) {
    if (!value || !value->isNumber()) return std::nullopt;
    const double v = value->asReal();
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

}  // namespace

PL KRBarsCommand::convertOlderKeys(const PL& stored, PL* keptForUpdate) {
    PL list = stored;
    if (!list.isDictionary()) return list;
    // 1. Grouped bars of older versions become bars along y with their share and shift.
    std::optional<double> type = finiteNumber(list.get("Bar Type"));
    if (type && *type > 15) {
        const auto it = groupedTypes().find(static_cast<int64_t>(*type));
        if (it != groupedTypes().end() && double(it->first) == *type) {
            list.set("Spaced Bar Width", PL::string(it->second.first));
            list.set("Bar Offset", PL::string(it->second.second));
        }
        list.set("Bar Type", PL::integer(10));
        type = 10;
    }
    // 2. "Direction" chose x or y beside the bar type.
    if (std::optional<double> d = finiteNumber(list.get("Direction"))) {
        const int64_t b = type ? static_cast<int64_t>(*type) : 1;
        const int64_t base = *d == 1 ? 2 : 12;
        list.set("Bar Type", PL::integer(b == 10 ? base - 1 : base));
        if (b == 2) VQMessageCenter::addMessage(kLeftStairsMessage);
    }
    list.remove("Direction");
    // 3. An old graphic fill waits for the anchored image command.
    if (list.contains("Graphic")) {
        if (keptForUpdate) *keptForUpdate = list;
        const std::optional<double> fillStyle = finiteNumber(list.get("Fill Style"));
        if (fillStyle && *fillStyle == 4) list.set("Fill Style", PL::integer(1));
    }
    // 4. Error columns were stored as numbers, -2 meaning none.
    if (!list.contains("X Error Type")) {
        const PL* negative = list.get("Negative Error");
        if (negative && negative->isNumber() && negative->asReal() != -2) list.set("Error Type", PL::integer(2));
    }
    // 5. and 6. The fill and the line in their dictionaries.
    if (const PL* fillStyle = list.get("Fill Style")) {
        PL fill = PL::dictionary();
        fill.set("Type", *fillStyle);
        if (const PL* v = list.get("Fill Color")) fill.set("Color", *v);
        for (const char* key : {"Gradient", "Pattern"})
            if (const PL* v = list.get(key)) fill.set(key, *v);
        list.set("Fill", std::move(fill));
    }
    if (const PL* color = list.get("Line Color"); color && color->isDictionary()) {
        PL line = PL::dictionary();
        line.set("Type", PL::integer(2));
        line.set("Color", *color);
        if (const PL* w = list.get("Line Width")) line.set("Width", *w);
        list.set("Line Style", std::move(line));
    }
    // A bar type that no version wrote reads as the default.
    const std::optional<double> now = finiteNumber(list.get("Bar Type"));
    if (list.contains("Bar Type") && (!now || (*now != 1 && *now != 2 && *now != 10 && *now != 11 && *now != 12)))
        list.set("Bar Type", PL::integer(1));
    return list;
}

void KRBarsCommand::fillFromPropertyListDataFile(const PL& list, VQDataStorage* file) {
    if (!list.isDictionary()) return;
    PL kept;
    const PL converted = convertOlderKeys(list, &kept);
    if (!kept.isNone()) storedForUpdate_ = kept;
    KRDrawingCommand::fillFromPropertyListDataFile(converted, file);
    resetCache();
    iconChangedFlag_ = true;
    updateErrorView();
}

PL KRBarsCommand::propertyList(const PL& saveInformation) {
    PL list = KRDrawingCommand::propertyList(saveInformation);
    // An old graphic fill is written back until the anchored image command takes it over.
    if (list.isDictionary())
        if (const PL* graphic = storedForUpdate_.get("Graphic")) list.set("Graphic", *graphic);
    return list;
}

void KRBarsCommand::updateIfNeeded() {
    KRDrawingCommand::updateIfNeeded();
    // An old graphic fill that names a file becomes an anchored image before
    // this command; any other is written back as it was read.
    KRGraphicFillTakeOver::takeOverGraphicFill(storedForUpdate_, *this);
}

void KRBarsCommand::establishDependencyConnections() {
    KRDrawingCommand::establishDependencyConnections();
    labelFormatter_->updateView();
}

void KRBarsCommand::resetCache() {
    serialLocation_ = serialValue_ = serialMask_ = serialFromValue_ = serialWidthValue_ = serialColorBasedOn_ =
        serialLabel_ = -1;
    geometry_.valueRange = geometry_.locationRange = VQBoundingRangeCreateInvalid();
}

void KRBarsCommand::entryChangedAlreadySentFor(KRDependencyBase* c, KRVisitedSet& visited) {
    if (visited.contains(this)) return;
    auto is = [c](const auto& input) { return c && c == input.get(); };
    const int32_t tag = fillTag();
    const bool grouped = !closedPlotByColorNumber_.empty() || !closedPlotsForEachLocation_.empty();
    if (is(fill_)) {
        iconChangedFlag_ = true;
        if (tag == kFillColorScheme || grouped) resetCache();
    }
    if (is(colorBasedOn_) || is(colorScheme_)) {
        // The colours only matter to a colour-scheme fill.
        if (tag != kFillColorScheme) return;
        resetCache();
        if (is(colorScheme_)) iconChangedFlag_ = true;
    }
    if (is(negColor_) || is(posColor_)) {
        if (tag != kFillNegPos) return;
        iconChangedFlag_ = true;
        resetCache();
    }
    if (is(spacedBarWidth_) && barType() % 10 == 1) {
        iconChangedFlag_ = true;
        resetCache();
    }
    if (is(barType_) || is(widthColumn_) || is(barOffset_) || is(mask_) || is(includeBottom_)) resetCache();
    if (is(widthValue_) && !widthColumn_->somethingSelected()) {
        iconChangedFlag_ = true;
        resetCache();
    }
    if (is(fromValue_) && !valueFrom_->somethingSelected()) {
        iconChangedFlag_ = true;
        resetCache();
    }
    if (is(lineStyle_) || is(barType_) || is(spacedBarWidth_) || is(fill_) || is(includeBottom_))
        iconChangedFlag_ = true;
    if (is(errorStyle_)) updateErrorView();
    KRDrawingCommand::entryChangedAlreadySentFor(c, visited);
    DataDrawingCommand::entryChanged(this);
}
